// TextAsset: a resource file read as text (.txt, .json, .bytes); the text is the file's bytes
// with a leading UTF-8 byte-order mark removed.
#pragma once

#include <string>

namespace engine {

struct TextAsset {
    std::string name; // last element of the resource path ("UI/Menu/GameBoard" gives "GameBoard")
    std::string text;
};

} // namespace engine
