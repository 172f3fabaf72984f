// Mesh modifiers for simple (one-quad) images: ClipImageByMoveVert moves the quad's corners (the
// picture stretches with them), SoulStoneClipEffect cuts its bottom-left and top-right corners off.
#pragma once

#include "engine/ui/VertexHelper.h"

#include <vector>

namespace VornUI {

class ClipImageByMoveVert : public engine::BaseMeshEffect {
public:
    // Offsets of the left-top, left-bottom, right-top and right-bottom corners.
    engine::Vector2 LT, LB, RT, RB;
    std::vector<engine::UIVertex> list;

    void ModifyMesh(engine::VertexHelper& vh) override;
};

class SoulStoneClipEffect : public engine::BaseMeshEffect {
public:
    static constexpr float half = 2.0f;
    static constexpr float sort = 0.25f;
    static constexpr float longer = 0.75f;
    std::vector<engine::UIVertex> list;

    void ModifyMesh(engine::VertexHelper& vh) override;
};

} // namespace VornUI
