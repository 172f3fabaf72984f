/*
 * Supplies the fallback answers of the accessors and the parsing that builds node trees. A node
 * kind overrides what it can answer; for the rest, the As family, the indexers and Count throw
 * through Fail, the Opt family returns the default and the Get family comes back empty. ParseToken
 * turns the reader's tokens into a tree, gathering entries on scratch stacks and handing them to
 * AdoptMembers or AdoptElements when a container ends. The SetName pair settles who owns a node's
 * name: the node itself or the document's arena.
 */
#include "foundation/json/JToken.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <new>
#include <vector>

#include "foundation/json/JArray.h"
#include "foundation/json/JsonWriter.h"

namespace VornPlugin::Data::Json {

void JToken::Fail(std::string_view operation) const { throw JInvalidTypeException(operation, Type(), Name()); }

// Name() returns a reference, so nameless nodes need a string that outlives the call; they all
// share this one.
const std::string& JToken::NoName() {
    static const std::string none;
    return none;
}

void JToken::SetName(std::string_view name) {
    if (name_ && !nameInArena_) {
        name_->assign(name.data(), name.size());
        return;
    }
    // A name shared with the document's other nodes is left as it is.
    name_ = name.empty() ? nullptr : new std::string(name);
    nameInArena_ = false;
}

void JToken::SetName(NodeArena* arena, std::string_view name) {
    // The arena serves only a node that has no name yet; any other case takes the route where the
    // node owns its string.
    if (name_ || !arena) {
        SetName(name);
        return;
    }
    // When the arena gives no string the node owns a copy instead. The flag needs no reset there,
    // as it is false whenever name_ is null.
    if (std::string* shared = detail::ArenaName(arena, name)) {
        name_ = shared;
        nameInArena_ = true;
    } else {
        name_ = new std::string(name);
    }
}

bool JToken::Equals(const JToken& other) const { return this == &other; }
// Hashing the address matches the identity test in Equals. A kind that overrides one must override
// the other, or JTokenHash and JTokenEqual would disagree.
std::size_t JToken::Hash() const { return std::hash<const void*>()(this); }
std::string JToken::ToString() const { return std::string(); }

std::string JToken::ToFormatString() const {
    JsonWriter writer;
    writer.PrettyPrint(true);
    Write(writer);
    return writer.TakeString();
}

// Fail is marked noreturn, which is why these bodies need no return value.
std::string JToken::AsString() const { Fail("AsString"); }
bool JToken::AsBool() const { Fail("AsBool"); }
int32_t JToken::AsInt() const { Fail("AsInt"); }
int64_t JToken::AsLong() const { Fail("AsLong"); }
float JToken::AsFloat() const { Fail("AsFloat"); }
double JToken::AsDouble() const { Fail("AsDouble"); }
JObjectPtr JToken::AsObject() { Fail("AsObject"); }
JArrayPtr JToken::AsArray() { Fail("AsArray"); }
JCollectionPtr JToken::AsCollection() { Fail("AsCollection"); }
ValueVariant JToken::AsValue() const { Fail("AsValue"); }

std::string JToken::OptString(const std::string& def) const { return def; }
bool JToken::OptBool(bool def) const { return def; }
int32_t JToken::OptInt(int32_t def) const { return def; }
int64_t JToken::OptLong(int64_t def) const { return def; }
float JToken::OptFloat(float def) const { return def; }
double JToken::OptDouble(double def) const { return def; }
JObjectPtr JToken::OptObject(const JObjectPtr& def) { return def; }
JArrayPtr JToken::OptArray(const JArrayPtr& def) { return def; }
JCollectionPtr JToken::OptCollection(const JCollectionPtr& def) { return def; }
ValueVariant JToken::OptValue(const ValueVariant& def) const { return def; }

// The null default tells a real object from a missing one, so an empty object is made only when
// needed. It is attached to nothing: changes to it do not reach the tree.
JObjectPtr JToken::OptObject() {
    JObjectPtr node = OptObject(JObjectPtr());
    return node ? node : std::make_shared<JObject>();
}

JArrayPtr JToken::OptArray() {
    JArrayPtr node = OptArray(JArrayPtr());
    return node ? node : std::make_shared<JArray>();
}

JCollectionPtr JToken::OptCollection() {
    JCollectionPtr node = OptCollection(JCollectionPtr());
    return node ? node : std::make_shared<JArray>();
}

std::optional<std::string> JToken::GetString() const { return std::nullopt; }
std::optional<bool> JToken::GetBool() const { return std::nullopt; }
std::optional<int32_t> JToken::GetInt() const { return std::nullopt; }
std::optional<int64_t> JToken::GetLong() const { return std::nullopt; }
std::optional<float> JToken::GetFloat() const { return std::nullopt; }
std::optional<double> JToken::GetDouble() const { return std::nullopt; }
JObjectPtr JToken::GetObject() { return nullptr; }
JArrayPtr JToken::GetArray() { return nullptr; }
JCollectionPtr JToken::GetCollection() { return nullptr; }
std::optional<ValueVariant> JToken::GetValue() const { return std::nullopt; }

JTokenPtr JToken::Item(std::string_view) { Fail("Get[string]"); }
void JToken::SetItem(std::string_view, JTokenPtr) { Fail("Set[string]"); }
JTokenPtr JToken::Item(int) { Fail("Get[int]"); }
void JToken::SetItem(int, JTokenPtr) { Fail("Set[int]"); }
int JToken::Count() const { Fail("Count"); }

// The JNone bears the whole path here, "a.b" as it stands, whereas the walk in JCollection names a
// single segment.
JTokenPtr JToken::Get(std::string_view path) { return std::make_shared<JNone>(path); }

JTokenPtr JToken::Create(const ValueVariant& value) {
    return std::visit(
        [](const auto& v) -> JTokenPtr {
            using V = std::decay_t<decltype(v)>;
            // The empty alternative holds nothing to convert, so it becomes JNull; the others go
            // to the Create overload for their own type.
            if constexpr (std::is_same_v<V, std::monostate>)
                return std::make_shared<JNull>();
            else
                return Create(v);
        },
        value);
}

JTokenPtr JToken::Parse(std::string_view text) {
    JsonReader reader(text);
    return reader.ReadValueNode();
}

JTokenPtr JToken::OptParse(std::string_view text, JTokenPtr def) {
    try {
        // Blank text is no error: Parse gives null, and that null is returned rather than def.
        // JObject::OptParse gives def in the same case.
        return Parse(text);
    } catch (const std::exception&) {
        return def;
    }
}

namespace {

// A node for a scalar token; null for a token that starts or ends a container or names a member.
JTokenPtr ScalarNode(const JsonReader& reader) {
    switch (reader.Token()) {
    case JsonToken::Null: return std::make_shared<JNull>();
    case JsonToken::String: return std::make_shared<JString>(reader.StringValue());
    case JsonToken::Boolean: return std::make_shared<JBool>(reader.BoolValue());
    case JsonToken::Int: return std::make_shared<JInt>(reader.IntValue());
    case JsonToken::Long: return std::make_shared<JLong>(reader.LongValue());
    case JsonToken::Float: return std::make_shared<JFloat>(reader.FloatValue());
    case JsonToken::Double: return std::make_shared<JDouble>(reader.DoubleValue());
    default: return nullptr;
    }
}

} // namespace

// Containers are built with an explicit stack rather than by recursion, so the depth of the
// text costs heap, not call stack (the reader caps it anyway). Members and elements gather on
// shared scratch stacks and move into their container once it is complete, so each container
// allocates its storage once, at its final size.
JTokenPtr JToken::ParseToken(JsonReader& reader) {
    const JsonToken first = reader.Token();
    if (first != JsonToken::ObjectStart && first != JsonToken::ArrayStart) return ScalarNode(reader);

    // An open frame has exactly one of object and array set, and start is where its own entries
    // begin on the matching scratch stack. The raw pointers stay good because root, or the
    // parent's entry, owns the node.
    struct Frame {
        JObject* object;
        JArray* array;
        std::size_t start;
    };
    std::vector<Frame> frames;
    std::vector<JObject::PendingMember> members;
    // A deque leaves its strings in place as it grows, so the views kept in members stay valid; a
    // growing vector could move them.
    std::deque<std::string> names; // the reader's text for a name lasts only until the next Read
    std::vector<JTokenPtr> elements;
    frames.reserve(16);
    members.reserve(64);
    elements.reserve(64);

    // Containers close innermost first, so the entries from start to the top belong to this one
    // alone. In {"a":1,"b":{"c":2}} the inner object starts at 2, after a and b; at its end it
    // takes entry 2 and cuts the stack back to 2, and the outer object later takes 0 and 1.
    const auto finish = [&](const Frame& frame) {
        if (frame.object) {
            frame.object->AdoptMembers(members.data() + frame.start, members.data() + members.size());
            members.resize(frame.start);
        } else {
            frame.array->AdoptElements(elements.data() + frame.start, elements.data() + elements.size());
            elements.resize(frame.start);
        }
    };

    JTokenPtr root;
    if (first == JsonToken::ObjectStart) {
        auto object = std::make_shared<JObject>();
        frames.push_back({object.get(), nullptr, 0});
        root = std::move(object);
    } else {
        auto array = std::make_shared<JArray>();
        frames.push_back({nullptr, array.get(), 0});
        root = std::move(array);
    }
    while (!frames.empty() && reader.Read()) {
        const Frame frame = frames.back();
        JsonToken token = reader.Token();
        if (frame.object) {
            if (token == JsonToken::ObjectEnd) {
                finish(frame);
                frames.pop_back();
                continue;
            }
            if (token != JsonToken::PropertyName) continue;
            names.emplace_back(reader.StringValue());
            // A name with no token after it is dropped; the loop further down still closes the
            // open containers.
            if (!reader.Read()) break;
            token = reader.Token();
        } else if (token == JsonToken::ArrayEnd) {
            finish(frame);
            frames.pop_back();
            continue;
        }

        JTokenPtr child;
        Frame childFrame{nullptr, nullptr, 0};
        if (token == JsonToken::ObjectStart) {
            auto object = std::make_shared<JObject>();
            childFrame.object = object.get();
            child = std::move(object);
        } else if (token == JsonToken::ArrayStart) {
            auto array = std::make_shared<JArray>();
            childFrame.array = array.get();
            child = std::move(array);
        } else {
            child = ScalarNode(reader);
        }
        if (!child) {
            // Nothing to build here: this container ends as it stands.
            finish(frame);
            frames.pop_back();
            continue;
        }
        // The child joins its parent's entries before its own frame opens, so that the start taken
        // next lies past it.
        if (frame.object)
            members.emplace_back(names.back(), std::move(child));
        else
            elements.push_back(std::move(child));
        if (childFrame.object) {
            childFrame.start = members.size();
            frames.push_back(childFrame);
        } else if (childFrame.array) {
            childFrame.start = elements.size();
            frames.push_back(childFrame);
        }
    }
    // The reader ran out early: whatever was gathered still lands in its container.
    while (!frames.empty()) {
        // Innermost first again: if the tokens end after {"a":[1,2 the array takes 1 and 2, then
        // the object takes a.
        finish(frames.back());
        frames.pop_back();
    }
    return root;
}

bool Equals(const JToken* a, const JToken* b) {
    if (!a || !b) return a == b;
    return a->Equals(*b);
}

namespace detail {

void CannotCast(const char* mangledTypeName) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangledTypeName, nullptr, nullptr, &status);
    // The demangled text is allocated with malloc, so it is copied before being freed. If
    // demangling fails the mangled name is used, and free accepts the null pointer.
    std::string name = status == 0 && demangled ? demangled : mangledTypeName;
    std::free(demangled);
    throw JInvalidTypeException("Can not cast from " + name + " to VornPlugin.Data.Json.JToken!");
}

} // namespace detail

} // namespace VornPlugin::Data::Json
