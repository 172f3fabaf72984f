// CircleImage: an image drawn as a filled circle, a pie (fillPercent below 1) or a ring (fill off),
// centred on the pivot with the radius width x pivot.x. Pointer hits follow the drawn outline
// (every point hits while it has no sprite).
#pragma once

#include "engine/ui/Image.h"

#include <vector>

namespace VornUI {

class CircleImage : public engine::Image {
public:
    // Part of the circle drawn, 0..1.
    float fillPercent = 1.0f;
    // A disc or pie when true, a ring when false.
    bool fill = true;
    // Ring width; kept between 0 and half the width each frame.
    float thickness = 5.0f;
    // Segments of the full circle, 3..100.
    int segements = 20;
    // The ring's inner and outer outline of the last built mesh (local space).
    std::vector<engine::Vector3> innerVertices;
    std::vector<engine::Vector3> outterVertices;

    bool Raycast(engine::Vector2 screenPoint) const override;
    void Update() override;

    // Whether the point lies inside an odd number of the outlines' edges crossed towards +x.
    static bool Contains(engine::Vector2 p, const std::vector<engine::Vector3>& outer,
                         const std::vector<engine::Vector3>& inner);
    static void RayCrossing(engine::Vector2 p, const std::vector<engine::Vector3>& outline, int& crossNumber);

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    // The fields as of the last build: a change made to them directly rebuilds the mesh.
    float builtFillPercent_ = -1.0f;
    bool builtFill_ = true;
    float builtThickness_ = -1.0f;
    int builtSegements_ = -1;
};

} // namespace VornUI
