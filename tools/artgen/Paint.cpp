/*
 * Builds colours, paths and shaded fills on Cairo contexts. The shape functions only add a closed
 * sub-path, leaving the caller to fill, stroke or clip it. SoftShadow and GlossyFill take the path
 * as a callback because they replay it: the shadow on a mask of its own, which goes through
 * BlurSurface, and the gloss once for the body and once for the sheen. SetColor and ApplyGradient
 * leave their colour or gradient as the context's source.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {

Rgb Hex(uint32_t rgb) { return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0}; }

Rgb Hsv(double h, double s, double v) {
    // The double fmod brings negative hues into range: -30 becomes 330, then 5.5, which is sector
    // 5 with f = 0.5.
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
    const int i = static_cast<int>(h);
    const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb Lighten(Rgb c, double amount) { return amount >= 0 ? Mix(c, {1, 1, 1}, amount) : Mix(c, {0, 0, 0}, -amount); }

void SetColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corners overlap: w 100, h 20, r 30 gives
    // 10.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo_arc would draw a line from the current point to the start of
    // the arc. The straight edges come from the lines Cairo adds between one arc and the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Starts at -90 degrees, which is up because y grows downwards. Five points give ten
        // vertices 36 degrees apart, alternating between outer and inner radius.
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void Heart(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.95);
    // Runs from the bottom tip up the left side to the notch; the next curve mirrors it back. For
    // size 100 the tip is 47.5 below the centre and the notch 22.5 above it.
    cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.1, cx - s * 1.0, cy - s * 1.05, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 1.0, cy - s * 1.05, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.95);
    cairo_close_path(cr);
}

void BlurSurface(cairo_surface_t* s, int radius) {
    if (radius < 1) return;
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int bpp = cairo_image_surface_get_format(s) == CAIRO_FORMAT_A8 ? 1 : 4;
    unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<int> line(std::max(w, h));
    std::vector<unsigned char> out(std::max(w, h));
    // Blurs `count` lines of `length` pixels, one channel at a time. The `at` callback maps line
    // and position to a byte, so the same code serves rows and columns.
    auto pass = [&](int count, int length, auto at) {
        for (int c = 0; c < count; ++c) {
            for (int ch = 0; ch < bpp; ++ch) {
                // Running sum over a window of 2r+1 with clamped edges.
                for (int i = 0; i < length; ++i) line[i] = *at(c, i, ch);
                int sum = 0;
                for (int i = -radius; i <= radius; ++i) sum += line[std::clamp(i, 0, length - 1)];
                for (int i = 0; i < length; ++i) {
                    out[i] = static_cast<unsigned char>(sum / (2 * radius + 1));
                    sum += line[std::min(i + radius + 1, length - 1)] - line[std::max(i - radius, 0)];
                }
                for (int i = 0; i < length; ++i) *at(c, i, ch) = out[i];
            }
        }
    };
    for (int n = 0; n < 3; ++n) {
        pass(h, w, [&](int y, int x, int ch) { return data + y * stride + x * bpp + ch; });
        pass(w, h, [&](int x, int y, int ch) { return data + y * stride + x * bpp + ch; });
    }
    cairo_surface_mark_dirty(s);
}

void SoftShadow(cairo_t* cr, int surfaceW, int surfaceH, const PathFn& path, double dx, double dy, double radius,
                Rgb color, double alpha) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, surfaceW, surfaceH);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // The mask is drawn in device space so the shadow follows whatever transform the caller set.
    cairo_set_matrix(m, &matrix);
    // Applied after the caller's matrix, so the offset scales and turns with it, whereas the blur
    // radius is in device pixels.
    cairo_translate(m, dx, dy);
    path(m);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    BlurSurface(mask, static_cast<int>(std::lround(radius / 2.0)));
    cairo_save(cr);
    // The mask already includes the caller's transform; keeping it here would apply it twice.
    cairo_identity_matrix(cr);
    SetColor(cr, color, alpha);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

void ApplyGradient(cairo_t* cr, cairo_pattern_t* gradient, std::initializer_list<ColorStop> stops,
                   void (*op)(cairo_t*)) {
    for (const ColorStop& stop : stops) {
        cairo_pattern_add_color_stop_rgba(gradient, stop.offset, stop.r, stop.g, stop.b, stop.a);
    }
    cairo_set_source(cr, gradient);
    op(cr);
    // Drops the caller's reference, so the gradient must not be used after this call. The context
    // holds its own reference while it is the source.
    cairo_pattern_destroy(gradient);
}

void GlossyFill(cairo_t* cr, const PathFn& path, Rgb base, double outline, double top, double bottom) {
    cairo_save(cr);
    const Rgb hi = Lighten(base, 0.35), lo = Lighten(base, -0.12);
    path(cr);
    // The fill keeps the path so that the outline can stroke it. The stroke then clears it, and
    // without an outline it is cleared by hand, or the second path call would add to it.
    ApplyGradient(cr, cairo_pattern_create_linear(0, top, 0, bottom),
                  {{0, hi.r, hi.g, hi.b}, {0.55, base.r, base.g, base.b}, {1, lo.r, lo.g, lo.b}}, cairo_fill_preserve);
    if (outline > 0) {
        SetColor(cr, Lighten(base, -0.38));
        cairo_set_line_width(cr, outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_new_path(cr);
    }
    // A soft sheen over the upper part reads as a rounded, lit surface.
    path(cr);
    cairo_clip(cr);
    // The sheen fades out halfway down: with top 0 and bottom 100 it ends at 50. Painting is
    // limited by the clip, which the restore removes.
    ApplyGradient(cr, cairo_pattern_create_linear(0, top, 0, top + (bottom - top) * 0.5),
                  {{0, 1, 1, 1, 0.45}, {1, 1, 1, 1, 0.0}}, cairo_paint);
    cairo_restore(cr);
}

} // namespace artgen
