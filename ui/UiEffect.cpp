/*
 * Recolours the vertices of a rebuilt UI mesh, either by a gradient across their bounds or by one
 * blended colour. ModifyMesh passes the mesh through ModifyThroughPool, which calls the effect's
 * ModifyVertices on a borrowed triangle list and writes the result back. For gradients,
 * ModifyVertices measures each group of vertices and leaves the colouring to the Shade of the
 * derived class. The setters store a value and call Refresh only when it differs from the old one.
 */
#include "ui/UiEffect.h"

#include "engine/core/TypeRegistry.h"
#include "ui/UiEffectPool.h"

#include <algorithm>

namespace UiEffect {

using engine::Color;
using engine::Color32;
using engine::Mathf;
using engine::UIVertex;
using engine::VertexHelper;

namespace {

// The one rebuild step all three effects share: the triangles go through a pooled list, so the
// list's storage is reused from one rebuild to the next.
template <class Effect>
void ModifyThroughPool(Effect& effect, VertexHelper& vh) {
    // Tested before a list is borrowed, so an inactive effect leaves the mesh untouched and the
    // pool unused.
    if (!effect.IsActive()) return;
    std::vector<UIVertex>* list = UiEffectListPool<UIVertex>::Get();
    vh.GetUIVertexStream(*list);
    effect.ModifyVertices(list);
    // The triangles are already copied into the list, so the helper can be emptied; otherwise the
    // recoloured triangles would join the old ones instead of replacing them.
    vh.Clear();
    vh.AddUIVertexTriangleStream(*list);
    // Release clears the list, so it has to follow the copy back into the helper. The pointer must
    // not be used after this.
    UiEffectListPool<UIVertex>::Release(list);
}

} // namespace

void GradientBase::SetIfChanged(float& field, float value) {
    if (field == value) return;
    field = value;
    Refresh();
}

void GradientBase::SetGradientOffsetVertical(float value) {
    // Clamped before the comparison: with 1 stored, setting 1.5 changes nothing and causes no
    // refresh.
    SetIfChanged(m_gradientOffsetVertical, std::clamp(value, -1.0f, 1.0f));
}

void GradientBase::SetGradientOffsetHorizontal(float value) {
    SetIfChanged(m_gradientOffsetHorizontal, std::clamp(value, -1.0f, 1.0f));
}

void GradientBase::SetSplitTextGradient(bool value) {
    if (m_splitTextGradient == value) return;
    m_splitTextGradient = value;
    Refresh();
}

void GradientBase::ModifyMesh(VertexHelper& vh) { ModifyThroughPool(*this, vh); }

void GradientBase::ModifyVertices(std::vector<UIVertex>* list) {
    // ModifyVertices is public and can be called without ModifyMesh, so it tests for activity
    // itself.
    if (list == nullptr || list->empty() || !IsActive()) return;
    const std::size_t count = list->size();
    // Without the split the whole mesh is one group. With it, 12 vertices form the groups 0 to 5
    // and 6 to 11, and a shorter remainder is cut off at `count`.
    const std::size_t step = m_splitTextGradient ? ONE_TEXT_VERTEX : count;
    for (std::size_t first = 0; first < count; first += step) {
        const std::size_t end = std::min(count, first + step);
        // The bounds must be complete before the first vertex is shaded, hence two passes over the
        // group.
        float minX = (*list)[first].position.x, maxX = minX;
        float minY = (*list)[first].position.y, maxY = minY;
        for (std::size_t i = first + 1; i < end; ++i) {
            const auto& p = (*list)[i].position;
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        const float width = maxX - minX, height = maxY - minY;
        for (std::size_t i = first; i < end; ++i) {
            UIVertex& v = (*list)[i];
            // With y running from 10 to 30, a vertex at 25 gets 0.75. A group without height or
            // width gets 0, which avoids a division by zero and selects the bottom or left value.
            float tV = height > 0 ? (v.position.y - minY) / height : 0.0f;
            float tH = width > 0 ? (v.position.x - minX) / width : 0.0f;
            Shade(v, tV, tH);
        }
    }
}

void GradientColor::SetColor(Color& field, Color value) {
    if (field == value) return;
    field = value;
    Refresh();
}

void GradientColor::Shade(UIVertex& v, float tV, float tH) const {
    // The offset shifts the blend: a vertex at 0.5 with offset 0.25 is coloured as if at 0.75, and
    // with offset 1 even the bottom vertex takes the top colour.
    Color cV = Color::Lerp(m_colorBottom, m_colorTop, tV + m_gradientOffsetVertical);
    Color cH = Color::Lerp(m_colorLeft, m_colorRight, tH + m_gradientOffsetHorizontal);
    // Both gradients multiply the vertex's own colour, so sides left white change nothing.
    v.color = Color32::FromColor(v.color.ToColor() * cV * cH);
}

void GradientAlpha::SetAlpha(float& field, float value) { SetIfChanged(field, Mathf::Clamp01(value)); }

void GradientAlpha::Shade(UIVertex& v, float tV, float tH) const {
    float aV = Mathf::Lerp(m_alphaBottom, m_alphaTop, tV + m_gradientOffsetVertical);
    float aH = Mathf::Lerp(m_alphaLeft, m_alphaRight, tH + m_gradientOffsetHorizontal);
    // The clamp keeps the product within what the byte cast below can hold. The cast truncates: a
    // full alpha of 255 with factors 0.5 and 1 gives 127.5, stored as 127.
    float alpha = Mathf::Clamp01(v.color.a / 255.0f * aV * aH);
    v.color.a = static_cast<std::uint8_t>(alpha * 255.0f);
}

void BlendColor::SetBlendMode(BlendMode mode) {
    if (m_blendMode == mode) return;
    m_blendMode = mode;
    Refresh();
}

void BlendColor::SetColor(Color c) {
    if (m_color == c) return;
    m_color = c;
    Refresh();
}

void BlendColor::ModifyMesh(VertexHelper& vh) { ModifyThroughPool(*this, vh); }

void BlendColor::ModifyVertices(std::vector<UIVertex>* list) {
    if (list == nullptr || list->empty() || !IsActive()) return;
    for (UIVertex& v : *list) {
        Color c = v.color.ToColor();
        switch (m_blendMode) {
        case BlendMode::Multiply: c = c * m_color; break;
        case BlendMode::Additive: c = c + m_color; break;
        case BlendMode::Subtractive: c = c - m_color; break;
        case BlendMode::Override: c = m_color; break;
        // Continues the vertex loop, so a mode value outside the enum leaves the vertex as it is.
        default: continue;
        }
        // The blend may also have changed the alpha of `c`, so just the three colour channels are
        // copied back.
        Color32 out = Color32::FromColor(c);
        v.color.r = out.r;
        v.color.g = out.g;
        v.color.b = out.b;
    }
}

// The variable exists for its initializer, which registers the names at start-up. The numbers must
// match the values of BlendMode.
[[maybe_unused]] static const bool blendModeRegistered = engine::TypeRegistry::RegisterEnum<BlendMode>(
    {{"Multiply", 0}, {"Additive", 1}, {"Subtractive", 2}, {"Override", 3}});

// The offsets and the split are shared by both gradients.
REGISTER_COMPONENT(GradientBase) {
    // Registered with the setters rather than the fields, so a value set by this route is clamped
    // and refreshes the graphic too.
    r.Property("gradientOffsetVertical", &GradientBase::gradientOffsetVertical,
               &GradientBase::SetGradientOffsetVertical);
    r.Property("gradientOffsetHorizontal", &GradientBase::gradientOffsetHorizontal,
               &GradientBase::SetGradientOffsetHorizontal);
    r.Property("splitTextGradient", &GradientBase::splitTextGradient, &GradientBase::SetSplitTextGradient);
}

REGISTER_COMPONENT(GradientColor) {
    r.Base<GradientBase>();
    r.Property("colorTop", &GradientColor::colorTop, &GradientColor::SetColorTop);
    r.Property("colorBottom", &GradientColor::colorBottom, &GradientColor::SetColorBottom);
    r.Property("colorLeft", &GradientColor::colorLeft, &GradientColor::SetColorLeft);
    r.Property("colorRight", &GradientColor::colorRight, &GradientColor::SetColorRight);
}

REGISTER_COMPONENT(GradientAlpha) {
    r.Base<GradientBase>();
    r.Property("alphaTop", &GradientAlpha::alphaTop, &GradientAlpha::SetAlphaTop);
    r.Property("alphaBottom", &GradientAlpha::alphaBottom, &GradientAlpha::SetAlphaBottom);
    r.Property("alphaLeft", &GradientAlpha::alphaLeft, &GradientAlpha::SetAlphaLeft);
    r.Property("alphaRight", &GradientAlpha::alphaRight, &GradientAlpha::SetAlphaRight);
}

REGISTER_COMPONENT(BlendColor) {
    r.Property("blendMode", &BlendColor::blendMode, &BlendColor::SetBlendMode);
    r.Property("color", &BlendColor::color, &BlendColor::SetColor);
}

} // namespace UiEffect
