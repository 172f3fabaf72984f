// Helpers shared by the client, resource and table tests: the common scratch folder and file
// helpers, and a writer of small zip bundles.
#pragma once

#include "common/TestSupport.h"

#include <zip.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A zip archive holding the entries (name -> bytes), written to path.
inline void WriteBundle(const std::filesystem::path& path,
                        const std::vector<std::pair<std::string, std::string>>& entries) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(path);
    int err = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (archive == nullptr) throw std::runtime_error("zip_open failed");
    for (const auto& [name, bytes] : entries) {
        // The archive reads the buffers when it is closed, so they must live until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            if (source != nullptr) zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("zip_file_add failed");
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("zip_close failed");
    }
}

} // namespace testsupport
