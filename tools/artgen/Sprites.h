// The list of every sprite in the icon atlas: its name, size, 9-slice border and painter.
#pragma once

#include <cairo.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Emoji.h"

namespace artgen {

struct SpriteDef {
    std::string name;
    int w = 0, h = 0;
    std::array<int, 4> border{0, 0, 0, 0}; // left, bottom, right, top, in pixels
    double pivotX = 0.5, pivotY = 0.5;
    std::function<void(cairo_t*, int w, int h)> paint;
};

// Code points whose glyphs the atlas paints; rasterise them before painting in parallel.
std::vector<char32_t> EmojiUsed();
// Every atlas sprite except the wallpaper thumbnails (those come from the wallpaper painter).
std::vector<SpriteDef> AtlasSprites(const EmojiFont& emoji);

} // namespace artgen
