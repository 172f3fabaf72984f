// AssetRequest: the finished read of a local file or an address, as the resource loader hands it back.
#pragma once

#include <string>

namespace VornPlugin::Update {

struct AssetRequest {
    std::string url;   // what was read ("file:///..." for local files)
    std::string error; // empty on success
    std::string text;  // the bytes as UTF-8 text (a leading byte-order mark removed)
    std::string bytes; // the raw bytes

    bool IsOk() const { return error.empty(); }
};

} // namespace VornPlugin::Update
