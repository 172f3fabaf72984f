// Shadow and Outline: mesh effects that draw copies of a graphic's triangles, shifted by
// effectDistance and tinted with effectColor, under the graphic (four copies for an outline).
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Shadow : public BaseMeshEffect {
public:
    Color effectColor() const { return effectColor_; }
    void SetEffectColor(Color c);
    // Canvas units; y up (the default shadow falls right and down).
    Vector2 effectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vector2 d);
    // The copy's alpha is multiplied by the original vertex alpha.
    bool useGraphicAlpha = true;

    void ModifyMesh(VertexHelper& vh) override;

protected:
    // Appends to `out` a tinted copy of `source` moved by (x, y).
    void AppendCopy(const std::vector<UIVertex>& source, std::vector<UIVertex>& out, float x, float y) const;

private:
    Color effectColor_{0, 0, 0, 0.5f};
    Vector2 effectDistance_{1, -1};
};

class Outline : public Shadow {
public:
    void ModifyMesh(VertexHelper& vh) override;
};

} // namespace engine
