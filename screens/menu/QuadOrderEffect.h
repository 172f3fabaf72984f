// QuadOrderEffect: re-splits each quad of its graphic along the other diagonal (top-left to
// bottom-right). SDL's software renderer crashes drawing a stretched full texture split the
// usual way, so the menu's wallpaper carries this effect; on other graphics it changes nothing
// that can be seen.
#pragma once

#include "engine/ui/VertexHelper.h"

class QuadOrderEffect : public engine::BaseMeshEffect {
public:
    // Quads as the UI builds them: six vertices LB, LT, RT, RT, RB, LB. Anything else is left alone.
    void ModifyMesh(engine::VertexHelper& vh) override;
};
