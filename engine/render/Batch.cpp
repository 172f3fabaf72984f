#include "engine/render/Batch.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>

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

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
    auto channel = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t + 0.5f);
    };
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b),
            channel(a.a, b.a),     a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

// Keeps the part of a convex polygon on one side of an axis-aligned line (Sutherland-Hodgman).
// inside(v) is the signed distance, >= 0 inside.
template <class Distance>
void ClipAgainst(std::vector<Vertex>& polygon, std::vector<Vertex>& scratch, Distance distance) {
    scratch.clear();
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& a = polygon[i];
        const Vertex& b = polygon[(i + 1) % n];
        float da = distance(a), db = distance(b);
        if (da >= 0) scratch.push_back(a);
        if ((da >= 0) != (db >= 0)) scratch.push_back(Lerp(a, b, da / (da - db)));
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
    if (allBeyond([&](const Vertex& v) { return v.x <= x0; }) || allBeyond([&](const Vertex& v) { return v.x >= x1; }) ||
        allBeyond([&](const Vertex& v) { return v.y <= y0; }) || allBeyond([&](const Vertex& v) { return v.y >= y1; })) {
        return;
    }
    static thread_local std::vector<Vertex> polygon, scratch;
    polygon.assign(tri, tri + 3);
    ClipAgainst(polygon, scratch, [x0](const Vertex& v) { return v.x - x0; });
    ClipAgainst(polygon, scratch, [x1](const Vertex& v) { return x1 - v.x; });
    ClipAgainst(polygon, scratch, [y0](const Vertex& v) { return v.y - y0; });
    ClipAgainst(polygon, scratch, [y1](const Vertex& v) { return y1 - v.y; });
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        out.push_back(polygon[0]);
        out.push_back(polygon[i]);
        out.push_back(polygon[i + 1]);
    }
}

} // namespace

void Batch::Submit(std::span<const Vertex> vertices, const std::shared_ptr<Texture2D>& texture, const Material* material,
                   const std::optional<ClipRect>& clip) {
    std::size_t count = vertices.size() - vertices.size() % 3;
    if (count == 0) return;
    // Clipping is done here, on the triangles, rather than by the renderer: every backend then
    // cuts alike, and runs with different clip rectangles can still share one geometry call.
    if (clip && (clip->width <= 0 || clip->height <= 0)) return;
    bool grey = material != nullptr && material->effect() == MaterialEffect::Grey;
    std::shared_ptr<Texture2D> source = texture && grey ? texture->GreyCopy() : texture;

    if (!pending_.empty() && (source != texture_ || pending_.size() + count * 5 > MAX_RUN_VERTICES)) Flush();
    if (pending_.empty()) texture_ = std::move(source);

    std::size_t first = pending_.size();
    for (std::size_t i = 0; i < count; i += 3) {
        const Vertex* tri = &vertices[i];
        // A triangle with a position that is no number could make the rasteriser misbehave.
        if (!Finite(tri[0]) || !Finite(tri[1]) || !Finite(tri[2])) continue;
        if (clip) {
            AppendClipped(pending_, tri, *clip);
        } else {
            pending_.insert(pending_.end(), tri, tri + 3);
        }
    }
    if (texture_) {
        // The renderer refuses a whole call when any texture coordinate leaves [0, 1], even by
        // rounding; clamp them so one graphic cannot blank everything batched with it.
        for (std::size_t i = first; i < pending_.size(); ++i) {
            Vertex& v = pending_[i];
            v.u = ClampUnit(v.u);
            v.v = ClampUnit(v.v);
        }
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
    SDL_Renderer* renderer = device_.NativeRenderer();
    SDL_Texture* native = texture_ ? texture_->NativeFor(device_) : nullptr;
    // A texture the device could not make is skipped rather than drawn as flat colour.
    if (!texture_ || native != nullptr) {
        const Vertex* data = pending_.data();
        int stride = static_cast<int>(sizeof(Vertex));
        if (SDL_RenderGeometryRaw(renderer, native, &data->x, stride, reinterpret_cast<const SDL_Color*>(&data->r), stride,
                                  &data->u, stride, static_cast<int>(pending_.size()), nullptr, 0, 0) != 0) {
            Log::Error(std::string("Batch: drawing failed: ") + SDL_GetError());
        }
        ++geometryCalls_;
        trianglesDrawn_ += pending_.size() / 3;
    }
    pending_.clear();
    texture_.reset();
}

} // namespace engine
