/*
 * Keeps typed preferences in one in-memory map and mirrors them in a small JSON file. The first
 * get or set loads the file through Reload; later ones work on the map alone. Changes mark the
 * store dirty, and Save then writes the whole map with File::WriteAtomic. A file that does not
 * parse is moved aside, while one that cannot be read or moved blocks saving until a later Reload
 * succeeds. The shared store has no lock, so calls must not overlap between threads.
 */
#include "engine/io/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <variant>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* FILE_NAME = "prefs.json";
constexpr const char* CORRUPT_SUFFIX = ".corrupt";

// Type tags in the file: {"volume": {"float": 0.5}, "name": {"string": "x"}, "level": {"int": 3}}.
constexpr const char* TAG_STRING = "string";
constexpr const char* TAG_INT = "int";
constexpr const char* TAG_FLOAT = "float";

using Value = std::variant<std::string, int, float>;

bool SameValue(const Value& a, const Value& b) {
    // The type is part of the value: int 3 and float 3 differ, so storing one over the other
    // counts as a change. The check also keeps std::get below from throwing.
    if (a.index() != b.index()) return false;
    // Floats compare by their bits so that NaN equals itself and -0 differs from 0.
    if (std::holds_alternative<float>(a)) {
        float x = std::get<float>(a), y = std::get<float>(b);
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

// dirty means something changed since the last load or successful save; setting a value and then
// setting it back leaves it true. file is fixed by Reload, so a new data folder takes effect at
// the next Reload.
struct Store {
    bool loaded = false;
    bool dirty = false;
    bool blocked = false; // the file could not be read or moved aside: never write over it
    fs::path file;
    // Ordered by key, so the same values serialize to the same bytes whatever order they were set
    // in.
    std::map<std::string, Value> values;
};

Store& State() {
    static Store store;
    return store;
}

// ---- writing ----

void AppendQuoted(std::string& out, const std::string& text) {
    static const char* HEX = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                out += "\\u00";
                out += HEX[u >> 4];
                out += HEX[u & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// JSON has no number for NaN or the infinities, so they are written as quoted names that ReadEntry
// turns back into floats.
void AppendFloat(std::string& out, float value) {
    if (std::isnan(value)) {
        out += "\"NaN\"";
    } else if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else {
        // The shortest form of a float needs at most 15 characters, so the buffer cannot overflow.
        // to_chars ignores the locale, so the decimal separator is a dot on any system, and it
        // adds no terminator, hence the append up to result.ptr.
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value); // shortest text that reads back exactly
        out.append(buffer, result.ptr);
    }
}

std::string Serialize(const std::map<std::string, Value>& values) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : values) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        AppendQuoted(out, key);
        out += ": {";
        if (const auto* text = std::get_if<std::string>(&value)) {
            AppendQuoted(out, TAG_STRING);
            out += ": ";
            AppendQuoted(out, *text);
        } else if (const auto* number = std::get_if<int>(&value)) {
            AppendQuoted(out, TAG_INT);
            out += ": ";
            out += std::to_string(*number);
        } else {
            AppendQuoted(out, TAG_FLOAT);
            out += ": ";
            AppendFloat(out, std::get<float>(value));
        }
        out += "}";
    }
    // first is still true for an empty map, which gives "{}" and a newline; otherwise the closing
    // brace goes on its own line.
    out += first ? "}\n" : "\n}\n";
    return out;
}

// ---- reading: exactly the shape written above, anything else is a corrupt file ----

class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    // One forward pass over the text. The map is returned after the whole text has parsed, so a
    // damaged file never yields part of its values. pos_ is not reset, so a Reader serves a single
    // Read.
    std::optional<std::map<std::string, Value>> Read(std::string& error) {
        std::map<std::string, Value> values;
        SkipSpace();
        if (!Expect('{')) return Fail(error, "expected an object");
        SkipSpace();
        if (Peek() == '}') {
            ++pos_;
        } else {
            for (;;) {
                std::string key;
                // After a comma the loop insists on another key, so a trailing comma as in {"a":
                // {"int": 1},} makes the file corrupt.
                SkipSpace();
                if (!ReadString(key)) return Fail(error, "expected a key");
                SkipSpace();
                if (!Expect(':')) return Fail(error, "expected ':'");
                Value value;
                if (!ReadEntry(value)) return Fail(error, "bad value of \"" + key + "\"");
                // When a key appears twice, the later entry wins.
                values[key] = std::move(value);
                SkipSpace();
                if (Peek() == ',') {
                    ++pos_;
                    continue;
                }
                if (!Expect('}')) return Fail(error, "expected ',' or '}'");
                break;
            }
        }
        SkipSpace();
        if (pos_ != text_.size()) return Fail(error, "text after the object");
        return values;
    }

private:
    std::optional<std::map<std::string, Value>> Fail(std::string& error, std::string what) {
        // pos_ is where reading stopped, which can lie past the start of the bad token. An empty
        // file gives "expected an object at byte 0".
        error = what + " at byte " + std::to_string(pos_);
        return std::nullopt;
    }

    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    bool Expect(char c) {
        // Peek answers '\0' at the end of the text, but a real NUL byte looks the same, so the
        // position is checked as well.
        if (Peek() != c || pos_ >= text_.size()) return false;
        ++pos_;
        return true;
    }
    void SkipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t')) {
            ++pos_;
        }
    }

    // {"<tag>": <value>}
    bool ReadEntry(Value& value) {
        // An entry holds exactly one tag: after its value the closing brace must follow. value may
        // already be set when this answers false, and Read then drops it.
        SkipSpace();
        if (!Expect('{')) return false;
        SkipSpace();
        std::string tag;
        if (!ReadString(tag)) return false;
        SkipSpace();
        if (!Expect(':')) return false;
        SkipSpace();
        if (tag == TAG_STRING) {
            std::string text;
            if (!ReadString(text)) return false;
            value = std::move(text);
        } else if (tag == TAG_INT) {
            std::string digits = NumberText();
            // Parsed in 64 bits and then range-checked: 2147483648 converts but is refused as
            // above INT32_MAX. The ptr check refuses leftovers, as in "3.5", where conversion
            // stops at the dot. from_chars takes no leading plus sign, so "+3" fails too.
            std::int64_t number = 0;
            auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size() ||
                number < INT32_MIN || number > INT32_MAX) {
                return false;
            }
            value = static_cast<int>(number);
        } else if (tag == TAG_FLOAT) {
            if (Peek() == '"') {
                std::string special;
                if (!ReadString(special)) return false;
                if (special == "NaN")
                    value = std::nanf("");
                else if (special == "Infinity")
                    value = INFINITY;
                else if (special == "-Infinity")
                    value = -INFINITY;
                else
                    return false;
            } else {
                std::string digits = NumberText();
                float number = 0;
                // The whole token must convert, and a number beyond the float range, such as
                // 1e999, is an error rather than infinity.
                auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
                if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
                    return false;
                }
                value = number;
            }
        } else {
            return false;
        }
        SkipSpace();
        return Expect('}');
    }

    // Gathers characters that can occur in a number without checking their order; "1-2" is taken
    // whole and then refused by the callers' from_chars checks.
    std::string NumberText() {
        std::size_t start = pos_;
        while (pos_ < text_.size() && (std::strchr("+-0123456789.eE", text_[pos_]) != nullptr)) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    static int HexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool ReadHex4(unsigned& unit) {
        // Checked up front so that the four reads below cannot run past the end.
        if (pos_ + 4 > text_.size()) return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            int digit = HexValue(text_[pos_++]);
            if (digit < 0) return false;
            unit = unit * 16 + static_cast<unsigned>(digit);
        }
        return true;
    }

    // Each branch splits the code into six-bit groups from the low end. U+00E9 takes two bytes:
    // 0xC0 | 3 is C3 and 0x80 | 0x29 is A9. ReadString never passes a lone surrogate, and a
    // combined pair is at most 0x10FFFF, so four bytes are enough.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // On success pos_ is just past the closing quote. A missing closing quote, a raw control
    // character below 0x20 or an unknown escape fails; bytes from 0x80 up are taken without
    // checking that they form valid UTF-8.
    bool ReadString(std::string& out) {
        if (!Expect('"')) return false;
        out.clear();
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) return false;
            char escape = text_[pos_++];
            switch (escape) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            // AppendQuoted writes backspace and form feed in the four-digit form, but the short
            // JSON escapes are accepted as well.
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned unit = 0;
                if (!ReadHex4(unit)) return false;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    unsigned low = 0;
                    if (!Expect('\\') || !Expect('u') || !ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                    // Each half of a surrogate pair carries ten bits. For D83D and DE00 that is
                    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    // A low half with no high half before it stands for no character.
                    return false;
                }
                AppendUtf8(out, unit);
                break;
            }
            default: return false;
            }
        }
        return false;
    }

    // A reference, not a copy: the text must outlive the Reader. Reload keeps it in a local for
    // the whole call.
    const std::string& text_;
    std::size_t pos_ = 0;
};

void MoveAside(Store& store, const std::string& reason) {
    fs::path first = store.file;
    // += extends the file name itself, giving prefs.json.corrupt; the / operator would make a path
    // below the file.
    first += CORRUPT_SUFFIX;
    // Every damaged file is kept: an earlier one already there is never overwritten.
    if (auto aside = File::MoveAside(store.file, first)) {
        Log::Warning("PlayerPrefs: " + store.file.string() + " cannot be read (" + reason + "); moved aside as " +
                     aside->filename().string() + ", starting with empty preferences");
    } else {
        // On success blocked stays false, so the next Save that has changes can create a fresh
        // file at the old path.
        store.blocked = true;
        Log::Error("PlayerPrefs: " + store.file.string() + " cannot be read (" + reason +
                   ") nor moved aside; it will not be written over");
    }
}

Store& Loaded() {
    Store& store = State();
    if (!store.loaded) PlayerPrefs::Reload();
    return store;
}

// Storing an equal value leaves dirty alone, so setting the same preferences again causes no disk
// write. A value of another type replaces the old one, type included.
void Put(const std::string& key, Value value) {
    Store& store = Loaded();
    auto it = store.values.find(key);
    if (it != store.values.end() && SameValue(it->second, value)) return;
    store.values[key] = std::move(value);
    store.dirty = true;
}

// get_if answers null when the stored type is not T, and nothing is converted: GetFloat on a key
// stored as int 3 returns the fallback.
template <class T>
T Get(const std::string& key, T fallback) {
    Store& store = Loaded();
    auto it = store.values.find(key);
    if (it == store.values.end()) return fallback;
    const T* value = std::get_if<T>(&it->second);
    return value != nullptr ? *value : fallback;
}

} // namespace

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
    return Get<std::string>(key, fallback);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int fallback) { return Get<int>(key, fallback); }
void PlayerPrefs::SetInt(const std::string& key, int value) { Put(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float fallback) { return Get<float>(key, fallback); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Put(key, value); }

// True whatever the stored type, so a typed getter can still return its fallback for a key that
// exists.
bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) != 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    // Loaded and State give the same store. Deleting an absent key changes nothing and does not
    // make it dirty.
    if (Loaded().values.erase(key) != 0) State().dirty = true;
}

// Clears the map alone; the next Save writes an empty object rather than deleting the file.
void PlayerPrefs::DeleteAll() {
    Store& store = Loaded();
    if (store.values.empty()) return;
    store.values.clear();
    store.dirty = true;
}

bool PlayerPrefs::Save() {
    // Never loaded means never changed: the frame loop's save on quit then touches no folder.
    Store& store = State();
    if (!store.loaded || !store.dirty) return true;
    // Reached with unsaved changes only: a blocked store that nobody has changed reports success
    // above.
    if (store.blocked) {
        Log::Error("PlayerPrefs: not saved: " + store.file.string() + " could not be read at load");
        return false;
    }
    if (!File::WriteAtomic(store.file, Serialize(store.values))) return false; // logged by WriteAtomic
    // Cleared after a successful write, so after a failure the changes stay pending and the next
    // Save tries again.
    store.dirty = false;
    return true;
}

void PlayerPrefs::Reload() {
    Store& store = State();
    // Set before the file is touched, so a failed load counts as loaded too: later accesses work
    // on the empty map instead of reading the file and logging again each time. Unsaved changes
    // are dropped here.
    store.loaded = true;
    store.dirty = false;
    store.blocked = false;
    store.values.clear();
    store.file = Paths::PersistentDataPath() / FILE_NAME;
    File::RemoveStaleTemporaries(store.file.parent_path(), FILE_NAME);

    std::error_code ec;
    // symlink_status does not follow links, so a link with a missing target counts as present.
    // ReadAll then fails and the store is blocked, which keeps Save from replacing the link.
    if (!fs::exists(fs::symlink_status(store.file, ec))) return; // first run
    std::optional<std::string> text = File::ReadAll(store.file);
    if (!text) {
        // The bytes may be fine and the failure passing: keep the file exactly as it is.
        store.blocked = true;
        Log::Error("PlayerPrefs: " + store.file.string() +
                   " cannot be read; starting with empty preferences that will not be written over it");
        return;
    }
    std::string error;
    std::optional<std::map<std::string, Value>> values = Reader(*text).Read(error);
    if (!values) {
        MoveAside(store, error);
        return;
    }
    store.values = std::move(*values);
}

// Does not trigger a load: a store that was never loaded has nothing to save.
bool PlayerPrefs::IsDirty() { return State().loaded && State().dirty; }

// Goes through Loaded because the path stays empty until Reload has set it.
fs::path PlayerPrefs::FilePath() { return Loaded().file; }

} // namespace engine
