/*
 * Opens a zip archive held in memory and copies its entries into a map by name, with a list that
 * keeps archive order. LoadFromMemory first checks the declared sizes, then inflates entry by
 * entry under the same limits and gives up at the first failure. The archive is closed before the
 * bundle is returned, so later lookups read only the copies. After Unload those lookups find
 * nothing.
 */
#include "foundation/resources/AssetBundle.h"

#include <zip.h>

#include <algorithm>

namespace VornPlugin::Update {

namespace {

std::string ZipErrorText(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text != nullptr ? text : "unknown archive error";
}

// Keeps the dot and the letter case: "a/b.png" gives ".png", while "a.b/c" gives nothing because
// its dot belongs to the folder.
std::string ExtensionOf(const std::string& entryName) {
    const auto slash = entryName.find_last_of('/');
    const auto dot = entryName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return entryName.substr(dot);
}

std::string SizeText(std::uint64_t bytes) { return std::to_string(bytes) + " bytes"; }

// Every entry's declared size against the limits, before anything is inflated; empty when they fit.
std::string CheckDeclaredSizes(zip_t* archive) {
    const BundleLimits& limits = AssetBundle::Limits();
    std::uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry without a known size fails the bundle, since there is nothing to hold against
        // the limits.
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0)
            return "cannot stat entry " + std::to_string(i);
        const std::string name = (st.valid & ZIP_STAT_NAME) != 0 && st.name != nullptr ? st.name : "?";
        if (st.size > limits.maxAssetBytes)
            return name + " declares " + SizeText(st.size) + ", over the limit of " + SizeText(limits.maxAssetBytes);
        // Summed and checked step by step: with the default limits, four entries of 64 MiB make
        // 256 MiB and pass, and a fifth makes 320 MiB and fails.
        total += st.size;
        if (total > limits.maxBundleBytes)
            return "the entries declare more than the limit of " + SizeText(limits.maxBundleBytes);
    }
    return {};
}

// Inflates one entry into `content`, never past its declared size nor past the limits (`before` bytes
// of the bundle are already in memory): a header that understates a size is caught by the byte
// found beyond it. Empty when the entry was read whole.
std::string ReadEntryCapped(zip_t* archive, zip_uint64_t index, const std::string& entryName, std::uint64_t before,
                            std::string& content) {
    const BundleLimits& limits = AssetBundle::Limits();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, index, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0)
        return "cannot stat " + entryName;
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr) return "cannot open " + entryName + ": " + zip_strerror(archive);
    // The inner min keeps the unsigned subtraction from wrapping. With 200 MiB already read under
    // the default limits, 56 MiB of room is left, although a single asset may hold 64.
    const std::uint64_t room =
        std::min(limits.maxAssetBytes, limits.maxBundleBytes - std::min(before, limits.maxBundleBytes));
    const std::uint64_t cap = std::min<std::uint64_t>(st.size, room);
    constexpr std::uint64_t CHUNK = 64 * 1024;
    std::string why;
    // Grown as bytes really arrive, so a declared size alone never reserves memory.
    while (why.empty()) {
        // Asks for up to one byte past the cap. For a declared 100 bytes the first request is for
        // 101; once 100 have arrived, the next is for 1 and must return nothing. The request is
        // never 0, which would look like the end of the entry.
        const std::uint64_t want = std::min(CHUNK, cap + 1 - content.size());
        const std::size_t at = content.size();
        content.resize(at + want);
        const zip_int64_t got = zip_fread(file, content.data() + at, want);
        if (got < 0) {
            why = "cannot read " + entryName + ": " + zip_file_strerror(file);
            break;
        }
        content.resize(at + static_cast<std::size_t>(got));
        if (content.size() > cap) {
            why = content.size() > st.size ? entryName + " holds more than the " + SizeText(st.size) + " it declares"
                                           : entryName + " is over the limit";
            break;
        }
        if (got == 0) break;
    }
    zip_fclose(file);
    // An entry that ends before its declared size is a failure too, not short content.
    if (why.empty() && content.size() != st.size) why = "cannot read " + entryName;
    return why;
}

} // namespace

BundleLimits& AssetBundle::Limits() {
    static BundleLimits limits;
    return limits;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(const std::string& bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<AssetBundle> {
        if (error != nullptr) *error = std::move(why);
        return nullptr;
    };
    if (bytes.empty()) return fail("empty data");

    zip_error_t zerr;
    zip_error_init(&zerr);
    // The 0 leaves the buffer with the caller: libzip reads straight from `bytes`, so the archive
    // has to be closed before this function returns.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    if (source == nullptr) {
        auto why = ZipErrorText(&zerr);
        zip_error_fini(&zerr);
        return fail(why);
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (archive == nullptr) {
        // The archive takes over the source only when opening succeeds, so here it is still ours
        // to free.
        zip_source_free(source);
        auto why = ZipErrorText(&zerr);
        zip_error_fini(&zerr);
        return fail(why);
    }
    zip_error_fini(&zerr);

    auto bundle = std::make_shared<AssetBundle>();
    std::string why = CheckDeclaredSizes(archive);
    std::uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // A failed size check has already set `why`, so nothing is inflated in that case.
    for (zip_int64_t i = 0; i < count && why.empty(); ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr) {
            why = "unnamed entry";
            break;
        }
        std::string entryName = name;
        if (!entryName.empty() && entryName.back() == '/') continue; // folder
        std::string content;
        why = ReadEntryCapped(archive, static_cast<zip_uint64_t>(i), entryName, total, content);
        if (!why.empty()) break;
        total += content.size();
        // For a repeated name the first entry wins and is listed once, so names_ and entries_ hold
        // the same names.
        if (bundle->entries_.emplace(entryName, std::move(content)).second) bundle->names_.push_back(entryName);
    }
    zip_discard(archive); // also frees the source
    if (!why.empty()) return fail(why);
    return bundle;
}

std::optional<std::string> AssetBundle::ReadEntry(const std::string& entryName) const {
    auto it = entries_.find(entryName);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

std::string AssetBundle::StemOf(const std::string& entryName) {
    const auto slash = entryName.find_last_of('/');
    std::string file = slash == std::string::npos ? entryName : entryName.substr(slash + 1);
    const auto dot = file.find_last_of('.');
    // A leading dot belongs to the name: "a/.hidden" stays ".hidden", while "Menu.scene.json"
    // becomes "Menu.scene".
    if (dot != std::string::npos && dot > 0) file.resize(dot);
    return file;
}

// Folders do not count: if "A/Icon.png" comes before "B/Icon.png", "Icon" finds the first. The
// full name returned is what ReadEntry needs.
std::optional<std::string> AssetBundle::FindAsset(const std::string& assetName,
                                                  const std::vector<std::string>& extensions) const {
    for (const auto& name : names_) {
        if (StemOf(name) != assetName) continue;
        const auto ext = ExtensionOf(name);
        // Scenes are passed over even when `extensions` is empty; GetAllScenePaths lists them.
        if (ext == SCENE_EXTENSION) continue;
        if (extensions.empty() || std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) return name;
    }
    return std::nullopt;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> scenes;
    for (const auto& name : names_)
        if (ExtensionOf(name) == SCENE_EXTENSION) scenes.push_back(name);
    return scenes;
}

void AssetBundle::Unload() {
    entries_.clear();
    names_.clear();
    unloaded_ = true;
}

} // namespace VornPlugin::Update
