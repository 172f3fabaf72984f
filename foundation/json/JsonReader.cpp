#include "foundation/json/JsonReader.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "foundation/json/JArray.h"
#include "foundation/json/JsonException.h"
#include "foundation/json/JsonNumber.h"
#include "foundation/json/Utf.h"

namespace VornPlugin::Data::Json {

namespace {

inline bool IsSpace(char c) { return c == ' ' || static_cast<unsigned char>(c - 9) <= 4; }

// The first position at or after from that holds no white space (the size when none is left).
inline std::size_t SkipSpace(std::string_view text, std::size_t from) {
    while (from < text.size() && IsSpace(text[from])) ++from;
    return from;
}

// Eight bytes of text at a time: the high bit of the first byte that is the quote or a backslash
// is the lowest bit set (bits above it may be set in error).
struct QuoteOrEscapeScan {
    static constexpr uint64_t ONES = 0x0101010101010101ULL;
    static constexpr uint64_t HIGHS = 0x8080808080808080ULL;
    uint64_t quotes;
    uint64_t slashes = ONES * static_cast<unsigned char>('\\');

    explicit QuoteOrEscapeScan(char quote) : quotes(ONES * static_cast<unsigned char>(quote)) {}

    uint64_t Hits(uint64_t word) const {
        const uint64_t q = word ^ quotes;
        const uint64_t b = word ^ slashes;
        return ((q - ONES) & ~q & HIGHS) | ((b - ONES) & ~b & HIGHS);
    }
};

// Position of the first quote or backslash at or after from, else size.
inline std::size_t FindQuoteOrEscape(std::string_view text, std::size_t from, char quote) {
    const std::size_t size = text.size();
    const char* data = text.data();
    const QuoteOrEscapeScan scan(quote);
    std::size_t i = from;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        if (scan.Hits(word)) break;
    }
    while (i < size && data[i] != quote && data[i] != '\\') ++i;
    return i;
}

// The character a one-letter escape stands for, else 0.
inline char SimpleEscape(char e) {
    static constexpr auto TABLE = [] {
        std::array<char, 256> t{};
        t['"'] = '"';
        t['\''] = '\'';
        t['/'] = '/';
        t['\\'] = '\\';
        t['b'] = '\b';
        t['f'] = '\f';
        t['n'] = '\n';
        t['r'] = '\r';
        t['t'] = '\t';
        return t;
    }();
    return TABLE[static_cast<unsigned char>(e)];
}

inline int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

namespace {

// Chunks of arenas that are gone, kept for the next documents: memory already mapped and touched
// costs no page faults, where a fresh chunk faults in every page and goes back to the system when
// freed. Up to KEEP_HELD bytes are kept as they are; past that, up to KEEP bytes are kept with
// their pages marked free for the system to take back when it needs memory (until it does, using
// them again costs no fault). A document larger than that maps the rest anew.
class ChunkPool {
public:
    // Every chunk starts on a granule boundary and is a whole number of granules long.
    static constexpr std::size_t GRANULE = 16 * 1024;
    static constexpr std::size_t KEEP_HELD = 32 * 1024 * 1024;
    static constexpr std::size_t KEEP = 256 * 1024 * 1024;

    struct Chunk {
        char* data;
        std::size_t size;
    };

    static ChunkPool& Shared() {
        // Never destroyed: documents may still be freed while static objects are torn down.
        static ChunkPool* pool = new ChunkPool();
        return *pool;
    }

    // The smallest kept chunk of at least the size, else a new one of exactly the size. A kept
    // chunk far larger than asked for stays for a larger document: a small document would hold
    // it whole, and its pages may have been lent to the system.
    Chunk Take(std::size_t size) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            std::size_t best = free_.size();
            for (std::size_t i = 0; i < free_.size(); ++i)
                if (free_[i].size >= size && (best == free_.size() || free_[i].size < free_[best].size)) best = i;
            if (best != free_.size() && free_[best].size / 4 <= size) {
                Chunk chunk = free_[best];
                free_[best] = free_.back();
                free_.pop_back();
                kept_ -= chunk.size;
                return chunk;
            }
        }
        return NewChunk(size);
    }

    void Give(Chunk chunk) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (kept_ + chunk.size <= KEEP && (kept_ + chunk.size <= KEEP_HELD || Lend(chunk))) {
                free_.push_back(chunk);
                kept_ += chunk.size;
                return;
            }
        }
        FreeChunk(chunk);
    }

private:
    // Large chunks are mapped on their own, aligned to a huge page, and unmapped as soon as they are
    // not kept. From HUGE_CHUNK on the system may back them with huge pages: a huge page is resident
    // as a whole once touched, so the unused end of a document's last chunk can cost up to a huge
    // page, too much for a document of a few megabytes.
    static constexpr std::size_t HUGE_PAGE = 2 * 1024 * 1024;
    static constexpr std::size_t HUGE_CHUNK = 16 * 1024 * 1024;

    static Chunk NewChunk(std::size_t size) {
#ifdef __linux__
        if (size >= HUGE_PAGE) {
            size = (size + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
            // Mapped with room to align the start to a huge page; the ends are given back.
            void* mapped = mmap(nullptr, size + HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED) throw std::bad_alloc();
            char* base = static_cast<char*>(mapped);
            char* aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(base) + HUGE_PAGE - 1) &
                                                    ~uintptr_t{HUGE_PAGE - 1});
            if (aligned > base) munmap(base, static_cast<std::size_t>(aligned - base));
            char* end = base + size + HUGE_PAGE;
            if (end > aligned + size) munmap(aligned + size, static_cast<std::size_t>(end - (aligned + size)));
#ifdef MADV_HUGEPAGE
            // Fewer faults on first touch and fewer TLB misses while the nodes are walked; where huge
            // pages are off this does nothing.
            if (size >= HUGE_CHUNK) madvise(aligned, size, MADV_HUGEPAGE);
#endif
            return {aligned, size};
        }
#endif
        return {static_cast<char*>(::operator new (size, std::align_val_t{GRANULE})), size};
    }

    // Marks a mapped chunk's pages free for the system to reclaim; false where that is not possible.
    static bool Lend(const Chunk& chunk) {
#if defined(__linux__) && defined(MADV_FREE)
        return chunk.size >= HUGE_PAGE && madvise(chunk.data, chunk.size, MADV_FREE) == 0;
#else
        (void)chunk;
        return false;
#endif
    }

    static void FreeChunk(const Chunk& chunk) {
#ifdef __linux__
        if (chunk.size >= HUGE_PAGE) {
            munmap(chunk.data, chunk.size);
            return;
        }
#endif
        ::operator delete (chunk.data, std::align_val_t{GRANULE});
    }

    std::mutex mutex_;
    std::vector<Chunk> free_;
    std::size_t kept_ = 0;
};

} // namespace

// Nodes of one parsed document, and the lists of its containers, come from one arena: a bump
// allocation instead of a heap allocation per node, and no per-node free (freeing many small
// blocks one by one is what made the general-purpose heap slow here). Each node's control block
// keeps the arena alive; the arena's chunks go back to the pool in one piece once the last node
// of the document is gone, so a node kept on its own holds the memory of its whole document
// until then. Chunks double in size, starting from a guess made from the size of the text.
//
// Chunks are cut into granules, each starting with a pointer to its arena, so that a freed node
// finds its arena from its own address: the node's allocator carries no state, which keeps eight
// bytes out of every control block. No block spans two granules; a block larger than a granule
// (a long list) gets a chunk of its own.
struct NodeArena {
    static constexpr int64_t PIN = int64_t{1} << 40;
    static constexpr std::size_t GRANULE = ChunkPool::GRANULE;
    static constexpr std::size_t HEADER = sizeof(NodeArena*);
    static constexpr std::size_t MIN_CHUNK = GRANULE;
    static constexpr std::size_t MAX_CHUNK = 64 * 1024 * 1024;
    // Nodes hold nothing aligned beyond pointers and 64-bit numbers.
    static constexpr std::size_t ALIGN = 8;

    // Live blocks, plus PIN while the parse may still allocate.
    std::atomic<int64_t> live{PIN};
    int64_t allocated = 0;
    // Blocks are handed out only while the document is read (by the reading thread).
    bool open = true;
    std::vector<ChunkPool::Chunk> chunks;
    uintptr_t cursor = 0;
    uintptr_t granuleEnd = 0; // the end of the granule the cursor is in
    uintptr_t limit = 0;
    std::size_t nextChunk = MIN_CHUNK;
    // Member names: one copy of each distinct name, shared by every node stored under it. The
    // table lives while the document is read; names too long to be held in place are listed so
    // that their text is freed with the arena.
    struct NameSlot {
        std::size_t hash;
        std::string* name; // null for a free slot
    };
    std::vector<NameSlot> nameTable;
    std::size_t nameCount = 0;
    std::vector<std::string*> longNames;
    // Nodes made after the parse (those of packed containers, made when first asked for) come from
    // the same chunks, one container at a time. Their new chunks are kept apart: Holds reads the
    // chunks of the parse without the lock.
    std::mutex lateLock;
    std::vector<ChunkPool::Chunk> lateChunks;

    explicit NodeArena(std::size_t textSize) {
        // Most documents need about as many bytes of nodes as of text, or a few times more.
        while (nextChunk < textSize && nextChunk < MAX_CHUNK) nextChunk *= 2;
    }

    ~NodeArena() {
        for (std::string* name : longNames) name->~basic_string();
        for (const ChunkPool::Chunk& chunk : chunks) ChunkPool::Shared().Give(chunk);
        for (const ChunkPool::Chunk& chunk : lateChunks) ChunkPool::Shared().Give(chunk);
    }

    static NodeArena* Of(const void* node) {
        return *reinterpret_cast<NodeArena* const*>(reinterpret_cast<uintptr_t>(node) & ~uintptr_t{GRANULE - 1});
    }

    void* Bump(std::size_t bytes) {
        bytes = (bytes + ALIGN - 1) & ~(ALIGN - 1);
        if (cursor + bytes > granuleEnd) StartGranule(bytes);
        if (bytes > GRANULE - HEADER) return Separate(bytes);
        void* block = reinterpret_cast<void*>(cursor);
        cursor += bytes;
        return block;
    }

    // Moves the cursor past the header of the next granule, taking a chunk when none is left
    // (unless the block goes to a chunk of its own).
    [[gnu::noinline]] void StartGranule(std::size_t bytes) {
        if (bytes > GRANULE - HEADER) return;
        uintptr_t next = granuleEnd;
        if (next == 0 || next >= limit) {
            const ChunkPool::Chunk chunk = ChunkPool::Shared().Take(nextChunk);
            (open ? chunks : lateChunks).push_back(chunk);
            next = reinterpret_cast<uintptr_t>(chunk.data);
            limit = next + chunk.size;
            while (nextChunk <= chunk.size && nextChunk < MAX_CHUNK) nextChunk *= 2;
        }
        *reinterpret_cast<NodeArena**>(next) = this;
        cursor = next + HEADER;
        granuleEnd = next + GRANULE;
    }

    // A block larger than a granule, in a chunk of its own (never a node).
    void* Separate(std::size_t bytes) {
        const ChunkPool::Chunk chunk = ChunkPool::Shared().Take((bytes + GRANULE - 1) & ~(GRANULE - 1));
        chunks.push_back(chunk);
        return chunk.data;
    }

    // A node block: counted, each freed node releases one.
    void* Allocate(std::size_t bytes) {
        ++allocated;
        return Bump(bytes);
    }

    bool Holds(const void* block) const {
        const char* at = static_cast<const char*>(block);
        for (const ChunkPool::Chunk& chunk : chunks)
            if (at >= chunk.data && at < chunk.data + chunk.size) return true;
        return false;
    }

    // Member names are short: eight bytes at a time, inline.
    static std::size_t NameHash(std::string_view name) {
        constexpr uint64_t MIX = 0xFF51AFD7ED558CCDULL;
        const std::size_t n = name.size();
        const char* data = name.data();
        uint64_t h = n * 0x9E3779B97F4A7C15ULL;
        if (n < 8) {
            uint64_t word = 0;
            for (std::size_t k = 0; k < n; ++k) word = (word << 8) | static_cast<unsigned char>(data[k]);
            h = (h ^ word) * MIX;
        } else {
            uint64_t word;
            std::size_t i = 0;
            for (; i + 8 <= n; i += 8) {
                std::memcpy(&word, data + i, 8);
                h = (h ^ word) * MIX;
            }
            // The last bytes as the name's last eight.
            if (i < n) {
                std::memcpy(&word, data + n - 8, 8);
                h = (h ^ word) * MIX;
            }
        }
        return static_cast<std::size_t>(h ^ (h >> 32));
    }

    // Short names are compared in place rather than by a library call.
    static bool SameName(const std::string& held, std::string_view name) {
        const std::size_t n = name.size();
        if (held.size() != n) return false;
        if (n > 16) return std::memcmp(held.data(), name.data(), n) == 0;
        for (std::size_t i = 0; i < n; ++i)
            if (held[i] != name[i]) return false;
        return true;
    }

    // The document's one copy of a member name. Slots keep the hash, so most slots of other
    // names are passed over without reading their text.
    std::string* Intern(std::string_view name) {
        if (nameCount * 2 >= nameTable.size()) GrowNameTable();
        const std::size_t mask = nameTable.size() - 1;
        const std::size_t hash = NameHash(name);
        std::size_t slot = hash & mask;
        while (std::string* held = nameTable[slot].name) {
            if (nameTable[slot].hash == hash && SameName(*held, name)) return held;
            slot = (slot + 1) & mask;
        }
        std::string* copy = new (Bump(sizeof(std::string))) std::string(name);
        if (name.size() >= sizeof(std::string) / 2) longNames.push_back(copy);
        nameTable[slot] = {hash, copy};
        ++nameCount;
        return copy;
    }

    void GrowNameTable() {
        std::vector<NameSlot> old(nameTable.size() < 16 ? 16 : nameTable.size() * 2, NameSlot{0, nullptr});
        old.swap(nameTable);
        const std::size_t mask = nameTable.size() - 1;
        for (const NameSlot& held : old) {
            if (!held.name) continue;
            std::size_t slot = held.hash & mask;
            while (nameTable[slot].name) slot = (slot + 1) & mask;
            nameTable[slot] = held;
        }
    }

    // One block less; the last one out frees the arena.
    void Release(int64_t count) {
        if (live.fetch_sub(count, std::memory_order_acq_rel) == count) delete this;
    }

    // The parse is over: from now on only the live blocks keep the arena.
    void Unpin() {
        open = false;
        // Nodes made later start again from small chunks.
        nextChunk = MIN_CHUNK;
        std::vector<NameSlot>().swap(nameTable);
        Release(PIN - allocated);
    }
};

namespace {

// Node blocks freed while containers free their children, not yet released to their arena.
struct PendingReleases {
    NodeArena* arena = nullptr;
    int64_t count = 0;
    int depth = 0;
};

thread_local PendingReleases tPending;

// One node block less for its arena: counted while a batch is open (for the first arena seen
// in it), else released at once.
[[gnu::always_inline]] inline void ReleaseBlock(NodeArena* arena) {
    PendingReleases& pending = tPending;
    if (pending.depth > 0) {
        if (pending.arena == arena) {
            ++pending.count;
            return;
        }
        if (!pending.arena) {
            pending.arena = arena;
            pending.count = 1;
            return;
        }
    }
    arena->Release(1);
}

} // namespace

namespace detail {

ReleaseBatch::ReleaseBatch() { ++tPending.depth; }

ReleaseBatch::~ReleaseBatch() {
    PendingReleases& pending = tPending;
    if (--pending.depth > 0 || !pending.arena) return;
    NodeArena* arena = pending.arena;
    const int64_t count = pending.count;
    pending.arena = nullptr;
    pending.count = 0;
    arena->Release(count);
}

// List storage is not counted: a list lives inside its node, so it is gone before the node's own
// block is released.
void* ArenaStorage(NodeArena* arena, std::size_t bytes) { return arena->open ? arena->Bump(bytes) : nullptr; }

bool ArenaHolds(const NodeArena* arena, const void* block) { return arena->Holds(block); }

std::string* ArenaName(NodeArena* arena, std::string_view name) { return arena->open ? arena->Intern(name) : nullptr; }

} // namespace detail

namespace {

// The arena of the document being read on this thread.
thread_local NodeArena* tReadingArena = nullptr;

// Holds no state: blocks come from the arena being read and find their arena again when freed.
template <class T>
struct ArenaAllocator {
    using value_type = T;
    using is_always_equal = std::true_type;

    ArenaAllocator() = default;
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>&) {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= NodeArena::ALIGN);
        return static_cast<T*>(tReadingArena->Allocate(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t) { ReleaseBlock(NodeArena::Of(block)); }

    template <class U>
    bool operator==(const ArenaAllocator<U>&) const {
        return true;
    }
};

} // namespace

namespace detail {

ArenaNodes::ArenaNodes(const void* container, std::size_t count)
    : arena_(NodeArena::Of(container)), outer_(tReadingArena), left_(count) {
    arena_->lateLock.lock();
    // The container keeps the arena alive meanwhile; each node made keeps it from then on.
    arena_->live.fetch_add(static_cast<int64_t>(count), std::memory_order_relaxed);
    tReadingArena = arena_;
}

ArenaNodes::~ArenaNodes() {
    tReadingArena = outer_;
    arena_->lateLock.unlock();
    if (left_) arena_->Release(static_cast<int64_t>(left_));
}

std::shared_ptr<JToken> ArenaNodes::Make(const PackedValue& value) {
    std::shared_ptr<JToken> node = NodeOf(value, ArenaAllocator<JToken>());
    --left_;
    return node;
}

} // namespace detail

template <class T, class... Args>
std::shared_ptr<T> JsonReader::MakeNode(Args&&... args) {
    return std::allocate_shared<T>(ArenaAllocator<T>(), std::forward<Args>(args)...);
}

namespace {

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
    return text;
}

} // namespace

JsonReader::JsonReader(std::string_view text) : text_(WithoutByteOrderMark(text)) {}

JsonReader::JsonReader(std::string&& text) : owned_(std::move(text)) { text_ = WithoutByteOrderMark(owned_); }

JsonReader::JsonReader(std::istream* source) {
    if (!source) throw std::invalid_argument("JsonReader needs a stream to read from");
    owned_.assign(std::istreambuf_iterator<char>(*source), std::istreambuf_iterator<char>());
    text_ = WithoutByteOrderMark(owned_);
}

void JsonReader::Close() {
    endOfJson_ = true;
    endOfInput_ = true;
}

ValueVariant JsonReader::Value() const {
    switch (token_) {
    case JsonToken::PropertyName:
    case JsonToken::String: return std::string(stringValue_);
    case JsonToken::Int: return IntValue();
    case JsonToken::Long: return LongValue();
    case JsonToken::Float: return FloatValue();
    case JsonToken::Double: return DoubleValue();
    case JsonToken::Boolean: return BoolValue();
    default: return std::monostate();
    }
}

void JsonReader::InvalidCharacter(std::size_t at) const {
    std::string text = "Invalid character '";
    std::size_t pos = at;
    Utf::AppendCodePoint(text, Utf::DecodeNext(text_, pos));
    text += "' in input string";
    throw JsonException(text);
}

void JsonReader::InvalidToken() const {
    const char* name = "";
    switch (lex_) {
    case Lex::Number: name = "Number"; break;
    case Lex::True: name = "True"; break;
    case Lex::False: name = "False"; break;
    case Lex::Null: name = "Null"; break;
    case Lex::String: name = "34"; break;
    case Lex::ObjectStart: name = "123"; break;
    case Lex::ObjectEnd: name = "125"; break;
    case Lex::ArrayStart: name = "91"; break;
    case Lex::ArrayEnd: name = "93"; break;
    case Lex::Colon: name = "58"; break;
    case Lex::Comma: name = "44"; break;
    case Lex::End: Incomplete();
    }
    throw JsonException(std::string("Invalid token '") + name + "' in input string");
}

void JsonReader::Incomplete() { throw JsonException("Input doesn't evaluate to proper JSON text"); }

// Input that stops in the middle of a token. After a complete top-level value it simply ends
// the input (the look-ahead is not part of that value); anywhere else the text is cut off.
void JsonReader::TruncatedToken() {
    if (stack_.empty() && valueStarted_ && nesting_ == 0) {
        pos_ = text_.size();
        lex_ = Lex::End;
        return;
    }
    Incomplete();
}

void JsonReader::SkipSpaceAndComments() {
    const std::size_t size = text_.size();
    while (pos_ < size) {
        const char c = text_[pos_];
        if (IsSpace(c)) {
            ++pos_;
            continue;
        }
        if (c != '/' || !allowComments_) return;
        if (pos_ + 1 >= size) {
            // A lone "/" at the very end: an unfinished comment, which ends the input.
            pos_ = size;
            return;
        }
        const char next = text_[pos_ + 1];
        if (next == '/') {
            std::size_t eol = text_.find('\n', pos_ + 2);
            pos_ = eol == std::string_view::npos ? size : eol + 1;
        } else if (next == '*') {
            std::size_t close = text_.find("*/", pos_ + 2);
            pos_ = close == std::string_view::npos ? size : close + 2;
        } else {
            InvalidCharacter(pos_ + 1);
        }
    }
}

void JsonReader::NextLex() {
    const std::size_t size = text_.size();
    while (pos_ < size && IsSpace(text_[pos_])) ++pos_;
    if (pos_ < size && text_[pos_] == '/') SkipSpaceAndComments();
    if (pos_ >= size) {
        lex_ = Lex::End;
        return;
    }
    const char c = text_[pos_];
    switch (c) {
    case '{':
        lex_ = Lex::ObjectStart;
        ++pos_;
        return;
    case '}':
        lex_ = Lex::ObjectEnd;
        ++pos_;
        return;
    case '[':
        lex_ = Lex::ArrayStart;
        ++pos_;
        return;
    case ']':
        lex_ = Lex::ArrayEnd;
        ++pos_;
        return;
    case ':':
        lex_ = Lex::Colon;
        ++pos_;
        return;
    case ',':
        lex_ = Lex::Comma;
        ++pos_;
        return;
    case '"': LexString('"'); return;
    case '\'':
        if (!allowSingleQuotes_) InvalidCharacter(pos_);
        LexString('\'');
        return;
    case 't': LexKeyword("true", Lex::True); return;
    case 'f': LexKeyword("false", Lex::False); return;
    case 'n': LexKeyword("null", Lex::Null); return;
    default:
        if (c == '-' || (c >= '0' && c <= '9')) {
            LexNumber();
            return;
        }
        InvalidCharacter(pos_);
    }
}

void JsonReader::LexKeyword(std::string_view word, Lex kind) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (pos_ + i >= text_.size()) {
            TruncatedToken();
            return;
        }
        if (text_[pos_ + i] != word[i]) InvalidCharacter(pos_ + i);
    }
    pos_ += word.size();
    lex_ = kind;
}

void JsonReader::LexNumber() {
    const std::size_t start = pos_;
    const std::size_t size = text_.size();
    std::size_t i = pos_;
    const auto digit = [&](std::size_t at) { return at < size && text_[at] >= '0' && text_[at] <= '9'; };
    const auto needDigit = [&](std::size_t at) {
        if (at >= size) {
            TruncatedToken();
            return false;
        }
        if (!digit(at)) InvalidCharacter(at);
        return true;
    };
    lexFraction_ = false;
    const bool negative = text_[i] == '-';
    if (negative) ++i;
    if (!needDigit(i)) return;
    const std::size_t digitsStart = i;
    uint64_t magnitude = 0;
    if (text_[i] == '0') {
        ++i;
    } else {
        while (digit(i)) magnitude = magnitude * 10 + static_cast<uint64_t>(text_[i++] - '0');
    }
    // Up to 18 digits the accumulated value is exact.
    lexIntReady_ = i - digitsStart <= 18;
    lexInt_ = !lexIntReady_ ? 0 : negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (i < size && text_[i] == '.') {
        lexFraction_ = true;
        ++i;
        if (!needDigit(i)) return;
        while (digit(i)) ++i;
    }
    if (i < size && (text_[i] == 'e' || text_[i] == 'E')) {
        lexFraction_ = true;
        ++i;
        if (i < size && (text_[i] == '+' || text_[i] == '-')) ++i;
        if (!needDigit(i)) return;
        while (digit(i)) ++i;
    }
    if (i < size) {
        const char c = text_[i];
        if (!IsSpace(c) && c != ',' && c != ']' && c != '}') InvalidCharacter(i);
    }
    lexText_ = text_.substr(start, i - start);
    lexDecoded_ = false;
    pos_ = i;
    lex_ = Lex::Number;
}

void JsonReader::LexString(char quote) {
    const std::size_t size = text_.size();
    // Read through a local: stores through the output pointer below could alias the members.
    const char* const data = text_.data();
    const std::size_t start = pos_ + 1;
    std::size_t i = start;
    // Fast path: no escape before the closing quote, so the text is used in place.
    i = FindQuoteOrEscape(text_, i, quote);
    if (i >= size) {
        TruncatedToken();
        return;
    }
    if (data[i] == quote) {
        lexText_ = text_.substr(start, i - start);
        lexDecoded_ = false;
        pos_ = i + 1;
        lex_ = Lex::String;
        return;
    }
    // One pass over the rest: plain runs are copied eight bytes at a time (each word is stored
    // whole, then the write position moves up to the first quote or backslash in it), escapes are
    // decoded in place. The buffer keeps its size between strings and grows by doubling.
    std::size_t w = i - start;
    if (lexBuffer_.size() < w + 64) lexBuffer_.resize(w + 64 > 2 * lexBuffer_.size() ? w + 64 : 2 * lexBuffer_.size());
    char* out = lexBuffer_.data();
    std::memcpy(out, data + start, w);
    const QuoteOrEscapeScan scan(quote);
    const auto readUnit = [&](std::size_t at, bool& truncated) -> int {
        int unit = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            if (at + k >= size) {
                truncated = true;
                return 0;
            }
            const int h = HexValue(data[at + k]);
            if (h < 0) InvalidCharacter(at + k);
            unit = unit * 16 + h;
        }
        return unit;
    };
    while (true) {
        // Room for one word and one decoded character.
        if (w + 16 > lexBuffer_.size()) {
            lexBuffer_.resize(2 * lexBuffer_.size());
            out = lexBuffer_.data();
        }
        // The plain run up to the next quote or backslash.
        if (i + 8 <= size) {
            uint64_t word;
            std::memcpy(&word, data + i, 8);
            std::memcpy(out + w, &word, 8);
            const uint64_t hit = scan.Hits(word);
            if (!hit) {
                i += 8;
                w += 8;
                continue;
            }
            const std::size_t run = static_cast<std::size_t>(__builtin_ctzll(hit)) / 8;
            i += run;
            w += run;
        } else {
            while (i < size && data[i] != quote && data[i] != '\\') out[w++] = data[i++];
            if (i >= size) {
                TruncatedToken();
                return;
            }
        }
        if (data[i] == quote) break;
        if (i + 1 >= size) {
            TruncatedToken();
            return;
        }
        if (const char plain = SimpleEscape(data[i + 1])) {
            out[w++] = plain;
            i += 2;
            if (i >= size) {
                TruncatedToken();
                return;
            }
            continue;
        }
        const char e = data[i + 1];
        i += 2;
        switch (e) {
        case 'u': {
            bool truncated = false;
            char32_t unit = static_cast<char32_t>(readUnit(i, truncated));
            if (truncated) {
                TruncatedToken();
                return;
            }
            i += 4;
            // A high surrogate directly followed by an escaped low one makes one character.
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 6 <= size && data[i] == '\\' && data[i + 1] == 'u') {
                bool cut = false;
                int low = 0;
                bool allHex = true;
                for (std::size_t k = 0; k < 4; ++k) allHex = allHex && HexValue(data[i + 2 + k]) >= 0;
                if (allHex) low = readUnit(i + 2, cut);
                if (allHex && low >= 0xDC00 && low <= 0xDFFF) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + static_cast<char32_t>(low - 0xDC00);
                    i += 6;
                }
            }
            w += Utf::EncodeCodePoint(out + w, unit);
            break;
        }
        default: InvalidCharacter(i - 1);
        }
        if (i >= size) {
            TruncatedToken();
            return;
        }
    }
    lexText_ = std::string_view(out, w);
    lexDecoded_ = true;
    pos_ = i + 1;
    lex_ = Lex::String;
}

// Numbers with a fraction or exponent are 32-bit floats unless beyond the float range; integers
// take the smallest of 32 and 64 bits that holds them.
void JsonReader::SetNumberToken() {
    const char* first = lexText_.data();
    const char* last = first + lexText_.size();
    if (!lexFraction_ && lexIntReady_) {
        intValue_ = lexInt_;
        token_ = lexInt_ >= std::numeric_limits<int32_t>::min() && lexInt_ <= std::numeric_limits<int32_t>::max()
                     ? JsonToken::Int
                     : JsonToken::Long;
        return;
    }
    if (lexFraction_) {
        float f = 0;
        auto res = std::from_chars(first, last, f);
        if (res.ec == std::errc() && res.ptr == last && std::isfinite(f)) {
            token_ = JsonToken::Float;
            doubleValue_ = f;
            return;
        }
        const bool tiny = res.ec == std::errc::result_out_of_range && Number::LeadingExponent(lexText_) < 0;
        if (tiny) {
            token_ = JsonToken::Float;
            doubleValue_ = lexText_[0] == '-' ? -0.0 : 0.0;
            return;
        }
        double d = 0;
        auto resD = std::from_chars(first, last, d);
        if (resD.ec == std::errc() && resD.ptr == last && std::isfinite(d)) {
            token_ = JsonToken::Double;
            doubleValue_ = d;
            return;
        }
    }
    int64_t wide = 0;
    auto res = std::from_chars(first, last, wide);
    if (res.ec == std::errc() && res.ptr == last) {
        intValue_ = wide;
        token_ = wide >= std::numeric_limits<int32_t>::min() && wide <= std::numeric_limits<int32_t>::max()
                     ? JsonToken::Int
                     : JsonToken::Long;
        return;
    }
    uint64_t unsignedValue = 0;
    auto resU = std::from_chars(first, last, unsignedValue);
    if (resU.ec == std::errc() && resU.ptr == last) {
        // Beyond the signed 64-bit range no node kind holds the exact value; the nearest double
        // keeps its magnitude.
        token_ = JsonToken::Double;
        doubleValue_ = static_cast<double>(unsignedValue);
        return;
    }
    token_ = JsonToken::Int;
    intValue_ = 0;
}

void JsonReader::Push(State state) {
    if (stack_.size() >= static_cast<std::size_t>(MAX_DEPTH))
        throw JsonException("Input nests deeper than " + std::to_string(MAX_DEPTH) + " levels");
    stack_.push_back(state);
}

// Hands out the look-ahead as the current token and reads the next one.
void JsonReader::Produce(JsonToken token) {
    token_ = token;
    switch (token) {
    case JsonToken::String:
    case JsonToken::PropertyName:
        if (lexDecoded_) {
            valueBuffer_.swap(lexBuffer_);
            stringValue_ = std::string_view(valueBuffer_.data(), lexText_.size());
        } else {
            stringValue_ = lexText_;
        }
        break;
    case JsonToken::Int: SetNumberToken(); break;
    case JsonToken::Boolean: intValue_ = lex_ == Lex::True; break;
    default: break;
    }
    NextLex();
    if (stack_.empty()) {
        endOfJson_ = true;
        if (lex_ == Lex::End) endOfInput_ = true;
    } else if (lex_ == Lex::End) {
        Incomplete();
    }
}

void JsonReader::StartValue() {
    switch (lex_) {
    case Lex::ObjectStart:
        Push(State::ObjectFirst);
        Produce(JsonToken::ObjectStart);
        return;
    case Lex::ArrayStart:
        Push(State::ArrayFirst);
        Produce(JsonToken::ArrayStart);
        return;
    case Lex::String: Produce(JsonToken::String); return;
    case Lex::Number: Produce(JsonToken::Int); return; // typed from the text in Produce
    case Lex::True:
    case Lex::False: Produce(JsonToken::Boolean); return;
    case Lex::Null: Produce(JsonToken::Null); return;
    default: InvalidToken();
    }
}

bool JsonReader::Read() {
    if (endOfInput_) return false;
    if (endOfJson_) {
        endOfJson_ = false;
        stack_.clear();
        valueStarted_ = false;
    }
    token_ = JsonToken::None;
    if (!lexStarted_) {
        lexStarted_ = true;
        NextLex();
    }
    while (true) {
        if (lex_ == Lex::End) {
            if (stack_.empty() && !valueStarted_) {
                endOfInput_ = true;
                return false;
            }
            Incomplete();
        }
        if (stack_.empty()) {
            // The top-level value must be an object or an array.
            if (lex_ != Lex::ObjectStart && lex_ != Lex::ArrayStart) InvalidToken();
            valueStarted_ = true;
            StartValue();
            return true;
        }
        State& state = stack_.back();
        switch (state) {
        case State::ArrayFirst:
            if (lex_ == Lex::ArrayEnd) {
                stack_.pop_back();
                Produce(JsonToken::ArrayEnd);
                return true;
            }
            state = State::ArrayNext;
            StartValue();
            return true;
        case State::ArrayValue:
            state = State::ArrayNext;
            StartValue();
            return true;
        case State::ArrayNext:
            if (lex_ == Lex::Comma) {
                state = State::ArrayValue;
                NextLex();
                continue;
            }
            if (lex_ == Lex::ArrayEnd) {
                stack_.pop_back();
                Produce(JsonToken::ArrayEnd);
                return true;
            }
            InvalidToken();
        case State::ObjectFirst:
        case State::ObjectName:
            if (lex_ == Lex::String) {
                state = State::ObjectColon;
                Produce(JsonToken::PropertyName);
                return true;
            }
            if (lex_ == Lex::ObjectEnd && state == State::ObjectFirst) {
                stack_.pop_back();
                Produce(JsonToken::ObjectEnd);
                return true;
            }
            InvalidToken();
        case State::ObjectColon:
            if (lex_ != Lex::Colon) InvalidToken();
            state = State::ObjectValue;
            NextLex();
            continue;
        case State::ObjectValue:
            state = State::ObjectNext;
            StartValue();
            return true;
        case State::ObjectNext:
            if (lex_ == Lex::Comma) {
                state = State::ObjectName;
                NextLex();
                continue;
            }
            if (lex_ == Lex::ObjectEnd) {
                stack_.pop_back();
                Produce(JsonToken::ObjectEnd);
                return true;
            }
            InvalidToken();
        }
    }
}

void JsonReader::EnterContainer() {
    if (nesting_ >= MAX_DEPTH) throw JsonException("Input nests deeper than " + std::to_string(MAX_DEPTH) + " levels");
    ++nesting_;
}

// NextLex where the next token is most likely a separator or the end of a container: those are
// read here, anything else by NextLex.
inline void JsonReader::NextPunctuation() {
    const std::size_t at = pos_ = SkipSpace(text_, pos_);
    if (at < text_.size()) {
        switch (text_[at]) {
        case ',': lex_ = Lex::Comma; break;
        case ':': lex_ = Lex::Colon; break;
        case ']': lex_ = Lex::ArrayEnd; break;
        case '}': lex_ = Lex::ObjectEnd; break;
        default: NextLex(); return;
        }
        pos_ = at + 1;
        return;
    }
    NextLex();
}

// NextLex where the next token is most likely a value: strings and numbers are read here, anything
// else by NextLex.
inline void JsonReader::NextValue() {
    const std::size_t at = pos_ = SkipSpace(text_, pos_);
    if (at < text_.size()) {
        const char c = text_[at];
        if (c == '"') {
            LexString('"');
            return;
        }
        if ((c >= '0' && c <= '9') || c == '-') {
            LexNumber();
            return;
        }
    }
    NextLex();
}

// Recursive descent over the same lexer and with the same checks, in the same order, as Read:
// each container level is one call, capped at MAX_DEPTH. Values other than containers are built
// in the loop of their container.
std::shared_ptr<JToken> JsonReader::BuildValue() {
    if (lex_ == Lex::ObjectStart) return BuildObject();
    if (lex_ == Lex::ArrayStart) return BuildArray();
    return BuildScalar();
}

inline std::shared_ptr<JToken> JsonReader::BuildScalar() {
    std::shared_ptr<JToken> node;
    switch (lex_) {
    case Lex::String: node = MakeNode<JString>(lexText_); break;
    case Lex::Number:
        // Short integers: the lexer already holds the value.
        if (!lexFraction_ && lexIntReady_) {
            if (lexInt_ >= std::numeric_limits<int32_t>::min() && lexInt_ <= std::numeric_limits<int32_t>::max())
                node = MakeNode<JInt>(static_cast<int32_t>(lexInt_));
            else
                node = MakeNode<JLong>(lexInt_);
            break;
        }
        SetNumberToken();
        switch (token_) {
        case JsonToken::Int: node = MakeNode<JInt>(IntValue()); break;
        case JsonToken::Long: node = MakeNode<JLong>(LongValue()); break;
        case JsonToken::Float: node = MakeNode<JFloat>(FloatValue()); break;
        default: node = MakeNode<JDouble>(DoubleValue()); break;
        }
        break;
    case Lex::True: node = MakeNode<JBool>(true); break;
    case Lex::False: node = MakeNode<JBool>(false); break;
    case Lex::Null: node = MakeNode<JNull>(); break;
    default: InvalidToken();
    }
    NextPunctuation();
    return node;
}

inline detail::PackedValue JsonReader::PackScalar() {
    using detail::PackedValue;
    PackedValue value;
    switch (lex_) {
    case Lex::String:
        value = lexText_.size() <= PackedValue::INLINE ? PackedValue::Inline(lexText_)
                                                       : PackedValue::View(ArenaCopy(lexText_));
        break;
    case Lex::Number:
        if (!lexFraction_ && lexIntReady_) {
            const bool fits =
                lexInt_ >= std::numeric_limits<int32_t>::min() && lexInt_ <= std::numeric_limits<int32_t>::max();
            value = PackedValue::Of(fits ? PackedValue::Kind::Int : PackedValue::Kind::Long, lexInt_);
            break;
        }
        SetNumberToken();
        switch (token_) {
        case JsonToken::Int: value = PackedValue::Of(PackedValue::Kind::Int, LongValue()); break;
        case JsonToken::Long: value = PackedValue::Of(PackedValue::Kind::Long, LongValue()); break;
        case JsonToken::Float: value = PackedValue::Of(PackedValue::Kind::Float, DoubleValue()); break;
        default: value = PackedValue::Of(PackedValue::Kind::Double, DoubleValue()); break;
        }
        break;
    case Lex::True: value = PackedValue::Of(PackedValue::Kind::True); break;
    case Lex::False: value = PackedValue::Of(PackedValue::Kind::False); break;
    case Lex::Null: value = PackedValue::Of(PackedValue::Kind::Null); break;
    default: InvalidToken();
    }
    NextPunctuation();
    return value;
}

// A name that held escapes, kept in the arena until its object is built (the lexer's buffer is
// reused for the next string).
std::string_view JsonReader::ArenaCopy(std::string_view text) {
    char* copy = static_cast<char*>(detail::ArenaStorage(arena_, text.size() + 1));
    std::memcpy(copy, text.data(), text.size());
    return std::string_view(copy, text.size());
}

// A small object keeps its plain values packed, one that grows past JObject::INDEX_THRESHOLD
// members makes nodes of all of them.
std::shared_ptr<JToken> JsonReader::BuildObject() {
    using detail::PackedValue;
    EnterContainer();
    auto object = MakeNode<JObject>();
    const std::size_t start = memberScratch_.size();
    const std::size_t packedStart = packedScratch_.size();
    bool packing = true;
    NextValue();
    if (lex_ != Lex::ObjectEnd) {
        while (true) {
            if (lex_ != Lex::String) InvalidToken();
            const std::size_t slot = memberScratch_.size();
            if (lexDecoded_)
                memberScratch_.emplace_back(ArenaCopy(lexText_), nullptr);
            else
                memberScratch_.emplace_back(lexText_, nullptr);
            NextPunctuation();
            if (lex_ != Lex::Colon) InvalidToken();
            NextValue();
            if (packing && slot - start == JObject::INDEX_THRESHOLD) {
                for (std::size_t i = start; i < slot; ++i)
                    if (!memberScratch_[i].second)
                        memberScratch_[i].second =
                            detail::NodeOf(packedScratch_[packedStart + (i - start)], ArenaAllocator<JToken>());
                packedScratch_.resize(packedStart);
                packing = false;
            }
            if (lex_ == Lex::ObjectStart || lex_ == Lex::ArrayStart) {
                std::shared_ptr<JToken> child = lex_ == Lex::ObjectStart ? BuildObject() : BuildArray();
                memberScratch_[slot].second = std::move(child);
                if (packing) packedScratch_.push_back(PackedValue::Of(PackedValue::Kind::Node));
            } else if (packing) {
                packedScratch_.push_back(PackScalar());
            } else {
                memberScratch_[slot].second = BuildScalar();
            }
            if (lex_ == Lex::Comma) {
                NextValue();
                continue;
            }
            if (lex_ == Lex::ObjectEnd) break;
            InvalidToken();
        }
    }
    --nesting_;
    token_ = JsonToken::ObjectEnd;
    NextPunctuation();
    if (packing && memberScratch_.size() > start) {
        object->AdoptPacked(memberScratch_.data() + start, memberScratch_.data() + memberScratch_.size(),
                            packedScratch_.data() + packedStart, arena_);
        packedScratch_.resize(packedStart);
        memberScratch_.resize(start);
        return object;
    }
    object->AdoptMembers(memberScratch_.data() + start, memberScratch_.data() + memberScratch_.size(), arena_);
    memberScratch_.resize(start);
    return object;
}

// An array of plain values keeps them packed; one that holds a container makes nodes of all its
// elements.
std::shared_ptr<JToken> JsonReader::BuildArray() {
    EnterContainer();
    auto array = MakeNode<JArray>();
    const std::size_t start = elementScratch_.size();
    const std::size_t packedStart = packedScratch_.size();
    bool packing = true;
    NextValue();
    if (lex_ != Lex::ArrayEnd) {
        while (true) {
            if (lex_ == Lex::ObjectStart || lex_ == Lex::ArrayStart) {
                if (packing) {
                    for (std::size_t i = packedStart; i < packedScratch_.size(); ++i)
                        elementScratch_.push_back(detail::NodeOf(packedScratch_[i], ArenaAllocator<JToken>()));
                    packedScratch_.resize(packedStart);
                    packing = false;
                }
                elementScratch_.emplace_back(lex_ == Lex::ObjectStart ? BuildObject() : BuildArray());
            } else if (packing) {
                packedScratch_.push_back(PackScalar());
            } else {
                elementScratch_.emplace_back(BuildScalar());
            }
            if (lex_ == Lex::Comma) {
                NextValue();
                continue;
            }
            if (lex_ == Lex::ArrayEnd) break;
            InvalidToken();
        }
    }
    --nesting_;
    token_ = JsonToken::ArrayEnd;
    NextPunctuation();
    if (packing && packedScratch_.size() > packedStart) {
        const std::size_t count = packedScratch_.size() - packedStart;
        void* block =
            detail::ArenaStorage(arena_, sizeof(detail::PackedElements) + count * sizeof(detail::PackedValue));
        auto* packed = new (block) detail::PackedElements{count};
        std::memcpy(static_cast<void*>(packed + 1), packedScratch_.data() + packedStart,
                    count * sizeof(detail::PackedValue));
        packedScratch_.resize(packedStart);
        array->AdoptPacked(packed);
        return array;
    }
    array->AdoptElements(elementScratch_.data() + start, elementScratch_.data() + elementScratch_.size(), arena_);
    elementScratch_.resize(start);
    return array;
}

namespace {

// The lists of members and elements gathered while containers are built, kept by each thread
// from one document to the next: a document with a long list grows them only once, and a small
// one costs no allocation. Lists that grew past KEEP entries are given back after their document.
struct ThreadScratch {
    static constexpr std::size_t KEEP = 16 * 1024;
    std::vector<std::pair<std::string_view, std::shared_ptr<JToken>>> members;
    std::vector<std::shared_ptr<JToken>> elements;
    std::vector<detail::PackedValue> packed;
    bool lent = false;
};

thread_local ThreadScratch tScratch;

template <class List>
void ReturnScratch(List& used, List& kept) {
    used.clear();
    if (used.capacity() > ThreadScratch::KEEP) List().swap(used);
    used.swap(kept);
}

} // namespace

std::shared_ptr<JToken> JsonReader::ReadValueNode() {
    if (!stack_.empty()) throw std::logic_error("ReadValueNode called inside a value");
    if (endOfInput_) return nullptr;
    if (endOfJson_) {
        endOfJson_ = false;
        valueStarted_ = false;
    }
    token_ = JsonToken::None;
    nesting_ = 0;
    if (!lexStarted_) {
        lexStarted_ = true;
        NextLex();
    }
    if (lex_ == Lex::End) {
        endOfInput_ = true;
        return nullptr;
    }
    if (lex_ != Lex::ObjectStart && lex_ != Lex::ArrayStart) InvalidToken();
    valueStarted_ = true;
    struct ScratchScope {
        JsonReader& reader;
        const bool borrowed = !tScratch.lent;
        explicit ScratchScope(JsonReader& r) : reader(r) {
            if (!borrowed) return;
            tScratch.lent = true;
            reader.memberScratch_.swap(tScratch.members);
            reader.elementScratch_.swap(tScratch.elements);
            reader.packedScratch_.swap(tScratch.packed);
        }
        ~ScratchScope() {
            // Nodes left over from text that failed go with their arena.
            reader.memberScratch_.clear();
            reader.elementScratch_.clear();
            reader.packedScratch_.clear();
            if (!borrowed) return;
            ReturnScratch(reader.memberScratch_, tScratch.members);
            ReturnScratch(reader.elementScratch_, tScratch.elements);
            ReturnScratch(reader.packedScratch_, tScratch.packed);
            tScratch.lent = false;
        }
    } scratch(*this);
    struct ArenaScope {
        NodeArena*& arena;
        NodeArena* outer = tReadingArena;
        ArenaScope(NodeArena*& a, std::size_t textSize) : arena(a) {
            arena = new NodeArena(textSize);
            tReadingArena = arena;
        }
        ~ArenaScope() {
            tReadingArena = outer;
            arena->Unpin();
            arena = nullptr;
        }
    } scope(arena_, text_.size() - pos_);
    std::shared_ptr<JToken> root = BuildValue();
    endOfJson_ = true;
    if (lex_ == Lex::End) endOfInput_ = true;
    return root;
}

} // namespace VornPlugin::Data::Json
