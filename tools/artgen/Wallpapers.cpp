/*
 * Paints a background gradient, one of twelve motifs and a light fade at the top, all chosen by
 * one index. The index picks a palette row and a motif number and seeds a private random
 * generator, so nothing is kept between calls and several threads can paint on separate contexts.
 * Motif sizes scale with the width while positions follow both width and height, which lets one
 * painter serve a thumbnail and a full screen. Some helpers only add shapes to the current path
 * and leave the colour and the fill or stroke to the caller.
 */
#include "Wallpapers.h"

#include <cmath>
#include <cstdint>

#include "Paint.h"

namespace artgen {
namespace {

struct Palette {
    // `top` and `bottom` are the ends of the background gradient. The accents colour the motif,
    // and which of them is used, and how strongly, differs per motif.
    uint32_t top, bottom, accent, accent2;
};

// Soft, light palettes: the board's tiles and the menu's buttons stand in front of these.
const Palette PALETTES[WALLPAPER_COUNT] = {
    {0x8FD3FF, 0xD9F6FF, 0x7BD389, 0xFFFFFF}, // 0 sky and meadow
    {0xFFB5C8, 0xFFE8D1, 0xFFFFFF, 0xFF8FB1}, // 1
    {0xB8A6FF, 0xE6DEFF, 0xFFFFFF, 0xFFD36B}, // 2
    {0xFFD56B, 0xFFF3C4, 0xFFFFFF, 0xFF9F5A}, // 3
    {0x2C3E8C, 0x7A5BC7, 0xFFF3A8, 0xFFFFFF}, // 4 night
    {0xFF9DB8, 0xFFD9E4, 0xFFFFFF, 0xFF5C8A}, // 5
    {0x9BE7C4, 0xE8FFF3, 0xFFFFFF, 0xFF9CC2}, // 6
    {0x4FC3F7, 0xB3ECFF, 0xFFFFFF, 0x1E88E5}, // 7 sea
    {0xFFB347, 0xFFE3A3, 0xFFFFFF, 0xFF7E47}, // 8
    {0xA5E8FF, 0xF0FBFF, 0xFF7BB0, 0xFFC531}, // 9
    {0x7FD8D1, 0xD6FFF8, 0xFFFFFF, 0x4FB6C9}, // 10
    {0xC3B1FF, 0xFFE0F0, 0x8E7CF0, 0xFFFFFF}, // 11
    {0xA8E063, 0xE8FFC9, 0xFFFFFF, 0x6DBE45}, // 12
    {0xFF8A80, 0xFFD6C9, 0xFFFFFF, 0xFFB199}, // 13
    {0x90CAF9, 0xE3F2FD, 0xFFFFFF, 0x64B5F6}, // 14
    {0xF48FB1, 0xF8D7FF, 0xFFFFFF, 0xCE93D8}, // 15
    {0x1F3A6E, 0x3D7CC9, 0xFFFFFF, 0xBDE3FF}, // 16 winter night
    {0xFFCC80, 0xFFF0D9, 0xFF8A65, 0xFFFFFF}, // 17
    {0x80DEEA, 0xE0F7FA, 0xFFFFFF, 0x26C6DA}, // 18
    {0xCE93D8, 0xF3E5F5, 0xFFFFFF, 0xBA68C8}, // 19
    {0xFFE082, 0xFFFDE7, 0xFFB300, 0xFFFFFF}, // 20
    {0x5C6BC0, 0xF48FB1, 0xFFF59D, 0xFFFFFF}, // 21 dusk
    {0x26A69A, 0xB2DFDB, 0xFFF176, 0xFFFFFF}, // 22
};

// Small deterministic generator: the same index always gives the same picture.
struct Rand {
    uint32_t state;
    double Next() {
        // A linear congruential step that relies on unsigned wrap-around at 2^32. Changing either
        // constant changes every picture that uses random placement.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in such a generator. The remaining 24 bits
        // divided by 2^24 give a value from 0 up to but not including 1.
        return (state >> 8) / 16777216.0;
    }
    double Range(double a, double b) { return a + (b - a) * Next(); }
};

// Adds three puffs and a flat base to the path without filling it. The caller's single fill lays a
// translucent colour once, so the overlaps do not show.
void Cloud(cairo_t* cr, double x, double y, double s) {
    Circle(cr, x, y, s * 0.5);
    Circle(cr, x + s * 0.45, y - s * 0.2, s * 0.6);
    Circle(cr, x + s * 0.95, y, s * 0.45);
    RoundRect(cr, x - s * 0.2, y - s * 0.05, s * 1.4, s * 0.5, s * 0.25);
}

// Fills the flower itself, unlike the other two helpers. The five petals share one fill so their
// overlaps stay even, and they reach 0.55r + 0.45r = r from the middle. The centre goes on
// afterwards, over the petals.
void Flower(cairo_t* cr, double x, double y, double r, Rgb petal, Rgb centre, double alpha, double turn) {
    for (int k = 0; k < 5; ++k) {
        const double a = turn + k * 2 * M_PI / 5;
        Circle(cr, x + r * 0.55 * std::cos(a), y + r * 0.55 * std::sin(a), r * 0.45);
    }
    SetColor(cr, petal, alpha);
    cairo_fill(cr);
    Circle(cr, x, y, r * 0.3);
    SetColor(cr, centre, alpha);
    cairo_fill(cr);
}

// Adds six arms, 60 degrees apart, as open lines that the caller must stroke. Each arm carries two
// twigs that start at 60% of its length and lean 0.7 radians to either side.
void Snowflake(cairo_t* cr, double x, double y, double r) {
    for (int k = 0; k < 6; ++k) {
        const double a = k * M_PI / 3;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        const double bx = x + r * 0.6 * std::cos(a), by = y + r * 0.6 * std::sin(a);
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx + r * 0.3 * std::cos(a + 0.7), by + r * 0.3 * std::sin(a + 0.7));
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx + r * 0.3 * std::cos(a - 0.7), by + r * 0.3 * std::sin(a - 0.7));
    }
}

} // namespace

void PaintWallpaper(cairo_t* cr, int w, int h, int index) {
    // The double modulo also wraps negative indices into the table: -1 becomes (-1 + 23) % 23 =
    // 22.
    const Palette& p = PALETTES[((index % WALLPAPER_COUNT) + WALLPAPER_COUNT) % WALLPAPER_COUNT];
    const Rgb top = Hex(p.top), bottom = Hex(p.bottom), accent = Hex(p.accent), accent2 = Hex(p.accent2);
    // A 108-wide thumbnail gives s = 0.2, so a 60-unit dot spacing becomes 12 pixels.
    const double s = w / 540.0; // motifs are sized for a 540-wide picture
    // The seed uses the index before wrapping, so 23 shares the palette and motif of 0 but places
    // random items differently.
    Rand rnd{static_cast<uint32_t>(index * 7919 + 17)};

    cairo_save(cr);
    ApplyGradient(cr, cairo_pattern_create_linear(0, 0, 0, h),
                  {{0, top.r, top.g, top.b}, {1, bottom.r, bottom.g, bottom.b}}, cairo_paint);

    // Each motif appears at most twice, always on a different palette; 0 is the default's own.
    static const int MOTIFS[WALLPAPER_COUNT] = {0, 1, 2, 3, 4,  5, 6, 7, 8,  10, 9, 11,
                                                6, 3, 9, 5, 11, 8, 7, 2, 10, 4,  1};
    const int motif = MOTIFS[((index % WALLPAPER_COUNT) + WALLPAPER_COUNT) % WALLPAPER_COUNT];
    switch (motif) {
    case 0: { // sun, clouds over rolling hills, a few flowers
        // The last stop has alpha 0, so painting the whole surface leaves everything beyond 150 *
        // s from the sun as it was.
        ApplyGradient(cr, cairo_pattern_create_radial(w * 0.8, h * 0.1, 0, w * 0.8, h * 0.1, 150 * s),
                      {{0, 1, 0.97, 0.75, 0.95}, {0.35, 1, 0.95, 0.7, 0.8}, {1, 1, 0.95, 0.7, 0}}, cairo_paint);
        for (int k = 0; k < 4; ++k) {
            // Odd clouds go to the right and even ones to the left, each 13% of the height below
            // the one before.
            const double x = (k % 2 ? rnd.Range(300, 420) : rnd.Range(-20, 120)) * s;
            Cloud(cr, x, (0.1 + k * 0.13) * h, rnd.Range(80, 115) * s);
            SetColor(cr, accent2, 0.8);
            cairo_fill(cr);
        }
        // Hills go from back to front: each starts 9% of the height lower and covers the foot of
        // the previous one. The lightening falls from 0.25 through 0.10 to -0.05.
        for (int layer = 0; layer < 3; ++layer) {
            const double base = h * (0.72 + layer * 0.09);
            auto hill = [&](double x) {
                return base - std::sin(x / (90.0 * s) + layer * 1.7) * 24 * s - layer * 4 * s;
            };
            cairo_move_to(cr, 0, h);
            for (int x = 0; x < w; x += 8) cairo_line_to(cr, x, hill(x));
            // The loop stops short of the right edge, at 536 for a width of 540, so the crest is
            // finished at exactly w.
            cairo_line_to(cr, w, hill(w));
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            SetColor(cr, Lighten(accent, 0.25 - layer * 0.15));
            cairo_fill(cr);
        }
        for (int k = 0; k < 9; ++k) {
            Flower(cr, rnd.Range(0, w), rnd.Range(0.8, 0.97) * h, rnd.Range(9, 15) * s,
                   k % 2 ? Hex(0xFFFFFF) : Hex(0xFFB3CF), Hex(0xFFD54F), 0.9, rnd.Range(0, M_PI));
        }
        break;
    }
    case 1:
    case 9: { // soft bokeh / bubbles
        for (int k = 0; k < 26; ++k) {
            const double x = rnd.Range(0, w), y = rnd.Range(0, h), r = rnd.Range(14, 70) * s;
            Circle(cr, x, y, r);
            // Motif 1 fills soft discs. Motif 9 strokes rings and adds a small highlight to the
            // upper left of each.
            if (motif == 1) {
                SetColor(cr, k % 3 == 0 ? accent2 : accent, rnd.Range(0.12, 0.35));
                cairo_fill(cr);
            } else {
                SetColor(cr, accent, 0.5);
                cairo_set_line_width(cr, 3 * s);
                cairo_stroke(cr);
                Circle(cr, x - r * 0.35, y - r * 0.35, r * 0.18);
                SetColor(cr, accent, 0.6);
                cairo_fill(cr);
            }
        }
        break;
    }
    case 2: { // polka dots
        const double step = 60 * s;
        // Both loops run one step past the edge. At 540x960 the last dots sit at x = 540 and y =
        // 960, before odd rows shift by half a step.
        for (int row = 0; row * step < h + step; ++row) {
            for (int col = 0; col * step < w + step; ++col) {
                Circle(cr, col * step + (row % 2) * step / 2, row * step, 9 * s);
            }
        }
        SetColor(cr, accent, 0.35);
        cairo_fill(cr);
        break;
    }
    case 3: { // candy stripes
        cairo_save(cr);
        cairo_rotate(cr, -M_PI / 5);
        const double step = 70 * s;
        // The rotation turns about the top-left corner, so the stripes must start far to the left.
        // At 540x960 the visible part spans about -564 to 437 in rotated x, and the stripes start
        // at -1440.
        for (double x = -h * 1.5; x < w * 2 + h; x += step) {
            cairo_rectangle(cr, x, -h * 2, step * 0.42, h * 4);
        }
        SetColor(cr, accent, 0.28);
        cairo_fill(cr);
        // Undoes the rotation before the top fade is painted, which would otherwise be tilted too.
        cairo_restore(cr);
        break;
    }
    case 4: { // night sky with moon and stars
        Circle(cr, w * 0.75, h * 0.16, 60 * s);
        SetColor(cr, accent, 0.95);
        cairo_fill(cr);
        // A second disc in the sky's top colour, shifted right and up, cuts the moon to a
        // crescent. It has to come before the stars, or it would hide those beneath it.
        Circle(cr, w * 0.75 + 24 * s, h * 0.16 - 14 * s, 52 * s);
        SetColor(cr, top);
        cairo_fill(cr);
        for (int k = 0; k < 60; ++k) {
            const double r = rnd.Range(3, 10) * s;
            Star(cr, rnd.Range(0, w), rnd.Range(0, h), r, r * 0.45);
            SetColor(cr, k % 4 == 0 ? accent : accent2, rnd.Range(0.4, 0.9));
            cairo_fill(cr);
        }
        break;
    }
    case 5: { // floating hearts
        for (int k = 0; k < 22; ++k) {
            // Saving per heart keeps the shifts and turns from adding up from one heart to the
            // next.
            cairo_save(cr);
            const double x = rnd.Range(0, w), y = rnd.Range(0, h);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, rnd.Range(-0.4, 0.4));
            Heart(cr, 0, 0, rnd.Range(30, 80) * s);
            SetColor(cr, k % 2 ? accent : accent2, rnd.Range(0.25, 0.5));
            cairo_fill(cr);
            cairo_restore(cr);
        }
        break;
    }
    case 6: { // scattered flowers
        for (int k = 0; k < 24; ++k) {
            Flower(cr, rnd.Range(0, w), rnd.Range(0, h), rnd.Range(22, 52) * s, k % 3 ? accent : accent2, Hex(0xFFD54F),
                   0.55, rnd.Range(0, M_PI));
        }
        break;
    }
    case 7: { // layered waves
        // Each translucent layer reaches the bottom edge, so the layers stack and the colour
        // deepens downwards.
        for (int layer = 0; layer < 6; ++layer) {
            const double base = h * (0.35 + layer * 0.12);
            cairo_move_to(cr, 0, h);
            for (int x = 0; x < w; x += 6) cairo_line_to(cr, x, base + std::sin(x / (50.0 * s) + layer) * 12 * s);
            cairo_line_to(cr, w, base + std::sin(w / (50.0 * s) + layer) * 12 * s);
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            SetColor(cr, layer % 2 ? accent : accent2, 0.16);
            cairo_fill(cr);
        }
        break;
    }
    case 8: { // sunburst
        // The diagonal is longer than the distance from the centre to any corner, so the rays run
        // past every edge.
        const double cx = w / 2.0, cy = h * 0.42, r = std::hypot(w, h);
        // Steps of two fill every other 15-degree slot, which gives 12 rays and 12 gaps.
        for (int k = 0; k < 24; k += 2) {
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, r, k * M_PI / 12, (k + 1) * M_PI / 12);
            cairo_close_path(cr);
        }
        SetColor(cr, accent, 0.22);
        cairo_fill(cr);
        ApplyGradient(cr, cairo_pattern_create_radial(cx, cy, 0, cx, cy, 260 * s), {{0, 1, 1, 1, 0.6}, {1, 1, 1, 1, 0}},
                      cairo_paint);
        break;
    }
    case 10: { // confetti
        for (int k = 0; k < 90; ++k) {
            cairo_save(cr);
            cairo_translate(cr, rnd.Range(0, w), rnd.Range(0, h));
            // Half a turn is enough because the piece is centred on the origin and looks the same
            // after 180 degrees.
            cairo_rotate(cr, rnd.Range(0, M_PI));
            RoundRect(cr, -9 * s, -4 * s, 18 * s, 8 * s, 3 * s);
            const Rgb c = Hsv(rnd.Range(0, 360), 0.55, 1.0);
            SetColor(cr, c, 0.7);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        break;
    }
    case 11: { // snowflakes or sparkles over soft mountains
        for (int layer = 0; layer < 2; ++layer) {
            cairo_move_to(cr, 0, h);
            const double base = h * (0.78 + layer * 0.08);
            for (int k = 0; k <= 6; ++k) {
                const double x = k * w / 6.0;
                // The factor is 0 for the first and last points, so the ridge begins at x = 0 and
                // ends at w. Peaks and dips alternate, and adding `layer` puts the near peaks in
                // front of the far dips.
                cairo_line_to(cr, x + rnd.Range(-25, 25) * s * (k > 0 && k < 6),
                              base - ((k + layer) % 2 ? rnd.Range(80, 150) : rnd.Range(5, 40)) * s);
            }
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            // The far range shows the sky through it; the near one is solid so the two never blend.
            if (layer == 0)
                SetColor(cr, accent2, 0.35);
            else
                SetColor(cr, Mix(bottom, accent2, 0.45));
            cairo_fill(cr);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int k = 0; k < 30; ++k) {
            Snowflake(cr, rnd.Range(0, w), rnd.Range(0, h * 0.8), rnd.Range(8, 22) * s);
        }
        // All the flakes are stroked as one path, so crossing lines do not build up a stronger
        // white.
        SetColor(cr, accent2, 0.7);
        cairo_set_line_width(cr, 2.5 * s);
        cairo_stroke(cr);
        break;
    }
    default: break;
    }
    // A gentle vignette towards the top keeps the top bar readable on every picture.
    ApplyGradient(cr, cairo_pattern_create_linear(0, 0, 0, h * 0.25), {{0, 1, 1, 1, 0.18}, {1, 1, 1, 1, 0}},
                  cairo_paint);
    // Also puts back the line width, cap and source that the motifs changed, so the caller's
    // context keeps its state.
    cairo_restore(cr);
}

} // namespace artgen
