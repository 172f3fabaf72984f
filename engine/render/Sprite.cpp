/*
 * Maps points of a sprite's pixel rect, where y counts up from the bottom-left, to vertex texture
 * coordinates, where v runs down from the top row.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture2D.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector4 border, Vector2 pivot, std::string name_)
    : name(std::move(name_)), texture_(std::move(texture)), rect_(rect), border_(border), pivot_(pivot) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture, std::string name) {
    if (!texture) return nullptr;
    Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    if (name.empty()) name = texture->name;
    return std::make_shared<Sprite>(std::move(texture), whole, Vector4{}, Vector2{0.5f, 0.5f}, std::move(name));
}

// With a 100 x 50 texture and rect (10, 5, 20, 10), local (0, 0) gives (0.1, 0.9) and local (20,
// 10) gives (0.3, 0.7). A missing or empty texture gives a default Vector2, which avoids a
// division by zero.
Vector2 Sprite::TexCoord(Vector2 local) const {
    if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0) return {};
    float w = static_cast<float>(texture_->width());
    float h = static_cast<float>(texture_->height());
    float px = rect_.x + local.x;
    float pyUp = rect_.y + local.y;
    return {px / w, (h - pyUp) / h};
}

Vector4 Sprite::OuterUV() const {
    Vector2 bottomLeft = TexCoord({0, 0});
    Vector2 topRight = TexCoord({rect_.width, rect_.height});
    return {bottomLeft.x, topRight.y, topRight.x, bottomLeft.y};
}

} // namespace engine
