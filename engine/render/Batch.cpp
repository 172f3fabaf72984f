#include "engine/render/Batch.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <cstddef>

namespace engine {
namespace {

// The vertex layout is handed to the renderer with strides, so these offsets are part of the contract.
static_assert(offsetof(Vertex, x) == 0 && offsetof(Vertex, y) == 4);
static_assert(offsetof(Vertex, r) == 8 && sizeof(SDL_Color) == 4);
static_assert(offsetof(Vertex, u) == 12 && offsetof(Vertex, v) == 16);

// A run this long is sent on its own so vertex counts stay far from int limits.
constexpr std::size_t MAX_RUN_VERTICES = 3 * 65536;

} // namespace

void Batch::Submit(std::span<const Vertex> vertices, const std::shared_ptr<Texture2D>& texture, const Material* material,
                   const std::optional<ClipRect>& clip) {
    std::size_t count = vertices.size() - vertices.size() % 3;
    if (count == 0) return;
    bool grey = material != nullptr && material->effect() == MaterialEffect::Grey;
    std::shared_ptr<Texture2D> source = texture && grey ? texture->GreyCopy() : texture;

    if (!pending_.empty() && (source != texture_ || clip != clip_ || pending_.size() + count > MAX_RUN_VERTICES)) {
        Flush();
    }
    if (pending_.empty()) {
        texture_ = std::move(source);
        clip_ = clip;
    }
    std::size_t first = pending_.size();
    pending_.insert(pending_.end(), vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(count));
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
    if (pending_.empty()) return;
    SDL_Renderer* renderer = device_.NativeRenderer();
    SDL_Texture* native = texture_ ? texture_->NativeFor(device_) : nullptr;
    // A texture the device could not make is skipped rather than drawn as flat colour; an empty
    // clip rectangle shows nothing (the renderer would read it as "no clipping").
    bool clippedAway = clip_ && (clip_->width <= 0 || clip_->height <= 0);
    if ((!texture_ || native != nullptr) && !clippedAway) {
        if (clip_) {
            SDL_Rect area{clip_->x, clip_->y, clip_->width, clip_->height};
            SDL_RenderSetClipRect(renderer, &area);
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        const Vertex* data = pending_.data();
        int stride = static_cast<int>(sizeof(Vertex));
        if (SDL_RenderGeometryRaw(renderer, native, &data->x, stride, reinterpret_cast<const SDL_Color*>(&data->r), stride,
                                  &data->u, stride, static_cast<int>(pending_.size()), nullptr, 0, 0) != 0) {
            Log::Error(std::string("Batch: drawing failed: ") + SDL_GetError());
        }
        ++geometryCalls_;
        trianglesDrawn_ += pending_.size() / 3;
        if (clip_) SDL_RenderSetClipRect(renderer, nullptr);
    }
    pending_.clear();
    texture_.reset();
    clip_.reset();
}

} // namespace engine
