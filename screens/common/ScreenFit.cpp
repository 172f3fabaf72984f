/*
 * Converts the screen's pixel size into canvas units and lays out the game area, the edges and the
 * safe area from it. ScreenFit::Fit does this when the size differs from the last one, then raises
 * a counter. FullScreen panels reach it through the static Ins and place themselves again when the
 * counter has moved. Within a fit the game area must be sized before the safe area, because
 * SafeRect clips against the game area's rectangle. CoverFit works alone, from the sizes of its
 * own rectangle and texture.
 */
#include "screens/common/ScreenFit.h"

#include "foundation/json/JsonNumber.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

using namespace engine;
namespace Number = VornPlugin::Data::Json::Number;

namespace {

RectTransform* RectOf(const Component* c) {
    Transform* t = c->transform();
    return t && t->IsRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
}

void Hide(const Ref<RectTransform>& edge) {
    if (RectTransform* r = edge.Get(); r && r->gameObject()->activeSelf()) r->gameObject()->SetActive(false);
}

// Gives an edge its thickness across the side it lines and shows it.
void ShowEdge(const Ref<RectTransform>& edge, RectTransform::Axis axis, float thickness) {
    RectTransform* r = edge.Get();
    if (!r) return;
    r->SetSizeWithCurrentAnchors(axis, thickness);
    if (!r->gameObject()->activeSelf()) r->gameObject()->SetActive(true);
}

} // namespace

std::string RectText(const Rect& rect) {
    return "(x:" + Number::FormatFloat(rect.x) + ", y:" + Number::FormatFloat(rect.y) +
           ", width:" + Number::FormatFloat(rect.width) + ", height:" + Number::FormatFloat(rect.height) + ")";
}

// ---- ScreenFit ----

void ScreenFit::Awake() { Ins = this; }

void ScreenFit::OnDestroy() {
    // A later instance may already have taken Ins in its Awake, so only the current holder clears
    // it.
    if (Ins == this) Ins = nullptr;
}

void ScreenFit::OnEnable() {
    // The canvas may still be fitting itself this frame; the next frame sees its final size.
    refitInFrames_ = 1;
}

void ScreenFit::Update() {
    // Until a first fit succeeds it is tried again in every Update, so references set late are
    // still picked up; the countdown from OnEnable does not run meanwhile.
    if (!fited) {
        fited = Fit();
        return;
    }
    if (refitInFrames_ > 0 && --refitInFrames_ == 0) Fit();
}

void ScreenFit::OnRectTransformDimensionsChange() {
    if (fited) Fit();
}

Vector2 ScreenFit::DesignSize() const {
    engine::Canvas* canvas = Canvas.Get();
    auto* scaler = canvas ? canvas->GetComponent<CanvasScaler>() : nullptr;
    return scaler ? scaler->referenceResolution : Vector2{720.0f, 1280.0f};
}

bool ScreenFit::CanFit() const {
    if (!Canvas || !GameArea || !LeftEdge || !RightEdge || !TopEdge || !BottomEdge) return false;
    if (!std::isfinite(Screen::safeArea().width)) return false;
    // Aspects are height over width: the defaults give 2436 / 1125 = 2.165 for Tall and 4 / 3 =
    // 1.333 for Wide. The width tests come first so that neither division is by zero.
    if (Tall.x <= 0.0f || Wide.x <= 0.0f || Tall.y / Tall.x < Wide.y / Wide.x) {
        Log::Error("ScreenFit: Tall rate < Wide rate!");
        return false;
    }
    const Vector2 design = DesignSize();
    return design.x > 0.0f && design.y > 0.0f;
}

bool ScreenFit::Fit() {
    if (!CanFit()) return false;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (lastSize == Vector2{w, h}) return true;
    // Stored before any rectangle is resized, so a dimensions callback raised during the layout
    // returns at the check above instead of laying out again.
    lastSize = {w, h};
    Log::Info("ScreenFit: " + std::to_string(Screen::width()) + " x " + std::to_string(Screen::height()));

    Hide(LeftEdge);
    Hide(RightEdge);
    Hide(TopEdge);
    Hide(BottomEdge);

    const Vector2 design = DesignSize();
    const float d = design.x, c = design.y;
    const float tall = Tall.y / Tall.x, wide = Wide.y / Wide.x;
    float scale = 1.0f;
    Vector2 area;
    if (c / d < h / w) {
        // Taller than the design: the width is fixed, and beyond the tallest aspect bars close
        // the top and the bottom.
        scale = d / w;
        area = {d, h * scale};
        if (h / w >= tall) {
            // On a 1080 x 2400 screen with a 720 x 1280 design the scale is 0.667 and the full
            // height 1600. The limit is 2.165 * 720 = 1559, so each bar gets half of the 41 left
            // over, rounded up to 21. Rounding up makes a bar overlap the game area by less than a
            // unit rather than leave a gap.
            const float e = std::ceil((h * scale - tall * d) * 0.5f);
            ShowEdge(TopEdge, RectTransform::Axis::Vertical, e);
            ShowEdge(BottomEdge, RectTransform::Axis::Vertical, e);
            area = {d, tall * d};
        }
    } else {
        scale = c / h;
        area = {w * scale, c};
        if (h / w < wide) {
            // With the same design, a square 1280 x 1280 screen keeps 1280 / 1.333 = 960 units, so
            // each side bar takes (1280 - 960) / 2 = 160.
            const float e = std::ceil((w * scale - c / wide) * 0.5f);
            ShowEdge(LeftEdge, RectTransform::Axis::Horizontal, e);
            ShowEdge(RightEdge, RectTransform::Axis::Horizontal, e);
            area = {c / wide, c};
        }
    }
    RectTransform* game = GameArea.Get();
    game->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, area.x);
    game->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, area.y);

    if (RectTransform* safe = SafeArea.Get()) {
        const Rect r = SafeRect(scale);
        safe->SetAnchoredPosition(r.center());
        if (r.width >= d && r.height >= c) {
            safe->SetLocalScale({1.0f, 1.0f, 1.0f});
            safe->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, r.width);
            safe->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, r.height);
        } else {
            // Never smaller than the design in its own units: scaled down to fit instead.
            const float kw = r.width / d, kh = r.height / c;
            const float k = std::min(kw, kh);
            // A 720 x 1200 safe area under a 720 x 1280 design gives kw 1 and kh 0.9375: the size
            // becomes 768 x 1280 at scale 0.9375, which covers exactly 720 x 1200. An empty
            // rectangle gives k 0, and the test below keeps that from being a divisor.
            Vector2 size{d, c};
            if (k > 0.0f) size = kw < kh ? Vector2{d, r.height / kw} : Vector2{r.width / kh, c};
            safe->SetLocalScale({k, k, 1.0f});
            safe->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
            safe->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
        }
    }
    // Raised last, so a panel that sees the new count finds the finished layout.
    ++fitCount_;
    return true;
}

Rect ScreenFit::SafeRect(float scale) const {
    Rect safe = Screen::safeArea();
    Log::Info("SafeArea: " + RectText(safe));
    if (!BottomMargin && safe.y > 0.0f) {
        // The height grows by as much as the origin drops, so the top side stays where it was.
        safe.height += safe.y;
        safe.y = 0.0f;
    }
    // Screen pixels count from a corner, these units from the centre. At 1080 x 2400 and scale
    // 0.667, a bottom inset of 60 puts the lower side at (60 - 1200) * 0.667 = -760.
    const Vector2 half{Screen::width() * 0.5f, Screen::height() * 0.5f};
    const Rect canvasSafe{(safe.x - half.x) * scale, (safe.y - half.y) * scale, safe.width * scale,
                          safe.height * scale};
    const RectTransform* game = GameArea.Get();
    const Rect area = game ? game->rect() : Rect{};
    if (!canvasSafe.Overlaps(area)) return {};
    return Rect::MinMaxRect(std::max(canvasSafe.xMin(), area.xMin()), std::max(canvasSafe.yMin(), area.yMin()),
                            std::min(canvasSafe.xMax(), area.xMax()), std::min(canvasSafe.yMax(), area.yMax()));
}

// ---- FullScreen ----

void FullScreen::OnEnable() { Apply(); }

void FullScreen::OnRectTransformDimensionsChange() { Apply(); }

void FullScreen::LateUpdate() {
    // The game area may change after this panel's own rectangle did (a window resized).
    if (ScreenFit::Ins && ScreenFit::Ins->FitCount() != seenFit_) Apply();
}

void FullScreen::Apply() {
    ScreenFit* fit = ScreenFit::Ins;
    RectTransform* panel = RectOf(this);
    if (!fit || !panel || !panel->parent() || applying_) return;
    RectTransform* game = fit->GameArea.Get();
    if (!game) return;
    // The early returns above leave the old count in place, so LateUpdate keeps trying while it
    // differs from the current one.
    seenFit_ = fit->FitCount();
    Rect r = game->rect();
    if (RectTransform* safe = fit->SafeArea.Get()) {
        const Vector3 k = safe->localScale();
        // Fit may have scaled the safe area down, so its rectangle is multiplied by that scale to
        // get the space it really covers.
        const Vector2 size{safe->rect().width * k.x, safe->rect().height * k.y};
        const Vector2 centre = safe->anchoredPosition();
        const Rect s{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
        float left = ExtendToLeft ? r.xMin() : s.xMin();
        float right = ExtendToRight ? r.xMax() : s.xMax();
        float bottom = ExtendToBottom ? r.yMin() : s.yMin();
        float top = ExtendToTop ? r.yMax() : s.yMax();
        r = Rect::MinMaxRect(left, bottom, right, top);
    }
    const Vector2 c = r.center();
    const Vector3 centre = panel->parent()->InverseTransformPoint(game->TransformPoint({c.x, c.y, 0.0f}));
    const Vector3 size = panel->InverseTransformVector(game->TransformVector({r.width, r.height, 0.0f}));

    // Resizing the panel can raise OnRectTransformDimensionsChange, which calls Apply again; the
    // flag makes that inner call return.
    applying_ = true;
    panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
    const Vector2 pivot = panel->pivot();
    const Vector3 now = panel->localPosition();
    // This places the pivot, not the centre: with pivot 0, 0 a 720 x 1280 panel is positioned 360
    // left of and 640 below the centre.
    panel->SetLocalPosition({centre.x + (pivot.x - 0.5f) * size.x, centre.y + (pivot.y - 0.5f) * size.y, now.z});
    applying_ = false;
}

// ---- CoverFit ----

void CoverFit::OnEnable() { Apply(); }

void CoverFit::LateUpdate() {
    RawImage* image = GetComponent<RawImage>();
    RectTransform* rect = RectOf(this);
    if (!image || !rect) return;
    const auto& texture = image->texture();
    const Vector2 textureSize =
        texture ? Vector2{static_cast<float>(texture->width()), static_cast<float>(texture->height())} : Vector2{};
    if (!(rect->rect().size() == lastRect_) || !(textureSize == lastTexture_)) Apply();
}

void CoverFit::Apply() {
    RawImage* image = GetComponent<RawImage>();
    RectTransform* rect = RectOf(this);
    if (!image || !rect) return;
    const auto& texture = image->texture();
    // Both sizes are recorded before the zero check, so LateUpdate does not retry an empty
    // rectangle or a missing texture until a size changes.
    lastRect_ = rect->rect().size();
    lastTexture_ =
        texture ? Vector2{static_cast<float>(texture->width()), static_cast<float>(texture->height())} : Vector2{};
    if (lastRect_.x <= 0.0f || lastRect_.y <= 0.0f || lastTexture_.x <= 0.0f || lastTexture_.y <= 0.0f) return;
    // The share of the texture that keeps its aspect in this rectangle, centred.
    const float rectAspect = lastRect_.x / lastRect_.y, textureAspect = lastTexture_.x / lastTexture_.y;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (rectAspect > textureAspect) {
        uv.height = textureAspect / rectAspect;
        uv.y = (1.0f - uv.height) * 0.5f;
    } else {
        // A square texture in a 720 x 1280 rectangle shows 0.5625 of its width, starting at (1 -
        // 0.5625) / 2 = 0.219.
        uv.width = rectAspect / textureAspect;
        uv.x = (1.0f - uv.width) * 0.5f;
    }
    if (!(image->uvRect() == uv)) image->SetUvRect(uv);
}
