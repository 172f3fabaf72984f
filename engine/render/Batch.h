// Batch: collects triangle lists for the renderer and sends each run that draws from the same
// texture (material included) as one geometry call; clip rectangles are applied to the triangles
// as they arrive. Every UI graphic is drawn through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Material;
class RenderDevice;
class Texture2D;

// One corner of a triangle: screen position in pixels (origin top-left, y down), an 8-bit
// colour that tints the texture, and the texture coordinate (0..1, v = 0 at the top row).
struct Vertex {
    float x = 0, y = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

// A clip rectangle in screen pixels (origin top-left).
struct ClipRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const ClipRect&) const = default;
};

class Batch {
public:
    explicit Batch(RenderDevice& device) : device_(device) {}

    // Queues triangles (three vertices each; a trailing partial triangle is dropped), cut to the
    // clip rectangle when one is given (an empty one drops them). Triangles with a position that
    // is not finite are dropped; texture coordinates are clamped to [0, 1] (no wrapping). A null texture draws the vertex
    // colours alone; a null material means "UI/Default". Consecutive submissions with the same
    // texture and material merge, whatever their clip, until something different arrives or Flush.
    // So that the software rasteriser can draw them, triangles reaching far beyond the output are
    // cut to a band around it, and textured ones too large for their texture's size are cut up.
    void Submit(std::span<const Vertex> vertices, const std::shared_ptr<Texture2D>& texture,
                const class Material* material = nullptr, const std::optional<ClipRect>& clip = std::nullopt);

    // Draws the queued run.
    void Flush();

    // Geometry calls made so far (one per drawn run, or per part of a very long one) and
    // triangles drawn (after clipping and cutting up).
    std::uint64_t GeometryCalls() const { return geometryCalls_; }
    std::uint64_t TrianglesDrawn() const { return trianglesDrawn_; }
    void ResetCounters() {
        geometryCalls_ = 0;
        trianglesDrawn_ = 0;
    }
    std::size_t PendingVertices() const { return pending_.size(); }

private:
    RenderDevice& device_;
    std::vector<Vertex> pending_;
    std::shared_ptr<Texture2D> texture_; // of the pending run (for grey, its grey page or whole grey copy)
    std::uint64_t geometryCalls_ = 0;
    std::uint64_t trianglesDrawn_ = 0;
};

} // namespace engine
