/*
 * Registers the mesh types for templates, manages which material a renderer uses, and turns a mesh
 * into screen-space triangles for the batch. A renderer starts on a shared material and moves to
 * its own copy once material() is called. Render projects and colours each vertex once, then
 * assembles triangles from the index list and submits them with the material's texture. Its
 * scratch vertex lists are static and shared by all renderers, so Render must not run on two
 * threads at once.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Batch.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/ShapeClip.h"

#include <cmath>

namespace engine {

REGISTER_STRUCT(Mesh) {
    r.Field("name", &Mesh::name);
    r.Field("vertices", &Mesh::vertices);
    r.Field("triangles", &Mesh::triangles);
    r.Field("uv", &Mesh::uv);
    r.Field("colors", &Mesh::colors);
}

REGISTER_COMPONENT(MeshFilter) { r.Property("mesh", &MeshFilter::meshData, &MeshFilter::SetMeshData); }

REGISTER_COMPONENT(MeshRenderer) {
    r.Property("material", &Renderer::materialName, &Renderer::SetMaterialName);
    r.Property("materialColor", &Renderer::materialColor, &Renderer::SetMaterialColor);
    r.Field("sortingLayerName", &Renderer::sortingLayerName);
    r.Field("sortingLayerID", &Renderer::sortingLayerID);
    r.Field("sortingOrder", &Renderer::sortingOrder);
}

Material* Renderer::sharedMaterial() const { return shared_ ? shared_ : Material::Default(); }

void Renderer::SetSharedMaterial(Material* material) {
    shared_ = material;
    // Handing back the renderer's own copy must not free it; with a different pointer the copy is
    // no longer needed and is released.
    if (!owned_ || owned_.get() != material) owned_.reset();
}

// Ownership comes along here, so material() later returns this same object instead of copying it.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    shared_ = material.get();
    owned_ = std::move(material);
}

Material* Renderer::material() {
    // A copy is made only while shared_ points at something this renderer does not own. The source
    // is read before shared_ moves to the copy, so the copy starts with the properties in use
    // until then.
    if (!owned_ || owned_.get() != shared_) {
        owned_ = Material::Instantiate(*sharedMaterial());
        shared_ = owned_.get();
    }
    return shared_;
}

std::string Renderer::materialName() const { return sharedMaterial()->name(); }

void Renderer::SetMaterialName(const std::string& name) {
    // An empty name and an unknown one both end as null, which sharedMaterial() turns into the
    // default material.
    SetSharedMaterial(name.empty() ? nullptr : Material::Find(name));
}

Color Renderer::materialColor() const { return sharedMaterial()->GetColor("_Color"); }

// Going through material() keeps the tint off a built-in that others use. Setting a material name
// afterwards drops the copy and the tint with it.
void Renderer::SetMaterialColor(Color c) { material()->SetColor("_Color", c); }

void MeshRenderer::Render(Batch& batch, const Camera& camera) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->mesh.get() : nullptr;
    if (!mesh || mesh->vertices.empty()) return;
    const int layer = gameObject()->layer;
    if (layer >= 0 && layer < 32) {
        // A limit of 0 means no distance culling for the layer. The distance runs from the camera
        // to the object's origin, not to its nearest vertex.
        const float limit = camera.layerCullDistances[static_cast<std::size_t>(layer)];
        if (limit > 0 && (transform()->position() - camera.transform()->position()).magnitude() > limit) return;
    }
    Material* m = sharedMaterial();
    const Color tint = m->GetColor("_Color");
    // Clamping comes first so that tints above 1 cannot wrap around in a byte; 0.5 becomes 127.5
    // and rounds to 128.
    const auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    const float screenH = static_cast<float>(Screen::height());
    const Matrix4 toWorld = transform()->localToWorldMatrix();

    std::vector<Vertex> corners(mesh->vertices.size());
    std::vector<bool> inFront(mesh->vertices.size());
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Vector3 screen = camera.WorldToScreenPoint(toWorld.MultiplyPoint(mesh->vertices[i]));
        inFront[i] = camera.orthographic || screen.z > 0;
        Vertex& v = corners[i];
        v.x = screen.x;
        // Screen points count y up from the bottom, the batch down from the top: at a height of
        // 720, y 100 becomes 620.
        v.y = screenH - screen.y;
        // Colours and texture coordinates may be shorter than the vertex list; the vertices left
        // over get white and (0, 0).
        const Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::white();
        v.r = channel(c.r * tint.r);
        v.g = channel(c.g * tint.g);
        v.b = channel(c.b * tint.b);
        v.a = m->effect() == MaterialEffect::Opaque ? 255 : channel(c.a * tint.a);
        const Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2{};
        v.u = uv.x;
        v.v = 1.0f - uv.y; // the batch counts v down from the top row
    }
    static std::vector<Vertex> triangles;
    // Clearing keeps the storage, so later meshes seldom need a new allocation.
    triangles.clear();
    const std::size_t count = mesh->vertices.size();
    // Written as i + 2 so an empty list cannot underflow and a leftover one or two indices are
    // ignored: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
        const int a = mesh->triangles[i], b = mesh->triangles[i + 1], c = mesh->triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || static_cast<std::size_t>(a) >= count || static_cast<std::size_t>(b) >= count ||
            static_cast<std::size_t>(c) >= count) {
            continue; // a bad index from a template draws nothing rather than reading past the mesh
        }
        // Nothing behind a perspective camera is drawn (no triangle is cut at the near plane).
        if (!inFront[a] || !inFront[b] || !inFront[c]) continue;
        triangles.insert(triangles.end(), {corners[a], corners[b], corners[c]});
    }
    if (triangles.empty()) return;
    const std::shared_ptr<Texture2D> texture = m->mainTexture();
    const Vector2 scroll = m->GetTextureOffset("_MainTex");
    if (texture && (scroll.x != 0 || scroll.y != 0)) {
        static std::vector<Vertex> wrapped;
        wrapped.clear();
        WrapTextureOffset(triangles, scroll, wrapped);
        // Swapping hands over the wrapped triangles without copying them, and both lists keep
        // their storage.
        triangles.swap(wrapped);
    }
    if (m->effect() == MaterialEffect::Opaque) {
        // Black beneath, so the texture's transparent parts hide what is behind as well.
        static std::vector<Vertex> backing;
        // Copied after wrapping, so the backing covers exactly the triangles drawn over it. It has
        // to be submitted first to lie underneath.
        backing = triangles;
        for (Vertex& v : backing) v.r = v.g = v.b = 0, v.a = 255;
        batch.Submit(backing, nullptr);
    }
    batch.Submit(triangles, texture, m);
}

} // namespace engine
