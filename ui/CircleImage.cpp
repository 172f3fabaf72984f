/*
 * Builds a disc, pie or ring mesh around the pivot and tests pointer hits against its outline.
 * OnPopulateMesh stores the outline points it draws and Raycast reads them later, so hits use the
 * points of the last build. Update compares the fields with those of that build and asks for a new
 * mesh when they differ.
 */
#include "ui/CircleImage.h"

#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace VornUI {

using namespace engine;

void CircleImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    innerVertices.clear();
    outterVertices.clear();
    // Recorded before the early return, so a build that draws nothing still counts and Update does
    // not ask again every frame.
    builtFillPercent_ = fillPercent;
    builtFill_ = fill;
    builtThickness_ = thickness;
    builtSegements_ = segements;
    RectTransform* rt = rectTransform();
    if (!rt || segements <= 0) return;
    const Rect r = rt->rect();
    const float w = r.width, h = r.height;
    const int n = segements;
    // Rounds down to whole points: 0.5 of 20 segments gives points 0 to 9, 18 degrees apart.
    const int k = static_cast<int>(fillPercent * static_cast<float>(n));
    const float step = 2.0f * Mathf::PI / static_cast<float>(n);
    const float outer = w * rt->pivot().x;
    const float inner = outer - thickness;

    // (uMin, vTop, uMax, vBottom); v runs down the texture while y runs up.
    Vector4 uv = sprite() ? OuterUV() : Vector4{0, 0, 0, 0};
    // The pivot gets the middle of the sprite's texture area. With v running 0 to 1 and a height
    // of 100, vScale is -0.01, so y 50 maps to v 0, the top.
    const float uMid = (uv.x + uv.z) * 0.5f, vMid = (uv.y + uv.w) * 0.5f;
    const float uScale = w != 0 ? (uv.z - uv.x) / w : 0.0f;
    const float vScale = h != 0 ? (uv.y - uv.w) / h : 0.0f;
    const Color32 c = vertexColor();
    std::vector<UIVertex> verts;
    auto add = [&](float x, float y) {
        verts.push_back(UIVertex::Make({x, y, 0}, c, {uMid + x * uScale, vMid + y * vScale}));
        return Vector3{x, y, 0};
    };
    auto tri = [&](int a, int b, int d) {
        const int count = static_cast<int>(verts.size());
        if (a < count && b < count && d < count) vh.AddTriangle(verts[a], verts[b], verts[d]);
    };
    const bool whole = fillPercent == 1.0f;
    if (fill) {
        // The centre is vertex 0, so outline point i becomes vertex i + 1 in the triangles.
        add(0, 0);
        for (int i = 0; i < k; ++i) {
            const float angle = static_cast<float>(i) * step;
            outterVertices.push_back(add(std::cos(angle) * outer, std::sin(angle) * outer));
        }
        for (int j = 1; j < k; ++j) tri(j, 0, j + 1);
        if (whole && k > 0) tri(k, 0, 1);
    } else {
        for (int i = 0; i < k; ++i) {
            const float angle = static_cast<float>(i) * step;
            const float cs = std::cos(angle), sn = std::sin(angle);
            // Inner and outer points alternate, pair i at 2i and 2i + 1; the triangle indices
            // below rely on this order.
            innerVertices.push_back(add(cs * inner, sn * inner));
            outterVertices.push_back(add(cs * outer, sn * outer));
        }
        for (int i = 0; i + 1 < k; ++i) {
            const int a = 2 * i;
            tri(a + 1, a, a + 3);
            tri(a, a + 2, a + 3);
        }
        if (whole && k > 0) {
            // With 20 pairs, vertices 38 and 39 join back to 0 and 1 to close the ring.
            tri(2 * k - 1, 2 * k - 2, 1);
            tri(2 * k - 2, 0, 1);
        }
    }
}

void CircleImage::Update() {
    RectTransform* rt = rectTransform();
    // Overwrites the field itself, so a rect that shrinks and grows again keeps the smaller
    // thickness.
    if (rt) thickness = std::clamp(thickness, 0.0f, std::max(0.0f, rt->rect().width * 0.5f));
    if (fillPercent != builtFillPercent_ || fill != builtFill_ || thickness != builtThickness_ ||
        segements != builtSegements_) {
        SetVerticesDirty();
    }
}

bool CircleImage::Raycast(Vector2 screenPoint) const {
    if (!sprite()) return true;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, local)) return false;
    // A point in a ring's hole crosses both outlines once, an even total, and misses. A disc has
    // no inner points, so just the outer outline counts.
    if (fillPercent == 1.0f) return Contains(local, outterVertices, innerVertices);
    // A pie or an arc is one closed outline: the centre (or the inner arc walked back) closes the
    // outer arc, so a tap hits exactly where triangles were drawn.
    std::vector<Vector3> outline = fill ? std::vector<Vector3>{Vector3{0, 0, 0}} : std::vector<Vector3>{};
    outline.insert(outline.end(), outterVertices.begin(), outterVertices.end());
    if (!fill) outline.insert(outline.end(), innerVertices.rbegin(), innerVertices.rend());
    int crossNumber = 0;
    RayCrossing(local, outline, crossNumber);
    return (crossNumber & 1) == 1;
}

bool CircleImage::Contains(Vector2 p, const std::vector<Vector3>& outer, const std::vector<Vector3>& inner) {
    int crossNumber = 0;
    RayCrossing(p, inner, crossNumber);
    RayCrossing(p, outer, crossNumber);
    return (crossNumber & 1) == 1;
}

void CircleImage::RayCrossing(Vector2 p, const std::vector<Vector3>& outline, int& crossNumber) {
    const std::size_t count = outline.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& a = outline[i];
        const Vector3& b = outline[(i + 1) % count];
        // An edge owns its lower end but not its upper one, so a corner where the outline carries
        // on upwards counts once. Level edges match neither test, which keeps the division below
        // from dividing by zero.
        if ((p.y >= a.y && p.y < b.y) || (p.y >= b.y && p.y < a.y)) {
            const float x = a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y);
            if (p.x < x) ++crossNumber;
        }
    }
}

} // namespace VornUI
