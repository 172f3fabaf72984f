/*
 * Covers a camera's view with a mesh that leaves a rectangular hole, in two variants. Both measure
 * the view's corners at a fixed depth, derive its world size and the pixels per world unit, and
 * use these to turn a screen rectangle into hole vertices. QuadMask measures once in Start, so its
 * Set does nothing before that; DarkHole measures again on each Set. SetByWorld in both projects a
 * world point to the screen and passes a rectangle centred on it to Set.
 */
#include "ui/QuadMask.h"

#include "foundation/util/PembUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"

#include <cmath>

namespace VornPlugin {

using namespace engine;

namespace {

// The bands between the view's edge (0-3) and the hole's edge (4-7): left, top, right, bottom.
const std::vector<int> MASK_TRIANGLES = {5, 4, 0, 5, 0, 1, 6, 5, 1, 6, 1, 2, 7, 6, 2, 7, 2, 3, 4, 7, 3, 4, 3, 0};

float Distance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

template <class T>
T* GetOrAdd(GameObject* g) {
    if (T* c = g->GetComponent<T>()) return c;
    return g->AddComponent<T>();
}

} // namespace

// Shared result buffer of GetWorldCorners: the next call overwrites it, so a caller that keeps the
// corners must copy them, as Start does.
std::array<Vector3, 4> QuadMask::mSides{};

Vector2 QuadMask::screenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

const std::array<Vector3, 4>& QuadMask::GetWorldCorners(const engine::Camera* camera, float depth,
                                                        const Transform* reference) {
    if (camera == nullptr) return mSides;
    if (camera->orthographic) {
        const Vector2 screen = screenSize();
        const float s = camera->orthographicSize;
        // Half the width per unit of half height. On a 1920 by 1080 screen with equal rect width
        // and height this is 1.78, so an orthographic size of 5 gives corners at x = -8.89 and
        // 8.89, y = -5 and 5. Both branches list bottom left, top left, top right, bottom right.
        const float a = (screen.x / screen.y) * (camera->rect.width / camera->rect.height);
        const Vector3 local[4] = {{-s * a, -s, depth}, {-s * a, s, depth}, {s * a, s, depth}, {s * a, -s, depth}};
        const Transform* t = camera->transform();
        for (int i = 0; i < 4; ++i) mSides[i] = t->position() + t->rotation() * local[i];
    } else {
        const Vector3 viewport[4] = {{0, 0, depth}, {0, 1, depth}, {1, 1, depth}, {1, 0, depth}};
        for (int i = 0; i < 4; ++i) mSides[i] = camera->ViewportToWorldPoint(viewport[i]);
    }
    if (reference != nullptr) {
        for (Vector3& corner : mSides) corner = reference->InverseTransformPoint(corner);
    }
    return mSides;
}

std::string QuadMask::materialName() const { return Material ? Material->name() : std::string(); }

void QuadMask::SetMaterialName(const std::string& name) { Material = name.empty() ? nullptr : Material::Find(name); }

void QuadMask::Start() {
    // An assigned camera wins over one on the same object. With neither, camera_ stays null and
    // the later Set and SetByWorld calls return early.
    camera_ = Camera ? Camera.Get() : GetComponent<engine::Camera>();
    if (camera_ == nullptr) {
        Log::Error("camera not found");
        return;
    }
    const float nearPlane = camera_->nearClipPlane;
    if (UseCameraZ) transform()->SetLocalPosition({0, 0, nearPlane});
    std::array<Vector3, 4> corners = GetWorldCorners(camera_, nearPlane);
    const Vector3 origin = transform()->position();
    for (Vector3& c : corners) {
        // Offsets are taken along the world axes and z is dropped, which presumes a view facing
        // along world z.
        c = c - origin;
        c.z = 0;
    }
    cornerScreen = {Distance(corners[1], corners[2]), Distance(corners[0], corners[1])};
    // Pixels per world unit: 1920 pixels over a width of 17.78 give 108. Zero marks a view without
    // width and makes Set return before it divides.
    screenRate = cornerScreen.x > 0 ? static_cast<float>(camera_->pixelWidth()) / cornerScreen.x : 0.0f;
    // The hole starts as large as the view, so the bands have no area and nothing is covered until
    // the first Set.
    for (int i = 0; i < 4; ++i) verts[i] = verts[i + 4] = corners[i];

    mesh = std::make_shared<Mesh>();
    mesh->name = "QuadMask";
    mesh->vertices.assign(verts.begin(), verts.end());
    mesh->triangles = MASK_TRIANGLES;
    GetOrAdd<MeshFilter>(gameObject())->mesh = mesh;
    GetOrAdd<MeshRenderer>(gameObject())->SetSharedMaterial(Material);
}

void QuadMask::Set(Rect r) {
    if (camera_ == nullptr || !mesh || screenRate <= 0) return;
    const Vector3 v = camera_->ScreenToViewportPoint({r.x, r.y, camera_->nearClipPlane});
    // The rectangle is in screen pixels from its lower left corner. Subtracting 0.5 moves the
    // origin to the view's centre, where this object is expected to sit. At 108 pixels per unit,
    // {960, 540, 108, 108} on a 1920 by 1080 view becomes {0, 0, 1, 1}.
    rect = {cornerScreen.x * (v.x - 0.5f), cornerScreen.y * (v.y - 0.5f), r.width / screenRate, r.height / screenRate};
    // Only the hole's four vertices move; the view's edge keeps the corners found in Start.
    verts[4] = {rect.x, rect.y, 0};
    verts[5] = {rect.x, rect.y + rect.height, 0};
    verts[6] = {rect.x + rect.width, rect.y + rect.height, 0};
    verts[7] = {rect.x + rect.width, rect.y, 0};
    mesh->vertices.assign(verts.begin(), verts.end());
}

// The size is in pixels, not world units: 200 by 100 around screen point (960, 540) gives {860,
// 490, 200, 100}.
void QuadMask::SetByWorld(Vector3 world, Vector2 size) {
    if (camera_ == nullptr) return;
    const Vector3 screen = camera_->WorldToScreenPoint(world);
    Set({screen.x - size.x * 0.5f, screen.y - size.y * 0.5f, size.x, size.y});
}

} // namespace VornPlugin

namespace Game {

using namespace engine;

DarkHole* DarkHole::ins = nullptr;

std::shared_ptr<Mesh> DarkHole::StandardMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "DarkHole";
    // Vertices 0-3 are the view's corners, 4-7 the hole's, and 8-11 repeat the hole's corners for
    // the side bands. All start at zero, so until the first Set the hole is a single point and the
    // whole view is covered.
    mesh->vertices.assign(12, Vector3{});
    // Top: view TL, TR, hole TR, TL. Bottom: hole BL, BR, view BR, BL. Left: view TL, hole TL, BL,
    // view BL. Right: hole TR, view TR, BR, hole BR.
    mesh->triangles = {1, 0, 4, 1, 4, 5, 6, 7, 2, 6, 2, 3, 1, 9, 10, 1, 10, 3, 8, 0, 2, 8, 2, 11};
    return mesh;
}

void DarkHole::Awake() { ins = this; }

void DarkHole::OnDestroy() {
    // A newer instance may have taken ins over in its Awake; destroying the older one must not
    // clear it.
    if (ins == this) ins = nullptr;
}

void DarkHole::Start() { SetUp(); }

// Run by Start and again by each Set, so Set does not depend on Start and follows changes to the
// camera. It returns false, with an error logged, when there is no camera.
bool DarkHole::SetUp() {
    engine::Camera* camera = cam.Get();
    if (camera == nullptr) {
        Log::Error("camera is null ,darkhole will be disable!");
        return false;
    }
    MeshFilter* filter = gameObject()->GetComponent<MeshFilter>();
    if (filter == nullptr) filter = gameObject()->AddComponent<MeshFilter>();
    // The copy loop below reads twelve vertices, so a mesh with fewer is replaced.
    if (!filter->mesh || filter->mesh->vertices.size() < verts.size()) filter->mesh = StandardMesh();
    if (gameObject()->GetComponent<MeshRenderer>() == nullptr) {
        // Shades to black when the template brings no renderer of its own.
        gameObject()->AddComponent<MeshRenderer>()->SetMaterialColor(Color(0, 0, 0, 1));
    }
    mesh = filter->mesh;

    // One unit beyond the near plane, so the mesh is not clipped by it. The object is moved before
    // its position is read, because the corners are stored relative to it.
    const float depth = camera->nearClipPlane + 1.0f;
    transform()->SetLocalPosition({0, 0, depth});
    PembUtility::TransformExtensionMethods::CounteractLocalScale(transform());
    const Vector3 origin = transform()->position();
    const Vector3 viewport[4] = {{0, 0, depth}, {0, 1, depth}, {1, 1, depth}, {1, 0, depth}};
    Vector3 corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = camera->ViewportToWorldPoint(viewport[i]) - origin;
        corners[i].z = 0;
    }
    auto distance = [](Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); };
    cornerScreen = {distance(corners[1], corners[2]), distance(corners[0], corners[1])};
    screenRate = cornerScreen.x > 0 ? static_cast<float>(camera->pixelWidth()) / cornerScreen.x : 0.0f;

    // Takes the hole's vertices over from the mesh, so measuring again keeps the current hole; the
    // view's corners are then overwritten in the order top right, top left, bottom right, bottom
    // left.
    for (std::size_t i = 0; i < verts.size(); ++i) verts[i] = mesh->vertices[i];
    verts[0] = corners[2];
    verts[1] = corners[1];
    verts[2] = corners[3];
    verts[3] = corners[0];
    mesh->vertices.assign(verts.begin(), verts.end());
    mesh->colors.assign(verts.size(), Color(1, 1, 1, Alpha));
    return true;
}

void DarkHole::Set(Rect r) {
    if (!SetUp() || screenRate <= 0) return;
    engine::Camera* camera = cam.Get();
    const Vector3 v = camera->ScreenToViewportPoint({r.x, r.y, camera->nearClipPlane + 1.0f});
    rect = {cornerScreen.x * (v.x - 0.5f), cornerScreen.y * (v.y - 0.5f), r.width / screenRate, r.height / screenRate};
    const Vector3 tr{rect.x + rect.width, rect.y + rect.height, 0}, tl{rect.x, rect.y + rect.height, 0};
    const Vector3 bl{rect.x, rect.y, 0}, br{rect.x + rect.width, rect.y, 0};
    // Each hole corner is stored twice, and both copies must move together or the side bands would
    // part from the top and bottom ones.
    verts[4] = verts[8] = tr;
    verts[5] = verts[9] = tl;
    verts[6] = verts[10] = bl;
    verts[7] = verts[11] = br;
    mesh->vertices.assign(verts.begin(), verts.end());
    // Alpha travels in the vertex colours, so a changed value reaches the mesh with the next Set.
    mesh->colors.assign(mesh->vertices.size(), Color(1, 1, 1, Alpha));
}

void DarkHole::SetByWorld(Vector3 world, Vector2 size) {
    engine::Camera* camera = cam.Get();
    // Checked before Set does so itself, because the projection below already needs the camera.
    if (camera == nullptr) {
        Log::Error("camera is null ,darkhole will be disable!");
        return;
    }
    const Vector3 screen = camera->WorldToScreenPoint(world);
    Set({screen.x - size.x * 0.5f, screen.y - size.y * 0.5f, size.x, size.y});
}

} // namespace Game
