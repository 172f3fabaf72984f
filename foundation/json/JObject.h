// A JSON object: members kept in the order their names were first added, looked up by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/json/IToJson.h"
#include "foundation/json/JCollection.h"
#include "foundation/json/NodeStorage.h"

namespace VornPlugin::Data::Json {

class JObject final : public JCollection, public IToJson {
public:
    using Member = std::pair<std::string, JTokenPtr>;
    using Members = std::vector<Member, detail::StorageAllocator<Member>>;
    using const_iterator = Members::const_iterator;

    JObject() : JCollection(JType::Object) {}
    ~JObject() override;

    // The parsed node when it is an object, else null; parse errors pass through.
    static JObjectPtr Parse(std::string_view text);
    // The parsed object, or a new empty object (or def) on any error or when the text is no object.
    static JObjectPtr OptParse(std::string_view text);
    static JObjectPtr OptParse(std::string_view text, JObjectPtr def);

    using JToken::Item;
    using JToken::OptObject;
    using JToken::SetItem;
    // The member's node, or a new JNone named after the key (the object is not changed).
    JTokenPtr Item(std::string_view name) override;
    // A missing node is stored as JNull; an existing member keeps its place; the node's Name
    // becomes the member name.
    void SetItem(std::string_view name, JTokenPtr node) override;
    // The member named by the decimal text of the index.
    JTokenPtr Item(int index) override;
    void SetItem(int index, JTokenPtr node) override;

    void Add(std::string_view name, JTokenPtr node) { SetItem(name, std::move(node)); }
    template <class T>
    void Add(std::string_view name, T&& value) {
        SetItem(name, JToken::Create(std::forward<T>(value)));
    }

    // The member's node or null, without making a JNone.
    JToken* Find(std::string_view name) const;
    bool ContainsKey(std::string_view name) const { return IndexOf(name) >= 0; }
    bool Remove(std::string_view name);
    void Clear();
    int Count() const override { return static_cast<int>(members_.size()); }
    std::vector<std::string> Keys() const;
    // Reserves room for members about to be added.
    void Reserve(std::size_t count) { members_.reserve(count); }

    const_iterator begin() const { return members_.begin(); }
    const_iterator end() const { return members_.end(); }
    void ForEach(const std::function<void(const JTokenPtr&)>& fn) const override;

    JObjectPtr ToJson() override;
    JObjectPtr AsObject() override;
    JObjectPtr OptObject(const JObjectPtr&) override { return AsObject(); }
    JObjectPtr GetObject() override { return AsObject(); }

    void Write(JsonWriter& writer) const override;

private:
    friend class JToken;
    friend class JsonReader;
    // A parsed member whose name still lives in the text being read.
    using PendingMember = std::pair<std::string_view, JTokenPtr>;
    // Appends parsed members (nodes moved out of the range), a repeated name keeping its first place;
    // an empty list takes its storage from the arena when there is one.
    void AdoptMembers(PendingMember* first, PendingMember* last, NodeArena* arena = nullptr);

    // Below this many members a linear scan beats hashing.
    static constexpr std::size_t INDEX_THRESHOLD = 8;

    int IndexOf(std::string_view name) const;
    void BuildIndex() const;
    void IndexInsert(std::size_t member) const;
    // Keeps a built table up to date with the member just appended.
    void IndexAdded() const;

    Members members_;
    // Open-addressed table of member positions + 1 (0 = free), built on the first lookup past
    // INDEX_THRESHOLD members and kept up to date while members are added.
    mutable std::unique_ptr<uint32_t[]> index_;
    mutable uint32_t indexSize_ = 0;
};

} // namespace VornPlugin::Data::Json
