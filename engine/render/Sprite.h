// Sprite: a rectangle of a texture with its nine-slice border and pivot, as drawn by UI images.
#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine {

class Texture2D;

class Sprite {
public:
    Sprite() = default;
    // rect in texture pixels with the origin at the texture's bottom-left (y up); border in
    // pixels as (left, bottom, right, top); pivot normalised within rect (0.5, 0.5 = centre).
    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector4 border = {}, Vector2 pivot = {0.5f, 0.5f},
           std::string name = "");
    // The whole texture as one sprite, pivot at the centre.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture, std::string name = "");

    std::string name;

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const Vector4& border() const { return border_; }
    const Vector2& pivot() const { return pivot_; }
    bool HasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }

    // The texture coordinate (u right, v down from the top row, as vertices take it) of a point
    // given in pixels from the sprite rect's bottom-left corner.
    Vector2 TexCoord(Vector2 local) const;
    // Texture coordinates of the rect's corners: (uMin, vTop, uMax, vBottom) in vertex convention.
    Vector4 OuterUV() const;

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector4 border_;
    Vector2 pivot_{0.5f, 0.5f};
};

} // namespace engine
