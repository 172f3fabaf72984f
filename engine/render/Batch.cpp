#include "engine/render/Batch.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

// The vertex layout is handed to the renderer with strides, so these offsets are part of the contract.
static_assert(offsetof(Vertex, x) == 0 && offsetof(Vertex, y) == 4);
static_assert(offsetof(Vertex, r) == 8 && sizeof(SDL_Color) == 4);
static_assert(offsetof(Vertex, u) == 12 && offsetof(Vertex, v) == 16);

// A run this long is sent on its own so vertex counts stay far from int limits.
constexpr std::size_t MAX_RUN_VERTICES = 3 * 65536;

bool Finite(const Vertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

float ClampUnit(float x) { return x >= 0.0f ? (x <= 1.0f ? x : 1.0f) : 0.0f; } // NaN gives 0

// Positions are worked in double: a corner can lie billions of pixels away, where a float step
// is hundreds of pixels, and the cut must still land on the clip edge.
Vertex Lerp(const Vertex& a, const Vertex& b, double t) {
    auto channel = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(static_cast<double>(x) +
                                         (static_cast<double>(y) - static_cast<double>(x)) * t + 0.5);
    };
    auto mix = [t](float x, float y) {
        return static_cast<float>(static_cast<double>(x) + (static_cast<double>(y) - static_cast<double>(x)) * t);
    };
    return {mix(a.x, b.x),     mix(a.y, b.y),     channel(a.r, b.r), channel(a.g, b.g),
            channel(a.b, b.b), channel(a.a, b.a), mix(a.u, b.u),     mix(a.v, b.v)};
}

// A fixed order of positions, to pick which end of an edge interpolation starts from.
bool Before(const Vertex& a, const Vertex& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// Keeps the part of a convex polygon on one side of an axis-aligned line (Sutherland-Hodgman).
// inside(v) is the signed distance, >= 0 inside.
template <class Distance>
void ClipAgainst(std::vector<Vertex>& polygon, std::vector<Vertex>& scratch, Distance distance) {
    scratch.clear();
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& a = polygon[i];
        const Vertex& b = polygon[(i + 1) % n];
        double da = distance(a), db = distance(b);
        if (da >= 0) scratch.push_back(a);
        if ((da >= 0) != (db >= 0)) {
            // Worked from the same end whichever way round the edge is walked, so that the two
            // triangles sharing it get the very same cut point and no crack opens between them.
            if (Before(b, a)) {
                scratch.push_back(Lerp(b, a, db / (db - da)));
            } else {
                scratch.push_back(Lerp(a, b, da / (da - db)));
            }
        }
    }
    polygon.swap(scratch);
}

// Appends the triangle, cut to the clip rectangle, as a fan of triangles.
void AppendClipped(std::vector<Vertex>& out, const Vertex* tri, const ClipRect& clip) {
    const float x0 = static_cast<float>(clip.x), y0 = static_cast<float>(clip.y);
    const float x1 = x0 + static_cast<float>(clip.width), y1 = y0 + static_cast<float>(clip.height);
    auto inside = [&](const Vertex& v) { return v.x >= x0 && v.x <= x1 && v.y >= y0 && v.y <= y1; };
    if (inside(tri[0]) && inside(tri[1]) && inside(tri[2])) {
        out.insert(out.end(), tri, tri + 3);
        return;
    }
    auto allBeyond = [&](auto test) { return test(tri[0]) && test(tri[1]) && test(tri[2]); };
    if (allBeyond([&](const Vertex& v) { return v.x <= x0; }) ||
        allBeyond([&](const Vertex& v) { return v.x >= x1; }) ||
        allBeyond([&](const Vertex& v) { return v.y <= y0; }) ||
        allBeyond([&](const Vertex& v) { return v.y >= y1; })) {
        return;
    }
    static thread_local std::vector<Vertex> polygon, scratch;
    polygon.assign(tri, tri + 3);
    ClipAgainst(polygon, scratch, [x0](const Vertex& v) { return static_cast<double>(v.x) - x0; });
    ClipAgainst(polygon, scratch, [x1](const Vertex& v) { return x1 - static_cast<double>(v.x); });
    ClipAgainst(polygon, scratch, [y0](const Vertex& v) { return static_cast<double>(v.y) - y0; });
    ClipAgainst(polygon, scratch, [y1](const Vertex& v) { return y1 - static_cast<double>(v.y); });
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        out.push_back(polygon[0]);
        out.push_back(polygon[i]);
        out.push_back(polygon[i + 1]);
    }
}

// The software rasteriser (used headless, and on machines without a GPU) works in 32-bit integers
// on half-pixel positions. Where that arithmetic overflows, or at one edge case below, it reads
// texels outside the image: drawn garbage, or a crash. The helpers below keep every triangle we
// send inside the ranges it handles; on other renderers they only cost a few extra triangles.
//
// 1. Positions: a corner more than about 2^30 pixels away, or a triangle spanning more than
//    about 23000 pixels, overflows its area. Triangles are therefore cut to the output plus this
//    margin (nothing outside it can be seen); those wholly inside are never touched.
constexpr int GUARD_MARGIN = 1024;

// 2. Texture size times area: each triangle's third texel coordinate is multiplied by twice its
//    area in half-pixel units, 4 * |cross product in pixels|, and that must fit in an int. A
//    540x562 image stretched over half of a 960x1280 window is already past it. Such triangles
//    are cut into smaller ones until they fit. The limit is half of INT_MAX, as room for
//    renderer scaling and rounding we do not model.
constexpr double RASTER_PRODUCT_LIMIT = INT_MAX / 2.0;
// With positions inside the guard band and images no larger than 8192 a side, 64 always does.
constexpr int MAX_SUBDIVISIONS = 64;

// Whether a triangle, cut into n x n equal parts, fits the rasteriser.
bool FitsRasteriser(const Vertex* t, double texelSpan, int n = 1) {
    const double ax = t[0].x, ay = t[0].y, bx = t[1].x, by = t[1].y, cx = t[2].x, cy = t[2].y;
    const double cross = std::fabs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax)) / (static_cast<double>(n) * n);
    const double width = (std::max({ax, bx, cx}) - std::min({ax, bx, cx})) / n;
    const double height = (std::max({ay, by, cy}) - std::min({ay, by, cy})) / n;
    // The rasteriser truncates each position to whole pixels first, which can grow the cross
    // product by up to 2 * (width + height) + 2.
    return 4.0 * (cross + 2.0 * (width + height) + 4.0) * texelSpan <= RASTER_PRODUCT_LIMIT;
}

// The point k/n along the edge p-q, the same bits whichever way round the edge is given.
Vertex EdgePoint(const Vertex& p, const Vertex& q, int k, int n) {
    if (k == 0) return p;
    if (k == n) return q;
    return Before(q, p) ? Lerp(q, p, static_cast<double>(n - k) / n) : Lerp(p, q, static_cast<double>(k) / n);
}

// Appends the triangle cut into n x n equal triangles. Every triangle of a submission is cut with
// the same n, and points on an edge do not depend on which triangle computes them, so triangles
// that shared an edge share all the new corners on it: no T-junctions, which would open cracks
// once the rasteriser rounds positions to whole pixels.
//
// The software renderer also looks for pairs of consecutive triangles that share two corners
// and draws a pair it takes for an axis-aligned rectangle as one rectangle copy. It only checks
// the corners of the second triangle, so two pieces that share a leg instead of the diagonal
// pass as the second one's bounding box: one piece goes missing and the box is overdrawn. The
// pieces are therefore kept apart by triangles of no area (drawn as nothing anywhere).
void AppendSubdivided(std::vector<Vertex>& out, const Vertex* tri, int n, double texelSpan) {
    const Vertex &a = tri[0], &b = tri[1], &c = tri[2];
    static thread_local std::vector<Vertex> grid;
    grid.clear();
    // Row i holds the points a + (b - a) * i / n + (c - a) * j / n for j = 0 .. n - i.
    auto index = [n](int i, int j) { return static_cast<std::size_t>(i * (n + 1) - i * (i - 1) / 2 + j); };
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n - i; ++j) {
            if (j == 0) {
                grid.push_back(EdgePoint(a, b, i, n));
            } else if (i == 0) {
                grid.push_back(EdgePoint(a, c, j, n));
            } else if (i + j == n) {
                grid.push_back(EdgePoint(b, c, j, n));
            } else {
                const int level = i + j;
                grid.push_back(
                    Lerp(EdgePoint(a, b, level, n), EdgePoint(a, c, level, n), static_cast<double>(j) / level));
            }
        }
    }
    auto emit = [&](const Vertex& p, const Vertex& q, const Vertex& r) {
        const Vertex piece[3] = {p, q, r};
        if (!FitsRasteriser(piece, texelSpan)) return; // beyond any size drawn in practice
        out.insert(out.end(), {p, q, r, p, p, p});
    };
    out.insert(out.end(), {a, a, a});
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n - i; ++j) {
            emit(grid[index(i, j)], grid[index(i + 1, j)], grid[index(i, j + 1)]);
            if (i + j + 2 <= n) emit(grid[index(i + 1, j)], grid[index(i + 1, j + 1)], grid[index(i, j + 1)]);
        }
    }
}

// 3. Edge texels: the rasteriser turns u into the column (int)(u * width) and pulls the largest
//    column of a triangle in by one, which keeps u = 1 inside the image, except when all three
//    corners share that column: then it reads one texel past the edge, beyond the image on the
//    last row. Such a triangle (a zero-width slice at the right or bottom edge) is moved to the
//    middle of the last texel, which is what it shows anyway.
void KeepLastTexelInside(Vertex* t, float Vertex::*coordinate, int size) {
    const float scale = static_cast<float>(size);
    auto texel = [&](const Vertex& v) { return static_cast<int>(v.*coordinate * scale); };
    if (texel(t[0]) < size || texel(t[1]) < size || texel(t[2]) < size) return;
    const float inside = (scale - 0.5f) / scale;
    for (int i = 0; i < 3; ++i) t[i].*coordinate = inside;
}

// The texels a submission's texture coordinates reach, [x0, x1) x [y0, y1), found as the
// rasteriser finds them: (int)(u * width).
struct TexelBox {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};
TexelBox TexelsReached(std::span<const Vertex> vertices, int width, int height) {
    TexelBox box;
    for (const Vertex& v : vertices) {
        if (!Finite(v)) continue;
        const int x = static_cast<int>(ClampUnit(v.u) * static_cast<float>(width));
        const int y = static_cast<int>(ClampUnit(v.v) * static_cast<float>(height));
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x + 1);
        box.y1 = std::max(box.y1, y + 1);
    }
    return box;
}

// A texture coordinate of a texture `size` texels long, moved onto a page `pageSize` long (a power
// of two) where that texture's texel t is at t - offset. The whole texel is moved exactly and the
// fraction kept, so the rasteriser picks the very same texel, and filtering the same weights.
float MoveOntoPage(float u, int size, int offset, int pageSize) {
    const float t = u * static_cast<float>(size);
    const int whole = static_cast<int>(t);
    const float at = static_cast<float>(whole - offset);
    float moved = at + (t - static_cast<float>(whole));
    if (moved >= at + 1.0f) moved = std::nextafter(at + 1.0f, at); // rounded up into the next texel
    return moved / static_cast<float>(pageSize);
}

// 4. Quarter turns: the pair it takes for an axis-aligned rectangle is copied with flips only,
//    so an image turned by a quarter turn would come out mirrored. A triangle with an edge along
//    one screen axis whose texture runs along the other axis is followed by a triangle of no
//    area, which keeps it from being paired; it is then drawn as the triangle it is.
bool QuarterTurned(const Vertex* t) {
    for (int i = 0; i < 3; ++i) {
        const Vertex &p = t[i], &q = t[(i + 1) % 3];
        if (p.y == q.y && p.x != q.x && p.u == q.u && p.v != q.v) return true;
        if (p.x == q.x && p.y != q.y && p.v == q.v && p.u != q.u) return true;
    }
    return false;
}

void KeepQuarterTurnsApart(std::vector<Vertex>& pending, std::size_t first) {
    std::size_t i = first;
    while (i + 2 < pending.size() && !QuarterTurned(&pending[i])) i += 3;
    if (i + 2 >= pending.size()) return;
    static thread_local std::vector<Vertex> rest;
    rest.assign(pending.begin() + static_cast<std::ptrdiff_t>(i), pending.end());
    pending.resize(i);
    for (std::size_t k = 0; k + 2 < rest.size(); k += 3) {
        pending.insert(pending.end(), rest.begin() + static_cast<std::ptrdiff_t>(k),
                       rest.begin() + static_cast<std::ptrdiff_t>(k + 3));
        if (QuarterTurned(&rest[k])) pending.insert(pending.end(), 3, rest[k]);
    }
}

} // namespace

void Batch::Submit(std::span<const Vertex> vertices, const std::shared_ptr<Texture2D>& texture,
                   const Material* material, const std::optional<ClipRect>& clip) {
    std::size_t count = vertices.size() - vertices.size() % 3;
    if (count == 0) return;
    // Clipping is done here, on the triangles, rather than by the renderer: every backend then
    // cuts alike, and runs with different clip rectangles can still share one geometry call.
    if (clip && (clip->width <= 0 || clip->height <= 0)) return;
    // The guard band of the output (see GUARD_MARGIN), within the given clip.
    ClipRect cut{-GUARD_MARGIN, -GUARD_MARGIN, std::max(device_.Width(), 1) + 2 * GUARD_MARGIN,
                 std::max(device_.Height(), 1) + 2 * GUARD_MARGIN};
    if (clip) {
        const int x0 = std::max(cut.x, clip->x), y0 = std::max(cut.y, clip->y);
        const long long x1 = std::min<long long>(cut.x + cut.width, static_cast<long long>(clip->x) + clip->width);
        const long long y1 = std::min<long long>(cut.y + cut.height, static_cast<long long>(clip->y) + clip->height);
        if (x1 <= x0 || y1 <= y0) return; // nothing of it can be seen
        cut = {x0, y0, static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    }
    bool grey = material != nullptr && material->effect() == MaterialEffect::Grey;
    std::shared_ptr<Texture2D> source = texture;
    Texture2D::GreyRegion region;
    if (texture && grey) {
        // Only what is drawn grey gets a grey copy, on a small page, when the texture lets it.
        const TexelBox box = TexelsReached(vertices.first(count), texture->width(), texture->height());
        if (!box.Empty()) region = texture->GreyRegionOf(box.x0, box.y0, box.x1, box.y1);
        source = region.page ? region.page : texture->GreyCopy();
    } else if (texture && texture->DrawsFromPages() && device_.RendererName() == "software") {
        // A large texture read from its file is drawn from copies of just what is drawn of it. Only
        // on the software renderer, whose texel lookups move exactly with the coordinates: a GPU
        // renderer's interpolation rounds differently once the coordinates are moved, and a few
        // filtered pixels would come out one step apart from the whole texture's.
        const TexelBox box = TexelsReached(vertices.first(count), texture->width(), texture->height());
        if (!box.Empty()) region = texture->RegionOf(box.x0, box.y0, box.x1, box.y1);
        if (region.page) source = region.page;
    }

    if (!pending_.empty() && (source != texture_ || pending_.size() + count * 5 > MAX_RUN_VERTICES)) Flush();
    if (pending_.empty()) texture_ = std::move(source);

    std::size_t first = pending_.size();
    for (std::size_t i = 0; i < count; i += 3) {
        const Vertex* tri = &vertices[i];
        // A triangle with a position that is no number could make the rasteriser misbehave.
        if (!Finite(tri[0]) || !Finite(tri[1]) || !Finite(tri[2])) continue;
        AppendClipped(pending_, tri, cut);
    }
    if (texture) {
        // The renderer refuses a whole call when any texture coordinate leaves [0, 1], even by
        // rounding; clamp them so one graphic cannot blank everything batched with it.
        for (std::size_t i = first; i < pending_.size(); ++i) {
            Vertex& v = pending_[i];
            v.u = ClampUnit(v.u);
            v.v = ClampUnit(v.v);
        }
        // Worked in the texture's own coordinates, pages included (moved onto them below).
        const int texW = texture->width(), texH = texture->height();
        const double texelSpan = std::max(texW, texH);
        int n = 1;
        for (std::size_t i = first; i < pending_.size(); i += 3) {
            while (n < MAX_SUBDIVISIONS && !FitsRasteriser(&pending_[i], texelSpan, n)) ++n;
        }
        if (n > 1) {
            static thread_local std::vector<Vertex> whole;
            whole.assign(pending_.begin() + static_cast<std::ptrdiff_t>(first), pending_.end());
            pending_.resize(first);
            for (std::size_t i = 0; i < whole.size(); i += 3) AppendSubdivided(pending_, &whole[i], n, texelSpan);
        }
        for (std::size_t i = first; i < pending_.size(); i += 3) {
            KeepLastTexelInside(&pending_[i], &Vertex::u, texW);
            KeepLastTexelInside(&pending_[i], &Vertex::v, texH);
        }
        if (region.page) {
            const int pageW = region.page->width(), pageH = region.page->height();
            for (std::size_t i = first; i < pending_.size(); ++i) {
                Vertex& v = pending_[i];
                v.u = MoveOntoPage(v.u, texW, region.dx, pageW);
                v.v = MoveOntoPage(v.v, texH, region.dy, pageH);
            }
        }
        KeepQuarterTurnsApart(pending_, first);
    }
    if (grey) {
        for (std::size_t i = first; i < pending_.size(); ++i) {
            Vertex& v = pending_[i];
            PixelRGBA c = Texture2D::Desaturate({v.r, v.g, v.b, v.a});
            v.r = c.r;
            v.g = c.g;
            v.b = c.b;
        }
    }
}

void Batch::Flush() {
    if (pending_.empty()) {
        texture_.reset();
        return;
    }
    SDL_Texture* native = texture_ ? texture_->NativeFor(device_) : nullptr;
    // A texture the device could not make is skipped rather than drawn as flat colour.
    if (!texture_ || native != nullptr) {
        // Cut-up triangles can take a run past the usual length; it is then sent in parts.
        for (std::size_t from = 0; from < pending_.size(); from += MAX_RUN_VERTICES) {
            const std::size_t count = std::min(MAX_RUN_VERTICES, pending_.size() - from);
            device_.QueueRun(texture_, native, std::span<const Vertex>(pending_.data() + from, count));
            ++geometryCalls_;
        }
        trianglesDrawn_ += pending_.size() / 3;
    }
    pending_.clear();
    texture_.reset();
}

} // namespace engine
