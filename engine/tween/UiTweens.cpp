// Tweens on UI graphics (colour, alpha) and canvas groups (alpha).
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Callers bail out with Inert when this is false, so a missing target costs a warning that names
// the tween, not a crash.
bool Usable(const Object* o, const char* what) {
    if (Object::IsValid(o)) return true;
    Log::Warning(std::string("Tween::") + what + " on a missing or destroyed target");
    return false;
}

Color Clamped(Color c) { return {Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)}; }

// Gives callers a tween of the requested duration even without a target. Its setter throws the
// values away, so running it changes nothing.
TweenPtr Inert(float duration) {
    return Tween::To<float>([] { return 0.0f; }, [](float) {}, 0.0f, duration);
}

} // namespace

TweenPtr Tween::ColorTo(Graphic* g, Color end, float duration) {
    if (!Usable(g, "ColorTo")) return Inert(duration);
    // Each step is clamped on writing, so a curve that overshoots to 1.2 is stored as 1. Both
    // lambdas hold the raw pointer and may run only while the graphic exists.
    auto tween = To<Color>([g] { return g->color(); }, [g](Color c) { g->SetColor(Clamped(c)); }, end, duration);
    tween->SetTarget(g);
    return tween;
}

TweenPtr Tween::FadeTo(Graphic* g, float alpha, float duration) {
    if (!Usable(g, "FadeTo")) return Inert(duration);
    // Only the alpha moves: a colour tween running alongside keeps its red, green and blue.
    auto tween = To<float>([g] { return g->color().a; },
                           [g](float a) {
                               Color c = g->color();
                               c.a = Mathf::Clamp01(a);
                               g->SetColor(c);
                           },
                           alpha, duration);
    tween->SetTarget(g);
    return tween;
}

TweenPtr Tween::FadeTo(CanvasGroup* group, float alpha, float duration) {
    if (!Usable(group, "FadeTo")) return Inert(duration);
    // Moves only this group's own alpha. Under a parent group at 0.5, fading this one to 1 still
    // makes CanvasGroup::GroupAlpha return 0.5, unless ignoreParentGroups is set.
    auto tween = To<float>([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(Mathf::Clamp01(a)); },
                           alpha, duration);
    tween->SetTarget(group);
    return tween;
}

} // namespace engine
