// Graphic: the base of everything the UI draws. A graphic builds a triangle list in its rect's
// space (OnPopulateMesh), passes it through every mesh modifier on its object in component order,
// keeps the result until something marks it dirty, and is drawn by the UI renderer through the
// render batch. Its colour goes into the vertices; the tint of colour transitions and the alpha of
// canvas groups are applied when drawing, so neither changes `color`.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/VertexHelper.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class Material;
class RectTransform;
class Texture2D;

class Graphic : public Behaviour {
public:
    Graphic() = default;
    ~Graphic() override;

    Color color() const { return color_; }
    void SetColor(Color c);
    // Hit by pointer events (even when fully transparent).
    bool raycastTarget = true;

    // The material it draws with: a built-in one by identity ("UI/Default" when none was set).
    Material* material() const;
    void SetMaterial(Material* m);
    // The same by name, for templates ("UI/Default-Grey"); an unknown name keeps the default.
    std::string materialName() const;
    void SetMaterialName(const std::string& name);
    Material* defaultMaterial() const;

    // The texture the triangles sample; null draws the vertex colours alone.
    virtual std::shared_ptr<Texture2D> mainTexture() const { return nullptr; }
    // Where the mesh switches texture: (first vertex, texture) in vertex order, for graphics whose
    // triangles come from several textures (a text whose glyphs sit on several atlas pages).
    // Empty: the whole mesh samples mainTexture().
    using TextureRun = std::pair<std::size_t, std::shared_ptr<Texture2D>>;
    virtual const std::vector<TextureRun>& textureRuns() const;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas at or above the object.
    Canvas* canvas() const;

    void SetVerticesDirty() { verticesDirty_ = true; }
    void SetMaterialDirty() {}
    void SetLayoutDirty() {}
    void SetAllDirty() { SetVerticesDirty(); }
    bool IsVerticesDirty() const { return verticesDirty_; }

    // The triangle list after the modifiers, rebuilt first when dirty.
    const std::vector<UIVertex>& GetMesh();
    // Rebuilds now (OnPopulateMesh, then the modifiers).
    void Rebuild();

    // Colour transitions: the draw-time tint fades to `target` over `duration` seconds (at once
    // for 0). Without useAlpha the tint's alpha stays.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    // The tint as of now (advances a running fade).
    Color CurrentTint();
    Color tintTarget() const { return tintTo_; }

    // Asked after the point has been found inside the rect (and clip); false lets it pass.
    // Shapes that are not rectangles override it. The point is in screen coordinates.
    virtual bool Raycast(Vector2 screenPoint) const;

    // Vertices OnPopulateMesh made in the last build, before the modifiers.
    std::size_t populatedVertexCount() const { return populated_; }

    // Draw position in the last drawn frame (later draws on top); -1 when not drawn.
    int depth() const { return depth_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }
    void OnTransformParentChanged() override;

protected:
    // Builds the unmodified triangle list; the base fills the rect with the colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // Called before drawing with the canvas scale in effect; texts rebuild when it changes.
    virtual void PrepareForDraw(float scaleFactor) { (void)scaleFactor; }
    Color32 vertexColor() const { return Color32::FromColor(color_); }

private:
    friend class UIRenderer;

    Color color_ = Color::white();
    Material* material_ = nullptr;
    bool verticesDirty_ = true;
    std::vector<UIVertex> mesh_;
    VertexHelper helper_;
    int depth_ = -1;
    std::size_t populated_ = 0;
    std::vector<IMeshModifier*> modifiers_;

    Color tintFrom_ = Color::white();
    Color tintTo_ = Color::white();
    float tintStart_ = 0.0f;
    float tintDuration_ = 0.0f;
    bool tintUnscaled_ = true;
};

} // namespace engine
