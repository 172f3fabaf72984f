/*
 * Holds a single table of type descriptions, enum names and a name index, and uses it to read,
 * write, call and copy component members by name. Registrations fill entries through Slot, and the
 * name index is rebuilt at the next lookup by name. Member access first finds the registered type
 * of the live component, then walks up its registered bases to the declaring type, and hands that
 * type's own pointer to the stored function. The detail functions turn JSON into field values and
 * go back to the table for enums and structs. The table has no locking, and even a lookup by name
 * can change it.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <unordered_map>

namespace engine {
namespace {

struct Registry {
    // Entries sit behind unique_ptr so that a TypeInfo pointer handed out earlier stays valid when
    // the map rehashes.
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    // The transparent std::less<> lets Find search with a string_view without building a
    // std::string.
    std::map<std::string, std::type_index, std::less<>> byName;
    std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>> enums;
    bool namesDirty = true;
};

// A function-local static is built on first use, so registrations run by static initializers of
// other files find it ready whatever their order.
Registry& State() {
    static Registry r;
    return r;
}

// Counts the registered bases above a type: a type whose only base is Behaviour, itself without
// one, gives 1. The cap of 64, used in the other base walks too, ends a chain that loops.
int Depth(const TypeInfo* info) {
    int d = 0;
    for (const TypeInfo* t = TypeRegistry::BaseOf(info); t && d < 64; t = TypeRegistry::BaseOf(t)) ++d;
    return d;
}

void SetError(std::string* out, const std::string& message) {
    if (out) *out = message;
}

} // namespace

std::string TypeRegistry::ShortName(std::string_view name) {
    auto pos = name.rfind("::");
    return std::string(pos == std::string_view::npos ? name : name.substr(pos + 2));
}

// Returns the type's entry, creating it if needed. The caller sets the name only after this
// returns, so the index is just marked stale here. A second call for the same type yields the same
// entry with its members still in it.
TypeInfo& TypeRegistry::Slot(std::type_index type) {
    auto& s = State();
    auto& slot = s.byType[type];
    s.namesDirty = true;
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->type = type;
    }
    return *slot;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& s = State();
    // Names are indexed lazily: registration order across files is unknown.
    if (s.namesDirty) {
        s.namesDirty = false;
        s.byName.clear();
        for (auto& [type, info] : s.byType) {
            // An entry has no name until its registration sets one.
            if (info->name.empty()) continue;
            // emplace keeps the name already present, and byType has no defined order, so which of
            // two namesakes wins is unspecified.
            if (!s.byName.emplace(info->name, type).second) {
                Log::Warning("Two registered types share the name " + info->name + "; templates get one of them");
            }
        }
    }
    auto it = s.byName.find(name);
    if (it == s.byName.end()) return nullptr;
    return Find(it->second);
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& s = State();
    auto it = s.byType.find(type);
    return it == s.byType.end() ? nullptr : it->second.get();
}

// The exact dynamic type is one hash lookup. Failing that, every component type is tried and the
// deepest match wins: for an unregistered class derived from a registered Panel whose base
// Behaviour is registered too, Behaviour scores 0 and Panel 1, so Panel is returned.
const TypeInfo* TypeRegistry::Of(const Component* component) {
    if (!component) return nullptr;
    if (const TypeInfo* exact = Find(std::type_index(typeid(*component)))) return exact;
    const TypeInfo* best = nullptr;
    int bestDepth = -1;
    auto* c = const_cast<Component*>(component);
    for (auto& [type, info] : State().byType) {
        // Plain structs never get a fromComponent, and calling an empty std::function would throw.
        if (!info->isComponent || !info->fromComponent || !info->fromComponent(c)) continue;
        int d = Depth(info.get());
        if (d > bestDepth) {
            best = info.get();
            bestDepth = d;
        }
    }
    return best;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [type, info] : State().byType) {
        if (!info->name.empty()) out.push_back(info.get());
    }
    // Hash map order is unspecified; sorting gives listings a stable order.
    std::sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    return out;
}

std::string TypeRegistry::Listing() {
    std::string out;
    for (const TypeInfo* t : All()) {
        out += t->name;
        if (const TypeInfo* b = BaseOf(t)) out += " : " + b->name;
        if (!t->isComponent)
            out += " (struct)";
        else if (!t->create)
            out += " (abstract)";
        out += "\n";
        for (auto& f : t->fields) {
            out += t->name + "." + f.name + " " + f.typeName + (f.readOnly ? " (read-only)" : "") + "\n";
        }
        for (auto& m : t->methods) {
            out += t->name + "." + m.name + "(";
            for (std::size_t i = 0; i < m.paramTypeNames.size(); ++i) out += (i ? ", " : "") + m.paramTypeNames[i];
            // Registration clears params for a list method but keeps its type name, so the
            // parameters print as "values...".
            if (m.takesList) out += "...";
            out += ")";
            if (m.result != ValueKind::None) out += std::string(" -> ") + ValueKindName(m.result);
            out += "\n";
        }
    }
    return out;
}

// Also null when the declared base is not registered, so every walk up the bases stops there. The
// base is looked up on each call, which lets it be registered after the derived type.
const TypeInfo* TypeRegistry::BaseOf(const TypeInfo* info) {
    if (!info || !info->base) return nullptr;
    return Find(*info->base);
}

std::string TypeRegistry::ClassName(const Object* obj) {
    if (!obj) return "void";
    if (auto* c = dynamic_cast<const Component*>(obj)) {
        if (const TypeInfo* info = Of(c)) return info->name;
    }
    if (dynamic_cast<const GameObject*>(obj)) return "GameObject";
    return detail::ReadableTypeName(typeid(*obj));
}

// The walk starts at the most derived type, so a field there hides one of the same name in a base.
// `owner` is left untouched when nothing is found. The result points into the type's field vector,
// so adding fields to that type later can invalidate it.
const FieldInfo* TypeRegistry::FindField(const TypeInfo* info, std::string_view name, const TypeInfo** owner) {
    for (int guard = 0; info && guard < 64; info = BaseOf(info), ++guard) {
        for (auto& f : info->fields) {
            if (f.name == name) {
                if (owner) *owner = info;
                return &f;
            }
        }
    }
    return nullptr;
}

const FieldInfo* TypeRegistry::FindMember(const TypeInfo* info, std::string_view name, bool property,
                                          const TypeInfo** owner) {
    for (int guard = 0; info && guard < 64; info = BaseOf(info), ++guard) {
        for (auto& f : info->fields) {
            // A match of the other kind does not end the search: a plain field can hide neither a
            // property of the same name beside it nor one in a base.
            if (f.name == name && f.isProperty == property) {
                if (owner) *owner = info;
                return &f;
            }
        }
    }
    return nullptr;
}

// Collects every overload instead of stopping at the first, derived types before bases. `owners`
// runs parallel to the result: entry i declares method i.
std::vector<const MethodInfo*> TypeRegistry::FindMethods(const TypeInfo* info, std::string_view name,
                                                         std::vector<const TypeInfo*>* owners) {
    std::vector<const MethodInfo*> out;
    for (int guard = 0; info && guard < 64; info = BaseOf(info), ++guard) {
        for (auto& m : info->methods) {
            if (m.name == name) {
                out.push_back(&m);
                if (owners) owners->push_back(info);
            }
        }
    }
    return out;
}

bool TypeRegistry::RegisterEnumNames(std::type_index type, std::vector<std::pair<std::string, int>> names) {
    // A later registration of the same enum replaces the whole list.
    State().enums[type] = std::move(names);
    return true;
}

std::optional<int> TypeRegistry::EnumValue(std::type_index type, std::string_view name) {
    auto& enums = State().enums;
    auto it = enums.find(type);
    if (it == enums.end()) return std::nullopt;
    for (auto& [n, v] : it->second) {
        if (n == name) return v;
    }
    return std::nullopt;
}

// When several names share a value, the one listed first is returned.
std::optional<std::string> TypeRegistry::EnumName(std::type_index type, int value) {
    auto& enums = State().enums;
    auto it = enums.find(type);
    if (it == enums.end()) return std::nullopt;
    for (auto& [n, v] : it->second) {
        if (v == value) return n;
    }
    return std::nullopt;
}

Component* TypeRegistry::AddComponent(GameObject* object, std::string_view typeName, std::string* error) {
    const TypeInfo* info = Find(typeName);
    if (!info || !info->isComponent) {
        SetError(error, "unknown component type " + std::string(typeName));
        return nullptr;
    }
    // Registration leaves create empty for abstract types, types without a default constructor,
    // and Transform with its subclasses.
    if (!info->create) {
        SetError(error, "component type " + info->name + " cannot be created by name");
        return nullptr;
    }
    return object->AddComponent(info->create());
}

bool TypeRegistry::SetField(Component* component, std::string_view name, const Value& value, std::string* error) {
    const TypeInfo* owner = nullptr;
    // A null component has no type, so it ends in the "no field" error below.
    const FieldInfo* f = FindField(Of(component), name, &owner);
    if (!f) {
        SetError(error, "no field " + std::string(name) + " on " + (component ? component->GetName() : "null"));
        return false;
    }
    std::string e;
    // The setter casts the void pointer straight back to the declaring type. It must therefore
    // come from that type's fromComponent, as a base subobject may lie at another address than the
    // component.
    if (!f->set(owner->fromComponent(component), value, e)) {
        SetError(error, e);
        return false;
    }
    return true;
}

std::optional<Value> TypeRegistry::GetField(const Component* component, std::string_view name, std::string* error) {
    const TypeInfo* owner = nullptr;
    const FieldInfo* f = FindField(Of(component), name, &owner);
    if (!f) {
        SetError(error, "no field " + std::string(name) + " on " + (component ? component->GetName() : "null"));
        return std::nullopt;
    }
    // For such a field get would return an empty Value, which a caller could not tell from a real
    // result.
    if (f->valueKind == ValueKind::None) {
        SetError(error, "field " + f->name + " cannot be read as a value");
        return std::nullopt;
    }
    return f->get(owner->fromComponent(const_cast<Component*>(component)));
}

bool TypeRegistry::SetFieldJson(Component* component, std::string_view name, const VornPlugin::Data::Json::JToken& json,
                                TemplateContext& ctx, std::string* error) {
    const TypeInfo* info = Of(component);
    const TypeInfo* owner = nullptr;
    const FieldInfo* f = FindField(info, name, &owner);
    if (!f) {
        SetError(error,
                 "no field " + std::string(name) + " on " + (info ? info->name : std::string("an unregistered type")));
        return false;
    }
    std::string e;
    if (!f->setJson(owner->fromComponent(component), json, ctx, e)) {
        // Names the component's own type even when a base declares the field, as in "Panel.title:
        // expected a string".
        SetError(error, (info ? info->name : std::string("?")) + "." + f->name + ": " + e);
        return false;
    }
    return true;
}

// The first candidate that accepts the arguments wins, with no ranking: if Set(float) is
// registered before Set(int), an int argument widens and calls the float one.
bool TypeRegistry::Invoke(Component* component, std::string_view method, const std::vector<Value>& args, Value* result,
                          std::string* error) {
    if (!component || !component->IsAlive()) {
        SetError(error, "call of " + std::string(method) + " on a destroyed or missing component");
        return false;
    }
    std::vector<const TypeInfo*> owners;
    auto candidates = FindMethods(Of(component), method, &owners);
    if (candidates.empty()) {
        SetError(error, "no method " + std::string(method) + " on " + component->GetName());
        return false;
    }
    std::string lastError;
    // Methods with a fixed parameter list get the first chance; one taking the whole list, the last.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const MethodInfo* m = candidates[i];
            if (m->takesList != (pass == 1)) continue;
            if (!m->takesList && m->params.size() != args.size()) {
                lastError = "method " + m->name + " takes " + std::to_string(m->params.size()) + " argument(s), got " +
                            std::to_string(args.size());
                continue;
            }
            // Fresh for each candidate, so a refused one leaves nothing in the caller's result.
            Value r;
            std::string e;
            if (m->invoke(owners[i]->fromComponent(component), args, r, e)) {
                if (result) *result = std::move(r);
                return true;
            }
            lastError = e;
        }
    }
    // Reached only when no candidate takes the whole list, since such a method accepts any
    // arguments. The message is that of the last candidate tried.
    SetError(error, lastError);
    return false;
}

// Checks the name only; Invoke may still refuse the arguments.
bool TypeRegistry::HasMethod(const Component* component, std::string_view method) {
    return !FindMethods(Of(component), method).empty();
}

void TypeRegistry::CopyFields(Component* dst, const Component* src, const RemapFn& remap) {
    const TypeInfo* info = Of(src);
    for (int guard = 0; info && guard < 64; info = BaseOf(info), ++guard) {
        void* d = info->fromComponent(dst);
        const void* s = info->fromComponent(const_cast<Component*>(src));
        // A level that `dst` is not an instance of is skipped, while shared bases are still
        // copied.
        if (!d || !s) continue;
        for (auto& f : info->fields) {
            // Read-only properties have no copy function.
            if (f.copy) f.copy(d, s, remap);
        }
    }
}

namespace detail {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = (status == 0 && name) ? name.get() : type.name();
    return TypeRegistry::ShortName(full);
}

// Writes through `out` as `count` consecutive floats, so callers pass the first member of a
// vector-like type. `required` applies to the list form only. Whatever the JSON omits keeps its
// value: a Vector3 asks for 2 to 3 numbers, so [1, 2] leaves z alone. After an error, earlier
// elements may already be written.
bool ReadFloats(const JToken& json, float* out, int count, const char* const* names, int required, std::string& error) {
    auto& node = const_cast<JToken&>(json);
    if (json.IsArray()) {
        int n = node.Count();
        if (n < required || n > count) {
            error = "expected " + std::to_string(required) + " to " + std::to_string(count) + " numbers";
            return false;
        }
        for (int i = 0; i < n; ++i) {
            JTokenPtr item = node.Item(i);
            if (!item || !item->IsNumber()) return error = "expected numbers", false;
            out[i] = item->AsFloat();
        }
        return true;
    }
    if (json.IsObject()) {
        for (int i = 0; i < count; ++i) {
            JTokenPtr item = node.Item(std::string_view(names[i]));
            if (!item || item->IsNone()) continue;
            if (!item->IsNumber()) return error = std::string("expected a number for ") + names[i], false;
            out[i] = item->AsFloat();
        }
        return true;
    }
    error = "expected a list of numbers";
    return false;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool ReadColor(const JToken& json, Color& out, std::string& error) {
    if (json.IsString()) {
        std::string s = json.AsString();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) return error = "expected a colour #RRGGBB or #RRGGBBAA", false;
        // Alpha starts opaque for the six-digit form: "#FF8000" gives 255, 128, 0, 255.
        std::uint8_t bytes[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < s.size() / 2; ++i) {
            int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
            if (hi < 0 || lo < 0) return error = "bad hex digit in colour", false;
            bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
        return true;
    }
    static const char* const names[] = {"r", "g", "b", "a"};
    // Read into a local so that a failure leaves `out` unchanged; with three numbers alpha keeps
    // Color's default.
    Color c;
    if (!ReadFloats(json, &c.r, 4, names, 3, error)) return false;
    out = c;
    return true;
}

// Only the struct's own field list is searched, not its bases, and an unknown key is an error.
// Keys applied before a failure stay set in `self`. Errors nest through the levels, as in
// "Data.count: expected a number".
bool ReadStruct(const JToken& json, void* self, const TypeInfo& info, TemplateContext& ctx, std::string& error) {
    if (!json.IsObject()) return error = "expected an object for " + info.name, false;
    auto obj = const_cast<JToken&>(json).AsObject();
    for (auto& [key, node] : *obj) {
        const FieldInfo* f = nullptr;
        for (auto& candidate : info.fields) {
            if (candidate.name == key) f = &candidate;
        }
        if (!f) return error = "no field " + key + " on " + info.name, false;
        std::string e;
        if (!node || !f->setJson(self, *node, ctx, e)) return error = info.name + "." + key + ": " + e, false;
    }
    return true;
}

std::optional<int> ReadEnum(const JToken& json, std::type_index type, std::string& error) {
    // A number is taken as it stands, whether or not a name is registered for it.
    if (json.IsNumber()) return json.AsInt();
    if (json.IsString()) {
        std::string name = json.AsString();
        if (auto v = TypeRegistry::EnumValue(type, name)) return v;
        error = "unknown enum name " + name;
        return std::nullopt;
    }
    error = "expected an enum number or name";
    return std::nullopt;
}

// A null result has two meanings, so callers must test `isNull` first: true is an explicit JSON
// null, false a failure described in `error`.
Object* ReadObjectPath(const JToken& json, TemplateContext& ctx, bool& isNull, std::string& error) {
    isNull = false;
    if (json.IsNull()) {
        isNull = true;
        return nullptr;
    }
    if (!json.IsString()) {
        error = "expected a path from the template root";
        return nullptr;
    }
    std::string path = json.AsString();
    GameObject* g = ctx.FindObject(path);
    if (!g) error = "no object at path \"" + path + "\"";
    return g;
}

// CopyValue runs this after plain assignment, when references inside the struct still point into
// the source tree; copying the registered fields again remaps them.
void CopyStruct(void* dst, const void* src, const TypeInfo& info, const RemapFn& remap) {
    for (auto& f : info.fields) {
        if (f.copy) f.copy(dst, src, remap);
    }
}

} // namespace detail
} // namespace engine
