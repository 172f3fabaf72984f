/*
 * Holds a JSON object's members in one of two forms: a packed list in the document's arena, where
 * plain values are not yet nodes, or the members_ vector of names and nodes. AdoptPacked sets up
 * the first form; the first lookup, walk or change turns it into the second through Unpack, while
 * Write and Count can read either. SetItem, AdoptMembers, Remove and Clear start with Changing,
 * then keep index_ in step with the member positions. Lookups may run on several threads at once,
 * but a change needs the object to itself.
 */
#include "foundation/json/JObject.h"

#include <functional>
#include <mutex>
#include <new>
#include <tuple>

#include "foundation/json/JArray.h"
#include "foundation/json/JNull.h"
#include "foundation/json/JsonWriter.h"

namespace VornPlugin::Data::Json {

namespace {

inline std::size_t HashName(std::string_view name) { return std::hash<std::string_view>()(name); }

} // namespace

JObjectPtr JObject::Parse(std::string_view text) {
    JTokenPtr node = JToken::Parse(text);
    // Text such as "[1]" gives a node that is no object, and blank text gives no node; both end as
    // null.
    if (node && node->IsObject()) return std::static_pointer_cast<JObject>(node);
    return nullptr;
}

JObjectPtr JObject::OptParse(std::string_view text) { return OptParse(text, std::make_shared<JObject>()); }

JObjectPtr JObject::OptParse(std::string_view text, JObjectPtr def) {
    try {
        JObjectPtr node = Parse(text);
        return node ? node : def;
    } catch (const std::exception&) {
        return def;
    }
}

namespace {

// The container members' nodes that a packed object holds beside its plain values.
void DestroyNodes(const detail::PackedMembers* packed) {
    for (std::size_t i = 0; i < packed->nodes; ++i) packed->Nodes()[i].~shared_ptr();
}

} // namespace

JObject::~JObject() {
    detail::ReleaseBatch batch;
    // The packed list may still hold container nodes after unpacking, so they are released in both
    // states; the mask strips the UNPACKED mark to get the address back.
    if (const uintptr_t held = packed_.load(std::memory_order_relaxed))
        DestroyNodes(reinterpret_cast<const detail::PackedMembers*>(held & ~UNPACKED));
    members_.clear();
    delete[] index_.load(std::memory_order_relaxed);
}

void JObject::Changing() {
    // Unpacking comes first so that members_ already shares the container nodes when the packed
    // list lets go of them; the other way round they could be destroyed.
    Unpacked();
    const uintptr_t held = packed_.load(std::memory_order_relaxed);
    if (!held) return;
    DestroyNodes(reinterpret_cast<const detail::PackedMembers*>(held & ~UNPACKED));
    packed_.store(0, std::memory_order_relaxed);
}

void JObject::AdoptPacked(PendingMember* first, PendingMember* last, const detail::PackedValue* values,
                          NodeArena* arena) {
    using Kind = detail::PackedValue::Kind;
    // The caller must keep the range within INDEX_THRESHOLD members, the size of these arrays.
    detail::PackedMember members[INDEX_THRESHOLD];
    PendingMember* from[INDEX_THRESHOLD];
    std::size_t count = 0;
    std::size_t nodes = 0;
    for (PendingMember* m = first; m != last; ++m) {
        const detail::PackedValue& value = values[m - first];
        // The document's one copy of each name: a repeated name is the same pointer.
        const std::string* name = detail::ArenaName(arena, m->first);
        std::size_t at = 0;
        while (at < count && members[at].name != name) ++at;
        // With {"a":1,"b":[],"a":{}} the second a lands on position 0: count stays 2 and nodes
        // goes from 1 to 2. Had the first a been a container, its node would be taken off the
        // total here.
        if (at == count)
            ++count;
        else if (members[at].value.kind() == Kind::Node)
            --nodes;
        if (value.kind() == Kind::Node) {
            m->second->SetName(arena, m->first);
            ++nodes;
        }
        members[at] = {name, value};
        from[at] = m;
    }
    // One block has room for the header, the members and the node pointers, so repeated names must
    // be settled before its size is known.
    void* block = detail::ArenaStorage(arena, sizeof(detail::PackedMembers) + count * sizeof(detail::PackedMember) +
                                                  nodes * sizeof(JTokenPtr));
    auto* packed = new (block) detail::PackedMembers{count, nodes};
    auto* placed = const_cast<detail::PackedMember*>(packed->Members());
    std::size_t node = 0;
    for (std::size_t i = 0; i < count; ++i) {
        placed[i] = members[i];
        if (members[i].value.kind() != Kind::Node) continue;
        // A Node value carries the position of its pointer in Nodes(). from[i] is the last parsed
        // member of that name, so the last node is the one kept.
        placed[i].value = detail::PackedValue::Of(Kind::Node, static_cast<int64_t>(node));
        new (packed->Nodes() + node++) JTokenPtr(std::move(from[i]->second));
    }
    packed_.store(reinterpret_cast<uintptr_t>(packed), std::memory_order_relaxed);
}

// Nodes of plain values are made in the document's arena, named by the document's copy of their
// member name (the node keeps the arena, and so the name, alive); nodes of containers are shared
// with the packed list.
void JObject::Unpack() const {
    std::lock_guard<std::mutex> lock(detail::UnpackLock(this));
    const uintptr_t held = packed_.load(std::memory_order_relaxed);
    if (!held || (held & UNPACKED)) return;
    const auto* packed = reinterpret_cast<const detail::PackedMembers*>(held);
    Members members;
    members.reserve(packed->count);
    detail::ArenaNodes made(this, packed->count - packed->nodes);
    for (std::size_t i = 0; i < packed->count; ++i) {
        const detail::PackedMember& member = packed->Members()[i];
        JTokenPtr node;
        if (member.value.kind() == detail::PackedValue::Kind::Node) {
            node = packed->Nodes()[member.value.Integer()];
        } else {
            node = made.Make(member.value);
            // The arena owns this string, so the flag must be set along with the pointer: it keeps
            // the node's destructor from deleting the name.
            node->name_ = const_cast<std::string*>(member.name);
            node->nameInArena_ = true;
        }
        members.emplace_back(*member.name, std::move(node));
    }
    members_ = std::move(members);
    // Pairs with the acquire in Packed(): a thread that sees the mark also sees the filled
    // members_, which therefore has to be moved in first.
    packed_.store(held | UNPACKED, std::memory_order_release);
}

uint32_t* JObject::BuildIndex() const {
    // A power of two lets size - 1 serve as a mask, and at least twice the members leaves free
    // slots to end a probe. Nine members need 18 and get 32 slots, in an array of 33.
    std::size_t size = 16;
    while (size < members_.size() * 2) size *= 2;
    auto* index = new uint32_t[size + 1]();
    index[0] = static_cast<uint32_t>(size);
    for (std::size_t i = 0; i < members_.size(); ++i) IndexInsert(index, members_[i].first, i);
    return index;
}

// Only while the object is changed, when no one else reads it.
void JObject::SetIndex(uint32_t* index) const { delete[] index_.exchange(index, std::memory_order_release); }

const uint32_t* JObject::Index() const {
    if (const uint32_t* index = index_.load(std::memory_order_acquire)) return index;
    std::lock_guard<std::mutex> lock(detail::UnpackLock(this));
    // Checked again under the lock, since another reader may have built the table during the wait.
    if (const uint32_t* index = index_.load(std::memory_order_relaxed)) return index;
    uint32_t* index = BuildIndex();
    index_.store(index, std::memory_order_release);
    return index;
}

void JObject::IndexAdded() const {
    uint32_t* index = index_.load(std::memory_order_relaxed);
    if (!index) return;
    // The table is rebuilt once more than half full: with 32 slots, the 17th member gives 34 > 32
    // and a new table of 64.
    if (members_.size() * 2 > index[0])
        SetIndex(BuildIndex());
    else
        IndexInsert(index, members_.back().first, members_.size() - 1);
}

void JObject::IndexInsert(uint32_t* index, const std::string& name, std::size_t member) {
    const std::size_t mask = index[0] - 1;
    uint32_t* slots = index + 1;
    // Probes from the hashed slot onwards, wrapping at the end. Names are not compared, so the
    // caller must pass only a name the table lacks.
    std::size_t slot = HashName(name) & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = static_cast<uint32_t>(member + 1);
}

int JObject::IndexOf(std::string_view name) const {
    Unpacked();
    if (members_.size() <= INDEX_THRESHOLD) {
        for (std::size_t i = 0; i < members_.size(); ++i)
            if (members_[i].first == name) return static_cast<int>(i);
        return -1;
    }
    const uint32_t* index = Index();
    const std::size_t mask = index[0] - 1;
    const uint32_t* slots = index + 1;
    std::size_t slot = HashName(name) & mask;
    // A free slot proves the name absent, because an insert would have used it. Removing a member
    // drops the whole table, so no gap can cut a probe short.
    while (slots[slot] != 0) {
        const std::size_t member = slots[slot] - 1;
        if (members_[member].first == name) return static_cast<int>(member);
        slot = (slot + 1) & mask;
    }
    return -1;
}

JToken* JObject::Find(std::string_view name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : members_[static_cast<std::size_t>(i)].second.get();
}

JTokenPtr JObject::Item(std::string_view name) {
    const int i = IndexOf(name);
    if (i >= 0) return members_[static_cast<std::size_t>(i)].second;
    return std::make_shared<JNone>(name);
}

void JObject::SetItem(std::string_view name, JTokenPtr node) {
    Changing();
    // Write and other walks call through the stored pointer, so a null must not get in.
    if (!node) node = std::make_shared<JNull>();
    node->SetName(name);
    const int i = IndexOf(name);
    if (i >= 0) {
        members_[static_cast<std::size_t>(i)].second = std::move(node);
        return;
    }
    members_.emplace_back(std::string(name), std::move(node));
    IndexAdded();
}

void JObject::AdoptMembers(PendingMember* first, PendingMember* last, NodeArena* arena) {
    Changing();
    if (arena && members_.capacity() == 0) members_ = Members(detail::StorageAllocator<Member>(arena));
    members_.reserve(members_.size() + static_cast<std::size_t>(last - first));
    // Names given while a document is read are the document's one copy of each name, so in a
    // new small object a repeated name is the same pointer.
    const bool fresh = members_.empty();
    for (PendingMember* m = first; m != last; ++m) {
        JToken& node = *m->second;
        node.SetName(arena, m->first);
        int i = -1;
        // Comparing pointers spares comparing text, but works only for names held in the arena.
        // Once eight members are stored, or without an arena, IndexOf does the search.
        if (fresh && node.nameInArena_ && members_.size() < INDEX_THRESHOLD) {
            for (std::size_t j = 0; j < members_.size(); ++j)
                if (members_[j].second->name_ == node.name_) {
                    i = static_cast<int>(j);
                    break;
                }
        } else if (!members_.empty()) {
            i = IndexOf(m->first);
        }
        if (i >= 0) {
            // A repeat puts the later value in the earlier place: a:1, b:2, a:3 ends as a:3, b:2.
            members_[static_cast<std::size_t>(i)].second = std::move(m->second);
            continue;
        }
        members_.emplace_back(std::piecewise_construct, std::forward_as_tuple(m->first),
                              std::forward_as_tuple(std::move(m->second)));
        IndexAdded();
    }
}

JTokenPtr JObject::Item(int index) { return Item(std::to_string(index)); }

void JObject::SetItem(int index, JTokenPtr node) { SetItem(std::to_string(index), std::move(node)); }

bool JObject::Remove(std::string_view name) {
    Changing();
    const int i = IndexOf(name);
    if (i < 0) return false;
    members_.erase(members_.begin() + i);
    // Erasing moves the later members down by one, so the positions in the table no longer fit.
    // The next lookup past the threshold builds a new one.
    SetIndex(nullptr);
    return true;
}

void JObject::Clear() {
    Changing();
    members_.clear();
    SetIndex(nullptr);
}

std::vector<std::string> JObject::Keys() const {
    Unpacked();
    std::vector<std::string> keys;
    keys.reserve(members_.size());
    for (const auto& member : members_) keys.push_back(member.first);
    return keys;
}

// fn must not add or remove members of this object, as that can move the vector under the loop.
void JObject::ForEach(const std::function<void(const JTokenPtr&)>& fn) const {
    Unpacked();
    for (const auto& member : members_) fn(member.second);
}

JObjectPtr JObject::ToJson() { return AsObject(); }

// The object must already be owned by a shared_ptr; otherwise shared_from_this throws
// std::bad_weak_ptr.
JObjectPtr JObject::AsObject() { return std::static_pointer_cast<JObject>(shared_from_this()); }

// Members are written under the name they are stored by in this object: a node shared by
// several objects remembers only the last name it was given, which would rename it elsewhere.
void JObject::Write(JsonWriter& writer) const {
    writer.WriteObjectStart();
    // A packed object is written straight from its list, so parsing text and writing it back need
    // not make nodes for its plain values.
    if (const detail::PackedMembers* packed = Packed()) {
        for (std::size_t i = 0; i < packed->count; ++i) {
            const detail::PackedMember& member = packed->Members()[i];
            writer.WritePropertyName(*member.name);
            if (member.value.kind() == detail::PackedValue::Kind::Node)
                packed->Nodes()[member.value.Integer()]->Write(writer);
            else
                detail::WritePacked(writer, member.value);
        }
    } else {
        for (const auto& member : members_) {
            writer.WritePropertyName(member.first);
            member.second->Write(writer);
        }
    }
    writer.WriteObjectEnd();
}

} // namespace VornPlugin::Data::Json
