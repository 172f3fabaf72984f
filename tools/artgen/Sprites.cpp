/*
 * Builds a list of named sprite definitions, each holding a pixel size, four border values and a
 * painter closure that draws with Cairo. Building the list draws nothing; a picture appears when
 * its painter is called with a context and the sprite's width and height. Painters wrapped by
 * Design work in a 100 x 100 box, while the rest use plain pixel coordinates, so the two kinds of
 * numbers must not be mixed. Shapes are layered back to front: shadow, dark edge, lit face, then
 * details. Painters that draw emoji keep a reference to the font they were given, so that font
 * must outlive the returned list.
 */
#include "Sprites.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "Paint.h"

namespace artgen {
namespace {

// The game's palette: warm, saturated, never neon.
const Rgb GOLD = Hex(0xFFC531);
const Rgb ORANGE = Hex(0xFF9A2E);
const Rgb RED = Hex(0xFF5B5B);
const Rgb PINK = Hex(0xFF7BB0);
const Rgb PURPLE = Hex(0x9C6BFF);
const Rgb BLUE = Hex(0x47A6FF);
const Rgb CYAN = Hex(0x36D1C4);
const Rgb GREEN = Hex(0x5ACB4E);
const Rgb CREAM = Hex(0xFFF7EA);
const Rgb BROWN = Hex(0x7A4A2A);
// Tint handed to every SoftShadow call here; how strong the shadow is comes from the separate last
// argument of each call.
const Rgb SHADOW = Hex(0x3A2A55);
const Rgb WHITE = {1, 1, 1};

using Painter = std::function<void(cairo_t*, int, int)>;

// Icons are drawn in a 100 x 100 design box scaled to the sprite.
Painter Design(std::function<void(cairo_t*, int, int)> body) {
    // The closure holds its own copy of body, since it runs long after Design has returned.
    return [body](cairo_t* cr, int w, int h) {
        cairo_save(cr);
        // The divisor is a double: with a plain 100, a width of 96 would divide to 0 and collapse
        // the drawing. As written, a 96 pixel icon gets a factor of 0.96, so design point 50 lands
        // on pixel 48.
        cairo_scale(cr, w / 100.0, h / 100.0);
        // w and h still carry the pixel size, not 100. Bodies place shapes with 0 to 100
        // coordinates and use these two just to pass them on to helpers such as SoftShadow.
        body(cr, w, h);
        cairo_restore(cr);
    };
}

// Width and height are the same number, so Design scales both axes equally and circles stay round.
// The four zeros take the place of the borders that Sliced fills in.
SpriteDef Icon(std::string name, int size, std::function<void(cairo_t*, int, int)> body) {
    return {std::move(name), size, size, {0, 0, 0, 0}, 0.5, 0.5, Design(std::move(body))};
}

// A full ellipse on the current path, centred on (cx, cy) with radii rx and ry.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The scale is undone before the caller strokes, so the stored path is an ellipse but the pen
    // keeps an even width all round. Neither radius may be 0, because Cairo rejects a scale that
    // cannot be inverted. If the path already has a current point, the arc is joined to it by a
    // line, so begin a new path or subpath first.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// A rounded rectangle's outline in one colour and line width.
void StrokeRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, double lineWidth, Rgb color,
                     double alpha = 1.0) {
    // The line is centred on the rectangle, so half of lineWidth falls outside it; callers inset
    // the rectangle to leave room. The stroke uses up the path, but the colour and line width stay
    // set on the context.
    RoundRect(cr, x, y, w, h, r);
    SetColor(cr, color, alpha);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

// ---- coins and gems -------------------------------------------------------------------------

void Coin(cairo_t* cr, int w, int h, double cx, double cy, double r) {
    // Every measure is a fraction of r, so one drawing serves all coin sizes. With r = 40 the
    // inner ring has radius 29.6 and a line of 2.8, and the star gets radii 18.4 and 8. w and h go
    // to SoftShadow alone.
    SoftShadow(
        cr, w, h, [&](cairo_t* c) { Circle(c, cx, cy, r); }, 0, r * 0.08, r * 0.12, SHADOW, 0.35);
    GlossyFill(
        cr, [&](cairo_t* c) { Circle(c, cx, cy, r); }, Hex(0xFFB81F), r * 0.08, cy - r, cy + r);
    SetColor(cr, Hex(0xE08A00), 0.8);
    cairo_set_line_width(cr, r * 0.07);
    Circle(cr, cx, cy, r * 0.74);
    cairo_stroke(cr);
    Star(cr, cx, cy + r * 0.02, r * 0.46, r * 0.2);
    SetColor(cr, Hex(0xFFE9A0));
    // Keeping the path lets the stroke below follow the same star. Stroking after the fill shows
    // the full line width, half of it lying over the pale star.
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0xE08A00));
    cairo_set_line_width(cr, r * 0.06);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A coin lying flat, seen from the side: the pieces of a stack.
void CoinSide(cairo_t* cr, double cx, double cy, double rx, double ry, double thick) {
    // cy is the centre of the upper face and thick extends downwards from it, as y grows down the
    // image. The rim is drawn first as one closed shape, and the face ellipse then covers the
    // rim's straight upper edge. The save keeps colour and line width from leaking out, but the
    // caller's path is lost, since Cairo does not save paths.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - rx, cy);
    cairo_line_to(cr, cx - rx, cy + thick);
    // The stretched matrix is needed for the curved bottom alone. It is dropped before the next
    // cairo_line_to so that the right side is given in ordinary coordinates.
    cairo_save(cr);
    cairo_translate(cr, cx, cy + thick);
    cairo_scale(cr, rx, ry);
    // Going from pi down to 0 passes through pi / 2, which points down the image, so this is the
    // lower half of the ellipse. cairo_arc with the same angles would run over the top instead.
    cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
    cairo_restore(cr);
    cairo_line_to(cr, cx + rx, cy);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xE39200));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0xA86200));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    Ellipse(cr, cx, cy, rx, ry);
    SetColor(cr, Hex(0xFFCF4A));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0xA86200));
    // Still uses the 1.6 line width set for the rim, so rim and face outlines match.
    cairo_stroke(cr);
    Ellipse(cr, cx, cy, rx * 0.7, ry * 0.7);
    SetColor(cr, Hex(0xFFE58F));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Coins are drawn from the lowest up, so each one covers part of the one beneath. bottom is the
// centre of the lowest coin's upper face, not the foot of the stack: with bottom = 82 and count =
// 3 the faces sit at 82, 74.5 and 67, while the lowest rim reaches 82 + 6 + 7 = 95.
void CoinStack(cairo_t* cr, double cx, double bottom, int count) {
    for (int i = 0; i < count; ++i) CoinSide(cr, cx, bottom - i * 7.5, 17, 7, 6);
}

// The outline is s wide and runs from 0.4 s above cy to 0.46 s below it. With cy = 52 and s = 86
// that is y from 17.6 to about 91.6. The facets in Gem repeat these corner fractions, so a change
// here has to be made there as well.
void GemPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - s * 0.5, cy - s * 0.14);
    cairo_line_to(cr, cx - s * 0.28, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.28, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.5, cy - s * 0.14);
    cairo_line_to(cr, cx, cy + s * 0.46);
    cairo_close_path(cr);
}

void Gem(cairo_t* cr, int w, int h, double cx, double cy, double s, Rgb base) {
    SoftShadow(
        cr, w, h, [&](cairo_t* c) { GemPath(c, cx, cy, s); }, 0, s * 0.06, s * 0.1, SHADOW, 0.35);
    // The plain base fill is more than an undercoat: the five facets leave the middle triangle
    // below the table uncovered, and there this colour stays visible.
    GemPath(cr, cx, cy, s);
    SetColor(cr, base);
    cairo_fill(cr);
    // Facets: a lighter crown, a light table and darker pavilion sides.
    auto facet = [&](std::initializer_list<std::pair<double, double>> pts, Rgb c, double a) {
        cairo_new_path(cr);
        // After cairo_new_path there is no current point, so the first cairo_line_to acts as a
        // cairo_move_to and the loop needs no special first step.
        for (auto [x, y] : pts) cairo_line_to(cr, cx + x * s, cy + y * s);
        cairo_close_path(cr);
        SetColor(cr, c, a);
        cairo_fill(cr);
    };
    facet({{-0.5, -0.14}, {-0.28, -0.4}, {-0.14, -0.14}}, Lighten(base, 0.45), 1);
    facet({{-0.28, -0.4}, {0.28, -0.4}, {0.14, -0.14}, {-0.14, -0.14}}, Lighten(base, 0.6), 1);
    facet({{0.28, -0.4}, {0.5, -0.14}, {0.14, -0.14}}, Lighten(base, 0.3), 1);
    facet({{-0.5, -0.14}, {-0.14, -0.14}, {0, 0.46}}, Lighten(base, 0.15), 1);
    facet({{0.14, -0.14}, {0.5, -0.14}, {0, 0.46}}, Lighten(base, -0.25), 1);
    // The outline comes after the facets, so it hides their ragged outer edges and is not painted
    // over by them.
    GemPath(cr, cx, cy, s);
    SetColor(cr, Lighten(base, -0.45));
    cairo_set_line_width(cr, s * 0.045);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // A small glint on the table.
    Star(cr, cx - s * 0.16, cy - s * 0.3, s * 0.1, s * 0.03, 4);
    SetColor(cr, WHITE, 0.9);
    cairo_fill(cr);
}

// The usual gem colour; Icon_Diamond_4 and Icon_Diamond_5 mix in two others given on the spot.
const Rgb GEM = Hex(0x3FB6FF);

// ---- generic icon pieces --------------------------------------------------------------------

// A closed polygon through the points (x, y pairs), added to the current path.
void Polygon(cairo_t* c, std::initializer_list<double> xy) {
    // At least one x, y pair is required, because the first two numbers are read without a check.
    // A left over odd number at the end is ignored. The polygon is added to whatever path exists,
    // so callers that want it alone clear the path first.
    const double* p = xy.begin();
    cairo_move_to(c, p[0], p[1]);
    for (size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(c, p[i], p[i + 1]);
    cairo_close_path(c);
}

// A path of straight strokes: each list holds one open polyline's points as x, y pairs.
PathFn Lines(std::vector<std::vector<double>> runs) {
    // The points are moved into the closure, so it stays valid after Lines returns and can be
    // called again and again. ThickStroke relies on that, as it builds the same path twice.
    return [runs = std::move(runs)](cairo_t* c) {
        cairo_new_path(c);
        for (const std::vector<double>& run : runs) {
            // Each run begins with its own move, so separate runs are not connected: the two runs
            // of Icon_Close make a cross rather than a zigzag. A run must hold at least one pair.
            cairo_move_to(c, run[0], run[1]);
            for (size_t i = 2; i + 1 < run.size(); i += 2) cairo_line_to(c, run[i], run[i + 1]);
        }
    };
}

// A path stroked twice, dark and wide, then coloured and narrower: the chunky outlined glyph look.
void ThickStroke(cairo_t* cr, const PathFn& path, Rgb fill, Rgb outline, double width, double border) {
    // border is the visible dark edge on each side. With width 14 and border 4, the dark line is
    // 22 wide and the coloured one 14, leaving 4 on either side. The save keeps the round caps and
    // joins from reaching later drawing.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    path(cr);
    SetColor(cr, outline);
    cairo_set_line_width(cr, width + border * 2);
    cairo_stroke(cr);
    // cairo_stroke has used up the path, so it is built afresh; path must therefore give the same
    // result on every call and must not rely on being called once.
    path(cr);
    SetColor(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// White glyph with a soft dark outline and a drop below it: reads on every coloured button.
void WhiteGlyph(cairo_t* cr, int, int, const PathFn& fillPath, const PathFn& strokePath, double strokeW) {
    // Either path may be nullptr and is then skipped, and strokeW matters only with a strokePath.
    // The dim drop is laid down first, then the stroked part, then the filled part, so a filled
    // arrow head or dot ends up above the line it belongs to. The two sizes are accepted but not
    // used.
    const Rgb ink = Hex(0x3B3566);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Moves only the drop, by 3.5 design units down; the restore below brings the glyph itself
    // back to its true place.
    cairo_translate(cr, 0, 3.5);
    if (strokePath) {
        strokePath(cr);
        SetColor(cr, ink, 0.4);
        // The extra 6 equals the two borders of 3 that ThickStroke adds for the glyph, so drop and
        // glyph have the same silhouette. Change the two together.
        cairo_set_line_width(cr, strokeW + 6);
        cairo_stroke(cr);
    }
    if (fillPath) {
        fillPath(cr);
        SetColor(cr, ink, 0.4);
        // Widens the filled silhouette by 3 on each side, like the ink outline drawn for the glyph
        // further down.
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    if (strokePath) ThickStroke(cr, strokePath, WHITE, ink, strokeW, 3);
    if (fillPath) {
        cairo_save(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        fillPath(cr);
        SetColor(cr, ink);
        cairo_set_line_width(cr, 6);
        // Here the outline goes first and the white fill covers its inner half, so 3 units of ink
        // remain outside and the glyph keeps its full shape. In the other order the ink would eat
        // into thin parts.
        cairo_stroke_preserve(cr);
        SetColor(cr, WHITE);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Each tooth takes four points, 32 in all, at steps of 11.25 degrees. (i / 2) % 2 yields two
// points on the outer radius and then two at 0.78 of it, so i = 0, 1 are the tip and i = 2, 3 the
// gap. With r = 36 the gaps lie at about 28.1 and the hole has a radius of about 13.
void GearPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = i * 2 * M_PI / (teeth * 4);
        const double rr = ((i / 2) % 2 == 0) ? r : r * 0.78;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The hole runs against the direction of the teeth, so it stays open under Cairo's winding
    // rule as well as under the even-odd rule.
    cairo_arc_negative(cr, cx, cy, r * 0.36, 2 * M_PI, 0);
    cairo_close_path(cr);
}

// (x, y) lies inside the head, not at its tip. The tip is size further along angle, and the two
// back corners are 0.8 size away, turned by 2.3 radians to either side. At (74, 28) with angle 0
// and size 18, the tip is (92, 28) and the back corners are near (64.4, 28 ± 10.7).
void ArrowHead(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x + size * std::cos(angle), y + size * std::sin(angle));
    cairo_line_to(cr, x + size * 0.8 * std::cos(angle + 2.3), y + size * 0.8 * std::sin(angle + 2.3));
    cairo_line_to(cr, x + size * 0.8 * std::cos(angle - 2.3), y + size * 0.8 * std::sin(angle - 2.3));
    cairo_close_path(cr);
}

// An arrow head filled in one colour inside a darker rounded outline: the tip of a stroked arrow.
void OutlinedArrowHead(cairo_t* cr, double x, double y, double angle, double size, Rgb fill, Rgb dark) {
    // The fill hides the inner half of the 8 wide outline, which leaves 4 outside. That matches
    // the border of 4 its callers give ThickStroke for the shaft. Draw the shaft first, so the
    // head covers its end.
    ArrowHead(cr, x, y, angle, size);
    SetColor(cr, dark);
    cairo_set_line_width(cr, 8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    SetColor(cr, fill);
    cairo_fill(cr);
}

// Two note heads, two stems and the slanted beam overlap within one path. They all run the same
// way round, clockwise on screen, so the overlaps stay filled under the winding rule; a piece
// listed in reverse order would cut a hole where it crosses another.
void NotePath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    Ellipse(cr, 36, 72, 13, 10);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    Ellipse(cr, 70, 64, 13, 10);
    cairo_close_path(cr);
    cairo_rectangle(cr, 43, 22, 6, 50);
    cairo_rectangle(cr, 77, 16, 6, 48);
    cairo_new_sub_path(cr);
    Polygon(cr, {43, 22, 83, 14, 83, 26, 43, 34});
}

void SpeakerPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    Polygon(cr, {14, 38, 30, 38, 50, 20, 50, 80, 30, 62, 14, 62});
}

// ---- tiles ----------------------------------------------------------------------------------

struct BlockFace {
    // Code point passed to EmojiFont::Draw and also reported by EmojiUsed.
    char32_t emoji;
    // Hue angle in degrees; the face, the lip and the fallback shape all take their colours from
    // it.
    double hue;
    bool rich; // saturated tile instead of a pastel one
};

// Every face differs in picture, and each picture sits on its own tile colour, so that faces can be
// told apart at a glance even when drawn small.
const BlockFace BLOCK_FACES[28] = {
    {U'\U0001F34E', 150, false}, // apple
    {U'\U0001F34C', 222, true},  // banana
    {U'\U0001F347', 62, false},  // grapes
    {U'\U0001F349', 335, false}, // watermelon
    {U'\U0001F353', 182, true},  // strawberry
    {U'\U0001F366', 278, true},  // ice cream
    {U'\U0001F308', 205, false}, // rainbow
    {U'\U0001F34D', 2, true},    // pineapple
    {U'\U0001F95D', 26, true},   // kiwi
    {U'\U0001F955', 250, false}, // carrot
    {U'\U0001F33D', 305, true},  // corn
    {U'\U0001F344', 115, false}, // mushroom
    {U'\U0001F33B', 200, true},  // sunflower
    {U'\U0001F335', 330, true},  // cactus
    {U'\U0001F431', 178, false}, // cat
    {U'\U0001F436', 88, true},   // dog
    {U'\U0001F438', 282, false}, // frog
    {U'\U0001F43C', 42, true},   // panda
    {U'\U0001F427', 122, true},  // penguin
    {U'\U0001F419', 85, false},  // octopus
    {U'\U0001F98B', 28, false},  // butterfly
    {U'\U0001F41D', 255, true},  // bee
    {U'\U0001F388', 222, false}, // balloon
    {U'\U0001F381', 160, true},  // gift
    {U'\U000026BD', 58, true},   // ball
    {U'\U0001F369', 44, false},  // doughnut
    {U'\U0001F36D', 0, false},   // lollipop
    {U'\U0001F680', 305, false}, // rocket
};

// The rich flag doubles the saturation, 0.52 against 0.26. It also keeps entries that share a hue
// apart: 222 and 305 each occur twice in the table, once rich and once pastel.
Rgb TileFace(const BlockFace& f) { return f.rich ? Hsv(f.hue, 0.52, 0.98) : Hsv(f.hue, 0.26, 1.0); }

// The shared tile body: soft shadow, a darker lip at the bottom and a rounded, lit top face.
void TileBody(cairo_t* cr, int w, int h, Rgb face, Rgb lip) {
    // The numbers assume a 128 x 128 sprite; w and h are used for the shadow only. This shape
    // spans y from 5 to 121 and becomes the lip.
    auto body = [](cairo_t* c) { RoundRect(c, 6, 5, 116, 116, 24); };
    SoftShadow(cr, w, h, body, 0, 3, 6, SHADOW, 0.35);
    body(cr);
    SetColor(cr, lip);
    cairo_fill(cr);
    // Same corner and width as the body but 10 shorter, ending at y = 111, so a 10 pixel strip of
    // lip shows along the bottom.
    auto top = [](cairo_t* c) { RoundRect(c, 6, 5, 116, 106, 24); };
    const Rgb hi = Lighten(face, 0.35);
    top(cr);
    // The gradient's ends, 5 and 111, are the top and bottom of the face, so the full blend from
    // light to plain falls within it. The path has to be in place already, since cairo_fill is
    // what gets run with the gradient.
    ApplyGradient(cr, cairo_pattern_create_linear(0, 5, 0, 111), {{0, hi.r, hi.g, hi.b}, {1, face.r, face.g, face.b}},
                  cairo_fill);
    // Thin white rim just inside the face edge.
    StrokeRoundRect(cr, 9, 8, 110, 100, 21, 2.5, WHITE, 0.7);
}

// index runs from 0 to 27 and must be a valid row of BLOCK_FACES, as it is not checked. The shape
// takes the hue opposite the tile's, and tile itself is used to derive the dark edge of the
// number.
void FallbackFace(cairo_t* cr, int index, Rgb tile) {
    // Shapes with a number: used only when the emoji font is missing.
    const Rgb c = Lighten(Hsv(BLOCK_FACES[index].hue + 180, 0.8, 0.85), -0.1);
    // Gives 3 to 7 sides and then repeats: index 0 and index 5 are both triangles. The printed
    // number is what tells such faces apart.
    const int sides = 3 + index % 5;
    cairo_new_path(cr);
    for (int i = 0; i < sides; ++i) {
        // Starting at -pi / 2 puts the first corner at the top.
        const double a = -M_PI / 2 + i * 2 * M_PI / sides;
        cairo_line_to(cr, 64 + 36 * std::cos(a), 56 + 36 * std::sin(a));
    }
    cairo_close_path(cr);
    SetColor(cr, c);
    cairo_fill(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 30);
    const std::string text = std::to_string(index + 1);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Text is drawn from an origin that need not be the edge of its ink, hence the bearings. With
    // an ink width of 20 and a bearing of 2 the origin is 64 - 10 - 2 = 52, so the ink runs from
    // 54 to 74 and is centred on 64.
    cairo_move_to(cr, 64 - ext.width / 2 - ext.x_bearing, 56 - ext.height / 2 - ext.y_bearing);
    // The digits are added as a path instead of being shown directly, so they can be outlined
    // first and then filled in white over the inner half of that outline.
    cairo_text_path(cr, text.c_str());
    SetColor(cr, Lighten(tile, -0.7));
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    SetColor(cr, WHITE);
    cairo_fill(cr);
}

// ---- sliced UI pieces -----------------------------------------------------------------------

SpriteDef Sliced(std::string name, int w, int h, int l, int b, int r, int t, Painter p) {
    // The borders are stored in the order of the parameters: l, b, r, t. The painter is not
    // wrapped in Design, so it works in pixels and must take its layout from the w and h it is
    // given.
    return {std::move(name), w, h, {l, b, r, t}, 0.5, 0.5, std::move(p)};
}

// A chunky pill button: shadow, darker lip, glossy face.
Painter ButtonPainter(Rgb base) {
    // base is captured by value because the painter outlives this call. At a height of 108, the
    // lip runs from y = 5 to 101 and the face from 5 to 92, so 9 pixels of the darker colour show
    // below the face.
    return [base](cairo_t* cr, int w, int h) {
        auto lip = [w, h](cairo_t* c) { RoundRect(c, 6, 5, w - 12, h - 12, 30); };
        SoftShadow(cr, w, h, lip, 0, 3, 6, SHADOW, 0.35);
        lip(cr);
        SetColor(cr, Lighten(base, -0.3));
        cairo_fill(cr);
        GlossyFill(
            cr, [w, h](cairo_t* c) { RoundRect(c, 6, 5, w - 12, h - 21, 30); }, base, 0, 5, h - 16);
        // Drawn last and along the lip, not the face, so one dark line encloses the whole button.
        StrokeRoundRect(cr, 6, 5, w - 12, h - 12, 30, 2.5, Lighten(base, -0.45));
    };
}

// Works in the design box, so one set of numbers serves both the 112 and the 128 pixel buttons.
// The lip circle reaches down to 96 and the face only to 90, which leaves a dark crescent at the
// bottom.
Painter RoundButtonPainter(Rgb base) {
    return Design([base](cairo_t* cr, int w, int h) {
        SoftShadow(
            cr, w, h, [](cairo_t* c) { Circle(c, 50, 52, 44); }, 0, 2, 5, SHADOW, 0.35);
        Circle(cr, 50, 52, 44);
        SetColor(cr, Lighten(base, -0.3));
        cairo_fill(cr);
        GlossyFill(
            cr, [](cairo_t* c) { Circle(c, 50, 47, 43); }, base, 0, 4, 90);
        Circle(cr, 50, 50, 45);
        SetColor(cr, Lighten(base, -0.45));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
}

// The arc is joined to the centre by a line at its start, and closing the path adds the other
// straight side. Angles are in radians and grow clockwise on screen, so a0 should be the smaller
// one. Any path in progress is thrown away.
void WheelSector(cairo_t* cr, double cx, double cy, double r, double a0, double a1) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, a0, a1);
    cairo_close_path(cr);
}

} // namespace

// The extra code points are listed by hand, apart from the emojiIcon calls in AtlasSprites, so an
// icon with a new emoji needs an entry here too. Nothing removes duplicates: U+1F381 is both a
// tile face and an icon, and comes back twice.
std::vector<char32_t> EmojiUsed() {
    std::vector<char32_t> cps;
    for (const auto& f : BLOCK_FACES) cps.push_back(f.emoji);
    for (char32_t c :
         {U'\U0001F4C5', U'\U0001F39F', U'\U0001F5BC', U'\U0001F6D2', U'\U0001F446', U'\U0001F381', U'\U0001F3AC'}) {
        cps.push_back(c);
    }
    return cps;
}

// The result follows the order of the push_back calls below. Names are written out at each call
// and are not checked for repeats.
std::vector<SpriteDef> AtlasSprites(const EmojiFont& emoji) {
    std::vector<SpriteDef> out;

    // Block faces: the full tile with its picture.
    for (int i = 0; i < 28; ++i) {
        // Table row i becomes sprite number i + 1, so row 0 is Icon_Block_1. Reordering
        // BLOCK_FACES changes which picture a name stands for, and a change in its length must
        // also be made in this loop's bound of 28.
        out.push_back({"Icon_Block_" + std::to_string(i + 1),
                       128,
                       128,
                       {0, 0, 0, 0},
                       0.5,
                       0.5,
                       [i, &emoji](cairo_t* cr, int w, int h) {
                           // i is copied into the closure because the loop variable is gone by the
                           // time the painter runs.
                           const Rgb face = TileFace(BLOCK_FACES[i]);
                           TileBody(cr, w, h, face, Lighten(Hsv(BLOCK_FACES[i].hue, 0.55, 0.85), -0.15));
                           // The picture is centred on (64, 58), the middle of the face that
                           // TileBody drew between 6 and 122 across and 5 and 111 down. Draw
                           // reports failure with false, and then a numbered shape goes on the
                           // same tile.
                           if (!emoji.Draw(cr, BLOCK_FACES[i].emoji, 64, 58, 82)) FallbackFace(cr, i, face);
                       }});
    }
    // Plain tiles the board composes with.
    out.push_back({"Block_Bg", 128, 128, {0, 0, 0, 0}, 0.5, 0.5, [](cairo_t* cr, int w, int h) {
                       TileBody(cr, w, h, CREAM, Hex(0xD9B48A));
                   }});
    out.push_back({"Block_Back", 128, 128, {0, 0, 0, 0}, 0.5, 0.5, [](cairo_t* cr, int w, int h) {
                       TileBody(cr, w, h, Hex(0x8FB8FF), Hex(0x4E6FC4));
                       for (int k = 0; k < 4; ++k) {
                           // k % 2 picks the column and k / 2 the row, giving stars at (40, 36),
                           // (88, 36), (40, 78) and (88, 78).
                           Star(cr, 40 + (k % 2) * 48, 36 + (k / 2) * 42, 13, 6);
                           SetColor(cr, WHITE, 0.55);
                           cairo_fill(cr);
                       }
                   }});
    out.push_back({"Block_Shadow", 128, 128, {0, 0, 0, 0}, 0.5, 0.5, [](cairo_t* cr, int w, int h) {
                       SoftShadow(
                           cr, w, h, [](cairo_t* c) { RoundRect(c, 8, 8, 112, 112, 24); }, 0, 2, 8, SHADOW, 0.5);
                   }});
    out.push_back({"Block_Select", 128, 128, {0, 0, 0, 0}, 0.5, 0.5, [](cairo_t* cr, int, int) {
                       // Both strokes follow one outline, the thin white one along the middle of
                       // the yellow. The yellow line reaches 3.5 beyond the outline, to within
                       // half a pixel of the top edge, so a wider line would be cut off.
                       StrokeRoundRect(cr, 5, 4, 118, 118, 25, 7, Hex(0xFFE15A));
                       StrokeRoundRect(cr, 5, 4, 118, 118, 25, 2.5, WHITE, 0.8);
                   }});
    out.push_back({"Block_Slot", 128, 128, {0, 0, 0, 0}, 0.5, 0.5, [](cairo_t* cr, int, int) {
                       RoundRect(cr, 8, 8, 112, 112, 22);
                       SetColor(cr, Hex(0x2B2F6B), 0.35);
                       cairo_fill(cr);
                       StrokeRoundRect(cr, 8, 8, 112, 112, 22, 3, WHITE, 0.35);
                   }});

    // Currency.
    out.push_back(Icon("Icon_Coin_1", 96, [](cairo_t* cr, int w, int h) { Coin(cr, w, h, 50, 50, 40); }));
    out.push_back(Icon("Icon_Coin_2", 96, [](cairo_t* cr, int w, int h) {
        Coin(cr, w, h, 38, 42, 30);
        Coin(cr, w, h, 62, 60, 30);
    }));
    out.push_back(Icon("Icon_Coin_3", 96, [](cairo_t* cr, int w, int h) {
        CoinStack(cr, 26, 82, 3);
        CoinStack(cr, 74, 82, 4);
        // The upright coin comes last, so it stands in front of both stacks.
        Coin(cr, w, h, 50, 52, 30);
    }));
    out.push_back(Icon("Icon_Coin_4", 96, [](cairo_t* cr, int w, int h) {
        CoinStack(cr, 22, 84, 4);
        CoinStack(cr, 50, 84, 7);
        CoinStack(cr, 78, 84, 5);
        Coin(cr, w, h, 34, 66, 20);
        Coin(cr, w, h, 68, 68, 20);
    }));
    out.push_back(Icon("Icon_Coin_5", 96, [](cairo_t* cr, int w, int h) {
        // A bag of coins tied at the top.
        auto bag = [](cairo_t* c) {
            cairo_new_path(c);
            cairo_move_to(c, 38, 30);
            cairo_curve_to(c, 8, 44, 8, 92, 50, 92);
            cairo_curve_to(c, 92, 92, 92, 44, 62, 30);
            cairo_close_path(c);
        };
        SoftShadow(cr, w, h, bag, 0, 3, 5, SHADOW, 0.35);
        GlossyFill(cr, bag, Hex(0xC98A4B), 4, 30, 92);
        auto neck = [](cairo_t* c) {
            cairo_new_path(c);
            Polygon(c, {36, 12, 64, 12, 58, 30, 42, 30});
        };
        GlossyFill(cr, neck, Hex(0xC98A4B), 4, 12, 30);
        // The red band covers y from 26 to 34 and hides the seam at y = 30 where the neck meets
        // the bag.
        RoundRect(cr, 34, 26, 32, 8, 4);
        SetColor(cr, RED);
        cairo_fill(cr);
        Coin(cr, w, h, 50, 64, 20);
        Coin(cr, w, h, 22, 82, 13);
        Coin(cr, w, h, 80, 84, 12);
    }));
    out.push_back(Icon("Icon_Diamond_1", 96, [](cairo_t* cr, int w, int h) { Gem(cr, w, h, 50, 52, 86, GEM); }));
    out.push_back(Icon("Icon_Diamond_2", 96, [](cairo_t* cr, int w, int h) {
        Gem(cr, w, h, 34, 42, 56, GEM);
        Gem(cr, w, h, 64, 60, 62, GEM);
    }));
    out.push_back(Icon("Icon_Diamond_3", 96, [](cairo_t* cr, int w, int h) {
        // Listed back to front: the two side gems are partly covered by the middle one.
        Gem(cr, w, h, 28, 64, 48, GEM);
        Gem(cr, w, h, 72, 64, 48, GEM);
        Gem(cr, w, h, 50, 42, 58, GEM);
    }));
    out.push_back(Icon("Icon_Diamond_4", 96, [](cairo_t* cr, int w, int h) {
        Gem(cr, w, h, 24, 70, 40, GEM);
        Gem(cr, w, h, 76, 70, 40, GEM);
        Gem(cr, w, h, 36, 42, 46, Hex(0xB06BFF));
        Gem(cr, w, h, 64, 44, 46, GEM);
        Gem(cr, w, h, 50, 68, 50, Hex(0xFF5BA7));
    }));
    out.push_back(Icon("Icon_Diamond_5", 96, [](cairo_t* cr, int w, int h) {
        // A treasure chest brimming with gems.
        Gem(cr, w, h, 30, 40, 36, Hex(0xB06BFF));
        Gem(cr, w, h, 70, 38, 38, Hex(0xFF5BA7));
        Gem(cr, w, h, 50, 32, 44, GEM);
        // The chest follows the gems, so its front hides whatever hangs below y = 48. The middle
        // gem, for example, reaches down to about 52.2.
        auto chest = [](cairo_t* c) { RoundRect(c, 10, 48, 80, 42, 8); };
        SoftShadow(cr, w, h, chest, 0, 3, 5, SHADOW, 0.35);
        GlossyFill(cr, chest, Hex(0xB8733A), 4, 48, 90);
        cairo_rectangle(cr, 10, 56, 80, 7);
        SetColor(cr, GOLD);
        cairo_fill(cr);
        RoundRect(cr, 42, 58, 16, 18, 4);
        SetColor(cr, GOLD);
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x8A5200));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }));

    // Stars, lock, tick and badges.
    auto star = [](Rgb base, bool empty) {
        // Both flags are copied into the returned body, which Icon later wraps in the design box.
        return [base, empty](cairo_t* cr, int w, int h) {
            auto path = [](cairo_t* c) { Star(c, 50, 54, 44, 21); };
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            if (!empty) SoftShadow(cr, w, h, path, 0, 3, 5, SHADOW, 0.35);
            path(cr);
            SetColor(cr, Lighten(base, -0.4));
            // Half of each stroke lies outside the star: 6 units of dark, then 3 of the base
            // colour over it. That leaves a 3 unit dark rim and makes the star a little fatter,
            // with tips rounded by the join style.
            cairo_set_line_width(cr, 12);
            cairo_stroke(cr);
            path(cr);
            SetColor(cr, base);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            // The empty star ends here with a flat fill; without shadow and gloss it looks sunken
            // next to the earned one.
            if (empty) {
                path(cr);
                SetColor(cr, base);
                cairo_fill(cr);
                return;
            }
            GlossyFill(cr, path, base, 0, 10, 95);
        };
    };
    out.push_back(Icon("Icon_Star", 96, star(GOLD, false)));
    out.push_back(Icon("Icon_Star_Empty", 96, star(Hex(0xB9C2DA), true)));
    out.push_back(Icon("Icon_Lock", 96, [](cairo_t* cr, int w, int h) {
        ThickStroke(
            cr,
            [](cairo_t* c) {
                cairo_new_path(c);
                cairo_move_to(c, 30, 48);
                cairo_line_to(c, 30, 34);
                // From pi to 2 pi the arc passes over the top, as y points down, and so joins the
                // two uprights into a shackle. Their lower ends at y = 48 are hidden by the body,
                // which starts at 44 and is drawn afterwards.
                cairo_arc(c, 50, 34, 20, M_PI, 2 * M_PI);
                cairo_line_to(c, 70, 48);
            },
            Hex(0xCFD8E6), Hex(0x56607A), 9, 3);
        auto body = [](cairo_t* c) { RoundRect(c, 18, 44, 64, 46, 12); };
        SoftShadow(cr, w, h, body, 0, 3, 5, SHADOW, 0.35);
        GlossyFill(cr, body, GOLD, 4, 44, 90);
        Circle(cr, 50, 62, 7);
        Polygon(cr, {46, 64, 54, 64, 56, 78, 44, 78});
        SetColor(cr, Hex(0x7A4A00));
        cairo_fill(cr);
    }));
    out.push_back(Icon("Icon_Tick", 96, [](cairo_t* cr, int, int) {
        ThickStroke(cr, Lines({{20, 52, 42, 74, 82, 28}}), Hex(0x6EE05A), Hex(0x2D7A2A), 14, 4);
    }));
    out.push_back(Icon("Icon_RedPoint", 36, [](cairo_t* cr, int, int) {
        // The white disc is 9 units larger in radius than the red one. At 36 pixels that is a ring
        // of about 3 pixels.
        Circle(cr, 50, 50, 42);
        SetColor(cr, WHITE);
        cairo_fill(cr);
        GlossyFill(
            cr, [](cairo_t* c) { Circle(c, 50, 50, 33); }, Hex(0xFF3B3B), 0, 17, 83);
    }));
    out.push_back(Icon("Badge_Count", 48, [](cairo_t* cr, int, int) {
        Circle(cr, 50, 50, 44);
        SetColor(cr, WHITE);
        cairo_fill(cr);
        GlossyFill(
            cr, [](cairo_t* c) { Circle(c, 50, 50, 36); }, RED, 0, 14, 86);
    }));

    // Props.
    out.push_back(Icon("Icon_Revoke", 96, [](cairo_t* cr, int, int) {
        // A U-turn arrow pointing back to the left: undo.
        const Rgb fill = Hex(0x5EC8FF), dark = Hex(0x1D5C9E);
        ThickStroke(
            cr,
            [](cairo_t* c) {
                cairo_new_path(c);
                cairo_move_to(c, 40, 32);
                cairo_line_to(c, 62, 32);
                // Sweeping from -pi / 2 to pi / 2 bulges to the right and links the upper bar at y
                // = 32 with the lower one at y = 72.
                cairo_arc(c, 62, 52, 20, -M_PI / 2, M_PI / 2);
                cairo_line_to(c, 38, 72);
            },
            fill, dark, 13, 4);
        // Angle pi points left, so the tip lands at x = 26 - 19 = 7.
        OutlinedArrowHead(cr, 26, 32, M_PI, 19, fill, dark);
    }));
    out.push_back(Icon("Icon_Magic", 96, [](cairo_t* cr, int w, int h) {
        ThickStroke(cr, Lines({{20, 82, 58, 44}}), Hex(0x7A55D9), Hex(0x2F1E66), 12, 4);
        // Repaints the upper end of the wand in white at the same width, so it reads as a tip. The
        // star drawn next overlaps it.
        ThickStroke(cr, Lines({{52, 50, 58, 44}}), WHITE, Hex(0x2F1E66), 12, 4);
        auto s = [](cairo_t* c) { Star(c, 66, 34, 24, 11); };
        SoftShadow(cr, w, h, s, 0, 2, 4, SHADOW, 0.3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        GlossyFill(cr, s, GOLD, 4, 10, 58);
        // Writing std::array on the first item is what gives the list its element type; bare inner
        // braces could not be deduced.
        for (auto [x, y, r] : {std::array<double, 3>{26, 30, 7}, {84, 66, 6}, {40, 14, 5}}) {
            Star(cr, x, y, r, r * 0.3, 4);
            SetColor(cr, Hex(0xFFE15A));
            cairo_fill(cr);
        }
    }));
    out.push_back(Icon("Icon_Shuffling", 96, [](cairo_t* cr, int, int) {
        auto arrow = [&](bool down, Rgb fill, Rgb dark) {
            PathFn p = [down](cairo_t* c) {
                cairo_new_path(c);
                // down swaps the start and end heights, so one curve serves both arrows. Each
                // control point shares its end's height, which makes the line leave and arrive
                // level and meet a head at angle 0 without a kink.
                const double y0 = down ? 28 : 72, y1 = down ? 72 : 28;
                cairo_move_to(c, 16, y0);
                cairo_curve_to(c, 46, y0, 46, y1, 70, y1);
            };
            ThickStroke(cr, p, fill, dark, 11, 4);
            OutlinedArrowHead(cr, 74, down ? 72 : 28, 0, 18, fill, dark);
        };
        arrow(true, Hex(0xFFB13B), Hex(0x9A5100));
        // Drawn second, so the green arrow passes over the orange one where they cross.
        arrow(false, Hex(0x6EDB5A), Hex(0x2D7A2A));
    }));

    // Menu glyphs: white on the coloured round buttons.
    out.push_back(Icon("Icon_Setting", 96, [](cairo_t* cr, int w, int h) {
        WhiteGlyph(
            cr, w, h,
            [](cairo_t* c) {
                // The path function sets the fill rule itself, as WhiteGlyph has no parameter for
                // it. WhiteGlyph calls it between a save and a restore, so the rule does not reach
                // later shapes.
                cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
                GearPath(c, 50, 50, 36);
            },
            nullptr, 0);
    }));
    out.push_back(Icon("Icon_Pause", 96, [](cairo_t* cr, int w, int h) {
        WhiteGlyph(
            cr, w, h,
            [](cairo_t* c) {
                RoundRect(c, 26, 20, 17, 60, 6);
                RoundRect(c, 57, 20, 17, 60, 6);
            },
            nullptr, 0);
    }));
    out.push_back(Icon("Icon_Play", 96, [](cairo_t* cr, int w, int h) {
        WhiteGlyph(
            cr, w, h,
            [](cairo_t* c) {
                cairo_new_path(c);
                Polygon(c, {32, 18, 80, 50, 32, 82});
            },
            nullptr, 0);
    }));
    out.push_back(Icon("Icon_Home", 96, [](cairo_t* cr, int w, int h) {
        WhiteGlyph(
            cr, w, h,
            [](cairo_t* c) {
                cairo_new_path(c);
                // The points from (58, 84) through (58, 62) and (42, 62) to (42, 84) notch the
                // doorway into the single outline, so no separate hole is needed.
                Polygon(c, {50, 14, 88, 48, 76, 48, 76, 84, 58, 84, 58, 62, 42, 62, 42, 84, 24, 84, 24, 48, 12, 48});
            },
            nullptr, 0);
    }));
    out.push_back(Icon("Icon_Account", 96, [](cairo_t* cr, int w, int h) {
        WhiteGlyph(
            cr, w, h,
            [](cairo_t* c) {
                cairo_new_path(c);
                cairo_arc(c, 50, 34, 17, 0, 2 * M_PI);
                cairo_close_path(c);
                // Closing the head leaves a current point on it, so this move is needed to keep
                // the shoulders apart. Their curve peaks at y = 61.5 and the head ends at 51;
                // after the 3 unit outlines on both sides, a gap of 4.5 remains.
                cairo_move_to(c, 18, 84);
                cairo_curve_to(c, 18, 54, 82, 54, 82, 84);
                cairo_close_path(c);
            },
            nullptr, 0);
    }));
    out.push_back(Icon("Icon_Replay", 96, [](cairo_t* cr, int w, int h) {
        WhiteGlyph(
            cr, w, h, [](cairo_t* c) { ArrowHead(c, 74, 30, -M_PI * 0.15, 18); },
            [](cairo_t* c) {
                cairo_new_path(c);
                // The arc covers 1.75 pi, or 315 degrees, which leaves a 45 degree gap near the
                // top. It starts at about (66.5, 29.3), where the filled arrow head sits over its
                // end.
                cairo_arc(c, 50, 52, 28, -M_PI * 0.3, M_PI * 1.45);
            },
            12);
    }));
    out.push_back(Icon("Icon_Close", 96, [](cairo_t* cr, int w, int h) {
        WhiteGlyph(cr, w, h, nullptr, Lines({{28, 28, 72, 72}, {72, 28, 28, 72}}), 14);
    }));
    out.push_back(Icon("Icon_Arrow", 96, [](cairo_t* cr, int w, int h) {
        WhiteGlyph(cr, w, h, nullptr, Lines({{24, 62, 50, 36, 76, 62}}), 14);
    }));
    out.push_back(Icon("Icon_Rule", 96, [](cairo_t* cr, int w, int h) {
        WhiteGlyph(
            cr, w, h, [](cairo_t* c) { Circle(c, 50, 80, 8); },
            [](cairo_t* c) {
                cairo_new_path(c);
                // The arc ends at 2.3 pi, near (60, 47.8), and the curve carries on from there to
                // (50, 62). The dot is a separate filled path whose upper edge is at y = 72.
                cairo_arc(c, 50, 34, 17, M_PI * 1.05, M_PI * 2.3);
                cairo_curve_to(c, 52, 52, 50, 54, 50, 62);
            },
            12);
    }));
    out.push_back(
        Icon("Icon_Music_On", 96, [](cairo_t* cr, int w, int h) { WhiteGlyph(cr, w, h, NotePath, nullptr, 0); }));
    out.push_back(Icon("Icon_Music_Off", 96, [](cairo_t* cr, int w, int h) {
        WhiteGlyph(cr, w, h, NotePath, nullptr, 0);
        // Must follow the glyph, or the white note would cover the slash.
        ThickStroke(cr, Lines({{18, 18, 84, 84}}), Hex(0xFF4D4D), Hex(0x7A1010), 9, 3);
    }));
    out.push_back(Icon("Icon_Sound_On", 96, [](cairo_t* cr, int w, int h) {
        WhiteGlyph(
            cr, w, h, SpeakerPath,
            [](cairo_t* c) {
                cairo_new_path(c);
                cairo_arc(c, 52, 50, 16, -0.8, 0.8);
                // Without this, Cairo would draw a straight line from the end of the first sound
                // wave to the start of the second.
                cairo_new_sub_path(c);
                cairo_arc(c, 52, 50, 32, -0.8, 0.8);
            },
            8);
    }));
    out.push_back(Icon("Icon_Sound_Off", 96, [](cairo_t* cr, int w, int h) {
        WhiteGlyph(cr, w, h, SpeakerPath, nullptr, 0);
        ThickStroke(cr, Lines({{62, 36, 86, 64}, {86, 36, 62, 64}}), Hex(0xFF4D4D), Hex(0x7A1010), 8, 3);
    }));
    out.push_back(Icon("Icon_Plus", 96, [](cairo_t* cr, int w, int h) {
        WhiteGlyph(cr, w, h, nullptr, Lines({{50, 24, 50, 76}, {24, 50, 76, 50}}), 15);
    }));
    out.push_back(Icon("Icon_Minus", 96, [](cairo_t* cr, int w, int h) {
        WhiteGlyph(cr, w, h, nullptr, Lines({{24, 50, 76, 50}}), 15);
    }));
    out.push_back(Icon("Icon_Level", 96, [](cairo_t* cr, int w, int h) {
        WhiteGlyph(
            cr, w, h,
            [](cairo_t* c) {
                // Fills a 2 x 2 grid with squares from 20 to 47 and from 53 to 80. The gap of 6 is
                // exactly taken up by the 3 unit outlines of neighbouring squares.
                for (int k = 0; k < 4; ++k) RoundRect(c, 20 + (k % 2) * 33, 20 + (k / 2) * 33, 27, 27, 7);
            },
            nullptr, 0);
    }));
    out.push_back(Icon("Icon_Others", 96, [](cairo_t* cr, int w, int h) {
        WhiteGlyph(
            cr, w, h,
            [](cairo_t* c) {
                for (int k = 0; k < 3; ++k) Circle(c, 24 + k * 26, 50, 9);
            },
            nullptr, 0);
    }));

    // Feature icons: colourful pictures for the main menu.
    auto emojiIcon = [&emoji](std::string name, char32_t cp) {
        // This definition does not go through Icon, so the painter gets no scaling and must work
        // out its positions from w and h: at 96 pixels the emoji is centred on 48 with a size of
        // about 88.3.
        return SpriteDef{std::move(name), 96, 96, {0, 0, 0, 0}, 0.5, 0.5, [cp, &emoji](cairo_t* cr, int w, int h) {
                             // If the font cannot draw the code point, a plain purple disc takes
                             // its place, so the icon is never blank.
                             if (!emoji.Draw(cr, cp, w / 2.0, h / 2.0, w * 0.92)) {
                                 Circle(cr, w / 2.0, h / 2.0, w * 0.4);
                                 SetColor(cr, PURPLE);
                                 cairo_fill(cr);
                             }
                         }};
    };
    out.push_back(emojiIcon("Icon_Sign", U'\U0001F4C5'));
    out.push_back(emojiIcon("Icon_Redeem", U'\U0001F39F'));
    out.push_back(emojiIcon("Icon_WallPaper", U'\U0001F5BC'));
    out.push_back(emojiIcon("Icon_Shop", U'\U0001F6D2'));
    out.push_back(emojiIcon("Icon_Hand", U'\U0001F446'));
    out.push_back(emojiIcon("Icon_Gift", U'\U0001F381'));
    out.push_back(Icon("Icon_Ads", 96, [](cairo_t* cr, int w, int h) {
        auto body = [](cairo_t* c) { RoundRect(c, 10, 22, 80, 58, 14); };
        SoftShadow(cr, w, h, body, 0, 3, 5, SHADOW, 0.35);
        GlossyFill(cr, body, Hex(0xFF6B8A), 4, 22, 80);
        cairo_new_path(cr);
        Polygon(cr, {40, 36, 64, 51, 40, 66});
        SetColor(cr, WHITE);
        cairo_fill(cr);
    }));
    out.push_back(Icon("Icon_NoAds", 96, [](cairo_t* cr, int w, int h) {
        auto body = [](cairo_t* c) { RoundRect(c, 14, 28, 72, 46, 12); };
        GlossyFill(cr, body, Hex(0x8A93B8), 4, 28, 74);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 30);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, "AD", &ext);
        cairo_move_to(cr, 50 - ext.width / 2 - ext.x_bearing, 51 - ext.height / 2 - ext.y_bearing);
        SetColor(cr, WHITE);
        cairo_show_text(cr, "AD");
        SoftShadow(
            cr, w, h, [](cairo_t* c) { Circle(c, 50, 51, 40); }, 0, 2, 4, SHADOW, 0.0);
        // Ring and slash form one path and are stroked together. The slash is centred on (50, 51)
        // and reaches about 38.2 each way, so its ends meet the ring of radius 38.
        Circle(cr, 50, 51, 38);
        cairo_move_to(cr, 23, 24);
        cairo_line_to(cr, 77, 78);
        SetColor(cr, Hex(0x7A1010));
        cairo_set_line_width(cr, 13);
        // The path is kept for the red stroke, which at width 8 over 13 leaves 2.5 of dark edge on
        // each side.
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(0xFF4D4D));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }));
    out.push_back(Icon("Icon_Turn", 96, [](cairo_t* cr, int w, int h) {
        const Rgb colors[6] = {PINK, GOLD, BLUE, GREEN, ORANGE, PURPLE};
        SoftShadow(
            cr, w, h, [](cairo_t* c) { Circle(c, 50, 52, 42); }, 0, 3, 5, SHADOW, 0.35);
        for (int k = 0; k < 6; ++k) {
            // Each sector spans 30 degrees to either side of its middle, and sector 0 is centred
            // at the top.
            WheelSector(cr, 50, 50, 40, -M_PI / 2 - M_PI / 6 + k * M_PI / 3, -M_PI / 2 + M_PI / 6 + k * M_PI / 3);
            SetColor(cr, colors[k]);
            cairo_fill(cr);
        }
        // The rim and the hub come after the sectors, covering their outer edges and the point
        // where they all meet.
        Circle(cr, 50, 50, 40);
        SetColor(cr, Hex(0xE08A00));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        Circle(cr, 50, 50, 10);
        SetColor(cr, WHITE);
        cairo_fill(cr);
    }));

    // Lucky wheel: slot k is centred under the pointer at the top once the wheel has turned by k * 60.
    out.push_back({"LuckyTurn_Wheel", 480, 480, {0, 0, 0, 0}, 0.5, 0.5, [](cairo_t* cr, int w, int h) {
                       // Pixel coordinates in a 480 square. The outermost disc has radius 216 + 18
                       // = 234 and so stays 6 pixels clear of each side; the gold disc is 6
                       // smaller, which leaves a darker rim around it.
                       const double c = 240, r = 216;
                       SoftShadow(
                           cr, w, h, [&](cairo_t* x) { Circle(x, c, c + 4, r + 18); }, 0, 4, 10, SHADOW, 0.4);
                       Circle(cr, c, c, r + 18);
                       SetColor(cr, Hex(0xE0821B));
                       cairo_fill(cr);
                       GlossyFill(
                           cr, [&](cairo_t* x) { Circle(x, c, c, r + 12); }, GOLD, 0, c - r, c + r);
                       const Rgb colors[6] = {Hex(0xFF8FB8), Hex(0xFFE27A), Hex(0x8CC8FF),
                                              Hex(0x9BE58A), Hex(0xFFB86B), Hex(0xC2A3FF)};
                       for (int k = 0; k < 6; ++k) {
                           // A positive turn about z is anticlockwise on screen, so the slot that a turn
                           // of k * 60 degrees brings under the pointer sits k * 60 degrees clockwise.
                           const double mid = -M_PI / 2 + k * M_PI / 3;
                           // Slot 0 spans -120 to -60 degrees, around the top, and slot 1 spans
                           // -60 to 0. The order of colors is thus the order of slots clockwise,
                           // and moving an entry moves its slot.
                           WheelSector(cr, c, c, r, mid - M_PI / 6, mid + M_PI / 6);
                           SetColor(cr, colors[k]);
                           cairo_fill(cr);
                           // The flat fill has used up the sector, so it is built again for the
                           // white sheen, which fades from 0.35 opacity near the hub to nothing at
                           // the edge.
                           WheelSector(cr, c, c, r, mid - M_PI / 6, mid + M_PI / 6);
                           ApplyGradient(cr, cairo_pattern_create_radial(c, c, r * 0.2, c, c, r),
                                         {{0, 1, 1, 1, 0.35}, {1, 1, 1, 1, 0}}, cairo_fill);
                       }
                       for (int k = 0; k < 6; ++k) {
                           // Spokes lie on the borders between sectors, 30 degrees past each
                           // middle. They are collected in one path and stroked after all six
                           // sectors, so no sector covers half of a line.
                           const double a = -M_PI / 2 + M_PI / 6 + k * M_PI / 3;
                           cairo_move_to(cr, c, c);
                           cairo_line_to(cr, c + r * std::cos(a), c + r * std::sin(a));
                       }
                       SetColor(cr, WHITE);
                       cairo_set_line_width(cr, 6);
                       cairo_stroke(cr);
                       Circle(cr, c, c, r);
                       SetColor(cr, Hex(0xC96A00));
                       cairo_set_line_width(cr, 5);
                       cairo_stroke(cr);
                   }});
    out.push_back({"LuckyTurn_Pointer", 96, 120, {0, 0, 0, 0}, 0.5, 0.5, [](cairo_t* cr, int w, int h) {
                       auto p = [](cairo_t* c) {
                           cairo_new_path(c);
                           // Runs over the top from the lower left, at 144 degrees, round to the
                           // lower right, at 36. The lines that follow meet at (48, 112), so the
                           // pointer aims down the image.
                           cairo_arc(c, 48, 42, 34, M_PI * 0.8, M_PI * 2.2);
                           cairo_line_to(c, 48, 112);
                           cairo_close_path(c);
                       };
                       SoftShadow(cr, w, h, p, 0, 3, 5, SHADOW, 0.4);
                       GlossyFill(cr, p, RED, 4, 8, 112);
                       Circle(cr, 48, 42, 14);
                       SetColor(cr, GOLD);
                       cairo_fill(cr);
                   }});
    out.push_back(Icon("LuckyTurn_Lamp_On", 32, [](cairo_t* cr, int, int) {
        // cairo_paint covers the entire sprite, not a shape. The last stop is fully transparent at
        // radius 50, and the gradient keeps that value beyond it, so the corners stay empty.
        ApplyGradient(cr, cairo_pattern_create_radial(50, 50, 5, 50, 50, 50),
                      {{0, 1, 1, 0.85, 1}, {0.5, 1, 0.85, 0.3, 1}, {1, 1, 0.7, 0.2, 0}}, cairo_paint);
    }));
    out.push_back(Icon("LuckyTurn_Lamp_Off", 32, [](cairo_t* cr, int, int) {
        Circle(cr, 50, 50, 30);
        SetColor(cr, Hex(0xFFF0C8));
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0xC98A2A));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }));

    // Effects: small sprites that fly, fall and sparkle.
    out.push_back(Icon("Eff_Petal", 48, [](cairo_t* cr, int, int) {
        cairo_new_path(cr);
        cairo_move_to(cr, 50, 92);
        cairo_curve_to(cr, 4, 62, 12, 14, 40, 10);
        // Dips from y = 10 to about 19 in the middle, which cuts the notch at the petal's tip.
        cairo_curve_to(cr, 46, 22, 54, 22, 60, 10);
        cairo_curve_to(cr, 88, 14, 96, 62, 50, 92);
        cairo_close_path(cr);
        // The preserving fill is passed so that the petal's path survives for the outline stroke
        // below.
        ApplyGradient(cr, cairo_pattern_create_linear(0, 10, 0, 92), {{0, 1.0, 0.82, 0.9}, {1, 1.0, 0.45, 0.66}},
                      cairo_fill_preserve);
        SetColor(cr, Hex(0xE0407A), 0.8);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }));
    out.push_back(Icon("Eff_Coin", 64, [](cairo_t* cr, int w, int h) { Coin(cr, w, h, 50, 50, 40); }));
    out.push_back(Icon("Eff_Diamond", 64, [](cairo_t* cr, int w, int h) { Gem(cr, w, h, 50, 52, 84, GEM); }));
    out.push_back(Icon("Eff_Sparkle", 64, [](cairo_t* cr, int, int) {
        ApplyGradient(cr, cairo_pattern_create_radial(50, 50, 2, 50, 50, 46),
                      {{0, 1, 1, 0.9, 0.9}, {1, 1, 0.9, 0.4, 0}}, cairo_paint);
        Star(cr, 50, 50, 46, 8, 4);
        SetColor(cr, WHITE);
        cairo_fill(cr);
    }));
    out.push_back(Icon("Eff_Glow", 128, [](cairo_t* cr, int, int) {
        for (int k = 0; k < 12; ++k) {
            const double a = k * M_PI / 6;
            cairo_move_to(cr, 50, 50);
            // Twelve wedges, 30 degrees apart and 0.24 radians, about 14 degrees, wide. All are
            // collected before a single fill, so one radial fade to transparent covers the whole
            // burst.
            cairo_arc(cr, 50, 50, 50, a - 0.12, a + 0.12);
            cairo_close_path(cr);
        }
        ApplyGradient(cr, cairo_pattern_create_radial(50, 50, 4, 50, 50, 50),
                      {{0, 1, 0.95, 0.6, 0.9}, {1, 1, 0.85, 0.3, 0}}, cairo_fill);
    }));

    // Main menu title: the name spelt on tiles, the game's own look.
    out.push_back(
        {"Main_Word", 512, 256, {0, 0, 0, 0}, 0.5, 0.5, [](cairo_t* cr, int w, int h) {
             const char* rows[2] = {"TRIPLE", "TILES"};
             const double tile = 74, gap = 6;
             const Rgb colors[6] = {RED, ORANGE, GOLD, GREEN, BLUE, PURPLE};
             int colorIndex = 0;
             for (int r = 0; r < 2; ++r) {
                 const int n = static_cast<int>(std::string(rows[r]).size());
                 // Width of a row including the gaps between tiles, used to centre it. Six letters
                 // take 6 * 74 + 5 * 6 = 474 and start at x = 19; five take 394 and start at x =
                 // 59.
                 const double rowW = n * tile + (n - 1) * gap;
                 for (int k = 0; k < n; ++k) {
                     const double x = (w - rowW) / 2 + k * (tile + gap);
                     // Odd letters sit 8 pixels lower than even ones. The first row starts at y =
                     // 20 or 28, the second at 128 or 136, so the lowest tile ends at 210 of 256,
                     // before its slight tilt.
                     const double y = 22 + r * (tile + 34) + ((k % 2) ? 6 : -2);
                     // The index runs on across both rows. With six colours and six letters in the
                     // first row, the second starts with red again.
                     const Rgb c = colors[colorIndex++ % 6];
                     cairo_save(cr);
                     // Moving to the tile's centre, turning, and moving back by half a tile makes
                     // it tilt about its own middle. The tilt cycles through -0.06, 0 and 0.06
                     // radians, and from here on the tile's corner is (0, 0).
                     cairo_translate(cr, x + tile / 2, y + tile / 2);
                     cairo_rotate(cr, ((k % 3) - 1) * 0.06);
                     cairo_translate(cr, -tile / 2, -tile / 2);
                     auto body = [tile](cairo_t* cc) { RoundRect(cc, 0, 0, tile, tile, 16); };
                     SoftShadow(cr, w, h, body, 0, 4, 6, SHADOW, 0.4);
                     RoundRect(cr, 0, 0, tile, tile, 16);
                     SetColor(cr, Lighten(c, -0.35));
                     cairo_fill(cr);
                     GlossyFill(
                         cr, [tile](cairo_t* cc) { RoundRect(cc, 0, 0, tile, tile - 8, 16); }, c, 0, 0, tile - 8);
                     // A one letter string with its terminating zero, since Cairo's text calls
                     // take C strings.
                     const char letter[2] = {rows[r][k], 0};
                     cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
                     cairo_set_font_size(cr, 52);
                     cairo_text_extents_t ext;
                     cairo_text_extents(cr, letter, &ext);
                     // Centred on the lit face, which is 8 pixels shorter than the tile, so the
                     // letter does not sink into the lip.
                     cairo_move_to(cr, tile / 2 - ext.width / 2 - ext.x_bearing,
                                   (tile - 8) / 2 - ext.height / 2 - ext.y_bearing);
                     cairo_text_path(cr, letter);
                     SetColor(cr, Lighten(c, -0.55));
                     cairo_set_line_width(cr, 6);
                     cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                     cairo_stroke_preserve(cr);
                     SetColor(cr, WHITE);
                     cairo_fill(cr);
                     cairo_restore(cr);
                 }
             }
         }});
    // Main menu decoration behind the title.
    out.push_back({"Main_Flower", 256, 256, {0, 0, 0, 0}, 0.5, 0.5, [](cairo_t* cr, int, int) {
                       // Five petals are collected in one path, stroked, and then filled. The fill
                       // hides the outlines inside the flower, so only its outer contour keeps a
                       // dark edge. A petal reaches 0.55 + 0.47 = 1.02 times r from the centre.
                       auto flower = [cr](double x, double y, double r, Rgb petal, double turn) {
                           for (int k = 0; k < 5; ++k) {
                               const double a = turn + k * 2 * M_PI / 5;
                               Circle(cr, x + r * 0.55 * std::cos(a), y + r * 0.55 * std::sin(a), r * 0.47);
                           }
                           SetColor(cr, Lighten(petal, -0.25));
                           cairo_set_line_width(cr, 3);
                           cairo_stroke_preserve(cr);
                           SetColor(cr, petal);
                           cairo_fill(cr);
                           Circle(cr, x, y, r * 0.3);
                           SetColor(cr, GOLD);
                           cairo_fill_preserve(cr);
                           SetColor(cr, Hex(0xE08A00));
                           cairo_stroke(cr);
                       };
                       // Each item is a leaf's centre and its turn in radians. The leaves are
                       // drawn before the flowers, which cover their inner parts. A unit circle is
                       // stretched to 34 by 14, and the stretch is undone before the fill.
                       for (auto [x, y, a] : {std::array<double, 3>{70, 190, -0.5}, {190, 196, 0.5}, {128, 140, 0.0}}) {
                           cairo_save(cr);
                           cairo_translate(cr, x, y);
                           cairo_rotate(cr, a);
                           cairo_scale(cr, 34, 14);
                           Circle(cr, 0, 0, 1);
                           cairo_restore(cr);
                           SetColor(cr, GREEN);
                           cairo_fill(cr);
                       }
                       // The large flower goes first; the two smaller ones overlap its lower
                       // petals.
                       flower(128, 96, 70, Hex(0xFF8FB8), 0.2);
                       flower(58, 160, 44, Hex(0xFFFFFF), 0.6);
                       flower(198, 164, 46, Hex(0xFFD36B), 1.1);
                   }});

    // Sliced panels, buttons, bars and frames.
    out.push_back(Sliced("Panel_Dialog", 160, 160, 56, 56, 56, 56, [](cairo_t* cr, int w, int h) {
        // The frame spans y from 6 to h - 10. The cream area below is inset by 10 at the top and
        // sides and by 12 at the bottom, so the orange border is slightly heavier there.
        auto outer = [w, h](cairo_t* c) { RoundRect(c, 8, 6, w - 16, h - 16, 40); };
        SoftShadow(cr, w, h, outer, 0, 4, 8, SHADOW, 0.4);
        GlossyFill(cr, outer, ORANGE, 0, 6, h - 10);
        RoundRect(cr, 18, 16, w - 36, h - 38, 30);
        SetColor(cr, CREAM);
        cairo_fill(cr);
        StrokeRoundRect(cr, 8, 6, w - 16, h - 16, 40, 3, Lighten(ORANGE, -0.4));
    }));
    out.push_back(Sliced("Panel_Title", 200, 96, 56, 40, 56, 40, [](cairo_t* cr, int w, int h) {
        auto p = [w, h](cairo_t* c) { RoundRect(c, 6, 6, w - 12, h - 16, 34); };
        SoftShadow(cr, w, h, p, 0, 3, 6, SHADOW, 0.35);
        GlossyFill(cr, p, PINK, 3, 6, h - 10);
    }));
    out.push_back(Sliced("Panel_Inner", 96, 96, 32, 32, 32, 32, [](cairo_t* cr, int w, int h) {
        RoundRect(cr, 4, 4, w - 8, h - 8, 24);
        SetColor(cr, Hex(0xF8E4C6));
        cairo_fill(cr);
        cairo_save(cr);
        // Limits the next stroke to the panel. Its outline is shifted 6 down, so it shows as a
        // band from y = 7 to 13 along the top and 3 pixels at the sides, while its lower edge
        // falls beyond the panel. That makes the panel look recessed. The restore also removes the
        // clip.
        RoundRect(cr, 4, 4, w - 8, h - 8, 24);
        cairo_clip(cr);
        StrokeRoundRect(cr, 4, 10, w - 8, h - 8, 24, 6, Hex(0xE2BE8E), 0.9);
        cairo_restore(cr);
    }));
    out.push_back(Sliced("Panel_Bar", 96, 96, 36, 36, 36, 36, [](cairo_t* cr, int w, int h) {
        auto p = [w, h](cairo_t* c) { RoundRect(c, 6, 5, w - 12, h - 12, 28); };
        SoftShadow(cr, w, h, p, 0, 3, 6, SHADOW, 0.3);
        p(cr);
        SetColor(cr, WHITE, 0.88);
        cairo_fill(cr);
        StrokeRoundRect(cr, 6, 5, w - 12, h - 12, 28, 3, Hex(0xC9B8F0));
    }));
    out.push_back(Sliced("Panel_Store", 160, 160, 56, 56, 56, 56, [](cairo_t* cr, int w, int h) {
        auto p = [w, h](cairo_t* c) { RoundRect(c, 8, 6, w - 16, h - 16, 36); };
        SoftShadow(cr, w, h, p, 0, 4, 8, SHADOW, 0.4);
        GlossyFill(cr, p, Hex(0x8A6BE0), 0, 6, h - 10);
        RoundRect(cr, 18, 16, w - 36, h - 36, 26);
        // Partly transparent, so the violet gloss underneath still tints the inner area.
        SetColor(cr, Hex(0x4A3596), 0.75);
        cairo_fill(cr);
    }));
    out.push_back(Sliced("Panel_Tip", 96, 72, 36, 32, 36, 32, [](cairo_t* cr, int w, int h) {
        RoundRect(cr, 2, 2, w - 4, h - 4, 30);
        SetColor(cr, Hex(0x231C3D), 0.82);
        cairo_fill(cr);
    }));
    const std::pair<const char*, Rgb> buttons[] = {{"Btn_Green", GREEN},   {"Btn_Yellow", GOLD},
                                                   {"Btn_Blue", BLUE},     {"Btn_Red", RED},
                                                   {"Btn_Purple", PURPLE}, {"Btn_Orange", ORANGE}};
    for (const auto& [name, color] : buttons) {
        // Names and colours are copied into the definition and its painter, so the local table may
        // vanish when this function returns. The rounded corners reach 36 pixels in from the sides
        // and, on the lit face, 46 up from the bottom.
        out.push_back(Sliced(name, 192, 108, 48, 48, 48, 44, ButtonPainter(color)));
    }
    const std::pair<const char*, Rgb> rounds[] = {{"Btn_Circle_Blue", BLUE},     {"Btn_Circle_Green", GREEN},
                                                  {"Btn_Circle_Pink", PINK},     {"Btn_Circle_Yellow", GOLD},
                                                  {"Btn_Circle_Purple", PURPLE}, {"Btn_Circle_Cyan", CYAN}};
    for (const auto& [name, color] : rounds) {
        // The round buttons have zero borders, as a circle has no straight part that could be
        // stretched.
        out.push_back({name, 112, 112, {0, 0, 0, 0}, 0.5, 0.5, RoundButtonPainter(color)});
    }
    out.push_back({"Btn_Prop", 128, 128, {0, 0, 0, 0}, 0.5, 0.5, RoundButtonPainter(Hex(0xFFF2D6))});
    // The 20 pixel borders hold the 2 pixel inset plus the radius of 18. They use up the full
    // height of 40, so the middle part is 56 pixels wide and has no height of its own.
    out.push_back(Sliced("Bar_Bg", 96, 40, 20, 20, 20, 20, [](cairo_t* cr, int w, int h) {
        RoundRect(cr, 2, 2, w - 4, h - 4, 18);
        SetColor(cr, Hex(0x3B2F6E), 0.55);
        cairo_fill_preserve(cr);
        SetColor(cr, WHITE, 0.8);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }));
    // Same size and borders as Bar_Bg, but inset by 5. The background's line ends at 3.5, so a
    // slim gap remains between the two when they are laid over each other at equal size.
    out.push_back(Sliced("Bar_Fill", 96, 40, 20, 20, 20, 20, [](cairo_t* cr, int w, int h) {
        GlossyFill(
            cr, [w, h](cairo_t* c) { RoundRect(c, 5, 5, w - 10, h - 10, 15); }, Hex(0x7BE04F), 0, 5, h - 5);
    }));
    out.push_back(Sliced("Bar_Fill_Time", 96, 40, 20, 20, 20, 20, [](cairo_t* cr, int w, int h) {
        GlossyFill(
            cr, [w, h](cairo_t* c) { RoundRect(c, 5, 5, w - 10, h - 10, 15); }, Hex(0xFFB13B), 0, 5, h - 5);
    }));
    out.push_back(Sliced("Frame_Level", 128, 128, 44, 44, 44, 44, [](cairo_t* cr, int w, int h) {
        // The lip ends at h - 7 and the face at h - 17, which leaves a 10 pixel lip at the bottom.
        auto lip = [w, h](cairo_t* c) { RoundRect(c, 6, 5, w - 12, h - 12, 26); };
        SoftShadow(cr, w, h, lip, 0, 3, 6, SHADOW, 0.35);
        lip(cr);
        SetColor(cr, Hex(0x2F7FD6));
        cairo_fill(cr);
        GlossyFill(
            cr, [w, h](cairo_t* c) { RoundRect(c, 6, 5, w - 12, h - 22, 26); }, Hex(0x5CB8FF), 0, 5, h - 17);
        StrokeRoundRect(cr, 12, 11, w - 24, h - 34, 20, 2.5, WHITE, 0.5);
    }));
    out.push_back(Sliced("Frame_Select", 128, 128, 44, 44, 44, 44, [](cairo_t* cr, int w, int h) {
        // The narrower yellow line lies along the middle of the orange one and leaves 2.5 pixels
        // of it on both sides. The centre of the sprite stays transparent.
        StrokeRoundRect(cr, 6, 6, w - 12, h - 12, 26, 10, Hex(0xFF9A2E));
        StrokeRoundRect(cr, 6, 6, w - 12, h - 12, 26, 5, Hex(0xFFE15A));
    }));
    out.push_back(Sliced("Frame_Thumb", 96, 96, 32, 32, 32, 32, [](cairo_t* cr, int w, int h) {
        StrokeRoundRect(cr, 5, 5, w - 10, h - 10, 18, 8, WHITE);
        StrokeRoundRect(cr, 1.5, 1.5, w - 3, h - 3, 22, 2, Hex(0xC9B8F0));
    }));
    out.push_back(Sliced("White", 16, 16, 6, 6, 6, 6, [](cairo_t* cr, int, int) {
        SetColor(cr, WHITE);
        cairo_paint(cr);
    }));
    out.push_back(Sliced("Mask_Round", 64, 64, 26, 26, 26, 26, [](cairo_t* cr, int w, int h) {
        // No inset here: the shape touches all four edges, and its radius of 24 fits within the 26
        // pixel borders.
        RoundRect(cr, 0, 0, w, h, 24);
        SetColor(cr, WHITE);
        cairo_fill(cr);
    }));
    auto toggle = [](bool on) {
        return [on](cairo_t* cr, int w, int h) {
            // The radius is half the track's height, so the ends are half circles: (64 - 12) / 2 =
            // 26.
            auto track = [w, h](cairo_t* c) { RoundRect(c, 4, 6, w - 8, h - 12, (h - 12) / 2.0); };
            GlossyFill(cr, track, on ? GREEN : Hex(0xB9C2DA), 3, 6, h - 6);
            // Puts the knob half the height away from the end it rests at. For 120 x 64 that is x
            // = 88 when on and 32 when off; with a knob radius of 24, it stays 8 pixels from the
            // edges.
            const double kx = on ? w - h / 2.0 : h / 2.0;
            SoftShadow(
                cr, w, h, [&](cairo_t* c) { Circle(c, kx, h / 2.0, h / 2.0 - 8); }, 0, 2, 4, SHADOW, 0.4);
            GlossyFill(
                cr, [&](cairo_t* c) { Circle(c, kx, h / 2.0, h / 2.0 - 8); }, WHITE, 2, 8, h - 8);
        };
    };
    out.push_back({"Toggle_On", 120, 64, {0, 0, 0, 0}, 0.5, 0.5, toggle(true)});
    out.push_back({"Toggle_Off", 120, 64, {0, 0, 0, 0}, 0.5, 0.5, toggle(false)});
    return out;
}

} // namespace artgen
