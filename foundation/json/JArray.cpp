/*
 * Implements an array whose elements exist in one of two forms: packed values left by the parser,
 * or nodes in list_. A non-null packed_ means the packed form is current and list_ is empty.
 * Members that need nodes call Unpacked first, which converts everything once under a lock, while
 * Count and Write handle either form directly. Editing calls take no lock of their own, so only
 * the conversion is guarded against concurrent readers.
 */
#include "foundation/json/JArray.h"

#include <mutex>

#include "foundation/json/JsonNumber.h"
#include "foundation/json/JsonWriter.h"

namespace VornPlugin::Data::Json {

JArrayPtr JArray::Parse(std::string_view text) {
    JTokenPtr node = JToken::Parse(text);
    if (node && node->IsArray()) return std::static_pointer_cast<JArray>(node);
    return nullptr;
}

JArrayPtr JArray::OptParse(std::string_view text) { return OptParse(text, std::make_shared<JArray>()); }

JArrayPtr JArray::OptParse(std::string_view text, JArrayPtr def) {
    // Both a root that is not an array and a std::exception from parsing end in def.
    try {
        JArrayPtr node = Parse(text);
        return node ? node : def;
    } catch (const std::exception&) {
        return def;
    }
}

JArray::~JArray() {
    // Declared before the clear so that the batch is still in place while the list drops its
    // references.
    detail::ReleaseBatch batch;
    list_.clear();
}

void JArray::OutOfRange(int index) const { throw JIndexOutOfRangeException(index, Count(), Name()); }

JTokenPtr JArray::Item(int index) {
    Unpacked();
    if (index < 0 || index >= Count()) OutOfRange(index);
    return list_[static_cast<std::size_t>(index)];
}

void JArray::SetItem(int index, JTokenPtr node) {
    Unpacked();
    if (index < 0 || index >= Count()) OutOfRange(index);
    // Write calls through every element without a null check, so a missing node has to be stored
    // as a JNull.
    if (!node) node = std::make_shared<JNull>();
    list_[static_cast<std::size_t>(index)] = std::move(node);
}

JTokenPtr JArray::Item(std::string_view name) {
    // The name "2" reaches the element at index 2; a number outside the array still raises in
    // Item(int).
    const std::optional<int32_t> index = Number::ParseInt(name);
    if (!index) Fail("Get[string]");
    return Item(*index);
}

void JArray::SetItem(std::string_view name, JTokenPtr node) {
    const std::optional<int32_t> index = Number::ParseInt(name);
    if (!index) Fail("Set[string]");
    SetItem(*index, std::move(node));
}

void JArray::Add(JTokenPtr node) {
    if (!node) node = std::make_shared<JNull>();
    Unpacked();
    list_.push_back(std::move(node));
}

void JArray::AdoptElements(JTokenPtr* first, JTokenPtr* last, NodeArena* arena) {
    Unpacked();
    // The arena's allocator is brought in only while the list owns no storage. After an earlier
    // Reserve or Add the elements are appended to the existing list instead.
    if (list_.capacity() == 0) {
        // A new list at its exact size, filled in one pass.
        list_ = List(std::make_move_iterator(first), std::make_move_iterator(last),
                     detail::StorageAllocator<JTokenPtr>(arena));
        return;
    }
    list_.reserve(list_.size() + static_cast<std::size_t>(last - first));
    for (JTokenPtr* e = first; e != last; ++e) list_.push_back(std::move(*e));
}

void JArray::Insert(int index, JTokenPtr node) {
    // Count itself is allowed and appends: with three elements, 3 is accepted and 4 raises.
    if (index < 0 || index > Count()) throw std::out_of_range("Index must be within the bounds of the List.");
    if (!node) node = std::make_shared<JNull>();
    Unpacked();
    list_.insert(list_.begin() + index, std::move(node));
}

int JArray::IndexOf(const JTokenPtr& node) const {
    Unpacked();
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (Json::Equals(list_[i], node)) return static_cast<int>(i);
    return -1;
}

bool JArray::Remove(const JTokenPtr& node) {
    const int i = IndexOf(node);
    if (i < 0) return false;
    // list_ can be used directly here because IndexOf has already unpacked it.
    list_.erase(list_.begin() + i);
    return true;
}

void JArray::RemoveAt(int index) {
    if (index < 0 || index >= Count())
        throw std::out_of_range(
            "Index was out of range. Must be non-negative and less than the size of the collection.");
    Unpacked();
    list_.erase(list_.begin() + index);
}

void JArray::CopyTo(std::span<JTokenPtr> dest, int start) const {
    Unpacked();
    // start is compared with the size first because the unsigned subtraction would otherwise wrap
    // to a huge number. With five slots and start 3, two elements fit and three raise. The copies
    // share their nodes with the array.
    if (start < 0 || static_cast<std::size_t>(start) > dest.size() ||
        dest.size() - static_cast<std::size_t>(start) < list_.size())
        throw std::out_of_range("Destination array is not long enough to copy all the items in the collection.");
    for (std::size_t i = 0; i < list_.size(); ++i) dest[static_cast<std::size_t>(start) + i] = list_[i];
}

void JArray::ForEach(const std::function<void(const JTokenPtr&)>& fn) const {
    Unpacked();
    // fn must not add or remove elements of this array, as that would invalidate the running
    // iteration.
    for (const auto& node : list_) fn(node);
}

void detail::WritePacked(JsonWriter& writer, const PackedValue& value) {
    using Kind = PackedValue::Kind;
    switch (value.kind()) {
    case Kind::True: writer.Write(true); break;
    case Kind::False: writer.Write(false); break;
    // The casts select the writer overload for the value's own type, matching the node that NodeOf
    // would build for the same kind.
    case Kind::Int: writer.Write(static_cast<int32_t>(value.Integer())); break;
    case Kind::Long: writer.Write(value.Integer()); break;
    case Kind::Float: writer.Write(static_cast<float>(value.Real())); break;
    case Kind::Double: writer.Write(value.Real()); break;
    case Kind::String: writer.Write(value.Text()); break;
    case Kind::Null:
    case Kind::Node: writer.WriteNull(); break;
    }
}

// Containers being unpacked at the same time mostly take different locks.
std::mutex& detail::UnpackLock(const void* container) {
    static std::mutex locks[64];
    // Dropping the low six bits puts addresses in the same 64-byte block on one lock: 0x1040 gives
    // 65, then lock 1. Unrelated containers may share a lock, which only makes one wait for the
    // other.
    return locks[(reinterpret_cast<uintptr_t>(container) >> 6) % 64];
}

// The nodes are made once, in the document's arena; the packed values stay there until the array
// is gone.
void JArray::Unpack() const {
    std::lock_guard<std::mutex> lock(detail::UnpackLock(this));
    // Checked again under the lock, because another thread may have finished the conversion while
    // this one waited.
    const detail::PackedElements* packed = packed_.load(std::memory_order_relaxed);
    if (!packed) return;
    List list;
    list.reserve(packed->count);
    const detail::PackedValue* values = packed->Values();
    detail::ArenaNodes nodes(this, packed->count);
    for (std::size_t i = 0; i < packed->count; ++i) list.push_back(nodes.Make(values[i]));
    list_ = std::move(list);
    // Must come after list_ is filled: the release pairs with the acquire in Unpacked, so a thread
    // that sees null also sees the complete list.
    packed_.store(nullptr, std::memory_order_release);
}

JArrayPtr JArray::AsArray() { return std::static_pointer_cast<JArray>(shared_from_this()); }

// Packed elements are written as they are: writing a document makes no nodes.
void JArray::Write(JsonWriter& writer) const {
    writer.WriteArrayStart();
    // The pointer is loaded once and decides the form for the whole pass; the packed values remain
    // readable even if another reader unpacks the array meanwhile.
    if (const detail::PackedElements* packed = packed_.load(std::memory_order_acquire)) {
        const detail::PackedValue* values = packed->Values();
        for (std::size_t i = 0; i < packed->count; ++i) detail::WritePacked(writer, values[i]);
    } else {
        for (const auto& node : list_) node->Write(writer);
    }
    writer.WriteArrayEnd();
}

} // namespace VornPlugin::Data::Json
