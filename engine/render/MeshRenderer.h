// Meshes drawn outside the UI: Mesh (vertices, a triangle index list, texture coordinates and
// colours), MeshFilter (the mesh of an object; templates give one inline) and MeshRenderer, which
// draws it through every enabled camera with its material's texture and colour. Renderers take
// their place in the canvases' order by sortingOrder (after the canvases of the same order), so
// effects and masks can sit just above the UI they belong to.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Batch;
class Camera;
class Material;

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<int> triangles; // three vertex indices each
    std::vector<Vector2> uv;    // (0, 0) bottom-left of the texture
    std::vector<Color> colors;  // none: white
};

class MeshFilter : public Behaviour {
public:
    std::shared_ptr<Mesh> mesh;
    // Templates give the mesh inline; the copy is the filter's own.
    Mesh meshData() const { return mesh ? *mesh : Mesh{}; }
    void SetMeshData(const Mesh& data) { mesh = std::make_shared<Mesh>(data); }
};

// What every renderer has: its material and its place in the drawing order.
class Renderer : public Behaviour {
public:
    std::string sortingLayerName = "Default";
    int sortingLayerID = 0;
    int sortingOrder = 0;

    // The material as given (null: "UI/Default"); changing its properties changes every user's.
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its material, made on first use.
    Material* material();
    std::string materialName() const;
    void SetMaterialName(const std::string& name);
    // Sets "_Color" on the renderer's own material (for templates).
    Color materialColor() const;
    void SetMaterialColor(Color c);

    // Draws through the camera into the batch.
    virtual void Render(Batch& batch, const Camera& camera) = 0;

private:
    Material* shared_ = nullptr;
    std::shared_ptr<Material> owned_; // the own copy, or a material handed over
};

class MeshRenderer : public Renderer {
public:
    void Render(Batch& batch, const Camera& camera) override;
};

} // namespace engine
