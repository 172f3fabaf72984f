/*
 * Rewrites a graphic's vertex stream in place, six vertices at a time, leaving the vertex count
 * unchanged.
 */
#include "screens/menu/QuadOrderEffect.h"

#include <cstddef>

using engine::UIVertex;

namespace {
bool Same(const UIVertex& a, const UIVertex& b) {
    return a.position == b.position && a.uv0 == b.uv0 && a.color == b.color;
}
} // namespace

void QuadOrderEffect::ModifyMesh(engine::VertexHelper& vh) {
    std::vector<UIVertex>& s = vh.Stream();
    for (std::size_t i = 0; i + 6 <= s.size(); i += 6) {
        // These are copies because the slots they come from are overwritten below. An incomplete
        // group at the end is skipped.
        UIVertex lb = s[i], lt = s[i + 1], rt = s[i + 2], rb = s[i + 4];
        if (!Same(s[i + 3], rt) || !Same(s[i + 5], lb)) continue;
        s[i] = lt;
        s[i + 1] = rt;
        s[i + 2] = rb;
        s[i + 3] = lt;
        s[i + 4] = rb;
        s[i + 5] = lb;
    }
}
