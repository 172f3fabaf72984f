// Loads every template and scene under the resources and fails on what would break a screen at
// run time: a component type or field the type registry does not know, a reference path that
// does not resolve, a bound call to a method that does not exist or takes other arguments, and a
// text key on a text node that some language's tables lack. The checker is tested first on small
// broken templates, so that a pass over the real ones means something.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RecyclingGrid.h"
#include "foundation/json/Json.h"
#include "foundation/localization/ShowByLang.h"
#include "foundation/localization/TextHelper.h"
#include "screens/common/HelpersRegistration.h"
#include "screens/menu/MenuRegistration.h"
#include "ui/UIRegistration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace Json = VornPlugin::Data::Json;
using engine::GameObject;

namespace {

// Every library's component types, as the program registers them before its first scene.
void RegisterEverything() {
    // Must run before anything is built or checked, or the registry would report good component
    // types as unknown.
    VornUI::RegisterTypes();
    RegisterScreenHelperTypes();
    MenuScreens::RegisterTypes();
    // These two types tell by a flag that they are registered. A failed ASSERT leaves just this
    // function, so SetUp would go on, but the test is marked as failed.
    ASSERT_TRUE(VornPlugin::TextHelper::REGISTERED);
    ASSERT_TRUE(VornPlugin::ShowByLang::REGISTERED);
}

const fs::path RESOURCES = fs::path(GAME_SOURCE_ASSETS) / "Resources";
// A key on a text node must be found for each of these, so a language added here makes every
// template answer for it.
const char* const LANGUAGES[] = {"en", "zh", "zht"};
const char* const TABLES[] = {"LumetText", "ScriptText", "UIPrefabText"};

std::string ReadText(const fs::path& file) {
    // Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an
    // empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The keys of every language's text tables (its own folder, then the plain tables).
std::map<std::string, std::set<std::string>> LoadTextKeys() {
    std::map<std::string, std::set<std::string>> keys;
    for (const char* lang : LANGUAGES) {
        for (const char* table : TABLES) {
            // For "en" and "LumetText" this looks at en/LumetText.json and then at LumetText.json.
            // A key in the plain table therefore counts for all the languages.
            for (const fs::path& file :
                 {RESOURCES / lang / (std::string(table) + ".json"), RESOURCES / (std::string(table) + ".json")}) {
                // A language needn't have every table; the keys of those that exist are pooled.
                if (!fs::exists(file)) continue;
                auto json = Json::JToken::Parse(ReadText(file));
                if (!json || !json->IsObject()) continue;
                for (const auto& [key, value] : *json->AsObject()) {
                    (void)value;
                    // The language's entry comes into being with its first key, so a language
                    // without any keys has no entry at all.
                    keys[lang].insert(key);
                }
            }
        }
    }
    return keys;
}

const std::map<std::string, std::set<std::string>>& TextKeys() {
    // The tables are read on the first call and kept for the whole run, since each text node of
    // each template looks into them.
    static const auto keys = LoadTextKeys();
    return keys;
}

// ---- bound calls ----

struct Call {
    // A path below the template's root; empty means the root itself.
    std::string target;
    // Empty means that any component on the target may have the method.
    std::string component;
    std::string method;
    std::vector<engine::ValueKind> args; // None stands for a number that may be int or float
    // An object argument comes after all the others and adds one to the number of parameters
    // wanted.
    bool hasObject = false;
    // Where the call stands, for the problem line, such as "Panel/Btn Button.onClick".
    std::string where;
};

// The "method" member alone marks a call, whatever the field is named, so new event fields are
// checked without a change here. The cast is there to reach AsObject; nothing is altered.
bool IsCall(const Json::JToken& node) {
    return node.IsObject() && const_cast<Json::JToken&>(node).AsObject()->Find("method") != nullptr;
}

// A member that is missing or of the wrong type leaves its field empty and isn't reported here;
// CheckCall then takes an empty target as the root and an empty component as any.
Call ReadCall(const Json::JObject& o, const std::string& where) {
    Call c;
    c.where = where;
    if (auto* t = o.Find("target"); t && t->IsString()) c.target = t->AsString();
    if (auto* t = o.Find("component"); t && t->IsString()) c.component = t->AsString();
    if (auto* t = o.Find("method"); t && t->IsString()) c.method = t->AsString();
    // An explicit null counts as no object, so it doesn't raise the number of arguments.
    if (auto* t = o.Find("object"); t && !t->IsNull()) c.hasObject = true;
    if (auto* a = o.Find("args"); a && a->IsArray()) {
        for (const auto& arg : *a->AsArray()) {
            if (arg->IsBool())
                c.args.push_back(engine::ValueKind::Bool);
            else if (arg->IsString())
                c.args.push_back(engine::ValueKind::String);
            else if (arg->IsNumber()) {
                std::string text = arg->ToString();
                // The written form decides: 1 may go to an int or a float parameter, while 1.0 and
                // 1e3 go to a float one alone.
                bool whole = text.find_first_of(".eE") == std::string::npos;
                c.args.push_back(whole ? engine::ValueKind::None : engine::ValueKind::Float);
            } else
                c.args.push_back(engine::ValueKind::Object);
        }
    }
    return c;
}

// The bound calls of the template's own components (nested templates are checked as files).
void CollectCalls(const Json::JObject& object, const std::string& path, std::vector<Call>& out) {
    // Works on the JSON and not on the built objects, because a problem line needs the field's
    // name and the place where the call was written.
    if (auto* comps = object.Find("components"); comps && comps->IsArray()) {
        for (const auto& comp : *comps->AsArray()) {
            if (!comp->IsObject()) continue;
            auto* fields = comp->AsObject()->Find("fields");
            if (!fields || !fields->IsObject()) continue;
            std::string type = comp->AsObject()->Find("type") ? comp->AsObject()->Find("type")->OptString("") : "";
            for (const auto& [name, value] : *fields->AsObject()) {
                std::string where = (path.empty() ? std::string("<root>") : path) + " " + type + "." + name;
                if (IsCall(*value)) out.push_back(ReadCall(*value->AsObject(), where));
                // A field holds either one call or a list of them, as onClick does; each call in a
                // list gets the same place name.
                if (value->IsArray()) {
                    for (const auto& item : *value->AsArray()) {
                        if (IsCall(*item)) out.push_back(ReadCall(*item->AsObject(), where));
                    }
                }
            }
        }
    }
    if (auto* children = object.Find("children"); children && children->IsArray()) {
        for (const auto& child : *children->AsArray()) {
            if (!child->IsObject()) continue;
            std::string name = child->AsObject()->Find("name")
                                   ? child->AsObject()->Find("name")->OptString("GameObject")
                                   : "GameObject";
            // The root's own name is left out, so the paths read "Panel" and then "Panel/Btn", the
            // form in which call targets are written.
            CollectCalls(*child->AsObject(), path.empty() ? name : path + "/" + name, out);
        }
    }
}

// Walks up the base types, so a call that names a base type also finds a component derived from
// it. A null info gives false.
bool TypeIs(const engine::TypeInfo* info, const std::string& name) {
    for (; info; info = engine::TypeRegistry::BaseOf(info)) {
        if (info->name == name) return true;
    }
    return false;
}

// Tells whether one overload can take the call: the number of parameters first, then each kind in
// order, and the object argument at the end. With args [1] and an object, a method with (Int,
// Object) fits.
bool ParamsFit(const engine::MethodInfo& m, const Call& c) {
    if (m.takesList) return true;
    std::size_t want = c.args.size() + (c.hasObject ? 1 : 0);
    // Without fixed arguments the event's own argument (a toggle's state) may be passed.
    if (want == 0) return m.params.size() <= 1;
    if (m.params.size() != want) return false;
    for (std::size_t i = 0; i < c.args.size(); ++i) {
        // Runs over the plain arguments, so an object's parameter, the last one, is left for the
        // return line.
        engine::ValueKind have = c.args[i], param = m.params[i];
        if (param == engine::ValueKind::Any) continue;
        if (have == engine::ValueKind::None) {
            // A whole number fits both number kinds; it is the one case where the kinds needn't be
            // equal.
            if (param != engine::ValueKind::Int && param != engine::ValueKind::Float) return false;
        } else if (have != param) {
            return false;
        }
    }
    // There is at least one parameter here, since a call that wants none has already returned, so
    // back() has something to read.
    return !c.hasObject || m.params.back() == engine::ValueKind::Object || m.params.back() == engine::ValueKind::Any;
}

// An empty path, "/" and "." all mean the root, and "/Panel" is the same as "Panel". Null means
// that the path leads nowhere.
GameObject* Resolve(GameObject* root, const std::string& path) {
    std::string p = path;
    if (!p.empty() && p.front() == '/') p.erase(0, 1);
    if (p.empty() || p == ".") return root;
    engine::Transform* t = root->transform()->Find(p);
    return t ? t->gameObject() : nullptr;
}

// One fitting overload on any matching component is enough. At most one problem is added for each
// call.
void CheckCall(GameObject* root, const Call& c, std::vector<std::string>& problems) {
    GameObject* target = Resolve(root, c.target);
    if (!target) {
        problems.push_back(c.where + ": call target \"" + c.target + "\" does not resolve");
        return;
    }
    // Set once a method of that name turns up, to tell wrong arguments from a wrong name in the
    // message.
    bool named = false;
    for (engine::Component* comp : target->GetAllComponents()) {
        const engine::TypeInfo* info = engine::TypeRegistry::Of(comp);
        // Passes over components that the registry doesn't know and, if the call names a type,
        // those of other types.
        if (!info || (!c.component.empty() && !TypeIs(info, c.component))) continue;
        for (const engine::MethodInfo* m : engine::TypeRegistry::FindMethods(info, c.method)) {
            named = true;
            if (ParamsFit(*m, c)) return;
        }
    }
    problems.push_back(c.where + ": " + (named ? "no overload of " : "no method ") + c.method + " on \"" + c.target +
                       "\"" + (c.component.empty() ? "" : " (" + c.component + ")") + " takes these arguments");
}

// ---- the whole check of one template ----

// Lines about the machine rather than the template (a build machine without sound).
bool AboutTheMachine(const std::string& line) { return line.rfind("Audio: no sound device", 0) == 0; }

// Gathers everything wrong with the template instead of stopping at the first fault. The engine's
// own check comes first; bound calls and text keys are then checked against a built copy.
std::vector<std::string> CheckTemplate(const Json::JObject& json) {
    std::vector<std::string> problems;
    for (auto& line : engine::Template::Check(json)) {
        if (!AboutTheMachine(line)) problems.push_back(std::move(line));
    }

    GameObject* holder = GameObject::Create("TemplateCheckHolder");
    // Switched off before the build, so that the copy hangs under an inactive parent: it is there
    // to be looked at, not to run.
    holder->SetActive(false);
    // Built again to walk the real objects; what this build logs, Check has already reported.
    GameObject* root = engine::Template::Instantiate(json, holder->transform());
    if (!root) {
        problems.push_back("the template builds nothing");
        // Both ways out destroy the holder, and at once, so that objects don't pile up while one
        // test goes through many templates.
        engine::Object::DestroyImmediate(holder);
        return problems;
    }

    std::vector<Call> calls;
    CollectCalls(json, "", calls);
    for (const auto& c : calls) CheckCall(root, c, problems);

    // The true takes in inactive objects, which matters here as the whole copy is under an
    // inactive holder.
    for (auto* helper : root->GetComponentsInChildren<VornPlugin::TextHelper>(true)) {
        // A helper without a key has nothing to look up.
        if (helper->Key.empty()) continue;
        for (const char* lang : LANGUAGES) {
            auto found = TextKeys().find(lang);
            // A language with no entry counts as lacking the key. Each language is reported by
            // itself: a key found just for "en" gives two lines, one for "zh" and one for "zht".
            if (found == TextKeys().end() || !found->second.count(helper->Key)) {
                problems.push_back(helper->transform()->GetPath() + ": text key \"" + helper->Key +
                                   "\" is not in the " + lang + " tables");
            }
        }
    }
    engine::Object::DestroyImmediate(holder);
    return problems;
}

// A scene checks as one template whose children are its roots: its paths start with a root's name.
Json::JObjectPtr SceneAsTemplate(const Json::JObject& scene) {
    // The wrapper's name isn't part of any path, so a reference such as "Tip/Panel/Content"
    // resolves from the scene's root object "Tip".
    auto wrapper = Json::JObject::Parse(R"({"name": "Scene", "children": []})");
    if (auto* objects = scene.Find("objects"); objects && objects->IsArray()) {
        auto children = (*wrapper)["children"]->AsArray();
        for (const auto& object : *objects->AsArray()) children->Add(object);
    }
    return wrapper;
}

// Other is for JSON that is neither, such as the text tables, which lie in the same folders.
enum class Kind { Other, Template, Scene };

Kind KindOf(const Json::JTokenPtr& json) {
    if (!json || !json->IsObject()) return Kind::Other;
    auto object = json->AsObject();
    // Looked at first, so a file with an "objects" list is a scene even if it also has one of the
    // members below.
    if (auto* objects = object->Find("objects"); objects && objects->IsArray()) return Kind::Scene;
    // One of these is enough. An object with none of them, for example just a name, counts as
    // Other.
    for (const char* member : {"components", "children", "rect", "transform"}) {
        if (object->Find(member)) return Kind::Template;
    }
    return Kind::Other;
}

// For the small templates written in the test: whatever isn't a scene is checked as a template,
// without asking whether it looks like one. The text must hold a JSON object.
std::vector<std::string> Check(const std::string& text) {
    auto json = Json::JToken::Parse(text);
    if (KindOf(json) == Kind::Scene) return CheckTemplate(*SceneAsTemplate(*json->AsObject()));
    return CheckTemplate(*json->AsObject());
}

class TemplateCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sound clips named by the scene open the sound device; the dummy one will do.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Runs before each test, so registering the same types again in one process must do no
        // harm.
        RegisterEverything();
    }
    void TearDown() override { engine::Application::Shutdown(); }
};

} // namespace

TEST_F(TemplateCheckTest, TheCheckerFindsEachKindOfFault) {
    // Stops the test if no tables were found, before at("en") is asked for an entry that may not
    // exist.
    ASSERT_FALSE(TextKeys().empty());
    // Any real key will do, so the first in sorted order is taken and the test doesn't hang on one
    // particular text.
    std::string someKey = *TextKeys().at("en").begin();
    struct Case {
        const char* name;
        std::string json;
        const char* expect; // part of a problem line; null: no problem at all
    };
    // Rows with a null expectation guard against false alarms, the others against missed faults.
    // In "clean" the button's empty target leads to the root, where MenuBackBtn has OnClick;
    // "wrong arguments" calls the same method with two values, which it can't take.
    const Case cases[] = {
        {"clean", R"({"name": "Ok", "children": [{"name": "B", "components": [{"type": "Button", "fields":
            {"onClick": [{"target": "", "method": "OnClick"}]}}]}], "components": [{"type": "MenuBackBtn"}]})",
         nullptr},
        {"unknown type", R"({"name": "X", "components": [{"type": "NoSuchComponent"}]})", "NoSuchComponent"},
        {"unknown field", R"({"name": "X", "components": [{"type": "MenuBackBtn", "fields": {"nope": 1}}]})", "nope"},
        {"bad reference path", R"({"name": "X", "components": [{"type": "CommonTip", "fields":
            {"Content": "Panel/Missing"}}]})",
         "Panel/Missing"},
        {"missing method", R"({"name": "X", "components": [{"type": "MenuBackBtn"}, {"type": "Button", "fields":
            {"onClick": [{"target": "", "method": "OnNothing"}]}}]})",
         "no method OnNothing"},
        {"wrong arguments", R"({"name": "X", "components": [{"type": "MenuBackBtn"}, {"type": "Button", "fields":
            {"onClick": [{"target": "", "method": "OnClick", "args": [1, "two"]}]}}]})",
         "no overload of OnClick"},
        {"call target missing", R"({"name": "X", "components": [{"type": "Button", "fields":
            {"onClick": [{"target": "Gone", "method": "OnClick"}]}}]})",
         "does not resolve"},
        {"text key missing", R"({"name": "X", "components": [{"type": "Text"}, {"type": "TextHelper", "fields":
            {"Key": "NO_SUCH_TEXT_KEY_ANYWHERE"}}]})",
         "NO_SUCH_TEXT_KEY_ANYWHERE"},
        {"text key present",
         R"({"name": "X", "components": [{"type": "Text"}, {"type": "TextHelper", "fields":
            {"Key": ")" +
             someKey + R"("}}]})",
         nullptr},
        {"scene path from a root", R"({"name": "S", "objects": [{"name": "Tip", "children": [{"name": "Panel",
            "children": [{"name": "Content", "components": [{"type": "Text"}]}]}], "components": [{"type":
            "CommonTip", "fields": {"Content": "Tip/Panel/Content"}}]}]})",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto problems = Check(c.json);
        if (!c.expect) {
            EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
            continue;
        }
        bool found = false;
        // One matching line is enough; the broken template may cause other lines as well.
        for (const auto& p : problems) found = found || p.find(c.expect) != std::string::npos;
        EXPECT_TRUE(found) << "wanted \"" << c.expect << "\" in " << ::testing::PrintToString(problems);
    }
}

TEST_F(TemplateCheckTest, EveryTemplateAndSceneUnderTheResourcesIsClean) {
    // Counts the files really checked. Without it, a wrong folder or a filter that lets nothing
    // through would look like a pass.
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(RESOURCES)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Atlas files end in .json too but aren't screens, so they are left out by name before
        // being parsed.
        if (entry.path().filename().string().find(".atlas.") != std::string::npos) continue;
        Json::JTokenPtr json;
        try {
            json = Json::JToken::Parse(ReadText(entry.path()));
        } catch (const std::exception& e) {
            // Broken JSON is a failure of its own, and the walk goes on to the next file.
            ADD_FAILURE() << entry.path() << ": not JSON: " << e.what();
            continue;
        }
        Kind kind = KindOf(json);
        if (kind == Kind::Other) continue;
        ++checked;
        auto problems =
            kind == Kind::Scene ? CheckTemplate(*SceneAsTemplate(*json->AsObject())) : CheckTemplate(*json->AsObject());
        // Each problem is a separate failure that doesn't end the test, so one run lists them all,
        // each with its file's path below the resources.
        for (const auto& p : problems) ADD_FAILURE() << fs::relative(entry.path(), RESOURCES).string() << ": " << p;
    }
    // The blocker, the waiting dialog, the toast and the start scene at least.
    EXPECT_GE(checked, 4);
}
