// UIRenderer: walks every canvas, puts the graphics in draw order (canvases by sorting order,
// inside a canvas depth-first in child order, so later siblings are on top), applies canvas-group
// alpha and mask clipping, and draws them through the render batch. Mesh renderers join that
// order by their sorting order, each after the canvases of its order. The same ordered list answers
// pointer raycasts, so what is hit is what is seen on top.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class RenderDevice;
class Renderer;
struct UIMaskShape;

struct UIDrawItem {
    Graphic* graphic = nullptr;
    Renderer* renderer = nullptr; // instead of a graphic: a mesh drawn through the cameras
    Canvas* canvas = nullptr;     // the sorting canvas it draws in
    Matrix4 toWorld;
    float alpha = 1.0f;         // product of the canvas groups above
    bool blocksRaycasts = true; // no group above turns raycasts off
    bool visible = true;        // false for a mask's hidden graphic (still hit-tested)
    std::optional<Rect> clip;   // screen rectangle (bottom-left origin, pixels)
    // The innermost mask above whose graphic is no plain rectangle: clips to its drawn shape.
    std::shared_ptr<UIMaskShape> shape;
};

class UIRenderer {
public:
    // Fits the root canvases to the window and lists every enabled graphic in draw order.
    static const std::vector<UIDrawItem>& BuildDrawList();
    // Builds the list and draws it into the device's batch (the frame must have begun).
    static void Draw(RenderDevice& device);

    // The topmost raycast target under a screen point (bottom-left origin), or null.
    static Graphic* Raycast(Vector2 screenPoint);
    // Every raycast target under the point, topmost first.
    static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);

    // Graphics drawn in the last Draw.
    static int LastDrawnGraphics();
    // For the components that change the draw order (kept for a later cache of the order).
    static void MarkOrderDirty();

private:
    // Makes the mask's region when first asked in a frame; whether it clips beyond its rectangle.
    static bool ResolveMask(UIMaskShape& shape);
};

} // namespace engine
