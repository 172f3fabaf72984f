// The base of every JSON node: kind tests and the forgiving accessor families (As, Opt, Get)
// shared by objects, arrays, values, null and the stand-in for a missing value.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/json/JType.h"
#include "foundation/json/JsonException.h"
#include "foundation/json/JsonReader.h"

namespace VornPlugin::Data::Json {

class JToken;
class JValue;
class JBool;
class JInt;
class JLong;
class JFloat;
class JDouble;
class JString;
class JNull;
class JNone;
class JCollection;
class JObject;
class JArray;
class JsonWriter;
struct NodeArena;

using JTokenPtr = std::shared_ptr<JToken>;
using JValuePtr = std::shared_ptr<JValue>;
using JBoolPtr = std::shared_ptr<JBool>;
using JIntPtr = std::shared_ptr<JInt>;
using JLongPtr = std::shared_ptr<JLong>;
using JFloatPtr = std::shared_ptr<JFloat>;
using JDoublePtr = std::shared_ptr<JDouble>;
using JStringPtr = std::shared_ptr<JString>;
using JNullPtr = std::shared_ptr<JNull>;
using JNonePtr = std::shared_ptr<JNone>;
using JCollectionPtr = std::shared_ptr<JCollection>;
using JObjectPtr = std::shared_ptr<JObject>;
using JArrayPtr = std::shared_ptr<JArray>;

class JToken {
public:
    virtual ~JToken() {
        if (!nameInArena_) delete name_;
    }
    JToken(const JToken&) = delete;
    JToken& operator=(const JToken&) = delete;

    JType Type() const { return static_cast<JType>(kind_); }
    // The member name the node was last stored under (for a JNone, the key or path segment asked
    // for); empty when it has none.
    const std::string& Name() const { return name_ ? *name_ : NoName(); }
    void SetName(std::string_view name);

    // Node equality: values by class and value, JNull/JNone by kind, collections by identity.
    virtual bool Equals(const JToken& other) const;
    virtual std::size_t Hash() const;
    // Compact JSON for a collection; a value's own text ("True"/"False", number digits, the
    // string unquoted); "null" for JNull and JNone.
    virtual std::string ToString() const;
    // Pretty-printed JSON (one tab per level); a value node raises "Can't add a value here".
    std::string ToFormatString() const;

    // Writes the node through the writer.
    virtual void Write(JsonWriter& writer) const = 0;

    // Kind tests.
    bool Is(JType type) const { return Type() == type; }
    bool IsNone() const { return Type() == JType::None; }
    bool IsNull() const { return Type() == JType::Null; }
    bool IsValid() const { return Type() != JType::None && Type() != JType::Null; }
    bool IsBool() const { return Type() == JType::Bool; }
    bool IsNumber() const { return Type() == JType::Number; }
    bool IsString() const { return Type() == JType::String; }
    bool IsObject() const { return Type() == JType::Object; }
    bool IsArray() const { return Type() == JType::Array; }
    bool IsValue() const { return Type() == JType::Bool || Type() == JType::Number || Type() == JType::String; }

    // Strict accessors: raise JInvalidTypeException naming the operation, kind and name.
    virtual std::string AsString() const;
    virtual bool AsBool() const;
    virtual int32_t AsInt() const;
    virtual int64_t AsLong() const;
    virtual float AsFloat() const;
    virtual double AsDouble() const;
    virtual JObjectPtr AsObject();
    virtual JArrayPtr AsArray();
    virtual JCollectionPtr AsCollection();
    virtual ValueVariant AsValue() const;

    // Forgiving accessors: the default when the kind does not answer (strings are parsed).
    virtual std::string OptString(const std::string& def) const;
    std::string OptString(const char* def) const { return OptString(std::string(def ? def : "")); }
    std::string OptString() const { return OptString(std::string()); }
    virtual bool OptBool(bool def) const;
    virtual int32_t OptInt(int32_t def) const;
    virtual int64_t OptLong(int64_t def) const;
    virtual float OptFloat(float def) const;
    virtual double OptDouble(double def) const;
    virtual JObjectPtr OptObject(const JObjectPtr& def);
    virtual JArrayPtr OptArray(const JArrayPtr& def);
    virtual JCollectionPtr OptCollection(const JCollectionPtr& def);
    virtual ValueVariant OptValue(const ValueVariant& def) const;
    // Without a default: the node, or a new empty JObject / JArray / JArray.
    JObjectPtr OptObject();
    JArrayPtr OptArray();
    JCollectionPtr OptCollection();

    // Optional accessors: empty when the kind does not answer (JString answers no number).
    virtual std::optional<std::string> GetString() const;
    virtual std::optional<bool> GetBool() const;
    virtual std::optional<int32_t> GetInt() const;
    virtual std::optional<int64_t> GetLong() const;
    virtual std::optional<float> GetFloat() const;
    virtual std::optional<double> GetDouble() const;
    virtual JObjectPtr GetObject();
    virtual JArrayPtr GetArray();
    virtual JCollectionPtr GetCollection();
    virtual std::optional<ValueVariant> GetValue() const;

    // Indexers: objects by member name (a missing member gives a JNone named after the key),
    // arrays by position. Other kinds raise "Get[string]", "Set[string]", "Get[int]", "Set[int]".
    virtual JTokenPtr Item(std::string_view name);
    virtual void SetItem(std::string_view name, JTokenPtr node);
    virtual JTokenPtr Item(int index);
    virtual void SetItem(int index, JTokenPtr node);
    JTokenPtr operator[](std::string_view name) { return Item(name); }
    JTokenPtr operator[](const char* name) { return Item(std::string_view(name)); }
    JTokenPtr operator[](int index) { return Item(index); }
    // Stores any value Create accepts.
    template <class T>
    void Set(std::string_view name, T&& value);
    template <class T>
    void Set(int index, T&& value);

    // Members or elements of a collection; other kinds raise "Count".
    virtual int Count() const;

    // Walks a "."-separated path through collections; a dead end gives a JNone named after the
    // segment that could not be followed.
    virtual JTokenPtr Get(std::string_view path);

    // Enumerations numbered like AsInt / OptInt / GetInt.
    template <class E>
    E AsEnum() const {
        return static_cast<E>(AsInt());
    }
    template <class E>
    E OptEnum(E def) const {
        return static_cast<E>(OptInt(static_cast<int32_t>(def)));
    }
    template <class E>
    std::optional<E> GetEnum() const {
        std::optional<int32_t> number = GetInt();
        return number ? std::optional<E>(static_cast<E>(*number)) : std::nullopt;
    }

    // Explicit conversions through the strict accessors (the optional forms are the Get members:
    // a conversion to std::optional would be taken over by optional's own converting constructor).
    explicit operator std::string() const { return AsString(); }
    explicit operator bool() const { return AsBool(); }
    explicit operator int32_t() const { return AsInt(); }
    explicit operator int64_t() const { return AsLong(); }
    explicit operator float() const { return AsFloat(); }
    explicit operator double() const { return AsDouble(); }

    // Turns a plain value into a node: null pointers and empty optionals give JNull, nodes pass
    // through, strings/bools/numbers give value nodes, other ranges give a JArray.
    // Defined in JArray.h (Json.h brings it).
    template <class T>
    static JTokenPtr Create(T&& value);
    static JTokenPtr Create(const ValueVariant& value);

    // Parses text: null for text holding only white space and comments; bad text raises
    // JsonException.
    static JTokenPtr Parse(std::string_view text);
    // Parse, or def on any error.
    static JTokenPtr OptParse(std::string_view text, JTokenPtr def);
    // Builds the node for the reader's current token (reading on through a container);
    // null for a token that starts no node.
    static JTokenPtr ParseToken(JsonReader& reader);

protected:
    explicit JToken(JType type) : kind_(static_cast<uint8_t>(type)) {}
    [[noreturn]] void Fail(std::string_view operation) const;

private:
    friend class JObject;
    // The name of a parsed member, kept in its document's arena.
    void SetName(NodeArena* arena, std::string_view name);
    static const std::string& NoName();

    // Most nodes (array elements, values built on their own) have no name and carry none.
    std::string* name_ = nullptr;
    // Last, so that a small value of a derived node (bool, int, float) fits in the padding after them.
    uint8_t kind_; // the JType
    bool nameInArena_ = false;
};

// Equal when both are missing, unequal when one is, else node equality.
bool Equals(const JToken* a, const JToken* b);
inline bool Equals(const JTokenPtr& a, const JTokenPtr& b) { return Equals(a.get(), b.get()); }
inline bool operator==(const JToken& a, const JToken& b) { return a.Equals(b); }

// For unordered containers keyed by node value.
struct JTokenHash {
    std::size_t operator()(const JTokenPtr& t) const { return t ? t->Hash() : 0; }
};
struct JTokenEqual {
    bool operator()(const JTokenPtr& a, const JTokenPtr& b) const { return Equals(a, b); }
};

} // namespace VornPlugin::Data::Json
