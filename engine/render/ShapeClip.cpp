/*
 * Cuts triangles to a region held as convex polygons, and cuts textured triangles where a shifted
 * texture repeats. FromTriangles and Intersect build regions through Add, which gives each polygon
 * counter-clockwise order and a bounding box at the same index; clipping and the point test rely
 * on both. All cutting ends in KeepInside, which trims a convex polygon by one line at a time.
 * Resulting triangles are appended to the caller's vector, which is not cleared first.
 */
#include "engine/render/ShapeClip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A region this much smaller than its hull (in squared pixels) still counts as filling it.
constexpr double AREA_SLACK = 0.5;

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the way from
// o to a, with y up. For (0,0), (4,0), (2,1) it is 4 * 1 - 0 * 2 = 4.
double Cross(double ox, double oy, double ax, double ay, double bx, double by) {
    return (ax - ox) * (by - oy) - (ay - oy) * (bx - ox);
}

// Shoelace sum, positive for counter-clockwise corners; Add uses the sign to find polygons that
// need reversing.
double SignedArea(const ClipShape::Polygon& p) {
    double sum = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2 &a = p[i], &b = p[(i + 1) % n];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return sum * 0.5;
}

bool Before(Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// One side of a polygon edge, as a signed distance (>= 0 inside). The edge is always worked from
// the same end, so the polygon on its other side gets exactly the negated distances, and a
// triangle crossing both is cut at the same points by each.
struct HalfPlane {
    Vector2 a, b;
    double sign = 1;
    HalfPlane(Vector2 p, Vector2 q) : a(p), b(q) {
        // The edge (4,0) to (0,0) is stored as (0,0) to (4,0) with sign -1, so the point (2,1)
        // gives -4: outside, as it would be for the edge in its given direction.
        if (Before(q, p)) {
            std::swap(a, b);
            sign = -1;
        }
    }
    // This is the distance multiplied by the edge's length. KeepInside needs just its sign and the
    // ratio of two such values, so no square root is taken.
    double operator()(float x, float y) const { return sign * Cross(a.x, a.y, b.x, b.y, x, y); }
};

Vertex Mix(const Vertex& p, const Vertex& q, double t) {
    auto f = [t](float x, float y) {
        return static_cast<float>(static_cast<double>(x) + (static_cast<double>(y) - x) * t);
    };
    auto c = [t](std::uint8_t x, std::uint8_t y) {
        // Adding 0.5 before the cut to an integer rounds to nearest: 10 and 20 at t = 0.25 give
        // 12.5, stored as 13.
        return static_cast<std::uint8_t>(static_cast<double>(x) + (static_cast<double>(y) - x) * t + 0.5);
    };
    return {f(p.x, q.x), f(p.y, q.y), c(p.r, q.r), c(p.g, q.g), c(p.b, q.b), c(p.a, q.a), f(p.u, q.u), f(p.v, q.v)};
}

Vector2 Mix(Vector2 p, Vector2 q, double t) {
    return {static_cast<float>(p.x + (static_cast<double>(q.x) - p.x) * t),
            static_cast<float>(p.y + (static_cast<double>(q.y) - p.y) * t)};
}

// These overloads let the clipping templates work on both drawing vertices and bare points.
float X(const Vertex& v) { return v.x; }
float Y(const Vertex& v) { return v.y; }
float X(Vector2 v) { return v.x; }
float Y(Vector2 v) { return v.y; }

// Keeps the part of a convex polygon where distance(corner) >= 0 (Sutherland-Hodgman step).
template <class P, class Distance>
void KeepInside(std::vector<P>& polygon, std::vector<P>& scratch, const Distance& distance) {
    scratch.clear();
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const P& p = polygon[i];
        const P& q = polygon[(i + 1) % n];
        const double dp = distance(p), dq = distance(q);
        // A corner exactly on the line counts as inside. If its neighbour is outside, the crossing
        // below lands on the same point, so a result may hold repeated corners.
        if (dp >= 0) scratch.push_back(p);
        if ((dp >= 0) != (dq >= 0)) {
            // From the same end of the edge whichever way round it is walked.
            const bool flip = Before({X(q), Y(q)}, {X(p), Y(p)});
            // One distance is >= 0 and the other is not, so the divisor cannot be zero for
            // ordinary numbers. With 3 at p and -1 at q the cut is at 3 / 4 from p, or, walked
            // from q, at -1 / -4 = 0.25.
            scratch.push_back(flip ? Mix(q, p, dq / (dq - dp)) : Mix(p, q, dp / (dp - dq)));
        }
    }
    polygon.swap(scratch);
}

template <class P>
void ClipToPolygon(std::vector<P>& polygon, std::vector<P>& scratch, const ClipShape::Polygon& region) {
    // Each side trims what the sides before it left, which is right only for a convex,
    // counter-clockwise region. The loop stops once fewer than three corners remain, so callers
    // must check the size afterwards.
    for (std::size_t i = 0, n = region.size(); i < n && polygon.size() >= 3; ++i) {
        const HalfPlane plane(region[i], region[(i + 1) % n]);
        KeepInside(polygon, scratch, [&plane](const P& p) { return plane(X(p), Y(p)); });
    }
}

// Appends a convex polygon as a fan of triangles.
void AppendFan(const std::vector<Vertex>& polygon, std::vector<Vertex>& out) {
    // A triangle of no area between the parts keeps the software renderer from taking two
    // neighbouring parts for one rectangle.
    if (!out.empty()) out.insert(out.end(), {polygon[0], polygon[0], polygon[0]});
    // A fan covers the polygon exactly because it is convex; five corners give three triangles.
    for (std::size_t k = 1; k + 1 < polygon.size(); ++k)
        out.insert(out.end(), {polygon[0], polygon[k], polygon[k + 1]});
}

// Further than this many copies of a texture across one triangle is not drawn.
constexpr double MAX_TEXTURE_REPEATS = 64;

Rect BoundsOf(std::span<const Vector2> points) {
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (Vector2 p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Touching boxes count as overlapping, so this test rejects only pairs that are truly apart.
bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}

// Counter-clockwise convex hull (monotone chain).
ClipShape::Polygon Hull(std::vector<Vector2> points) {
    std::sort(points.begin(), points.end(), Before);
    points.erase(
        std::unique(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }),
        points.end());
    if (points.size() < 3) return {};
    ClipShape::Polygon hull(2 * points.size());
    std::size_t k = 0;
    // Points that turn right or lie straight on are popped, so corners in the middle of a side do
    // not stay in the hull.
    auto turn = [&](Vector2 p) { return Cross(hull[k - 2].x, hull[k - 2].y, hull[k - 1].x, hull[k - 1].y, p.x, p.y); };
    for (Vector2 p : points) {
        while (k >= 2 && turn(p) <= 0) --k;
        hull[k++] = p;
    }
    // The second pass walks back along the upper side. The limit `lower` keeps it from popping the
    // finished lower chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The second pass ends by adding the starting point again, so the last entry is dropped.
    hull.resize(k - 1);
    return hull;
}

} // namespace

// Polygons without real area are dropped, and clockwise ones reversed so that the inside is on the
// left of every side. The box must be taken before the polygon is moved away, and both lists must
// grow together.
void ClipShape::Add(Polygon polygon) {
    if (polygon.size() < 3) return;
    const double area = SignedArea(polygon);
    if (std::fabs(area) < 1e-6) return;
    if (area < 0) std::reverse(polygon.begin(), polygon.end());
    bounds_.push_back(BoundsOf(polygon));
    polygons_.push_back(std::move(polygon));
}

ClipShape ClipShape::FromTriangles(std::span<const Vertex> triangles) {
    ClipShape shape;
    std::vector<Vector2> points;
    double area = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vertex* t = &triangles[i];
        const double a = std::fabs(Cross(t[0].x, t[0].y, t[1].x, t[1].y, t[2].x, t[2].y)) * 0.5;
        // The negated comparison also skips not-a-number areas, which a plain a <= 1e-6 would let
        // through.
        if (!(a > 1e-6) || !std::isfinite(a)) continue;
        area += a;
        for (int k = 0; k < 3; ++k) points.push_back({t[k].x, t[k].y});
    }
    Polygon hull = Hull(points);
    // Triangles whose areas add up to the hull's leave no gap, so one polygon can stand for them
    // all. Two halves of a 100 by 50 quad sum to 5000, the same as their hull. An L of area 75 in
    // a hull of 87.5 stays as separate triangles.
    if (!hull.empty() && SignedArea(hull) <= area + AREA_SLACK + area * 1e-4) {
        shape.Add(std::move(hull));
        return shape;
    }
    // Hull sorted its own copy, so `points` still holds the kept triangles in threes.
    for (std::size_t i = 0; i < points.size(); i += 3) shape.Add({points[i], points[i + 1], points[i + 2]});
    return shape;
}

bool ClipShape::Contains(Vector2 pixel) const {
    for (std::size_t i = 0; i < polygons_.size(); ++i) {
        const Rect& b = bounds_[i];
        if (pixel.x < b.xMin() || pixel.x > b.xMax() || pixel.y < b.yMin() || pixel.y > b.yMax()) continue;
        const Polygon& p = polygons_[i];
        bool inside = true;
        for (std::size_t k = 0, n = p.size(); k < n && inside; ++k) {
            inside = Cross(p[k].x, p[k].y, p[(k + 1) % n].x, p[(k + 1) % n].y, pixel.x, pixel.y) >= 0;
        }
        if (inside) return true;
    }
    return false;
}

// Every pair of polygons is cut against each other, so two against three can give up to six
// pieces. Add drops pieces that merely touch.
ClipShape ClipShape::Intersect(const ClipShape& other) const {
    ClipShape out;
    std::vector<Vector2> polygon, scratch;
    for (std::size_t i = 0; i < polygons_.size(); ++i) {
        for (std::size_t j = 0; j < other.polygons_.size(); ++j) {
            if (!Overlap(bounds_[i], other.bounds_[j])) continue;
            polygon = polygons_[i];
            ClipToPolygon(polygon, scratch, other.polygons_[j]);
            out.Add(polygon);
        }
    }
    return out;
}

bool ClipShape::IsAxisAlignedRect() const {
    if (polygons_.size() != 1) return false;
    const Rect& b = bounds_[0];
    // A rectangle fills its own box. In a 100 by 50 box a diamond covers 2500 of 5000 and fails,
    // while a rectangle missing half a square pixel still passes.
    return SignedArea(polygons_[0]) + AREA_SLACK >= static_cast<double>(b.width) * b.height;
}

// Shifts the texture coordinates, then cuts each triangle along whole numbers of u and v. An
// offset of (2.25, 0.5) becomes du = 0.25 and dv = -0.5.
void WrapTextureOffset(std::span<const Vertex> triangles, Vector2 offset, std::vector<Vertex>& out) {
    // A whole number of turns shows the same picture; dropping them keeps the sums exact however
    // far the offset has run.
    const double du = offset.x - std::floor(offset.x), dv = -(offset.y - std::floor(offset.y));
    std::vector<Vertex> polygon, scratch;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Vertex t[3] = {triangles[i], triangles[i + 1], triangles[i + 2]};
        double u0 = 1e30, u1 = -1e30, v0 = 1e30, v1 = -1e30;
        for (Vertex& c : t) {
            c.u = static_cast<float>(c.u + du);
            c.v = static_cast<float>(c.v + dv);
            u0 = std::min(u0, static_cast<double>(c.u));
            u1 = std::max(u1, static_cast<double>(c.u));
            v0 = std::min(v0, static_cast<double>(c.v));
            v1 = std::max(v1, static_cast<double>(c.v));
        }
        // The limit also bounds the loops below, whose number of pieces grows with the product of
        // both ranges.
        if (!std::isfinite(u0 + u1 + v0 + v1) || u1 - u0 > MAX_TEXTURE_REPEATS || v1 - v0 > MAX_TEXTURE_REPEATS)
            continue;
        // One piece for each copy of the texture the triangle reaches, its coordinates back in [0, 1].
        for (double cu = std::floor(u0); cu < u1; cu += 1) {
            // The strict comparison avoids an empty extra piece when a range ends on a whole
            // number. A range of 0.25 to 1.25 gives copies 0 and 1, the second ending with
            // coordinates 0 to 0.25.
            for (double cv = std::floor(v0); cv < v1; cv += 1) {
                // Each copy starts from the whole triangle again, since the cuts change `polygon`
                // in place.
                polygon.assign(t, t + 3);
                KeepInside(polygon, scratch, [cu](const Vertex& p) { return p.u - cu; });
                KeepInside(polygon, scratch, [cu](const Vertex& p) { return cu + 1 - p.u; });
                KeepInside(polygon, scratch, [cv](const Vertex& p) { return p.v - cv; });
                KeepInside(polygon, scratch, [cv](const Vertex& p) { return cv + 1 - p.v; });
                if (polygon.size() < 3) continue;
                for (Vertex& p : polygon) {
                    // Moved back only after all four cuts, which measure against the unshifted
                    // coordinates.
                    p.u = static_cast<float>(p.u - cu);
                    p.v = static_cast<float>(p.v - cv);
                }
                AppendFan(polygon, out);
            }
        }
    }
}

// Pieces come out in the order of the source triangles, so what was drawn on top stays on top. A
// shape without polygons adds nothing.
void ClipShape::ClipTriangles(std::span<const Vertex> triangles, std::vector<Vertex>& out) const {
    std::vector<Vertex> polygon, scratch;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vertex* t = &triangles[i];
        const Vector2 corners[3] = {{t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y}};
        const Rect tb = BoundsOf(corners);
        for (std::size_t j = 0; j < polygons_.size(); ++j) {
            if (!Overlap(tb, bounds_[j])) continue;
            polygon.assign(t, t + 3);
            ClipToPolygon(polygon, scratch, polygons_[j]);
            if (polygon.size() >= 3) AppendFan(polygon, out);
        }
    }
}

} // namespace engine
