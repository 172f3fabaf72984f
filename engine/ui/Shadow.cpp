/*
 * Mesh effects that rewrite a graphic's vertex stream. Each ModifyMesh reads the triangles out,
 * builds a new list with AppendCopy, then clears the helper and writes the list back.
 */
#include "engine/ui/Shadow.h"

#include <cmath>

namespace engine {

void Shadow::SetEffectColor(Color c) {
    effectColor_ = c;
    Refresh();
}

void Shadow::SetEffectDistance(Vector2 d) {
    // Very large offsets only ever come from a typo; keep them within reason.
    d.x = Mathf::Clamp(d.x, -600.0f, 600.0f);
    d.y = Mathf::Clamp(d.y, -600.0f, 600.0f);
    effectDistance_ = d;
    Refresh();
}

// Replaces the vertex colour rather than multiplying it; only alpha can carry over. With
// useGraphicAlpha, a tint alpha of 128 on a vertex alpha of 128 gives 128 * 128 / 255, rounded to
// 64. `out` must not be the same vector as `source`, since it grows during the loop.
void Shadow::AppendCopy(const std::vector<UIVertex>& source, std::vector<UIVertex>& out, float x, float y) const {
    Color32 tint = Color32::FromColor(effectColor_);
    for (const UIVertex& v : source) {
        UIVertex c = v;
        c.position.x += x;
        c.position.y += y;
        c.color.r = tint.r;
        c.color.g = tint.g;
        c.color.b = tint.b;
        c.color.a = useGraphicAlpha ? static_cast<std::uint8_t>(std::lround(tint.a * (v.color.a / 255.0f))) : tint.a;
        out.push_back(c);
    }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    if (!IsActive()) return;
    std::vector<UIVertex> original;
    vh.GetUIVertexStream(original);
    std::vector<UIVertex> out;
    out.reserve(original.size() * 2);
    AppendCopy(original, out, effectDistance_.x, effectDistance_.y);
    // The untouched triangles go last so that they draw over the copy.
    out.insert(out.end(), original.begin(), original.end());
    vh.Clear();
    vh.AddUIVertexTriangleStream(out);
}

void Outline::ModifyMesh(VertexHelper& vh) {
    if (!IsActive()) return;
    std::vector<UIVertex> original;
    vh.GetUIVertexStream(original);
    std::vector<UIVertex> out;
    // Room for four shifted copies, one per diagonal, plus the original.
    out.reserve(original.size() * 5);
    Vector2 d = effectDistance();
    AppendCopy(original, out, d.x, d.y);
    AppendCopy(original, out, d.x, -d.y);
    AppendCopy(original, out, -d.x, d.y);
    AppendCopy(original, out, -d.x, -d.y);
    out.insert(out.end(), original.begin(), original.end());
    vh.Clear();
    vh.AddUIVertexTriangleStream(out);
}

} // namespace engine
