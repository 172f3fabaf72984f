// Storage of the element and member lists of parsed containers: taken from the arena their
// document's nodes come from while the document is read, from the heap afterwards (a list that
// grows later moves to the heap; its arena block goes back with the arena).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace VornPlugin::Data::Json {

struct NodeArena;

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
