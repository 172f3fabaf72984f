/*
 * Tests in each Update whether the object's centre is inside the area and sets the focus and
 * cancel items on the same object to match. World corners are compared, so the object and the area
 * may have different parents.
 */
#include "screens/common/FocusShownIn.h"

#include "ui/focus/FocusItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {

// The world rectangle of a rect transform as its bottom-left and top-right corners.
bool WorldBounds(const engine::Transform* t, engine::Vector3& min, engine::Vector3& max) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(t);
    if (rect == nullptr) return false;
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    min = corners[0];
    max = corners[2];
    return true;
}

} // namespace

bool FocusShownIn::IsShown() const {
    engine::Vector3 ownMin, ownMax, areaMin, areaMax;
    const engine::Transform* area = Area ? static_cast<const engine::Transform*>(Area.Get()) : transform()->root();
    // If either side has no rectangle to measure, the object counts as shown and stays reachable.
    if (!WorldBounds(transform(), ownMin, ownMax) || !WorldBounds(area, areaMin, areaMax)) return true;
    const engine::Vector3 c = (ownMin + ownMax) * 0.5f;
    // Edges count as inside. An object spanning x 90 to 130 in an area ending at 100 has its
    // centre at 110, so it is out.
    return c.x >= areaMin.x && c.x <= areaMax.x && c.y >= areaMin.y && c.y <= areaMax.y;
}

void FocusShownIn::Update() {
    const bool shown = IsShown();
    for (auto* item : gameObject()->GetComponents<VornPlugin::Focus::FocusItem>()) item->SetIsActive(shown);
    for (auto* cancel : gameObject()->GetComponents<VornPlugin::Focus::FocusCancelItem>()) {
        if (cancel->enabled() != shown) cancel->SetEnabled(shown);
    }
}
