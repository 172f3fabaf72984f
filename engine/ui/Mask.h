// Clipping for scroll views and panels: everything drawn below a Mask or a RectMask2D is clipped
// to that object's rectangle (axis-aligned on screen), and pointer events outside it miss the
// clipped graphics. A Mask whose graphic draws some other shape (a circle image, a turned panel)
// clips to the triangles that graphic draws, too (the texture's transparency is not looked at).
// A Mask also decides whether its own graphic is shown.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform;

class RectMask2D : public Behaviour {
public:
    RectTransform* rectTransform() const;
    void OnEnable() override;
    void OnDisable() override;
};

class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
    RectTransform* rectTransform() const;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
