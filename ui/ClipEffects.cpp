/*
 * Reshapes a one-quad image by rewriting its triangle list: one effect shifts the four corners,
 * the other rebuilds the quad without two of them. Both read the mesh into list first, and leave
 * it as it was when inactive or when it does not have six vertices.
 */
#include "ui/ClipEffects.h"

#include "engine/core/Log.h"

namespace VornUI {

using namespace engine;

namespace {

// A simple image is two triangles: LB, LT, RT, RT, RB, LB.
constexpr std::size_t SIMPLE_QUAD_VERTICES = 6;

bool IsSimpleQuad(const std::vector<UIVertex>& stream) {
    if (stream.size() == SIMPLE_QUAD_VERTICES) return true;
    Log::Error("这个组件只能用在simple的image上");
    return false;
}

} // namespace

void ClipImageByMoveVert::ModifyMesh(VertexHelper& vh) {
    if (!IsActive()) return;
    vh.GetUIVertexStream(list);
    if (!IsSimpleQuad(list)) return;
    auto move = [this](std::size_t i, Vector2 by) {
        list[i].position.x += by.x;
        list[i].position.y += by.y;
    };
    // Left-bottom and right-top belong to both triangles, so both copies must move alike or the
    // quad would split.
    move(0, LB);
    move(5, LB);
    move(1, LT);
    move(2, RT);
    move(3, RT);
    move(4, RB);
    vh.Clear();
    vh.AddUIVertexTriangleStream(list);
}

void SoulStoneClipEffect::ModifyMesh(VertexHelper& vh) {
    if (!IsActive()) return;
    vh.GetUIVertexStream(list);
    if (!IsSimpleQuad(list)) return;
    const Color32 colour = list[0].color;
    const Vector3 p0 = list[0].position, p2 = list[2].position;
    const Vector2 uv0 = list[0].uv0, uv2 = list[2].uv0;
    const float x0 = p0.x, y0 = p0.y, w = p2.x - p0.x, h = p2.y - p0.y;
    auto at = [&](float fx, float fy) {
        // Position and texture use the same fractions, so the picture is cut rather than squeezed.
        return UIVertex::Make({x0 + fx * w, y0 + fy * h, 0}, colour,
                              {uv0.x + fx * (uv2.x - uv0.x), uv0.y + fy * (uv2.y - uv0.y)});
    };
    // For a 100 x 100 quad at the origin: (0,25), (0,100), (75,100), (25,0), then (75,100),
    // (100,75), (100,0), (25,0). The two halves share the edge from (75,100) to (25,0).
    const UIVertex v[8] = {at(0, sort),   at(0, 1),      at(longer, 1), at(sort, 0),
                           at(longer, 1), at(1, longer), at(1, 0),      at(sort, 0)};
    vh.Clear();
    for (const auto& [a, b, c] : {std::tuple{0, 1, 2}, {2, 3, 0}, {4, 5, 6}, {6, 7, 4}})
        vh.AddTriangle(v[a], v[b], v[c]);
}

} // namespace VornUI
