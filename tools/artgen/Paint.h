// Drawing helpers shared by every generated picture: colours, rounded shapes, soft shadows and the
// glossy fill that gives the game its one bright, rounded look.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace artgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb Hex(uint32_t rgb);
Rgb Hsv(double hueDegrees, double saturation, double value);
Rgb Mix(Rgb a, Rgb b, double t);
// Towards white for amount > 0, towards black for amount < 0.
Rgb Lighten(Rgb c, double amount);

void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Circle(cairo_t* cr, double cx, double cy, double r);
// A regular star with `points` tips; outer and inner radius, first tip straight up.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);
// A heart whose width and height are about `size`, centred on (cx, cy).
void Heart(cairo_t* cr, double cx, double cy, double size);

using PathFn = std::function<void(cairo_t*)>;

// Blurred copy of the path's coverage, painted with colour and offset: the soft drop shadow.
void SoftShadow(cairo_t* cr, int surfaceW, int surfaceH, const PathFn& path, double dx, double dy, double radius,
                Rgb color, double alpha);
// Vertical gradient fill (light top, base bottom), darker outline and a highlight on the top half.
void GlossyFill(cairo_t* cr, const PathFn& path, Rgb base, double outline, double top, double bottom);
// One colour stop of a gradient: offset, then red, green, blue and alpha.
struct ColorStop {
    double offset = 0, r = 0, g = 0, b = 0, a = 1.0;
};
// Gives the gradient its stops, makes it the source, applies `op` (cairo_fill, cairo_paint...) and
// frees it: the gradient's whole life in one call.
void ApplyGradient(cairo_t* cr, cairo_pattern_t* gradient, std::initializer_list<ColorStop> stops,
                   void (*op)(cairo_t*));
// In-place box blur of an image surface (three passes approximate a gaussian).
void BlurSurface(cairo_surface_t* s, int radius);

} // namespace artgen
