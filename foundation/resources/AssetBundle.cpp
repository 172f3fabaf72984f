#include "foundation/resources/AssetBundle.h"

#include <zip.h>

#include <algorithm>

namespace VornPlugin::Update {

namespace {

std::string ZipErrorText(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text != nullptr ? text : "unknown archive error";
}

std::string ExtensionOf(const std::string& entryName) {
    const auto slash = entryName.find_last_of('/');
    const auto dot = entryName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return entryName.substr(dot);
}

} // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(const std::string& bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<AssetBundle> {
        if (error != nullptr) *error = std::move(why);
        return nullptr;
    };
    if (bytes.empty()) return fail("empty data");

    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    if (source == nullptr) {
        auto why = ZipErrorText(&zerr);
        zip_error_fini(&zerr);
        return fail(why);
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (archive == nullptr) {
        zip_source_free(source);
        auto why = ZipErrorText(&zerr);
        zip_error_fini(&zerr);
        return fail(why);
    }
    zip_error_fini(&zerr);

    auto bundle = std::make_shared<AssetBundle>();
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::string why;
    for (zip_int64_t i = 0; i < count && why.empty(); ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr) {
            why = "unnamed entry";
            break;
        }
        std::string entryName = name;
        if (!entryName.empty() && entryName.back() == '/') continue; // folder
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) {
            why = "cannot stat " + entryName;
            break;
        }
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (file == nullptr) {
            why = "cannot open " + entryName + ": " + zip_strerror(archive);
            break;
        }
        std::string content(static_cast<size_t>(st.size), '\0');
        zip_int64_t got = content.empty() ? 0 : zip_fread(file, content.data(), content.size());
        zip_fclose(file);
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
            why = "cannot read " + entryName;
            break;
        }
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
    if (dot != std::string::npos && dot > 0) file.resize(dot);
    return file;
}

std::optional<std::string> AssetBundle::FindAsset(const std::string& assetName,
                                                  const std::vector<std::string>& extensions) const {
    for (const auto& name : names_) {
        if (StemOf(name) != assetName) continue;
        const auto ext = ExtensionOf(name);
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
