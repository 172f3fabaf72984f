/*
 * Keeps a cached vertex list for a graphic and works out its fading tint. Colour changes and
 * enabling only set a dirty flag; the next GetMesh runs Rebuild, which fills the helper, lets each
 * modifier edit it and swaps the result into the cache. Fades leave that cache alone: they store
 * two colours and a start time, and the tint is computed when asked for. The mesh effects at the
 * end act as such modifiers and mark their graphic dirty when a setting changes.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"

#include <cmath>

namespace engine {

Color32 Color32::FromColor(const Color& c) {
    // Clamping comes first so that out-of-range colours cannot wrap in eight bits; 0.5 gives
    // 127.5, which rounds to 128.
    auto ch = [](float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Graphic::~Graphic() = default;

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

Material* Graphic::defaultMaterial() const { return Material::Default(); }

Material* Graphic::material() const { return material_ ? material_ : defaultMaterial(); }

void Graphic::SetMaterial(Material* m) { material_ = m; }

std::string Graphic::materialName() const {
    Material* m = material();
    return m ? m->name() : std::string();
}

void Graphic::SetMaterialName(const std::string& name) {
    if (name.empty()) {
        material_ = nullptr;
        return;
    }
    material_ = Material::Find(name);
}

RectTransform* Graphic::rectTransform() const {
    Transform* t = transform();
    return t && t->IsRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
}

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        // A disabled canvas is passed over and the walk goes on to the parents.
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

const std::vector<UIVertex>& Graphic::GetMesh() {
    if (verticesDirty_) Rebuild();
    return mesh_;
}

void Graphic::Rebuild() {
    // Cleared before the build, so a modifier that marks the graphic dirty again gets another
    // rebuild at the next GetMesh.
    verticesDirty_ = false;
    helper_.Clear();
    OnPopulateMesh(helper_);
    populated_ = helper_.Stream().size();
    // A list kept from one rebuild to the next: effects rebuild their meshes often.
    gameObject()->GetComponents(modifiers_);
    for (IMeshModifier* m : modifiers_) {
        // Caught per modifier: one that throws leaves whatever it had already changed, and the
        // rest still run.
        try {
            m->ModifyMesh(helper_);
        } catch (const std::exception& e) {
            Log::Exception(std::string("mesh modifier on ") + name() + ": " + e.what());
        }
    }
    // Swapping avoids a copy of the vertices; the old list lands in the helper and is cleared
    // there. A reference obtained from GetMesh shows the new contents afterwards.
    mesh_.swap(helper_.Stream());
    helper_.Clear();
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Color32 c = vertexColor();
    vh.AddQuad(UIVertex::Make({r.xMin(), r.yMin(), 0}, c, {0, 1}), UIVertex::Make({r.xMin(), r.yMax(), 0}, c, {0, 0}),
               UIVertex::Make({r.xMax(), r.yMax(), 0}, c, {1, 0}), UIVertex::Make({r.xMax(), r.yMin(), 0}, c, {1, 1}));
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Starting from the tint of this moment keeps a fade that interrupts another from jumping.
    Color now = CurrentTint();
    if (!useAlpha) target.a = now.a;
    tintFrom_ = now;
    tintTo_ = target;
    tintUnscaled_ = ignoreTimeScale;
    tintStart_ = ignoreTimeScale ? Time::unscaledTime() : Time::time();
    tintDuration_ = duration > 0 ? duration : 0.0f;
    if (tintDuration_ == 0.0f) tintFrom_ = target;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color target = CurrentTint();
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

Color Graphic::CurrentTint() {
    if (tintDuration_ <= 0.0f) return tintTo_;
    float now = tintUnscaled_ ? Time::unscaledTime() : Time::time();
    // A fade begun at 2 s and lasting 0.5 s is half done at 2.25 s.
    float t = (now - tintStart_) / tintDuration_;
    if (t >= 1.0f) {
        // Zero duration marks the fade as finished, so later calls return the target at once.
        tintDuration_ = 0.0f;
        tintFrom_ = tintTo_;
        return tintTo_;
    }
    return Color::Lerp(tintFrom_, tintTo_, t);
}

const std::vector<Graphic::TextureRun>& Graphic::textureRuns() const {
    static const std::vector<TextureRun> none;
    return none;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    (void)screenPoint;
    return true;
}

void Graphic::OnEnable() {
    SetVerticesDirty();
    UIRenderer::MarkOrderDirty();
}

void Graphic::OnDisable() { UIRenderer::MarkOrderDirty(); }

void Graphic::OnTransformParentChanged() {
    SetVerticesDirty();
    UIRenderer::MarkOrderDirty();
}

// ---- mesh effects ----

Graphic* BaseMeshEffect::graphic() const { return GetComponent<Graphic>(); }

void BaseMeshEffect::Refresh() {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void LimitVisibleCharacters::SetVisibleCharacterCount(int count) {
    if (count == visibleCharacterCount_) return;
    visibleCharacterCount_ = count;
    Refresh();
}

void LimitVisibleCharacters::ModifyMesh(VertexHelper& vh) {
    if (!IsActive() || visibleCharacterCount_ < 0) return;
    auto& stream = vh.Stream();
    // Six vertices (two triangles) per character: a count of 3 keeps the first 18. A negative
    // count means no limit.
    std::size_t keep = static_cast<std::size_t>(visibleCharacterCount_) * 6;
    if (keep < stream.size()) stream.resize(keep);
}

} // namespace engine
