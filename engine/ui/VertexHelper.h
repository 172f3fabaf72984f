// UI meshes: the vertex a graphic builds (position in its rect's space, 8-bit colour, texture
// coordinate), the builder that holds a graphic's triangle list while it is made and modified,
// and the mesh-modifier interface every effect on a graphic's object implements.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Graphic;

// A colour as four 8-bit channels, the form vertices carry.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to [0, 1] and scaled to 255 (rounded).
    static Color32 FromColor(const Color& c);
    Color ToColor() const { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }
    constexpr bool operator==(const Color32&) const = default;
};

// One corner of a UI triangle. position is in the owning rect transform's local space (units of
// the canvas, y up); uv0 uses the renderer's convention (u right, v down from the top row).
struct UIVertex {
    Vector3 position;
    Color32 color;
    Vector2 uv0;
    static UIVertex Make(Vector3 p, Color32 c, Vector2 uv) {
        UIVertex v;
        v.position = p;
        v.color = c;
        v.uv0 = uv;
        return v;
    }
};

// A graphic's triangle list under construction: three vertices per triangle, in order.
class VertexHelper {
public:
    void Clear() { stream_.clear(); }
    int currentVertCount() const { return static_cast<int>(stream_.size()); }
    int currentIndexCount() const { return static_cast<int>(stream_.size()); }

    // Copies the triangle list out (the form mesh modifiers read).
    void GetUIVertexStream(std::vector<UIVertex>& out) const { out = stream_; }
    // Appends a triangle list (a trailing partial triangle is kept until it is completed).
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& verts) {
        stream_.insert(stream_.end(), verts.begin(), verts.end());
    }
    void AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
        stream_.push_back(a);
        stream_.push_back(b);
        stream_.push_back(c);
    }
    // Two triangles for a quad given as left-bottom, left-top, right-top, right-bottom: the six
    // vertices LB, LT, RT, RT, RB, LB.
    void AddQuad(const UIVertex& lb, const UIVertex& lt, const UIVertex& rt, const UIVertex& rb) {
        stream_.insert(stream_.end(), {lb, lt, rt, rt, rb, lb});
    }
    void PopulateUIVertex(UIVertex& v, int index) const { v = stream_.at(static_cast<std::size_t>(index)); }
    void SetUIVertex(const UIVertex& v, int index) { stream_.at(static_cast<std::size_t>(index)) = v; }

    std::vector<UIVertex>& Stream() { return stream_; }
    const std::vector<UIVertex>& Stream() const { return stream_; }

private:
    std::vector<UIVertex> stream_;
};

// Implemented by components that change the mesh of the graphic on their object. Called, in
// component order, every time that graphic rebuilds its vertices.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

// Base of mesh effects: finds the graphic on its object and rebuilds it when the effect is
// switched on or off.
class BaseMeshEffect : public Behaviour, public IMeshModifier {
public:
    Graphic* graphic() const;
    // Asks the graphic to rebuild (and so to run the effect again).
    void Refresh();
    // Enabled and on an active object.
    bool IsActive() const { return isActiveAndEnabled(); }
    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }
};

// Shows only the first visibleCharacterCount characters of a text (one quad of six vertices
// each); -1 shows them all. Typing effects count it up.
class LimitVisibleCharacters : public BaseMeshEffect {
public:
    int visibleCharacterCount() const { return visibleCharacterCount_; }
    void SetVisibleCharacterCount(int count);
    void ModifyMesh(VertexHelper& vh) override;

private:
    int visibleCharacterCount_ = -1;
};

} // namespace engine
