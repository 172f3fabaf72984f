/*
 * Turns JSON descriptions into live object trees and copies existing trees. Both jobs work in
 * phases: objects are created with a building flag, components and children are added, fields are
 * filled in once the whole tree exists, and only then are the flags cleared and World::SyncTree
 * run. Builder holds the state of one template or scene and resolves the paths by which fields
 * name objects, while Cloner maps originals to their copies. Malformed entries are logged and
 * skipped; an exception that escapes a JSON build ends it with null or an empty list.
 */
#include "engine/core/Template.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"

#include <exception>
#include <map>

namespace engine {

using VornPlugin::Data::Json::JObject;
using VornPlugin::Data::Json::JObjectPtr;
using VornPlugin::Data::Json::JToken;
using VornPlugin::Data::Json::JTokenPtr;

namespace {

// A token that reports IsNone counts as missing, so callers need to test only for null.
JTokenPtr Member(JObject& obj, const char* key) {
    JTokenPtr t = obj.Item(std::string_view(key));
    return (t && !t->IsNone()) ? t : nullptr;
}

// Builds one template (or one scene) into objects that stay silent until the whole tree is done.
class Builder : public TemplateContext {
public:
    explicit Builder(std::string where) : where_(std::move(where)) {}

    // Resolves a path from one of three starting points: the nested template's root while its
    // fields are being set, the scene's roots by name in scene mode, or else the first root. An
    // empty path or "." means the starting root itself, except in scene mode.
    GameObject* FindObject(const std::string& path) override {
        if (context_) {
            GameObject* base = context_;
            if (path.empty() || path == ".") return base;
            Transform* t = base->transform()->Find(path);
            return t ? t->gameObject() : nullptr;
        }
        if (sceneMode_) {
            // "Menu/Title" splits into the root name "Menu" and the rest "Title". Without a slash,
            // substr takes the whole path as the root name.
            auto slash = path.find('/');
            std::string head = path.substr(0, slash);
            for (GameObject* r : roots_) {
                if (r->name != head) continue;
                if (slash == std::string::npos) return r;
                Transform* t = r->transform()->Find(std::string_view(path).substr(slash + 1));
                // Roots may share a name, so a miss under one goes on to the next instead of
                // failing.
                if (t) return t->gameObject();
            }
            return nullptr;
        }
        if (roots_.empty()) return nullptr;
        if (path.empty() || path == ".") return roots_.front();
        Transform* t = roots_.front()->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

    void SetSceneMode() { sceneMode_ = true; }

    GameObject* BuildRoot(JObject& json, Transform* parent) {
        GameObject* g = Build(json, parent, "");
        if (g) roots_.push_back(g);
        return g;
    }

    // Fields, then life: every field of the tree is set before the first Awake.
    void Finish() {
        for (auto& p : pending_) {
            Component* c = p.component.Get();
            if (!c) continue;
            // Makes FindObject start at the nested template's root for these fields; it is null
            // for fields that came from outside any nested template.
            context_ = p.context.Get();
            for (auto& [key, node] : *p.fields) {
                if (!node) continue;
                std::string error;
                bool ok = false;
                // Caught for each field, so one bad value is logged and the remaining fields are
                // still set.
                try {
                    ok = TypeRegistry::SetFieldJson(c, key, *node, *this, &error);
                } catch (const std::exception& e) {
                    error = key + ": " + e.what();
                }
                if (!ok) Error(p.objectPath, error);
            }
            context_ = nullptr;
        }
        // The flags of the whole build are cleared before the first root is synced, so callbacks
        // run by SyncTree find no other root still marked as building.
        for (auto& t : built_) {
            if (GameObject* g = t.Get()) ClearBuilding(g);
        }
        for (GameObject* r : roots_) {
            Tracked<GameObject> t(r);
            if (t.Get() && r->IsAlive()) World::SyncTree(r);
        }
    }

    // Drops everything built so far (a template that failed half way).
    void Abandon() {
        for (auto& t : built_) {
            if (GameObject* g = t.Get()) ClearBuilding(g);
        }
        for (GameObject* r : roots_) Object::DestroyImmediate(r);
        roots_.clear();
    }

    const std::vector<GameObject*>& roots() const { return roots_; }

    // Public and static because Cloner puts the same flag on its copies.
    static void SetBuilding(GameObject* g, bool on);
    static void ClearBuilding(GameObject* g) { SetBuilding(g, false); }

private:
    // One component's fields, kept aside until Finish. The object handles are tracked because
    // either object may be gone by then.
    struct PendingFields {
        Tracked<Component> component;
        JObjectPtr fields;
        std::string objectPath;
        // Root of the nested template the fields came from (paths start there); empty: the root.
        Tracked<GameObject> context;
    };

    void Error(const std::string& objectPath, const std::string& message) {
        Log::Error("Template " + where_ + (objectPath.empty() ? "" : " at " + objectPath) + ": " + message);
    }

    // Creates one object, then its components, then its children by recursion. nestedRoot is true
    // only for the JSON that BuildNested has loaded; it skips the "template" lookup and makes the
    // new object the context for the fields queued below it.
    GameObject* Build(JObject& json, Transform* parent, const std::string& parentPath, bool nestedRoot = false) {
        if (!nestedRoot) {
            if (auto t = Member(json, "template")) return BuildNested(json, t->OptString(""), parent, parentPath);
        }
        std::string name = "GameObject";
        if (auto n = Member(json, "name")) name = n->OptString(name);
        // Used only to locate problems in log messages: parent path "Menu" and name "Title" give
        // "Menu/Title".
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;

        std::string kind;
        if (auto k = Member(json, "transform")) kind = k->OptString("");
        // A "rect" entry implies a RectTransform, but a kind named under "transform" takes
        // precedence.
        if (kind.empty() && Member(json, "rect")) kind = "RectTransform";
        std::unique_ptr<Transform> transform;
        if (!kind.empty()) {
            transform = Transform::CreateKind(kind);
            // An unknown kind does not stop the build; the object is created with no transform
            // passed in.
            if (!transform) Error(path, "unknown transform kind " + kind);
        }
        GameObject* g = GameObject::Create(name, std::move(transform), nullptr);
        // Must come before any component is added, so that none wakes while the tree is
        // incomplete.
        SetBuilding(g, true);
        built_.emplace_back(g);
        if (nestedRoot) nested_ = g;
        // Passing false leaves the local values alone, as the position, rotation and scale read
        // below are relative to the parent.
        if (parent) g->transform()->SetParent(parent, false);
        if (auto a = Member(json, "active")) World::SetActiveFlag(g, a->OptBool(true));
        if (auto l = Member(json, "layer")) g->layer = l->OptInt(0);

        std::string error;
        Vector3 v;
        if (auto p = Member(json, "position")) {
            if (detail::JsonIn(*p, v, *this, error))
                g->transform()->SetLocalPosition(v);
            else
                Error(path, "position: " + error);
        }
        Quaternion q;
        if (auto r = Member(json, "rotation")) {
            if (detail::JsonIn(*r, q, *this, error))
                g->transform()->SetLocalRotation(q);
            else
                Error(path, "rotation: " + error);
        }
        if (auto s = Member(json, "scale")) {
            Vector3 scale = Vector3::one();
            if (detail::JsonIn(*s, scale, *this, error))
                g->transform()->SetLocalScale(scale);
            else
                Error(path, "scale: " + error);
        }
        try {
            // Called for every object, with or without a "rect" entry; whatever it throws is
            // logged and the build goes on.
            g->transform()->ApplyTemplate(json);
        } catch (const std::exception& e) {
            Error(path, std::string("rect: ") + e.what());
        }

        if (auto comps = Member(json, "components")) {
            if (!comps->IsArray()) {
                Error(path, "components must be a list");
            } else {
                for (int i = 0; i < comps->Count(); ++i) {
                    JTokenPtr entry = comps->Item(i);
                    if (!entry || !entry->IsObject()) {
                        Error(path, "component " + std::to_string(i) + " is not an object");
                        continue;
                    }
                    JObjectPtr cj = entry->AsObject();
                    std::string type;
                    if (auto t = Member(*cj, "type")) type = t->OptString("");
                    std::string addError;
                    Component* c = TypeRegistry::AddComponent(g, type, &addError);
                    if (!c) {
                        Error(path, addError);
                        continue;
                    }
                    if (auto en = Member(*cj, "enabled")) {
                        // The "enabled" entry affects only Behaviours; on other components it is
                        // ignored.
                        if (auto* b = dynamic_cast<Behaviour*>(c)) b->SetEnabled(en->OptBool(true));
                    }
                    if (auto fields = Member(*cj, "fields")) {
                        if (fields->IsObject()) {
                            // Queued rather than set now, because a field may refer to an object
                            // that comes later in the tree.
                            pending_.push_back(
                                {Tracked<Component>(c), fields->AsObject(), path, Tracked<GameObject>(nested_)});
                        } else {
                            Error(path, type + ": fields must be an object");
                        }
                    }
                }
            }
        }

        if (auto kids = Member(json, "children")) {
            if (!kids->IsArray()) {
                Error(path, "children must be a list");
            } else {
                for (int i = 0; i < kids->Count(); ++i) {
                    JTokenPtr child = kids->Item(i);
                    if (!child || !child->IsObject()) {
                        Error(path, "child " + std::to_string(i) + " is not an object");
                        continue;
                    }
                    Build(*child->AsObject(), g->transform(), path);
                }
            }
        }
        return g;
    }

    // A child { "template": "UI/Item", "name": ..., "active": ..., "position": ... } builds that
    // template in place; its own references stay relative to its own root.
    GameObject* BuildNested(JObject& json, const std::string& templatePath, Transform* parent,
                            const std::string& parentPath) {
        // Stops a template that includes itself, directly or through others. Counting from 0,
        // sixteen nested levels are built and the seventeenth is refused.
        if (depth_ >= 16) {
            Error(parentPath, "templates nested too deep at " + templatePath);
            return nullptr;
        }
        auto nested = Template::Load(templatePath);
        if (!nested || !nested->json()) {
            Error(parentPath, "no template " + templatePath);
            return nullptr;
        }
        // Restored after the nested build, so that later siblings in the outer template queue
        // their fields with the outer context again.
        GameObject* saved = nested_;
        ++depth_;
        nested_ = nullptr;
        GameObject* g = Build(*nested->json(), parent, parentPath, true);
        --depth_;
        nested_ = saved;
        if (!g) return nullptr;
        // The outer entry may rename, hide or place the nested root.
        if (auto n = Member(json, "name")) g->name = n->OptString(g->name);
        if (auto a = Member(json, "active")) World::SetActiveFlag(g, a->OptBool(true));
        std::string error;
        Vector3 v;
        if (auto p = Member(json, "position")) {
            if (detail::JsonIn(*p, v, *this, error))
                g->transform()->SetLocalPosition(v);
            else
                Error(parentPath, "position: " + error);
        }
        try {
            // Conditional, unlike in Build: an entry without a "rect" leaves the layout that the
            // nested template gave its own root.
            if (Member(json, "rect")) g->transform()->ApplyTemplate(json);
        } catch (const std::exception& e) {
            Error(parentPath, std::string("rect: ") + e.what());
        }
        return g;
    }

    // Matters while building: the root of the innermost nested template, copied into each queued
    // set of fields. context_ is its counterpart during Finish, when those fields are applied.
    GameObject* nested_ = nullptr;
    GameObject* context_ = nullptr;
    int depth_ = 0;
    std::string where_;
    bool sceneMode_ = false;
    std::vector<GameObject*> roots_;
    // Every object made, at any depth, whereas roots_ has just the top-level ones.
    std::vector<Tracked<GameObject>> built_;
    std::vector<PendingFields> pending_;
};

void Builder::SetBuilding(GameObject* g, bool on) { World::SetBuilding(g, on); }

} // namespace

Template::Template(JObjectPtr root, std::string path) : root_(std::move(root)), path_(std::move(path)) {}

std::string Template::RootName() const {
    if (!root_) return {};
    auto n = Member(*root_, "name");
    return n ? n->OptString("GameObject") : std::string("GameObject");
}

// Runs its body once, however often it is called. Load calls it as well as the static below, so a
// template loaded from another file's static initialiser finds the loader registered.
void Template::RegisterLoader() {
    static bool done = false;
    if (done) return;
    done = true;
    Resources::RegisterLoader<Template>({".json"}, [](const std::string& path, const std::string& bytes) {
        JTokenPtr token = JToken::Parse(bytes);
        if (!token || !token->IsObject()) return std::shared_ptr<Template>();
        return std::make_shared<Template>(token->AsObject(), path);
    });
}

namespace {
// Templates work as resources as soon as the engine is linked.
[[maybe_unused]] const bool g_loaderRegistered = (Template::RegisterLoader(), true);
} // namespace

std::shared_ptr<Template> Template::Load(const std::string& path) {
    RegisterLoader();
    // Callers say what was missing in their own words: one line per failure.
    return Resources::TryLoad<Template>(path);
}

GameObject* Template::Instantiate(const std::string& path, Transform* parent) {
    auto t = Load(path);
    if (!t) {
        Log::Error("Template not found: " + path);
        return nullptr;
    }
    return t->Instantiate(parent);
}

namespace {
GameObject* Build(JObject& json, Transform* parent, const std::string& where) {
    // A null parent is fine and makes a root; only a destroyed one is refused.
    if (parent && !parent->IsAlive()) {
        Log::Error("Template " + where + ": parent is destroyed");
        return nullptr;
    }
    Builder builder(where);
    try {
        GameObject* g = builder.BuildRoot(json, parent);
        builder.Finish();
        return g;
    } catch (const std::exception& e) {
        Log::Error("Template " + where + " could not be built: " + e.what());
        builder.Abandon();
        return nullptr;
    }
}
} // namespace

GameObject* Template::Instantiate(const JObject& json, Transform* parent) {
    // The cast is needed because Member takes a non-const object.
    auto& j = const_cast<JObject&>(json);
    auto n = Member(j, "name");
    return Build(j, parent, n ? n->OptString("GameObject") : std::string("GameObject"));
}

GameObject* Template::Instantiate(Transform* parent) const {
    if (!root_) return nullptr;
    return Build(*root_, parent, path_.empty() ? RootName() : path_);
}

// Builds the template for real under a temporary holder and collects the log lines of Warning
// level and above, so it finds what an actual build would report. Other messages logged meanwhile
// are collected too.
std::vector<std::string> Template::Check(const JObject& json) {
    std::vector<std::string> problems;
    auto token = Log::AddListener([&problems](LogLevel level, const std::string& line) {
        if (level >= LogLevel::Warning) problems.push_back(line);
    });
    GameObject* holder = GameObject::Create("TemplateCheck");
    // Must happen before the build, so that the trial objects sit under an inactive parent.
    holder->SetActive(false);
    Instantiate(json, holder->transform());
    Object::DestroyImmediate(holder);
    // The listener refers to the local list, so it has to be removed before this function returns.
    // Removing it after the holder is destroyed also catches warnings from the teardown.
    Log::RemoveListener(token);
    return problems;
}

std::vector<GameObject*> Template::InstantiateScene(const JObject& json) {
    auto& scene = const_cast<JObject&>(json);
    std::string name = "scene";
    if (auto n = Member(scene, "name")) name = n->OptString(name);
    Builder builder("scene " + name);
    builder.SetSceneMode();
    try {
        if (auto objs = Member(scene, "objects")) {
            if (!objs->IsArray()) {
                Log::Error("Scene " + name + ": objects must be a list");
            } else {
                for (int i = 0; i < objs->Count(); ++i) {
                    JTokenPtr o = objs->Item(i);
                    if (o && o->IsObject())
                        builder.BuildRoot(*o->AsObject(), nullptr);
                    else
                        Log::Error("Scene " + name + ": object " + std::to_string(i) + " is not an object");
                }
            }
        }
        // One Finish for all roots, so a field in the first object can refer to the last one.
        builder.Finish();
    } catch (const std::exception& e) {
        Log::Error("Scene " + name + " could not be built: " + e.what());
        builder.Abandon();
        return {};
    }
    std::vector<GameObject*> out;
    for (GameObject* g : builder.roots()) {
        // A callback run during Finish may already have destroyed one of the roots, so those are
        // left out.
        if (g->IsAlive()) out.push_back(g);
    }
    return out;
}

namespace {

// Copies the structure first and notes which copy belongs to which original. Field values come
// later, in Clone, because references can be redirected only once the map is complete.
struct Cloner {
    std::map<Object*, Object*> map;
    std::vector<std::pair<Component*, Component*>> pairs;
    std::vector<Tracked<GameObject>> built;
    int skipped = 0;

    GameObject* Copy(GameObject* src, Transform* parent) {
        std::unique_ptr<Transform> t;
        std::string kind = src->transform()->Kind();
        if (kind.empty() && src->transform()->IsRectTransform()) kind = "RectTransform";
        if (!kind.empty()) t = Transform::CreateKind(kind);
        GameObject* g = GameObject::Create(src->name, std::move(t), nullptr);
        Builder::SetBuilding(g, true);
        built.emplace_back(g);
        if (parent) g->transform()->SetParent(parent, false);
        g->transform()->CopyFrom(*src->transform());
        g->layer = src->layer;
        map[src] = g;
        map[src->transform()] = g->transform();
        for (Component* c : src->GetAllComponents()) {
            // The new object already has its transform, created above from the same kind.
            if (c == src->transform()) continue;
            const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*c)));
            // A type that is not registered, or has no create function, cannot be copied. It is
            // counted here, and Clone logs one warning for the whole tree.
            if (!info || !info->create) {
                ++skipped;
                continue;
            }
            Component* copy = g->AddComponent(info->create());
            if (auto* b = dynamic_cast<Behaviour*>(c)) static_cast<Behaviour*>(copy)->SetEnabled(b->enabled());
            map[c] = copy;
            pairs.emplace_back(c, copy);
        }
        for (Transform* child : src->transform()->Children()) {
            if (child->IsAlive()) Copy(child->gameObject(), g->transform());
        }
        return g;
    }
};

} // namespace

GameObject* Template::Clone(GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original || !original->IsAlive()) {
        Log::Error("Cannot copy a destroyed object");
        return nullptr;
    }
    Cloner cloner;
    // Copied without a parent at first; Clone attaches it near the end, when its placement has
    // been settled.
    GameObject* root = cloner.Copy(original, nullptr);
    if (cloner.skipped > 0) {
        Log::Warning("Copy of " + original->name + " left out " + std::to_string(cloner.skipped) +
                     " component(s) of unregistered types");
    }
    // Activity is copied after the components so none of them wakes early.
    std::vector<Tracked<GameObject>> srcs = World::Subtree(original);
    std::vector<Tracked<GameObject>> dsts = World::Subtree(root);
    for (std::size_t i = 0; i < srcs.size() && i < dsts.size(); ++i)
        World::SetActiveFlag(dsts[i].ptr, srcs[i].ptr->activeSelf());
    // References within the copied tree are redirected to the copies, and anything else is
    // returned unchanged. A field pointing at a child of the original ends up at the copied child,
    // while one pointing outside still shares its target.
    RemapFn remap = [&cloner](Object* o) -> Object* {
        auto it = cloner.map.find(o);
        return it == cloner.map.end() ? o : it->second;
    };
    for (auto& [src, dst] : cloner.pairs) TypeRegistry::CopyFields(dst, src, remap);
    // The copy has the original's local values but no parent yet, so world values are written in
    // their place. With unrotated, unscaled parents, an original at local x = 2 under a parent at
    // x = 10 gives a copy at x = 12, which SetParent is then asked to keep.
    if (worldPositionStays) {
        root->transform()->SetPosition(original->transform()->position());
        root->transform()->SetRotation(original->transform()->rotation());
        root->transform()->SetLocalScale(original->transform()->lossyScale());
    }
    if (parent) root->transform()->SetParent(parent, worldPositionStays);
    for (auto& t : cloner.built) {
        if (GameObject* g = t.Get()) Builder::ClearBuilding(g);
    }
    // Comes last, once fields, placement and parent are set and the flags are cleared, so the
    // copies come to life complete.
    World::SyncTree(root);
    return root;
}

} // namespace engine
