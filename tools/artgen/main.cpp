// Build-time art generator: paints the icon atlas, the wallpapers and a contact sheet of every
// sprite into the build's asset folder.
//   artgen --resources DIR --sheet FILE --list FILE [--emoji-font FILE] [--jobs N]

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Emoji.h"
#include "Paint.h"
#include "Sprites.h"
#include "Wallpapers.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

// The fixed width of the atlas and the limit on its height. The height actually written is what
// the packer used.
constexpr int ATLAS_MAX = 2048;
// Empty pixels between neighbouring sprites and along the atlas edges, so that filtering at a
// sprite's border does not pick up its neighbour.
constexpr int PADDING = 2;
constexpr int MAIN_W = 540, MAIN_H = 960;
// The board shows its wallpaper at width x 1.0414258 of its height.
constexpr int BOARD_W = 540, BOARD_H = 562;
// One fifth of the main size in both directions, so a thumbnail keeps the proportions of the full
// picture.
constexpr int THUMB_W = 108, THUMB_H = 192;

// Calls `work` once for each index from 0 to count - 1, in no fixed order, and returns when all
// calls are done. Different indices run at the same time, so `work` may only write data that
// belongs to its own index or is atomic. An exception that leaves `work` ends the program, since
// nothing in the thread catches it.
void RunParallel(int count, int jobs, const std::function<void(int)>& work) {
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, jobs); ++t) {
        pool.emplace_back([&] {
            // The atomic increment hands each index to a single thread, so slow items do not hold
            // up the others. Each thread stops at its first value that is not below `count`; with
            // a count of 0 that is at once.
            for (int i = next++; i < count; i = next++) work(i);
        });
    }
    // The threads use `next` and `work` by reference, so they must be joined before this function
    // returns.
    for (auto& th : pool) th.join();
}

// Top-left corner of a sprite in the atlas, in pixels, stored at the same index as its SpriteDef.
struct Placed {
    int x = 0, y = 0;
};

// Shelf packing, tallest first: good enough for a few hundred similar-sized icons.
bool Pack(const std::vector<SpriteDef>& sprites, std::vector<Placed>& at, int& usedH) {
    // Sorts indices instead of the sprites, because the pictures and positions are matched to the
    // sprites by index.
    std::vector<int> order(sprites.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // The stable sort keeps list order for sprites of equal size, so the same list always gives
    // the same layout.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (sprites[a].h != sprites[b].h) return sprites[a].h > sprites[b].h;
        return sprites[a].w > sprites[b].w;
    });
    at.assign(sprites.size(), {});
    int x = PADDING, y = PADDING, shelfH = 0;
    for (int i : order) {
        const int w = sprites[i].w, h = sprites[i].h;
        // Starts a new shelf when the sprite and its right padding do not fit. For 128x128
        // sprites, fifteen fit on a shelf and the sixteenth goes to x = 2, y = 2 + 128 + 2 = 132.
        if (x + w + PADDING > ATLAS_MAX) {
            x = PADDING;
            y += shelfH + PADDING;
            shelfH = 0;
        }
        // Tested after the wrap, so the width test catches a sprite too wide even for an empty
        // shelf. On false, `at` is only partly filled and `usedH` is not set.
        if (w + 2 * PADDING > ATLAS_MAX || y + h + PADDING > ATLAS_MAX) return false;
        at[i] = {x, y};
        x += w + PADDING;
        shelfH = std::max(shelfH, h);
    }
    // Adds the bottom padding. One shelf of 128-high sprites gives 2 + 128 + 2 = 132.
    usedH = y + shelfH + PADDING;
    return true;
}

bool WritePng(cairo_surface_t* s, const fs::path& path) {
    std::error_code ec;
    // The result is not tested here: if the folder is missing, the write below fails and reports
    // it.
    fs::create_directories(path.parent_path(), ec);
    const fs::path tmp = path.string() + ".tmp";
    if (cairo_surface_write_to_png(s, tmp.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return false;
    }
    // Writing to a temporary name and then renaming means that `path` never holds a half-written
    // picture. A successful rename clears `ec`, so the return value reflects this step alone.
    fs::rename(tmp, path, ec);
    if (ec) std::fprintf(stderr, "artgen: cannot rename %s: %s\n", tmp.c_str(), ec.message().c_str());
    return !ec;
}

// Follows the same steps as WritePng: write under a temporary name, then rename over the target.
bool WriteText(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing here brings out errors that buffering would hide, such as a full disk, before
        // the old file is replaced. The enclosing block then closes the stream ahead of the
        // rename.
        if (!out.flush()) {
            std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    return !ec;
}

// Makes a JSON string by escaping quotes and backslashes. Other characters pass through unchanged,
// so names must not contain control characters.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Paints one sprite on its own surface, which starts out transparent. The caller owns the result
// and must destroy it. It runs on several threads at once, so `def.paint` must not change shared
// data.
cairo_surface_t* PaintSprite(const SpriteDef& def) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, def.w, def.h);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    def.paint(cr, def.w, def.h);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

// The sheet that people look at: every sprite on a checkerboard with its name under it.
cairo_surface_t* ContactSheet(const std::vector<SpriteDef>& sprites, const std::vector<cairo_surface_t*>& pics) {
    const int cell = 148, label = 22, cols = 12;
    // Rounds up, so 13 sprites take (13 + 11) / 12 = 2 rows.
    const int rows = (static_cast<int>(sprites.size()) + cols - 1) / cols;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cell, rows * (cell + label));
    cairo_t* cr = cairo_create(sheet);
    SetColor(cr, Hex(0xF4F1F8));
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10.5);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const int cx = static_cast<int>(i % cols) * cell, cy = static_cast<int>(i / cols) * (cell + label);
        // A 128-pixel board of 16-pixel squares with a 10-pixel margin; it makes the transparent
        // parts of a sprite visible.
        for (int ty = 0; ty < 128; ty += 16) {
            for (int tx = 0; tx < 128; tx += 16) {
                cairo_rectangle(cr, cx + 10 + tx, cy + 10 + ty, 16, 16);
                SetColor(cr, ((tx + ty) / 16) % 2 ? Hex(0xDCD6E6) : Hex(0xFFFFFF));
                cairo_fill(cr);
            }
        }
        // Large sprites shrink to fit 128 pixels and small ones are never enlarged. A 108x192
        // thumbnail gets a scale of 2/3 and is shown at 72x128.
        const double scale = std::min(1.0, 128.0 / std::max(sprites[i].w, sprites[i].h));
        const double dw = sprites[i].w * scale, dh = sprites[i].h * scale;
        cairo_save(cr);
        cairo_translate(cr, cx + 10 + (128 - dw) / 2, cy + 10 + (128 - dh) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, pics[i], 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, sprites[i].name.c_str(), &ext);
        // Subtracting the bearing centres the visible ink of the name, not its pen origin.
        cairo_move_to(cr, cx + (cell - ext.width) / 2 - ext.x_bearing, cy + cell + 6);
        SetColor(cr, Hex(0x3B3566));
        cairo_show_text(cr, sprites[i].name.c_str());
    }
    cairo_destroy(cr);
    cairo_surface_flush(sheet);
    return sheet;
}

// Draws a sprite into the rectangle, stretching only the middle of a sliced one.
void DrawSprite(cairo_t* cr, const SpriteDef& d, cairo_surface_t* pic, double x, double y, double w, double h) {
    // The order is left, bottom, right, top, so the bottom comes before the top here.
    const double l = d.border[0], b = d.border[1], r = d.border[2], t = d.border[3];
    if (l + r + b + t == 0) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, w / d.w, h / d.h);
        cairo_set_source_surface(cr, pic, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        return;
    }
    // Cut positions in the source and, below, in the target. A 100-wide sprite with side borders
    // of 30, drawn 260 wide, keeps both 30-pixel sides and stretches its middle from 40 to 200.
    const double sx[4] = {0, l, d.w - r, double(d.w)}, sy[4] = {0, t, d.h - b, double(d.h)};
    const double dx[4] = {x, x + l, x + w - r, x + w}, dy[4] = {y, y + t, y + h - b, y + h};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
            const double dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
            // Skips slices with no area, from a zero border or a target smaller than its borders.
            // They would otherwise cause a division by zero or a zero scale, which puts the cairo
            // context into an error state.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            cairo_save(cr);
            cairo_rectangle(cr, dx[i], dy[j], dw, dh);
            cairo_clip(cr);
            cairo_translate(cr, dx[i], dy[j]);
            cairo_scale(cr, dw / sw, dh / sh);
            // Must follow the translate and scale, because cairo fixes the source's position with
            // the transform in force at this call. The negative offset brings the slice's own
            // corner to the origin.
            cairo_set_source_surface(cr, pic, -sx[i], -sy[j]);
            // Repeats the edge pixels outside the picture, so a stretched outer edge does not fade
            // into transparency.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
}

// A mock-up of the play screen at the design size, to judge the pieces together.
cairo_surface_t* BoardPreview(const std::vector<SpriteDef>& sprites, const std::vector<cairo_surface_t*>& pics) {
    std::map<std::string, size_t> byName;
    for (size_t i = 0; i < sprites.size(); ++i) byName[sprites[i].name] = i;
    const int W = 720, H = 1280;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(out);
    PaintWallpaper(cr, W, H, 6);
    auto draw = [&](const std::string& name, double x, double y, double w, double h) {
        auto it = byName.find(name);
        // A name that is not in the list is skipped silently, so a missing piece shows up only as
        // a gap in the preview.
        if (it != byName.end()) DrawSprite(cr, sprites[it->second], pics[it->second], x, y, w, h);
    };
    draw("Panel_Bar", 16, 24, 688, 120);
    draw("Bar_Bg", 200, 100, 320, 30);
    draw("Bar_Fill_Time", 200, 100, 220, 30);
    for (int k = 0; k < 3; ++k)
        draw(k < 2 ? "Icon_Star" : "Icon_Star_Empty", 200 + 320 * (k + 1) / 5.0 - 22, 74, 44, 44);
    draw("Btn_Circle_Blue", 36, 44, 84, 84);
    draw("Icon_Pause", 52, 60, 52, 52);
    draw("Btn_Circle_Green", 600, 44, 84, 84);
    draw("Icon_Rule", 616, 60, 52, 52);
    const double cell = 72, left = (W - cell * 9) / 2, top = 200;
    // The lower floor is drawn first and the upper one lies over it, half a cell (36 pixels) to
    // the right and down.
    for (int floor = 0; floor < 2; ++floor) {
        for (int yy = 0; yy < 8; ++yy) {
            for (int xx = 0; xx < 8; ++xx) {
                // Leaves holes in the upper floor, such as at xx = 0, yy = 2, so that the floor
                // below shows through.
                if ((xx + yy + floor) % 3 == 0 && floor == 1) continue;
                // Spreads the faces over 1 to 28. For xx = 2, yy = 1 on floor 1, the sum is 10 + 3
                // + 7 = 20 and the face is 21.
                const int face = 1 + (xx * 5 + yy * 3 + floor * 7) % 28;
                const double ox = left + xx * cell + floor * cell * 0.5, oy = top + yy * cell + floor * cell * 0.5;
                draw("Icon_Block_" + std::to_string(face), ox, oy, cell, cell);
                if (floor == 0) {
                    cairo_rectangle(cr, ox, oy, cell, cell);
                    cairo_set_source_rgba(cr, 0.2, 0.2, 0.25, 0.45); // covered tiles look greyed on the board
                    cairo_fill(cr);
                }
            }
        }
    }
    draw("Panel_Store", 24, 900, 672, 130);
    for (int k = 0; k < 7; ++k) draw("Block_Slot", 48 + k * 89, 921, 86, 86);
    // `k * 0` keeps the face at 4, so the first three slots hold the same block.
    for (int k = 0; k < 3; ++k) draw("Icon_Block_" + std::to_string(4 + k * 0), 52 + k * 89, 925, 78, 78);
    const char* props[3] = {"Icon_Revoke", "Icon_Magic", "Icon_Shuffling"};
    for (int k = 0; k < 3; ++k) {
        draw("Btn_Prop", 130 + k * 180, 1070, 120, 120);
        draw(props[k], 160 + k * 180, 1100, 60, 60);
        draw("Badge_Count", 214 + k * 180, 1068, 40, 40);
    }
    // Drawn last so that the dialog covers the tiles behind it.
    draw("Panel_Dialog", 150, 440, 420, 300);
    draw("Panel_Title", 210, 410, 300, 80);
    draw("Btn_Green", 230, 640, 260, 90);
    draw("Icon_Coin_1", 200, 530, 80, 80);
    draw("Icon_Diamond_1", 320, 530, 80, 80);
    draw("Icon_Lock", 440, 530, 80, 80);
    cairo_destroy(cr);
    cairo_surface_flush(out);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    fs::path resources, sheetPath, listPath;
    std::string emojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    // hardware_concurrency may return 0 when the number is unknown, hence the minimum of one.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The program name plus complete pairs makes an odd count, so an even one means the last
    // option lacks its value. A run without arguments passes this test and gets the usage text
    // further down.
    if (argc % 2 == 0) {
        std::fprintf(stderr, "artgen: option %s has no value\n", argv[argc - 1]);
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--resources")
            resources = value;
        else if (key == "--sheet")
            sheetPath = value;
        else if (key == "--list")
            listPath = value;
        else if (key == "--emoji-font")
            emojiFont = value;
        else if (key == "--jobs")
            jobs = std::max(1, std::atoi(value.c_str()));
        else {
            std::fprintf(stderr, "artgen: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (resources.empty() || sheetPath.empty() || listPath.empty()) {
        std::fprintf(stderr, "usage: artgen --resources DIR --sheet FILE --list FILE [--emoji-font FILE] [--jobs N]\n");
        return 2;
    }

    int status = 0;
    {
        // The block destroys the font and the sprites that were built from it before the library
        // caches are dropped at the end.
        EmojiFont emoji;
        if (emoji.Open(emojiFont)) {
            for (char32_t cp : EmojiUsed()) {
                // A missing glyph or an unreadable font does not change the exit status, so the
                // art is still produced.
                if (!emoji.Glyph(cp))
                    std::fprintf(stderr, "artgen: emoji U+%X missing; drawing a shape\n", unsigned(cp));
            }
        }

        std::vector<SpriteDef> sprites = AtlasSprites(emoji);
        // Thumbnails join the same list, so they are painted, packed and listed like any other
        // sprite. The painter copies `i` because it runs after this loop has ended.
        for (int i = 0; i < WALLPAPER_COUNT; ++i) {
            sprites.push_back({"Icon_WallPaper_" + std::to_string(i),
                               THUMB_W,
                               THUMB_H,
                               {0, 0, 0, 0},
                               0.5,
                               0.5,
                               [i](cairo_t* cr, int w, int h) { PaintWallpaper(cr, w, h, i); }});
        }

        // Load the text fonts once on this thread before the painters share them.
        {
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 8, 8);
            cairo_t* cr = cairo_create(s);
            for (const char* family : {"sans-serif", "DejaVu Sans"}) {
                cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
                cairo_text_extents_t ext;
                // Measuring text makes cairo find and load the face, which selecting it by name
                // does not yet do.
                cairo_text_extents(cr, "A1", &ext);
            }
            cairo_destroy(cr);
            cairo_surface_destroy(s);
        }
        // Sized in advance so that each worker fills its own element without a lock or a
        // reallocation.
        std::vector<cairo_surface_t*> pics(sprites.size(), nullptr);
        RunParallel(static_cast<int>(sprites.size()), jobs, [&](int i) { pics[i] = PaintSprite(sprites[i]); });

        std::vector<Placed> at;
        int usedH = 0;
        // A failed packing drops only the atlas and its JSON. The sheet, preview and wallpapers
        // are still made, and the exit status becomes 1.
        if (!Pack(sprites, at, usedH)) {
            std::fprintf(stderr, "artgen: the icon atlas does not fit %dx%d\n", ATLAS_MAX, ATLAS_MAX);
            status = 1;
        } else {
            cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ATLAS_MAX, usedH);
            cairo_t* cr = cairo_create(atlas);
            std::string json = "{\"sprites\":[\n";
            for (size_t i = 0; i < sprites.size(); ++i) {
                cairo_set_source_surface(cr, pics[i], at[i].x, at[i].y);
                cairo_paint(cr);
                const auto& d = sprites[i];
                // The border keeps its left, bottom, right, top order, and y counts down from the
                // top of the atlas. The usual pivot is written as 0.5 because to_string would give
                // 0.500000.
                json += "  {\"name\":" + Quote(d.name) + ",\"x\":" + std::to_string(at[i].x) +
                        ",\"y\":" + std::to_string(at[i].y) + ",\"w\":" + std::to_string(d.w) +
                        ",\"h\":" + std::to_string(d.h) + ",\"border\":[" + std::to_string(d.border[0]) + "," +
                        std::to_string(d.border[1]) + "," + std::to_string(d.border[2]) + "," +
                        std::to_string(d.border[3]) + "],\"pivot\":[" +
                        (d.pivotX == 0.5 ? std::string("0.5") : std::to_string(d.pivotX)) + "," +
                        (d.pivotY == 0.5 ? std::string("0.5") : std::to_string(d.pivotY)) + "]}" +
                        (i + 1 < sprites.size() ? ",\n" : "\n");
            }
            json += "]}\n";
            cairo_destroy(cr);
            // The JSON is written only after the picture succeeded, so new positions are not
            // paired with an atlas that failed to save.
            if (!WritePng(atlas, resources / "UI/Atlas/Icon.png") ||
                !WriteText(resources / "UI/Atlas/Icon.atlas.json", json)) {
                status = 1;
            }
            cairo_surface_destroy(atlas);
        }

        cairo_surface_t* sheet = ContactSheet(sprites, pics);
        if (!WritePng(sheet, sheetPath)) status = 1;
        cairo_surface_destroy(sheet);
        cairo_surface_t* preview = BoardPreview(sprites, pics);
        if (!WritePng(preview, sheetPath.parent_path() / "preview_board.png")) status = 1;
        cairo_surface_destroy(preview);
        // The atlas, the sheet and the preview all read these surfaces, so they can be freed only
        // here.
        for (auto* p : pics) cairo_surface_destroy(p);

        // Full-screen menu wallpapers (0 to 22) and the board's own (1 to 22; index 0 shows none).
        struct Job {
            std::string name;
            int w, h, index;
        };
        std::vector<Job> walls;
        for (int i = 0; i < WALLPAPER_COUNT; ++i)
            walls.push_back({"Main_WallPaper_" + std::to_string(i), MAIN_W, MAIN_H, i});
        for (int i = 1; i < WALLPAPER_COUNT; ++i)
            walls.push_back({"WallPaper_" + std::to_string(i), BOARD_W, BOARD_H, i});
        // Atomic because several workers may clear it at once. It is read only after RunParallel
        // has joined them.
        std::atomic<bool> wallsOk{true};
        RunParallel(static_cast<int>(walls.size()), jobs, [&](int k) {
            const Job& j = walls[k];
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, j.w, j.h);
            cairo_t* cr = cairo_create(s);
            PaintWallpaper(cr, j.w, j.h, j.index);
            cairo_destroy(cr);
            // Each job has its own name and therefore its own temporary file, so parallel writes
            // do not collide.
            if (!WritePng(s, resources / "UI/WallPaper" / (j.name + ".png"))) wallsOk = false;
            cairo_surface_destroy(s);
        });
        if (!wallsOk) status = 1;

        // Lists asset names without a file extension: the sprites in list order, then the 45
        // wallpaper textures.
        std::string list = "{\"atlas\":\"UI/Atlas/Icon\",\"sprites\":[\n";
        for (size_t i = 0; i < sprites.size(); ++i) {
            list += "  " + Quote(sprites[i].name) + (i + 1 < sprites.size() ? ",\n" : "\n");
        }
        list += "],\"textures\":[\n";
        for (size_t i = 0; i < walls.size(); ++i) {
            list += "  " + Quote("UI/WallPaper/" + walls[i].name) + (i + 1 < walls.size() ? ",\n" : "\n");
        }
        list += "]}\n";
        if (!WriteText(listPath, list)) status = 1;
    }
    // Drop the library caches so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    // Comes after the cairo reset, because cairo's font caches hold fontconfig objects.
    FcFini();
    // 0 means that everything was written and 1 that some output failed; bad arguments have
    // already returned 2.
    return status;
}
