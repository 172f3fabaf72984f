// Triangles cut on the CPU before they reach the batch, so the software and the accelerated
// renderers draw the very same pixels, with no stencil or extra render target: ClipShape, a region
// of the screen made of convex polygons (pixels, origin top-left, y down) for masks whose shape is
// not a rectangle (a disc, a pie, a ring, a turned panel), and the repeat of scrolled textures.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Batch.h"

#include <span>
#include <vector>

namespace engine {

class ClipShape {
public:
    using Polygon = std::vector<Vector2>;

    // The region a triangle list covers: one convex polygon when the triangles fill their convex
    // hull (a disc, a quad), else the triangles themselves. Triangles of no area are left out.
    static ClipShape FromTriangles(std::span<const Vertex> triangles);

    bool Empty() const { return polygons_.empty(); }
    const std::vector<Polygon>& polygons() const { return polygons_; }
    // Inside (or on the edge of) one of the polygons.
    bool Contains(Vector2 pixel) const;
    // The part of this region inside the other.
    ClipShape Intersect(const ClipShape& other) const;
    // One polygon filling its axis-aligned bounds: a clip rectangle says as much.
    bool IsAxisAlignedRect() const;

    // Appends the triangles cut to the region (colours and texture coordinates interpolated).
    // Where a triangle meets two polygons, both parts get the same cut points on the edge they
    // share, so no crack opens along it.
    void ClipTriangles(std::span<const Vertex> triangles, std::vector<Vertex>& out) const;

private:
    std::vector<Polygon> polygons_; // each counter-clockwise in pixel coordinates
    std::vector<Rect> bounds_;      // of each polygon
    void Add(Polygon polygon);
};

// Appends the triangles with their texture coordinates moved by a material's texture offset
// (x right, y up, in whole textures) and brought back into [0, 1]: a triangle reaching over a
// texture's edge is cut there, so a scrolled texture repeats instead of smearing its last texels.
void WrapTextureOffset(std::span<const Vertex> triangles, Vector2 offset, std::vector<Vertex>& out);

} // namespace engine
