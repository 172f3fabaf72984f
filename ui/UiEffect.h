// Vertex colour effects for images and texts: a four-sided colour gradient, a four-sided
// transparency gradient and one colour blended into every vertex. Each recolours the mesh of the
// graphic on its own object whenever that mesh is rebuilt; the gradients can shade every
// character of a text by itself.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/VertexHelper.h"

#include <vector>

namespace UiEffect {

// Shared by both gradients: splits the vertices into groups and calls shade(vertex, tV, tH) with
// the vertex's place in its group's bounds (0 at the bottom / left, 1 at the top / right).
class GradientBase : public engine::BaseMeshEffect {
public:
    // Vertices of one character in a text's triangle stream.
    static constexpr int ONE_TEXT_VERTEX = 6;

    float gradientOffsetVertical() const { return m_gradientOffsetVertical; }
    void SetGradientOffsetVertical(float value);
    float gradientOffsetHorizontal() const { return m_gradientOffsetHorizontal; }
    void SetGradientOffsetHorizontal(float value);
    // Every run of six vertices (one character) gets the whole gradient.
    bool splitTextGradient() const { return m_splitTextGradient; }
    void SetSplitTextGradient(bool value);

    // Borrows a pooled list, recolours the graphic's triangles in it and puts them back.
    void ModifyMesh(engine::VertexHelper& vh) override;
    void ModifyVertices(std::vector<engine::UIVertex>* list);

protected:
    virtual void Shade(engine::UIVertex& v, float tV, float tH) const = 0;
    void SetIfChanged(float& field, float value);

    float m_gradientOffsetVertical = 0;
    float m_gradientOffsetHorizontal = 0;
    bool m_splitTextGradient = false;
};

class GradientColor : public GradientBase {
public:
    engine::Color colorTop() const { return m_colorTop; }
    void SetColorTop(engine::Color c) { SetColor(m_colorTop, c); }
    engine::Color colorBottom() const { return m_colorBottom; }
    void SetColorBottom(engine::Color c) { SetColor(m_colorBottom, c); }
    engine::Color colorLeft() const { return m_colorLeft; }
    void SetColorLeft(engine::Color c) { SetColor(m_colorLeft, c); }
    engine::Color colorRight() const { return m_colorRight; }
    void SetColorRight(engine::Color c) { SetColor(m_colorRight, c); }

protected:
    void Shade(engine::UIVertex& v, float tV, float tH) const override;

private:
    void SetColor(engine::Color& field, engine::Color value);

    engine::Color m_colorTop = engine::Color::white();
    engine::Color m_colorBottom = engine::Color::white();
    engine::Color m_colorLeft = engine::Color::white();
    engine::Color m_colorRight = engine::Color::white();
};

class GradientAlpha : public GradientBase {
public:
    // Kept in [0, 1].
    float alphaTop() const { return m_alphaTop; }
    void SetAlphaTop(float a) { SetAlpha(m_alphaTop, a); }
    float alphaBottom() const { return m_alphaBottom; }
    void SetAlphaBottom(float a) { SetAlpha(m_alphaBottom, a); }
    float alphaLeft() const { return m_alphaLeft; }
    void SetAlphaLeft(float a) { SetAlpha(m_alphaLeft, a); }
    float alphaRight() const { return m_alphaRight; }
    void SetAlphaRight(float a) { SetAlpha(m_alphaRight, a); }

protected:
    void Shade(engine::UIVertex& v, float tV, float tH) const override;

private:
    void SetAlpha(float& field, float value);

    float m_alphaTop = 1;
    float m_alphaBottom = 1;
    float m_alphaLeft = 1;
    float m_alphaRight = 1;
};

enum class BlendMode { Multiply = 0, Additive = 1, Subtractive = 2, Override = 3 };

// Blends one colour into the red, green and blue of every vertex; each vertex keeps its alpha.
class BlendColor : public engine::BaseMeshEffect {
public:
    BlendMode blendMode() const { return m_blendMode; }
    void SetBlendMode(BlendMode mode);
    engine::Color color() const { return m_color; }
    void SetColor(engine::Color c);

    void ModifyMesh(engine::VertexHelper& vh) override;
    void ModifyVertices(std::vector<engine::UIVertex>* list);

private:
    BlendMode m_blendMode = BlendMode::Multiply;
    engine::Color m_color = engine::Color::white();
};

} // namespace UiEffect
