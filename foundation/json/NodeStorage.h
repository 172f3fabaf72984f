// Storage of the element and member lists of parsed containers: taken from the arena their
// document's nodes come from while the document is read, from the heap afterwards (a list that
// grows later moves to the heap; its arena block goes back with the arena).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace VornPlugin::Data::Json {

struct NodeArena;
class JToken;

namespace detail {

// A block of the arena while its document is being read, else null.
void* ArenaStorage(NodeArena* arena, std::size_t bytes);
// The block lies in one of the arena's chunks.
bool ArenaHolds(const NodeArena* arena, const void* block);
// The document's one copy of a member name while it is being read, else null. It lasts as long as
// the arena and is shared by every node parsed under that name, so it is never changed.
std::string* ArenaName(NodeArena* arena, std::string_view name);

// Held by a container while it frees its children: the blocks of one document given back in that
// time are counted here and released in one step when the outermost container is done, instead of
// one atomic release each.
struct ReleaseBatch {
    ReleaseBatch();
    ~ReleaseBatch();
    ReleaseBatch(const ReleaseBatch&) = delete;
    ReleaseBatch& operator=(const ReleaseBatch&) = delete;
};

// One element of a parsed array that holds only plain values (the rows of a table): kept in 16
// bytes in the document's arena until the array's nodes are first asked for, instead of a node, its
// control block and its slot each. Texts up to INLINE bytes are held in place, longer ones are a
// view of a copy in the arena.
class PackedValue {
public:
    // Node: a member of a packed object that holds a container (the object keeps its node).
    enum class Kind : uint8_t { Null, True, False, Int, Long, Float, Double, String, Node };
    static constexpr std::size_t INLINE = 14;

    static PackedValue Of(Kind kind) {
        PackedValue v;
        v.kind_ = kind;
        return v;
    }
    static PackedValue Of(Kind kind, int64_t integer) {
        PackedValue v = Of(kind);
        std::memcpy(v.bytes_, &integer, sizeof integer);
        return v;
    }
    static PackedValue Of(Kind kind, double real) {
        PackedValue v = Of(kind);
        std::memcpy(v.bytes_, &real, sizeof real);
        return v;
    }
    // A text of at most INLINE bytes.
    static PackedValue Inline(std::string_view text) {
        PackedValue v = Of(Kind::String);
        std::memcpy(v.bytes_, text.data(), text.size());
        v.bytes_[INLINE] = static_cast<char>(text.size());
        return v;
    }
    // A text that outlives the value.
    static PackedValue View(std::string_view text) {
        PackedValue v = Of(Kind::String);
        const char* data = text.data();
        std::memcpy(v.bytes_, &data, sizeof data);
        uint64_t size = text.size();
        for (std::size_t i = sizeof data; i < INLINE; ++i, size >>= 8) v.bytes_[i] = static_cast<char>(size & 0xFF);
        v.bytes_[INLINE] = VIEW;
        return v;
    }

    Kind kind() const { return kind_; }
    int64_t Integer() const {
        int64_t integer;
        std::memcpy(&integer, bytes_, sizeof integer);
        return integer;
    }
    double Real() const {
        double real;
        std::memcpy(&real, bytes_, sizeof real);
        return real;
    }
    std::string_view Text() const {
        if (bytes_[INLINE] != VIEW) return std::string_view(bytes_, static_cast<unsigned char>(bytes_[INLINE]));
        const char* data;
        std::memcpy(&data, bytes_, sizeof data);
        uint64_t size = 0;
        for (std::size_t i = INLINE; i-- > sizeof data;) size = (size << 8) | static_cast<unsigned char>(bytes_[i]);
        return std::string_view(data, static_cast<std::size_t>(size));
    }

private:
    // In the last text byte: the length of a text held in place, or VIEW.
    static constexpr char VIEW = static_cast<char>(0xFF);

    char bytes_[INLINE + 1] = {};
    Kind kind_ = Kind::Null;
};
static_assert(sizeof(PackedValue) == 16);

// The elements of a packed array: the count, then the values.
struct PackedElements {
    std::size_t count;
    const PackedValue* Values() const { return reinterpret_cast<const PackedValue*>(this + 1); }
};

// A member of a packed object: its name is the document's one copy.
struct PackedMember {
    const std::string* name;
    PackedValue value;
};

// The members of a packed object: the counts, the members in order, then the nodes of the members
// that hold containers (a Node value is the index of its node).
struct PackedMembers {
    std::size_t count;
    std::size_t nodes;
    const PackedMember* Members() const { return reinterpret_cast<const PackedMember*>(this + 1); }
    std::shared_ptr<JToken>* Nodes() const {
        return reinterpret_cast<std::shared_ptr<JToken>*>(const_cast<PackedMember*>(Members() + count));
    }
};

// Lets a packed container of a parsed document make the nodes of its values in the document's
// arena, as the reader makes its own: one block per node, its control block with it, each keeping
// the arena alive, so a node may outlive its container and its document. Containers of one
// document may make theirs at once on different threads: the arena serves one at a time.
class ArenaNodes {
public:
    // At most count nodes, for a container the reader made (its block lies in the arena).
    ArenaNodes(const void* container, std::size_t count);
    ~ArenaNodes();
    ArenaNodes(const ArenaNodes&) = delete;
    ArenaNodes& operator=(const ArenaNodes&) = delete;

    // The node a plain value stands for.
    std::shared_ptr<JToken> Make(const PackedValue& value);

private:
    NodeArena* arena_;
    NodeArena* outer_;
    std::size_t left_;
};

template <class T>
struct StorageAllocator {
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    NodeArena* arena = nullptr;

    StorageAllocator() = default;
    explicit StorageAllocator(NodeArena* a) : arena(a) {}
    template <class U>
    StorageAllocator(const StorageAllocator<U>& other) : arena(other.arena) {}

    // A copied list lives on the heap.
    StorageAllocator select_on_container_copy_construction() const { return StorageAllocator(); }

    T* allocate(std::size_t n) {
        if (arena)
            if (void* block = ArenaStorage(arena, n * sizeof(T))) return static_cast<T*>(block);
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* block, std::size_t n) {
        if (arena && ArenaHolds(arena, block)) return;
        std::allocator<T>().deallocate(block, n);
    }

    template <class U>
    bool operator==(const StorageAllocator<U>& other) const {
        return arena == other.arena;
    }
};

} // namespace detail

} // namespace VornPlugin::Data::Json
