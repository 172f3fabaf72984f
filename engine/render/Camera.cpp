/*
 * Keeps a list of the enabled cameras and converts points between world, viewport and screen
 * space. Enabling and disabling maintain the list, which allCameras copies and sorts by depth. The
 * conversions share HalfExtents, whose aspect comes from the pixel size of rect on the current
 * Screen.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Non-owning pointers in the order of enabling, so a camera has to leave before it dies.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

} // namespace

REGISTER_COMPONENT(Camera) {
    r.Field("orthographic", &Camera::orthographic);
    r.Field("orthographicSize", &Camera::orthographicSize);
    r.Field("fieldOfView", &Camera::fieldOfView);
    r.Field("nearClipPlane", &Camera::nearClipPlane);
    r.Field("farClipPlane", &Camera::farClipPlane);
    r.Field("rect", &Camera::rect);
    r.Field("depth", &Camera::depth);
}

void Camera::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

void Camera::OnDestroy() { std::erase(Enabled(), this); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> list = Enabled();
    // Stable, so cameras of equal depth stay in the order they were enabled; main() then takes the
    // lowest depth.
    std::stable_sort(list.begin(), list.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return list;
}

Camera* Camera::main() {
    auto list = allCameras();
    return list.empty() ? nullptr : list.front();
}

// At least 1, so that aspect() and ScreenToViewportPoint never divide by zero.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(rect.width * Screen::width()))); }

int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(rect.height * Screen::height()))); }

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Vector2 Camera::HalfExtents(float distance) const {
    // Orthographic size ignores distance. In perspective, a vertical field of 60 degrees at
    // distance 10 gives a half-height of about 5.77.
    const float halfH = orthographic ? orthographicSize : distance * std::tan(fieldOfView * 0.5f * Mathf::DEG2RAD);
    return {halfH * aspect(), halfH};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector2 half = HalfExtents(viewport.z);
    const Vector3 local{(viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, viewport.z};
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
    const Vector2 half = HalfExtents(local.z);
    // A perspective camera sees no extent at distance 0, so a point in its own plane maps to the
    // centre. Behind the camera the extents turn negative and x and y come out mirrored; callers
    // can tell by a negative z.
    if (half.x == 0 || half.y == 0) return {0.5f, 0.5f, local.z};
    return {local.x / half.x * 0.5f + 0.5f, local.y / half.y * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const float x0 = rect.x * Screen::width(), y0 = rect.y * Screen::height();
    return {(screen.x - x0) / static_cast<float>(pixelWidth()), (screen.y - y0) / static_cast<float>(pixelHeight()),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    // Same origin and pixel size as ScreenToViewportPoint, so the two undo each other.
    const float x0 = rect.x * Screen::width(), y0 = rect.y * Screen::height();
    return {x0 + viewport.x * static_cast<float>(pixelWidth()), y0 + viewport.y * static_cast<float>(pixelHeight()),
            viewport.z};
}

} // namespace engine
