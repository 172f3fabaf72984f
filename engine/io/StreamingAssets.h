// StreamingAssets: files shipped beside the resources and read by file name ("Config.json"),
// answered the way a finished local web request is: an error text, or the text and bytes.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

struct StreamingAssetResult {
    std::string error; // empty on success
    std::string text;  // the bytes with a leading UTF-8 byte-order mark removed
    std::string bytes;
    bool Ok() const { return error.empty(); }
};

class StreamingAssets {
public:
    // Reads the file (a relative name, sub-folders allowed) from the first streaming-assets folder
    // that has it (Paths::StreamingAssetsPaths order). A missing file, an absolute name or one with
    // ".." gives an error text naming the file.
    static StreamingAssetResult Read(const std::string& fileName);
    // The same, answered on a later frame through MainThreadQueue.
    static void ReadAsync(const std::string& fileName, std::function<void(StreamingAssetResult)> callback);

    // Reads any file by its full path into a result (downloaded copies that stand in for a
    // streaming asset).
    static StreamingAssetResult ReadFile(const std::filesystem::path& path);
    static void ReadFileAsync(const std::filesystem::path& path, std::function<void(StreamingAssetResult)> callback);

    // Where the file is: the first folder that has it, else the first folder joined with the name.
    static std::filesystem::path PathOf(const std::string& fileName);
};

} // namespace engine
