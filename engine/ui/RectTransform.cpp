/*
 * Turns anchors, pivot, sizeDelta and anchoredPosition into a size and a local position within the
 * parent's rect. Most setters store a value and call Layout, which works out size_, places the
 * object and, if the size changed, lays out the child rects and notifies the object's behaviours.
 * The opposite direction runs through OnPlacementChanged, which derives anchoredPosition_ from a
 * local position set directly. The flags placing_, reparenting_ and restored_ decide which
 * direction holds, so that neither overwrites the other. The utility functions at the end convert
 * between pixels, screen, world and local points.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "foundation/json/Json.h"

#include <stdexcept>

namespace engine {

using VornPlugin::Data::Json::JObject;
using VornPlugin::Data::Json::JToken;
using VornPlugin::Data::Json::JTokenPtr;

namespace {

// Registers the type as a side effect of static initialisation; the variable itself is never read.
[[maybe_unused]] const bool kindRegistered = [] {
    Transform::RegisterKind("RectTransform",
                            [] { return std::unique_ptr<Transform>(std::make_unique<RectTransform>()); });
    return true;
}();

// Takes [x, y] or an object with x and y. Array items past the second are ignored, and any other
// shape throws with the member's name.
Vector2 ReadPair(JToken& token, const char* what) {
    if (token.IsArray() && token.Count() >= 2) {
        return {token.Item(0)->AsFloat(), token.Item(1)->AsFloat()};
    }
    if (token.IsObject()) {
        auto x = token.Item("x");
        auto y = token.Item("y");
        if (x && y) return {x->AsFloat(), y->AsFloat()};
    }
    throw std::runtime_error(std::string(what) + " wants [x, y]");
}

// A member that is really there (missing members read as none).
JTokenPtr Member(JToken& json, const char* name) {
    JTokenPtr v = json.Item(name);
    return v && !v->IsNone() && !v->IsNull() ? v : nullptr;
}

} // namespace

// Offsets of the rect's lower-left and upper-right corners from the matching anchors. With
// sizeDelta.x -20, anchoredPosition.x 0 and a centred pivot they are 10 and -10: a margin of 10 on
// both sides.
Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (anchorMin_ == v) return;
    anchorMin_ = v;
    Layout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (anchorMax_ == v) return;
    anchorMax_ = v;
    Layout();
}

void RectTransform::SetPivot(Vector2 v) {
    if (pivot_ == v) return;
    pivot_ = v;
    Layout();
    // Children are placed relative to this rect's pivot, so they move even when the size stays.
    for (Transform* child : Children()) {
        if (child->IsRectTransform()) static_cast<RectTransform*>(child)->Layout();
    }
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    // The size does not depend on the position, so a full Layout is not needed.
    PlaceFromAnchored();
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    anchoredPosition_ = {v.x, v.y};
    // While placing_ is set, OnPlacementChanged returns at once and the position just stored is
    // not computed back from the local one.
    placing_ = true;
    SetLocalPosition({AnchorReference().x + v.x, AnchorReference().y + v.y, v.z});
    placing_ = false;
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (sizeDelta_ == v) return;
    sizeDelta_ = v;
    Layout();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    // Moves the lower-left corner and leaves the upper-right one. With sizeDelta.x 100,
    // anchoredPosition.x 50 and a centred pivot, moving offsetMin.x from 0 to 20 gives 80 and 60,
    // and offsetMax.x stays 60 + 40 = 100.
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    Layout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    // The mirror case: the position moves by the pivot's share of the growth, which keeps
    // offsetMin where it was.
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Layout();
}

void RectTransform::Stretch() {
    anchorMin_ = Vector2::zero();
    anchorMax_ = Vector2::one();
    sizeDelta_ = Vector2::zero();
    anchoredPosition_ = Vector2::zero();
    Layout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect pr = ParentRect();
    if (axis == Axis::Horizontal) {
        // Solves Layout's size formula for sizeDelta: with a parent 400 wide and anchors at 0 and
        // 0.5 the anchors span 200, so a width of 150 needs -50. The pivot point stays in place.
        sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    } else {
        sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
    }
    Layout();
}

// In local space, where the pivot is the origin: 200 by 100 with pivot (0.5, 1) spans x from -100
// to 100 and y from -100 to 0.
Rect RectTransform::rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    // Order: bottom-left, top-left, top-right, bottom-right.
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    Matrix4 m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint(corners[i]);
}

void RectTransform::ForceUpdateRectTransforms() { Layout(); }

void RectTransform::CopyFrom(const Transform& other) {
    Transform::CopyFrom(other);
    if (!other.IsRectTransform()) return;
    const auto& o = static_cast<const RectTransform&>(other);
    // Fields are written directly so that one Layout sees them all together; the setters would lay
    // out half-copied states.
    anchorMin_ = o.anchorMin_;
    anchorMax_ = o.anchorMax_;
    pivot_ = o.pivot_;
    sizeDelta_ = o.sizeDelta_;
    anchoredPosition_ = o.anchoredPosition_;
    Layout();
}

Rect RectTransform::ParentRect() const {
    Transform* p = parent();
    if (p && p->IsRectTransform()) return static_cast<const RectTransform*>(p)->rect();
    return {};
}

// The point in the parent's local space that anchoredPosition is measured from: the pivot's share
// of the way between the anchors. In a 400 wide parent with a centred pivot, anchors at 0.25 and
// 0.75 lie at -100 and 100, so a pivot of 0.5 gives 0 and a pivot of 0 gives -100.
Vector2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    Vector2 lo = pr.min() + Vector2::Scale(pr.size(), anchorMin_);
    Vector2 hi = pr.min() + Vector2::Scale(pr.size(), anchorMax_);
    return lo + Vector2::Scale(hi - lo, pivot_);
}

void RectTransform::PlaceFromAnchored() {
    Vector2 ref = AnchorReference();
    Vector3 p = localPosition();
    // Anchors work in x and y only; the local z is kept.
    Vector3 wanted{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, p.z};
    if (wanted == p) return;
    placing_ = true;
    SetLocalPosition(wanted);
    placing_ = false;
}

void RectTransform::Layout() {
    Rect pr = ParentRect();
    Vector2 size{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                 pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    bool changed = !(size == size_);
    // Must be stored before SizeChanged, because the children read this rect through ParentRect.
    size_ = size;
    PlaceFromAnchored();
    // Stopping at an unchanged size ends the walk down the tree. A mere move needs no child
    // layout, since children are placed relative to this rect.
    if (changed) SizeChanged();
}

void RectTransform::SizeChanged() {
    // Children are laid out first, so the behaviours notified below find them at their new sizes.
    for (Transform* child : Children()) {
        if (child->IsAlive() && child->IsRectTransform()) static_cast<RectTransform*>(child)->Layout();
    }
    GameObject* g = gameObject();
    if (!g || !g->IsAlive()) return;
    for (Behaviour* b : g->GetComponents<Behaviour>()) {
        if (b->isActiveAndEnabled()) {
            World::Call(b, "OnRectTransformDimensionsChange", [b] { b->OnRectTransformDimensionsChange(); });
        }
    }
}

void RectTransform::OnPlacementChanged() {
    if (placing_ || reparenting_) return;
    Vector2 ref = AnchorReference();
    Vector3 p = localPosition();
    anchoredPosition_ = {p.x - ref.x, p.y - ref.y};
}

Transform::WorldPlacement RectTransform::CaptureWorldPlacement() const {
    // Stays set until OnParentChanged, so position changes during the move do not rewrite
    // anchoredPosition_ against the wrong parent.
    reparenting_ = true;
    return Transform::CaptureWorldPlacement();
}

void RectTransform::RestoreWorldPlacement(const WorldPlacement& placement) {
    restored_ = true;
    Transform::RestoreWorldPlacement(placement);
}

void RectTransform::OnParentChanged(Transform* oldParent) {
    (void)oldParent;
    // Has to be cleared first: OnPlacementChanged does nothing while it is set.
    reparenting_ = false;
    // Kept in the world: the anchored position follows the new parent. Kept locally: the
    // anchored position stays and the object is placed by it in the new parent.
    if (restored_) OnPlacementChanged();
    restored_ = false;
    Layout();
}

void RectTransform::ApplyTemplate(const JObject& constJson) {
    auto& json = const_cast<JObject&>(constJson);
    JTokenPtr rectToken = Member(json, "rect");
    if (!rectToken || rectToken->IsNull()) return;
    if (!rectToken->IsObject()) throw std::runtime_error("rect must be an object");
    JToken& r = *rectToken;
    // Applied before the other members, so an explicit anchor or size in the same template
    // overrides what stretch set.
    if (auto v = Member(r, "stretch"); v && v->OptBool(false)) Stretch();
    if (auto v = Member(r, "anchorMin")) anchorMin_ = ReadPair(*v, "anchorMin");
    if (auto v = Member(r, "anchorMax")) anchorMax_ = ReadPair(*v, "anchorMax");
    if (auto v = Member(r, "pivot")) pivot_ = ReadPair(*v, "pivot");
    if (auto v = Member(r, "sizeDelta")) sizeDelta_ = ReadPair(*v, "sizeDelta");
    if (auto v = Member(r, "anchoredPosition")) anchoredPosition_ = ReadPair(*v, "anchoredPosition");
    Layout();
    // Read after the anchors, which it depends on: in a 400 wide parent with anchors 0 and 1, a
    // width of 300 becomes a sizeDelta of -100. It replaces a sizeDelta given as well.
    if (auto v = Member(r, "size")) {
        Vector2 s = ReadPair(*v, "size");
        Rect pr = ParentRect();
        sizeDelta_ = {s.x - pr.width * (anchorMax_.x - anchorMin_.x), s.y - pr.height * (anchorMax_.y - anchorMin_.y)};
        Layout();
    }
    // Offsets come last because they build on the final pivot, size and position. Each moves its
    // own corner only, so giving both fixes the whole rect.
    if (auto v = Member(r, "offsetMin")) SetOffsetMin(ReadPair(*v, "offsetMin"));
    if (auto v = Member(r, "offsetMax")) SetOffsetMax(ReadPair(*v, "offsetMax"));
    // Children were laid out against the old pivot too.
    for (Transform* child : Children()) {
        if (child->IsRectTransform()) static_cast<RectTransform*>(child)->Layout();
    }
}

// ---- screen conversions ----

Vector2 RectTransformUtility::ScreenToWorld(Vector2 s) {
    // World (0, 0) is the middle of the screen: at 1920 by 1080, screen point (0, 0) becomes
    // (-960, -540).
    return {s.x - Screen::width() * 0.5f, s.y - Screen::height() * 0.5f};
}

Vector2 RectTransformUtility::WorldToScreenPoint(Vector3 w) {
    return {w.x + Screen::width() * 0.5f, w.y + Screen::height() * 0.5f};
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
    if (!rect) return false;
    Vector2 w = ScreenToWorld(screenPoint);
    // The point is taken at world z = 0 and the local z is dropped. The result is relative to the
    // rect's pivot; for a null rect localPoint is left untouched.
    Vector3 local = rect->InverseTransformPoint({w.x, w.y, 0});
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    Rect r = rect->rect();
    // Tested in local space, so a rect turned on screen works too. Edges count as inside, so two
    // touching rects both contain a point on their shared edge.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// Pixels count y down from the top, screen points up from the bottom. The same flip works both
// ways: at height 1080, 100 becomes 980 and 980 becomes 100.
Vector2 RectTransformUtility::PixelToScreenPoint(Vector2 pixel) { return {pixel.x, Screen::height() - pixel.y}; }

Vector2 RectTransformUtility::ScreenPointToPixel(Vector2 s) { return {s.x, Screen::height() - s.y}; }

} // namespace engine
