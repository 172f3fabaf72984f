// Image: draws a sprite (or a plain colour without one) as a simple quad, a nine-sliced frame that
// keeps its corners at their pixel size, or filled horizontally, vertically or radially (90, 180
// or 360 degrees) up to fillAmount. RawImage draws any texture with a UV rectangle.
#pragma once

#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine {

class Sprite;
class Texture2D;

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // fillOrigin values per method.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // A sprite by resource path ("UI/Atlas/Icon/Icon_Coin_1": a sprite of an atlas, or a whole
    // PNG); empty clears it. For templates.
    std::string spritePath() const { return spritePath_; }
    void SetSpritePath(const std::string& path);

    Type type() const { return type_; }
    void SetType(Type t) {
        type_ = t;
        SetVerticesDirty();
    }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) {
        fillMethod_ = m;
        SetVerticesDirty();
    }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int v) {
        fillOrigin_ = v;
        SetVerticesDirty();
    }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) {
        fillClockwise_ = v;
        SetVerticesDirty();
    }
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v) {
        fillCenter_ = v;
        SetVerticesDirty();
    }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) {
        preserveAspect_ = v;
        SetVerticesDirty();
    }
    // Scales the slice borders (1 = one canvas unit per sprite pixel).
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float v) {
        pixelsPerUnitMultiplier_ = v > 0.01f ? v : 0.01f;
        SetVerticesDirty();
    }

    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();
    bool hasBorder() const;

    std::shared_ptr<Texture2D> mainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    // The rect the sprite fills after preserveAspect.
    Rect DrawingRect() const;
    // Texture coordinates (uMin, vTop, uMax, vBottom) of the sprite, or the whole texture.
    Vector4 OuterUV() const;

private:
    void PopulateSimple(VertexHelper& vh);
    void PopulateSliced(VertexHelper& vh);
    void PopulateFilled(VertexHelper& vh);

    std::shared_ptr<Sprite> sprite_;
    std::string spritePath_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool fillCenter_ = true;
    bool preserveAspect_ = false;
    float pixelsPerUnitMultiplier_ = 1.0f;
};

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture2D> t);
    // A texture by resource path, for templates; empty clears it.
    std::string texturePath() const { return texturePath_; }
    void SetTexturePath(const std::string& path);
    // Part of the texture shown, in 0..1 with y up from the texture's bottom.
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect r) {
        uvRect_ = r;
        SetVerticesDirty();
    }
    // Sizes the rect to the texture's pixel size times the UV rect.
    void SetNativeSize();

    std::shared_ptr<Texture2D> mainTexture() const override { return texture_; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture2D> texture_;
    std::string texturePath_;
    Rect uvRect_{0, 0, 1, 1};
};

} // namespace engine
