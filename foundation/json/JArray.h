// A JSON array: elements in order, with list operations and conversions to and from plain
// sequences. Also holds JToken::Create, which needs every node kind.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "foundation/json/IToJson.h"
#include "foundation/json/JCollection.h"
#include "foundation/json/JNull.h"
#include "foundation/json/JObject.h"
#include "foundation/json/JValue.h"
#include "foundation/json/NodeStorage.h"

namespace VornPlugin::Data::Json {

class JArray final : public JCollection {
public:
    using List = std::vector<JTokenPtr, detail::StorageAllocator<JTokenPtr>>;
    using const_iterator = List::const_iterator;

    JArray() : JCollection(JType::Array) {}
    ~JArray() override;
    // Empty, then AddRange of the sequence.
    template <std::ranges::input_range R>
    explicit JArray(R&& sequence) : JCollection(JType::Array) {
        AddRange(std::forward<R>(sequence));
    }

    static JArrayPtr Parse(std::string_view text);
    static JArrayPtr OptParse(std::string_view text);
    static JArrayPtr OptParse(std::string_view text, JArrayPtr def);

    using JToken::Item;
    using JToken::OptArray;
    using JToken::SetItem;
    // Out of range raises JIndexOutOfRangeException.
    JTokenPtr Item(int index) override;
    void SetItem(int index, JTokenPtr node) override;
    // The name parsed as an integer index; a name that is no integer raises "Get[string]"/"Set[string]".
    JTokenPtr Item(std::string_view name) override;
    void SetItem(std::string_view name, JTokenPtr node) override;

    // A missing node is stored as JNull.
    void Add(JTokenPtr node);
    template <class T>
    void Add(T&& value) {
        Add(JToken::Create(std::forward<T>(value)));
    }
    // Raises std::out_of_range for a position outside [0, Count].
    void Insert(int index, JTokenPtr node);
    // Appends Create of each element.
    template <std::ranges::input_range R>
    void AddRange(R&& sequence) {
        for (auto&& element : sequence) Add(JToken::Create(element));
    }
    template <class R>
    void AddRange(const R* sequence) {
        if (sequence) AddRange(*sequence);
    }
    void Reserve(std::size_t count) {
        Unpacked();
        list_.reserve(count);
    }

    int Count() const override {
        const detail::PackedElements* packed = packed_.load(std::memory_order_acquire);
        return static_cast<int>(packed ? packed->count : list_.size());
    }
    // Null when empty.
    JTokenPtr First() const {
        Unpacked();
        return list_.empty() ? nullptr : list_.front();
    }
    JTokenPtr Last() const {
        Unpacked();
        return list_.empty() ? nullptr : list_.back();
    }
    // Node equality; -1 when absent.
    int IndexOf(const JTokenPtr& node) const;
    bool Contains(const JTokenPtr& node) const { return IndexOf(node) >= 0; }
    // Removes the first equal element.
    bool Remove(const JTokenPtr& node);
    // Raises std::out_of_range for a position outside [0, Count).
    void RemoveAt(int index);
    void Clear() {
        packed_.store(nullptr, std::memory_order_relaxed);
        list_.clear();
    }
    // Copies every element into dest from start on; std::out_of_range when they do not fit.
    void CopyTo(std::span<JTokenPtr> dest, int start) const;
    bool IsReadOnly() const { return false; }

    const_iterator begin() const {
        Unpacked();
        return list_.begin();
    }
    const_iterator end() const {
        Unpacked();
        return list_.end();
    }
    void ForEach(const std::function<void(const JTokenPtr&)>& fn) const override;

    // func of each element in order; without func the list is empty and the array holds
    // Count default values.
    template <class T>
    std::vector<T> ToList(const std::function<T(const JTokenPtr&)>& func) const {
        Unpacked();
        std::vector<T> out;
        out.reserve(list_.size());
        if (func)
            for (const auto& e : list_) out.push_back(func(e));
        return out;
    }
    template <class T>
    std::vector<T> ToArray(const std::function<T(const JTokenPtr&)>& func) const {
        if (!func) return std::vector<T>(static_cast<std::size_t>(Count()));
        return ToList<T>(func);
    }

    // Each record's ToJson result.
    template <class R>
    static JArrayPtr From(const R& records) {
        auto array = std::make_shared<JArray>();
        for (const auto& record : records) array->Add(JTokenPtr(ToJsonOf(record)));
        return array;
    }
    // func of each element.
    template <class R, class F>
    static JArrayPtr From(const R& sequence, F&& func) {
        auto array = std::make_shared<JArray>();
        for (const auto& element : sequence) array->Add(JTokenPtr(func(element)));
        return array;
    }

    JArrayPtr AsArray() override;
    JArrayPtr OptArray(const JArrayPtr&) override { return AsArray(); }
    JArrayPtr GetArray() override { return AsArray(); }

    void Write(JsonWriter& writer) const override;

private:
    friend class JToken;
    friend class JsonReader;
    // Appends parsed elements (moved out of the range); an empty list takes its storage from the
    // arena when there is one.
    void AdoptElements(JTokenPtr* first, JTokenPtr* last, NodeArena* arena = nullptr);
    // Takes the packed elements of a new parsed array (they stay where they are).
    void AdoptPacked(const detail::PackedElements* packed) { packed_.store(packed, std::memory_order_relaxed); }
    // Every member that reads or changes the list makes the nodes of packed elements first. Readers
    // on several threads may get here at once: the first one makes them, the others wait for it.
    void Unpacked() const {
        if (packed_.load(std::memory_order_acquire)) Unpack();
    }
    void Unpack() const;

    template <class T>
    static JObjectPtr ToJsonOf(const T& record) {
        if constexpr (requires { record->ToJson(); })
            return record ? record->ToJson() : nullptr;
        else
            return const_cast<T&>(record).ToJson();
    }
    [[noreturn]] void OutOfRange(int index) const;

    mutable List list_;
    // Elements not yet made into nodes (list_ is empty meanwhile), or null.
    mutable std::atomic<const detail::PackedElements*> packed_{nullptr};
};

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsNodePtr : std::false_type {};
template <class T>
struct IsNodePtr<std::shared_ptr<T>> : std::is_base_of<JToken, T> {};

[[noreturn]] void CannotCast(const char* mangledTypeName);

// The node a packed plain value stands for, from the allocator.
template <class Alloc>
JTokenPtr NodeOf(const PackedValue& value, const Alloc& alloc) {
    using Kind = PackedValue::Kind;
    switch (value.kind()) {
    case Kind::True: return std::allocate_shared<JBool>(alloc, true);
    case Kind::False: return std::allocate_shared<JBool>(alloc, false);
    case Kind::Int: return std::allocate_shared<JInt>(alloc, static_cast<int32_t>(value.Integer()));
    case Kind::Long: return std::allocate_shared<JLong>(alloc, value.Integer());
    case Kind::Float: return std::allocate_shared<JFloat>(alloc, static_cast<float>(value.Real()));
    case Kind::Double: return std::allocate_shared<JDouble>(alloc, value.Real());
    case Kind::String: return std::allocate_shared<JString>(alloc, value.Text());
    case Kind::Null:
    case Kind::Node: break;
    }
    return std::allocate_shared<JNull>(alloc);
}
// Writes a packed plain value as its node would.
void WritePacked(JsonWriter& writer, const PackedValue& value);
// Held while a packed container makes its nodes.
std::mutex& UnpackLock(const void* container);

} // namespace detail

template <class T>
JTokenPtr JToken::Create(T&& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, std::nullptr_t>) {
        return std::make_shared<JNull>();
    } else if constexpr (detail::IsNodePtr<V>::value) {
        if (!value) return std::make_shared<JNull>();
        return value;
    } else if constexpr (std::is_same_v<V, ValueVariant>) {
        return Create(static_cast<const ValueVariant&>(value));
    } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) {
        return std::make_shared<JString>(std::string(value));
    } else if constexpr (std::is_array_v<V> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<V>>, char>) {
        return std::make_shared<JString>(std::string(value));
    } else if constexpr (std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>) {
        if (!value) return std::make_shared<JNull>();
        return std::make_shared<JString>(std::string(value));
    } else if constexpr (std::is_same_v<V, bool>) {
        return std::make_shared<JBool>(value);
    } else if constexpr (std::is_integral_v<V> && !std::is_same_v<V, char> &&
                         ((std::is_signed_v<V> && sizeof(V) <= 4) || (std::is_unsigned_v<V> && sizeof(V) < 4))) {
        return std::make_shared<JInt>(static_cast<int32_t>(value));
    } else if constexpr (std::is_integral_v<V> && !std::is_same_v<V, char> && !std::is_same_v<V, uint64_t> &&
                         !std::is_same_v<V, unsigned long long>) {
        return std::make_shared<JLong>(static_cast<int64_t>(value));
    } else if constexpr (std::is_same_v<V, float>) {
        return std::make_shared<JFloat>(value);
    } else if constexpr (std::is_same_v<V, double>) {
        return std::make_shared<JDouble>(value);
    } else if constexpr (detail::IsOptional<V>::value) {
        if (!value.has_value()) return std::make_shared<JNull>();
        return Create(*value);
    } else if constexpr (std::ranges::input_range<V>) {
        auto array = std::make_shared<JArray>();
        array->AddRange(value);
        return array;
    } else {
        detail::CannotCast(typeid(V).name());
    }
}

template <class T>
void JToken::Set(std::string_view name, T&& value) {
    SetItem(name, Create(std::forward<T>(value)));
}

template <class T>
void JToken::Set(int index, T&& value) {
    SetItem(index, Create(std::forward<T>(value)));
}

} // namespace VornPlugin::Data::Json
