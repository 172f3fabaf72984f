// A JSON object: members kept in the order their names were first added, looked up by name.
#pragma once

#include <atomic>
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
    int Count() const override {
        const detail::PackedMembers* packed = Packed();
        return static_cast<int>(packed ? packed->count : members_.size());
    }
    std::vector<std::string> Keys() const;
    // Reserves room for members about to be added.
    void Reserve(std::size_t count) {
        Unpacked();
        members_.reserve(count);
    }

    const_iterator begin() const {
        Unpacked();
        return members_.begin();
    }
    const_iterator end() const {
        Unpacked();
        return members_.end();
    }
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
    // Takes the members of a new parsed object of at most INDEX_THRESHOLD members, packed in the
    // arena: values[i] is the packed value of member i, or a Node value where the member holds a
    // node (a container); a repeated name keeps its first place.
    void AdoptPacked(PendingMember* first, PendingMember* last, const detail::PackedValue* values, NodeArena* arena);
    // As for arrays: every member that reads or changes the members makes the nodes of packed
    // members first, once, whichever thread gets there first.
    void Unpacked() const {
        if (Packed()) Unpack();
    }
    void Unpack() const;
    // Before a change: unpacked, and the packed list's hold on the nodes of containers let go.
    void Changing();
    // The packed members while the object is packed, else null.
    const detail::PackedMembers* Packed() const {
        const uintptr_t packed = packed_.load(std::memory_order_acquire);
        return packed & UNPACKED ? nullptr : reinterpret_cast<const detail::PackedMembers*>(packed);
    }

    // Below this many members a linear scan beats hashing.
    static constexpr std::size_t INDEX_THRESHOLD = 8;

    int IndexOf(std::string_view name) const;
    const uint32_t* Index() const;
    // A new table of the members (the object's old one, if any, is left to the caller).
    uint32_t* BuildIndex() const;
    void SetIndex(uint32_t* index) const;
    static void IndexInsert(uint32_t* index, const std::string& name, std::size_t member);
    // Keeps a built table up to date with the member just appended.
    void IndexAdded() const;

    mutable Members members_;
    // The packed members: not yet made into nodes (members_ is empty meanwhile), or, marked
    // UNPACKED, made into nodes but still holding the nodes of containers, which a reader writing
    // the packed list on another thread may be using (let go of at the first change); or 0.
    static constexpr uintptr_t UNPACKED = 1;
    mutable std::atomic<uintptr_t> packed_{0};
    // Open-addressed table of member positions + 1 (0 = free), after a first entry that holds the
    // number of slots; built on the first lookup past INDEX_THRESHOLD members and kept up to date
    // while members are added. Readers on several threads may look up at once: the first one
    // builds the table under a lock and publishes it whole.
    mutable std::atomic<uint32_t*> index_{nullptr};
};

} // namespace VornPlugin::Data::Json
