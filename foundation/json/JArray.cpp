#include "foundation/json/JArray.h"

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
    try {
        JArrayPtr node = Parse(text);
        return node ? node : def;
    } catch (const std::exception&) {
        return def;
    }
}

JArray::~JArray() {
    detail::ReleaseBatch batch;
    list_.clear();
}

void JArray::OutOfRange(int index) const { throw JIndexOutOfRangeException(index, Count(), Name()); }

JTokenPtr JArray::Item(int index) {
    if (index < 0 || index >= Count()) OutOfRange(index);
    return list_[static_cast<std::size_t>(index)];
}

void JArray::SetItem(int index, JTokenPtr node) {
    if (index < 0 || index >= Count()) OutOfRange(index);
    if (!node) node = std::make_shared<JNull>();
    list_[static_cast<std::size_t>(index)] = std::move(node);
}

JTokenPtr JArray::Item(std::string_view name) {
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
    list_.push_back(std::move(node));
}

void JArray::AdoptElements(JTokenPtr* first, JTokenPtr* last, NodeArena* arena) {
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
    if (index < 0 || index > Count()) throw std::out_of_range("Index must be within the bounds of the List.");
    if (!node) node = std::make_shared<JNull>();
    list_.insert(list_.begin() + index, std::move(node));
}

int JArray::IndexOf(const JTokenPtr& node) const {
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (Json::Equals(list_[i], node)) return static_cast<int>(i);
    return -1;
}

bool JArray::Remove(const JTokenPtr& node) {
    const int i = IndexOf(node);
    if (i < 0) return false;
    list_.erase(list_.begin() + i);
    return true;
}

void JArray::RemoveAt(int index) {
    if (index < 0 || index >= Count())
        throw std::out_of_range(
            "Index was out of range. Must be non-negative and less than the size of the collection.");
    list_.erase(list_.begin() + index);
}

void JArray::CopyTo(std::span<JTokenPtr> dest, int start) const {
    if (start < 0 || static_cast<std::size_t>(start) > dest.size() ||
        dest.size() - static_cast<std::size_t>(start) < list_.size())
        throw std::out_of_range("Destination array is not long enough to copy all the items in the collection.");
    for (std::size_t i = 0; i < list_.size(); ++i) dest[static_cast<std::size_t>(start) + i] = list_[i];
}

void JArray::ForEach(const std::function<void(const JTokenPtr&)>& fn) const {
    for (const auto& node : list_) fn(node);
}

JArrayPtr JArray::AsArray() { return std::static_pointer_cast<JArray>(shared_from_this()); }

void JArray::Write(JsonWriter& writer) const {
    writer.WriteArrayStart();
    for (const auto& node : list_) node->Write(writer);
    writer.WriteArrayEnd();
}

} // namespace VornPlugin::Data::Json
