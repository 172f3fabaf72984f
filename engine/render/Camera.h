// Camera: a view of the world for meshes drawn outside the UI (masks over the view, flat sprites).
// It looks along its forward axis (+z) with y up, perspective (vertical field of view) or
// orthographic (half the view's height in world units), onto its viewport rectangle of the
// screen. Screen points are pixels from the bottom-left corner, as the UI's pointer events.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <array>
#include <vector>

namespace engine {

class Camera : public Behaviour {
public:
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f; // degrees, vertical
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0, 0, 1, 1}; // viewport, fractions of the screen
    // Cameras draw in order of depth.
    float depth = 0.0f;
    // Per object layer: renderers farther from the camera than this are not drawn; 0 leaves the
    // layer to the far plane.
    std::array<float, 32> layerCullDistances{};

    // The enabled camera of least depth (the first made among equals), or null.
    static Camera* main();
    // Every enabled camera, in drawing order.
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Viewport points: (0, 0) bottom-left to (1, 1) top-right; z is the distance along the
    // camera's forward axis.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Half the view's width and height at this distance.
    Vector2 HalfExtents(float distance) const;
};

} // namespace engine
