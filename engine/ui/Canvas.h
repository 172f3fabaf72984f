// Canvas: the root of a tree of UI graphics that is drawn together. A root canvas covers the
// window: it scales from its design size (CanvasScaler, 720 x 1280 by default) so that the whole
// design rectangle fits, and expands to the window's aspect; the UI world's origin is the
// window's centre. Canvases draw in order of sortingOrder (then tree order); a nested canvas
// with overrideSorting joins that order, one without it draws inline with its parent.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {

class RectTransform;

class Canvas : public Behaviour {
public:
    bool overrideSorting = false;
    int sortingOrder = 0;
    int sortingLayerID = 0;
    std::string sortingLayerName = "Default";

    // No enabled canvas above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Draws in its own place in the canvas order (a root, or a nested canvas with override sorting).
    bool IsSortingCanvas() const { return isRootCanvas() || overrideSorting; }
    // Canvas units to pixels (the root's scale for nested canvases).
    float scaleFactor() const;
    RectTransform* rectTransform() const;

    void OnEnable() override;
    void OnDisable() override;

    // Fits every root canvas to the current window size (the drawing and the event system call
    // it each frame; tests call it after changing Screen's size).
    static void ForceUpdateCanvases();
    // Fits one root canvas to a window of this many pixels.
    void FitToScreen(int width, int height);

private:
    float scale_ = 1.0f;
};

// The design size a root canvas scales from.
class CanvasScaler : public Behaviour {
public:
    Vector2 referenceResolution{720.0f, 1280.0f};
    void OnEnable() override { Canvas::ForceUpdateCanvases(); }
};

// Lets pointer events hit the graphics of its canvas; a disabled one turns hits off for that
// canvas. A canvas without one is hit-tested as if it had one.
class GraphicRaycaster : public Behaviour {
public:
    bool ignoreReversedGraphics = true;
};

} // namespace engine
