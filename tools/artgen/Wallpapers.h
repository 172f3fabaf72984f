// The 23 wallpapers behind the main menu and the game board, painted from a motif and a palette
// per index so that one painter serves every size (full screen, board, thumbnail).
#pragma once

#include <cairo.h>

namespace artgen {

constexpr int WALLPAPER_COUNT = 23;

// Paints wallpaper `index` (0 to 22) over the whole w x h area.
void PaintWallpaper(cairo_t* cr, int w, int h, int index);

} // namespace artgen
