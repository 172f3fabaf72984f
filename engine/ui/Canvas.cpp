/*
 * Fits root canvases to the window and combines CanvasGroup settings up the parent chain. A canvas
 * is listed from OnEnable to OnDisable; ForceUpdateCanvases walks that list and FitToScreen stores
 * the scale that scaleFactor reads through the root. The group queries walk the tree afresh on
 * each call and keep no cache.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> list;
    return list;
}

} // namespace

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    }
    return true;
}

// Climbs to the very top instead of stopping at the first hit, so the outermost enabled canvas
// wins. With none above, the canvas is its own root.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    }
    return root;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return root->scale_ > 0 ? root->scale_ : 1.0f;
}

RectTransform* Canvas::rectTransform() const {
    Transform* t = transform();
    return t && t->IsRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
}

void Canvas::OnEnable() {
    EnabledCanvases().push_back(this);
    UIRenderer::MarkOrderDirty();
    if (isRootCanvas()) FitToScreen(Screen::width(), Screen::height());
}

void Canvas::OnDisable() {
    auto& list = EnabledCanvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    UIRenderer::MarkOrderDirty();
}

void Canvas::ForceUpdateCanvases() {
    int w = Screen::width(), h = Screen::height();
    // Iterates over a copy, so a canvas that enters or leaves the list during the loop cannot
    // invalidate the iteration.
    auto list = EnabledCanvases();
    for (Canvas* c : list) {
        if (c->IsAlive() && c->isRootCanvas()) c->FitToScreen(w, h);
    }
}

void Canvas::FitToScreen(int width, int height) {
    // A window without area would give a zero scale, and the size below divides by it.
    if (width <= 0 || height <= 0) return;
    Vector2 design{720.0f, 1280.0f};
    if (auto* scaler = GetComponent<CanvasScaler>();
        scaler && scaler->referenceResolution.x > 0 && scaler->referenceResolution.y > 0) {
        design = scaler->referenceResolution;
    }
    // The smaller ratio keeps the whole design visible. A 1440 x 1280 window with the default
    // design gives min(2, 1) = 1 and a canvas of 1440 x 1280 units, so the extra width becomes
    // usable space.
    float scale = std::min(width / design.x, height / design.y);
    scale_ = scale;
    Transform* t = transform();
    Vector3 wantedScale{scale, scale, 1.0f};
    // Scale, size and position are written only when they differ, so repeated fits to an unchanged
    // window leave them alone.
    if (!(t->localScale() == wantedScale)) t->SetLocalScale(wantedScale);
    if (RectTransform* rt = rectTransform()) {
        rt->SetPivot({0.5f, 0.5f});
        Vector2 size{width / scale, height / scale};
        if (!(rt->rect().size() == size)) {
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
        }
    }
    if (!(t->position() == Vector3::zero())) t->SetPosition(Vector3::zero());
}

// ---- CanvasGroup ----

void CanvasGroup::SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }

// Multiplies the enabled groups from the object upwards: 0.5 below 0.8 gives 0.4, but 0.5 if the
// inner group ignores its parents. A disabled group is skipped whole, its ignoreParentGroups
// included. A null object gives 1.
float CanvasGroup::GroupAlpha(const GameObject* object) {
    float alpha = 1.0f;
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            alpha *= g->alpha();
            if (g->ignoreParentGroups) return alpha;
        }
    }
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject* object) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            // Tested before ignoreParentGroups, so a group that cuts itself off from its parents
            // can still forbid interaction itself.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject* object) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            if (!g->blocksRaycasts) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

} // namespace engine
