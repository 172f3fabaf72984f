/*
 * Draws the UI and finds the graphics under a point, both from a draw list built afresh on each
 * call. BuildDrawList walks the live objects, handing matrix, alpha, clip and mask shape down to
 * the children, and gathers items into lists that it sorts by order. Draw takes the items from
 * back to front, turns their meshes into window pixels and submits them; RaycastAll goes through
 * them from the front. World positions have their origin at the window's centre with y up,
 * submitted vertices at the top-left with y down. The draw list is static, so a new build
 * overwrites the previous one.
 */
#include "engine/ui/UIRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Batch.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/ShapeClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <typeinfo>
#include <utility>

namespace engine {

// A mask's clip shape: made from its graphic's triangles when first needed in a frame (the graphic
// is drawn, and so built, before anything it masks), within the shape of the mask above it.
struct UIMaskShape {
    Graphic* graphic = nullptr;
    Matrix4 toWorld;
    float scale = 1.0f;
    // Shared, because the items under a mask and the masks nested in it hold the same shape;
    // resolving it once serves them all.
    std::shared_ptr<UIMaskShape> parent;
    bool resolved = false;
    bool clips = false; // false: a rectangle, which the clip rectangle already covers
    ClipShape region;   // window pixels, origin top-left
};

namespace ui_detail {
// Defined beside the UI registrations. The call in BuildDrawList makes the linker keep that object
// file, and with it the static registrations.
void LinkRegistrations();
}
namespace {

// The unit of sorting: the items of one canvas stay together and nothing from another list can
// land between them.
struct CanvasList {
    Canvas* canvas = nullptr;
    Renderer* renderer = nullptr; // a list of one mesh renderer, in place of a canvas
    int order = 0;
    int sequence = 0;
    std::vector<UIDrawItem> items;
};

// Passed by value, so what an object changes reaches its own subtree and not its siblings.
struct WalkState {
    Matrix4 world;
    float alpha = 1.0f;
    bool blocks = true;
    // In screen pixels with the origin at the bottom-left; empty means unclipped.
    std::optional<Rect> clip;
    std::shared_ptr<UIMaskShape> shape;
    int list = -1; // index into lists, -1 outside any canvas
};

// What a component is to the walk, decided once per component class: the walk then needs no
// dynamic_cast per component and visit. Checked in the order of precedence the walk has always had.
enum class DrawKind : std::uint8_t { None, Canvas, Group, Graphic, Renderer, Mask, RectMask };

// The first cast that fits decides. Anything that is not a Behaviour becomes None, which is what
// makes the static_cast to Behaviour in Visit valid for the other kinds.
DrawKind ClassifyKind(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return DrawKind::None;
    if (dynamic_cast<Canvas*>(b)) return DrawKind::Canvas;
    if (dynamic_cast<CanvasGroup*>(b)) return DrawKind::Group;
    if (dynamic_cast<Graphic*>(b)) return DrawKind::Graphic;
    if (dynamic_cast<Renderer*>(b)) return DrawKind::Renderer;
    if (dynamic_cast<Mask*>(b)) return DrawKind::Mask;
    if (dynamic_cast<RectMask2D*>(b)) return DrawKind::RectMask;
    return DrawKind::None;
}

// Keyed by the address of the class's type information: the same class seen through two copies of
// it only takes two entries, each classified the same way.
DrawKind KindOf(Component* c) {
    static std::vector<std::pair<const std::type_info*, DrawKind>> known;
    static const std::type_info* lastType = nullptr;
    static DrawKind lastKind = DrawKind::None;
    const std::type_info* type = &typeid(*c);
    // Answers a repeat of the class asked about last without searching the list.
    if (type == lastType) return lastKind;
    DrawKind kind = DrawKind::None;
    auto it = std::find_if(known.begin(), known.end(), [type](const auto& e) { return e.first == type; });
    if (it != known.end()) {
        kind = it->second;
    } else {
        kind = ClassifyKind(c);
        known.emplace_back(type, kind);
    }
    lastType = type;
    lastKind = kind;
    return kind;
}

// Kept from frame to frame so that its lists keep their storage.
struct Collector {
    std::vector<CanvasList> lists; // the first `used` are this walk's
    std::size_t used = 0;
    std::vector<Component*> components; // scratch, refilled for each object
    std::vector<Graphic*> graphics;     // scratch, a stack of the graphics of the objects on the path
    float halfW = 0, halfH = 0;

    // The upright box around the four transformed corners, so a turned rect gives a box larger
    // than itself: 100 by 100 at 45 degrees gives about 141 by 141. The half sizes move the origin
    // from the window's centre to its bottom-left corner.
    Rect ScreenBounds(const RectTransform* rt, const Matrix4& world) const {
        Rect r = rt->rect();
        Vector3 corners[4] = {
            {r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (auto& c : corners) {
            Vector3 w = world.MultiplyPoint(c);
            x0 = std::min(x0, w.x + halfW);
            x1 = std::max(x1, w.x + halfW);
            y0 = std::min(y0, w.y + halfH);
            y1 = std::max(y1, w.y + halfH);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }

    void Begin() {
        // What the last walk left is let go (it holds mask shapes).
        for (std::size_t i = 0; i < used; ++i) lists[i].items.clear();
        used = 0;
        graphics.clear();
    }

    // Takes over an entry from an earlier walk when there is one. Callers must set order, which is
    // not reset here. The reference holds only until the next call, because growing the vector may
    // move its entries; WalkState therefore keeps an index.
    CanvasList& NewList() {
        if (used == lists.size()) lists.emplace_back();
        CanvasList& list = lists[used];
        list.canvas = nullptr;
        list.renderer = nullptr;
        list.items.clear();
        list.sequence = static_cast<int>(used++);
        return list;
    }

    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
        float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        // Rects that do not meet give an empty one instead of a negative size: 0 to 10 and 20 to
        // 30 give x0 = 20 and x1 = 10, which is raised to 20.
        return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }

    // Adds the object's own graphics before visiting its children, so within one list children are
    // drawn over their parent and later siblings over earlier ones.
    void Visit(Transform* t, WalkState state) {
        GameObject* g = t->gameObject();
        // Leaving here drops the whole subtree, not just this object.
        if (!g->activeSelf() || !g->IsAlive()) return;
        state.world = state.world * Matrix4::TRS(t->localPosition(), t->localRotation(), t->localScale());

        Mask* mask = nullptr;
        RectMask2D* rectMask = nullptr;
        // The graphics of this object, on the shared scratch list above those of its ancestors.
        const std::size_t first = graphics.size();
        g->GetAllComponents(components);
        for (Component* c : components) {
            const DrawKind kind = KindOf(c);
            if (kind == DrawKind::None) continue;
            auto* b = static_cast<Behaviour*>(c);
            if (!b->isActiveAndEnabled()) continue;
            switch (kind) {
            case DrawKind::Canvas: {
                auto* canvas = static_cast<Canvas*>(b);
                // A nested canvas that does not override sorting adds no list: its graphics join
                // the canvas above and carry that canvas in their items.
                if (state.list < 0 || canvas->overrideSorting) {
                    // Read before NewList, which raises used; afterwards it would point one past
                    // the new list.
                    state.list = static_cast<int>(used);
                    CanvasList& list = NewList();
                    list.canvas = canvas;
                    list.order = canvas->sortingOrder;
                }
                break;
            }
            case DrawKind::Group: {
                auto* group = static_cast<CanvasGroup*>(b);
                // Ignoring the parents replaces what was inherited, otherwise the values combine:
                // a group at 0.5 inside another at 0.5 gives 0.25, or 0.5 when it ignores its
                // parents.
                if (group->ignoreParentGroups) {
                    state.alpha = group->alpha();
                    state.blocks = group->blocksRaycasts;
                } else {
                    state.alpha *= group->alpha();
                    state.blocks = state.blocks && group->blocksRaycasts;
                }
                break;
            }
            case DrawKind::Graphic: graphics.push_back(static_cast<Graphic*>(b)); break;
            // Gets a list of its own to be sorted among the canvases. state.list is left as it
            // was, so graphics below this object still go to their canvas.
            case DrawKind::Renderer: {
                auto* renderer = static_cast<Renderer*>(b);
                CanvasList& list = NewList();
                list.renderer = renderer;
                list.order = renderer->sortingOrder;
                break;
            }
            case DrawKind::Mask: mask = static_cast<Mask*>(b); break;
            case DrawKind::RectMask: rectMask = static_cast<RectMask2D*>(b); break;
            case DrawKind::None: break;
            }
        }
        // A view into the shared vector. Visiting children may grow that vector and move its
        // storage, so this must not be used after the recursion starts.
        const std::span<Graphic* const> own(graphics.data() + first, graphics.size() - first);
        // Items are made only after all components were read, so a CanvasGroup listed after an
        // Image still fades it. Outside a canvas, graphics and masks have no effect.
        if (state.list >= 0) {
            for (Graphic* graphic : own) {
                UIDrawItem item;
                item.graphic = graphic;
                item.canvas = lists[static_cast<std::size_t>(state.list)].canvas;
                item.toWorld = state.world;
                item.alpha = state.alpha;
                item.blocksRaycasts = state.blocks;
                // A hidden mask graphic stays in the list: Draw skips it, but RaycastAll does not
                // look at this flag and can still hit it.
                item.visible = !(mask && !mask->showMaskGraphic);
                item.clip = state.clip;
                item.shape = state.shape;
                lists[static_cast<std::size_t>(state.list)].items.push_back(item);
            }
            // Done after the object's own items were added, so a mask cuts its children and not
            // its own graphic.
            if ((mask || rectMask) && t->IsRectTransform()) {
                Rect bounds = ScreenBounds(static_cast<RectTransform*>(t), state.world);
                state.clip = state.clip ? Intersect(*state.clip, bounds) : bounds;
            }
            if (mask && !own.empty()) {
                auto shape = std::make_shared<UIMaskShape>();
                // Only the object's first graphic gives the shape.
                shape->graphic = own.front();
                shape->toWorld = state.world;
                Canvas* canvas = lists[static_cast<std::size_t>(state.list)].canvas;
                // The same scale that Draw uses for this graphic, so both ask for its mesh at one
                // size.
                shape->scale = canvas ? canvas->scaleFactor() : 1.0f;
                shape->parent = state.shape;
                state.shape = std::move(shape);
            }
        }
        int n = t->childCount();
        for (int i = 0; i < n; ++i) {
            if (Transform* child = t->GetChild(i)) Visit(child, state);
        }
        // Takes this object's graphics off the stack again, leaving those of its ancestors for the
        // callers.
        graphics.resize(first);
    }
};

std::vector<UIDrawItem>& DrawList() {
    static std::vector<UIDrawItem> list;
    return list;
}

int& LastDrawn() {
    static int n = 0;
    return n;
}

} // namespace

// Empty because no order is kept between calls: each BuildDrawList walks the scene again.
void UIRenderer::MarkOrderDirty() {}

// Counts the graphics that were given a depth. That includes fully transparent and off-screen
// ones, but not hidden ones or those with an empty mesh.
int UIRenderer::LastDrawnGraphics() { return LastDrawn(); }

const std::vector<UIDrawItem>& UIRenderer::BuildDrawList() {
    ui_detail::LinkRegistrations();
    // Comes before the walk, so that whatever it updates is settled when rects and matrices are
    // read.
    Canvas::ForceUpdateCanvases();
    static Collector collector;
    collector.Begin();
    collector.halfW = Screen::width() * 0.5f;
    collector.halfH = Screen::height() * 0.5f;
    for (GameObject* root : GameObject::GetRootObjects()) {
        if (root && root->IsAlive()) collector.Visit(root->transform(), WalkState{});
    }
    const auto walked = collector.lists.begin() + static_cast<std::ptrdiff_t>(collector.used);
    // Equal orders put canvases before mesh renderers and otherwise keep the walk's order: canvas
    // A at 0, renderer R at 0, canvas B at 5 and canvas C at 0 come out as A, C, R, B. Only the
    // entries used by this walk are sorted.
    std::stable_sort(collector.lists.begin(), walked, [](const CanvasList& a, const CanvasList& b) {
        return a.order < b.order || (a.order == b.order && !a.renderer && b.renderer);
    });
    auto& out = DrawList();
    out.clear();
    for (auto list = collector.lists.begin(); list != walked; ++list) {
        if (list->renderer) {
            UIDrawItem item;
            item.renderer = list->renderer;
            out.push_back(item);
        }
        out.insert(out.end(), list->items.begin(), list->items.end());
    }
    return out;
}

// Resolves the parent first, so region holds the overlap of the whole chain of masks and callers
// need to test only this one.
bool UIRenderer::ResolveMask(UIMaskShape& shape) {
    if (shape.resolved) return shape.clips;
    shape.resolved = true;
    const bool parentClips = shape.parent && ResolveMask(*shape.parent);
    ClipShape own;
    if (shape.graphic) {
        shape.graphic->PrepareForDraw(shape.scale);
        const auto& mesh = shape.graphic->GetMesh();
        const Matrix4& m = shape.toWorld;
        const float halfW = Screen::width() * 0.5f, halfH = Screen::height() * 0.5f;
        std::vector<Vertex> pixels(mesh.size());
        for (std::size_t i = 0; i < mesh.size(); ++i) {
            Vector3 w = m.MultiplyPoint(mesh[i].position);
            pixels[i].x = w.x + halfW;
            // Flips y to count down from the top: in a window 600 high, a world y of 100 becomes
            // 300 - 100 = 200.
            pixels[i].y = halfH - w.y;
        }
        own = ClipShape::FromTriangles(pixels);
    }
    // A mask drawing nothing, or a plain rectangle, leaves it to the clip rectangle.
    const bool ownClips = !own.Empty() && !own.IsAxisAlignedRect();
    if (ownClips && parentClips) {
        shape.region = own.Intersect(shape.parent->region);
    } else if (ownClips) {
        shape.region = std::move(own);
    } else if (parentClips) {
        // Copied, not moved, because other items and masks still use the parent's region.
        shape.region = shape.parent->region;
    }
    shape.clips = ownClips || parentClips;
    return shape.clips;
}

void UIRenderer::Draw(RenderDevice& device) {
    const auto& items = BuildDrawList();
    Batch& batch = device.GetBatch();
    float halfW = Screen::width() * 0.5f, halfH = Screen::height() * 0.5f;
    int screenH = Screen::height();
    static std::vector<Vertex> scratch;
    int depth = 0;
    Canvas* scaleCanvas = nullptr;
    float scale = 1.0f;
    std::vector<Camera*> cameras;
    bool camerasFound = false;
    for (const UIDrawItem& item : items) {
        if (item.renderer) {
            // Fetched at the first mesh renderer only; the flag prevents another fetch even when
            // the list came back empty.
            if (!camerasFound) cameras = Camera::allCameras();
            camerasFound = true;
            for (Camera* camera : cameras) item.renderer->Render(batch, *camera);
            continue;
        }
        Graphic* g = item.graphic;
        // Marks the graphic as not drawn. Hidden graphics and empty meshes keep this value.
        g->depth_ = -1;
        if (!item.visible) continue;
        if (item.canvas != scaleCanvas) {
            scaleCanvas = item.canvas;
            scale = scaleCanvas ? scaleCanvas->scaleFactor() : 1.0f;
        }
        // Must come before GetMesh, since a graphic such as Text builds its mesh for the scale
        // given here.
        g->PrepareForDraw(scale);
        const auto& mesh = g->GetMesh();
        if (mesh.empty()) continue;
        Color tint = g->CurrentTint();
        float alpha = item.alpha * tint.a;
        if (alpha <= 0.0f) {
            // Too transparent to send, but it keeps its place in the depth numbering.
            g->depth_ = depth++;
            continue;
        }
        const Matrix4& m = item.toWorld;
        // Only the rows for x and y are unpacked, as the batch takes flat positions; z still
        // counts through c and f when an object is tilted.
        float a = m.Get(0, 0), b = m.Get(0, 1), c = m.Get(0, 2), tx = m.Get(0, 3);
        float d = m.Get(1, 0), e = m.Get(1, 1), f = m.Get(1, 2), ty = m.Get(1, 3);
        bool plainColour = tint.r == 1.0f && tint.g == 1.0f && tint.b == 1.0f && alpha == 1.0f;
        scratch.resize(mesh.size());
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (std::size_t i = 0; i < mesh.size(); ++i) {
            const UIVertex& v = mesh[i];
            Vertex& out = scratch[i];
            out.x = a * v.position.x + b * v.position.y + c * v.position.z + tx + halfW;
            out.y = halfH - (d * v.position.x + e * v.position.y + f * v.position.z + ty);
            minX = std::min(minX, out.x);
            maxX = std::max(maxX, out.x);
            minY = std::min(minY, out.y);
            maxY = std::max(maxY, out.y);
            out.u = v.uv0.x;
            out.v = v.uv0.y;
            if (plainColour) {
                out.r = v.color.r;
                out.g = v.color.g;
                out.b = v.color.b;
                out.a = v.color.a;
            } else {
                // Clamping the tint keeps the product within 0 to 255, so the cast cannot wrap:
                // 200 at a tint of 0.5 gives 100, and at 1.5 it stays 200.
                out.r = static_cast<std::uint8_t>(std::lround(v.color.r * Mathf::Clamp01(tint.r)));
                out.g = static_cast<std::uint8_t>(std::lround(v.color.g * Mathf::Clamp01(tint.g)));
                out.b = static_cast<std::uint8_t>(std::lround(v.color.b * Mathf::Clamp01(tint.b)));
                out.a = static_cast<std::uint8_t>(std::lround(v.color.a * Mathf::Clamp01(alpha)));
            }
        }
        // Nothing of it on screen (or inside its mask): nothing to send.
        float visX0 = 0, visY0 = 0, visX1 = 2 * halfW, visY1 = static_cast<float>(screenH);
        if (item.clip) {
            visX0 = std::max(visX0, item.clip->xMin());
            visX1 = std::min(visX1, item.clip->xMax());
            // The clip counts y from the bottom and the vertices from the top, so its edges swap:
            // in a window 600 high, a clip from 100 to 250 covers 350 to 500.
            visY0 = std::max(visY0, screenH - item.clip->yMax());
            visY1 = std::min(visY1, screenH - item.clip->yMin());
        }
        if (maxX < visX0 || minX > visX1 || maxY < visY0 || minY > visY1) {
            g->depth_ = depth++;
            continue;
        }
        std::optional<ClipRect> clip;
        if (item.clip) {
            // Rounds each edge to the nearest pixel and takes the size from the rounded edges:
            // 10.4 to 20.6 becomes 10 to 21, a width of 11. Two clips that share an edge therefore
            // meet without a gap or overlap.
            int x0 = static_cast<int>(std::floor(item.clip->xMin() + 0.5f));
            int x1 = static_cast<int>(std::floor(item.clip->xMax() + 0.5f));
            int yTop = screenH - static_cast<int>(std::floor(item.clip->yMax() + 0.5f));
            int yBottom = screenH - static_cast<int>(std::floor(item.clip->yMin() + 0.5f));
            clip = ClipRect{x0, yTop, std::max(0, x1 - x0), std::max(0, yBottom - yTop)};
        }
        // Resolved only after the visibility tests, so drawing does not build a mask shape for
        // items that are off screen.
        const ClipShape* region = item.shape && ResolveMask(*item.shape) ? &item.shape->region : nullptr;
        // A material whose texture offset was scrolled (UV animations) repeats its texture.
        const Vector2 scroll = g->material()->GetTextureOffset("_MainTex");
        // Wraps the texture before cutting to the mask, so the cut applies to the triangles that
        // are really sent. Both buffers are static and refilled on each call.
        auto submit = [&](std::span<const Vertex> vertices, const std::shared_ptr<Texture2D>& texture) {
            if (texture && (scroll.x != 0 || scroll.y != 0)) {
                static std::vector<Vertex> wrapped;
                wrapped.clear();
                WrapTextureOffset(vertices, scroll, wrapped);
                vertices = wrapped;
            }
            if (!region) {
                batch.Submit(vertices, texture, g->material(), clip);
                return;
            }
            static std::vector<Vertex> clipped;
            clipped.clear();
            region->ClipTriangles(vertices, clipped);
            if (!clipped.empty()) batch.Submit(clipped, texture, g->material(), clip);
        };
        const auto& runs = g->textureRuns();
        if (runs.empty()) {
            submit(scratch, g->mainTexture());
        } else {
            // Effects that copy the whole mesh (shadows, outlines) repeat the runs once per copy;
            // effects that drop vertices at the end leave runs past the mesh out.
            std::size_t block = g->populatedVertexCount();
            std::size_t blocks =
                block > 0 && scratch.size() > block && scratch.size() % block == 0 ? scratch.size() / block : 1;
            if (blocks == 1) block = scratch.size();
            for (std::size_t k = 0; k < blocks; ++k) {
                std::size_t base = k * block, end = base + block;
                for (std::size_t r = 0; r < runs.size(); ++r) {
                    std::size_t from = std::min(base + runs[r].first, end);
                    // A run ends where the next one starts, and the last one at the end of its
                    // block. Limiting both ends to the block leaves runs past a shortened mesh
                    // empty.
                    std::size_t to = r + 1 < runs.size() ? std::min(base + runs[r + 1].first, end) : end;
                    if (to > from) {
                        submit(std::span<const Vertex>(scratch.data() + from, to - from), runs[r].second);
                    }
                }
            }
        }
        g->depth_ = depth++;
    }
    LastDrawn() = depth;
}

// Returns the hits with the topmost first, by going through the draw order backwards. The point is
// in screen pixels counted from the bottom-left.
std::vector<Graphic*> UIRenderer::RaycastAll(Vector2 screenPoint) {
    const auto& items = BuildDrawList();
    std::vector<Graphic*> hits;
    Vector2 world = RectTransformUtility::ScreenToWorld(screenPoint);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        // Mesh renderer items have no graphic and drop out here.
        if (!g || !it->blocksRaycasts || !g->raycastTarget) continue;
        // The canvas is set for any item with a graphic, because the walk collects graphics only
        // under one.
        if (auto* raycaster = it->canvas->GetComponent<GraphicRaycaster>(); raycaster && !raycaster->enabled())
            continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        if (it->clip && !(screenPoint.x >= it->clip->xMin() && screenPoint.x <= it->clip->xMax() &&
                          screenPoint.y >= it->clip->yMin() && screenPoint.y <= it->clip->yMax())) {
            continue;
        }
        if (it->shape && ResolveMask(*it->shape) &&
            !it->shape->region.Contains({screenPoint.x, static_cast<float>(Screen::height()) - screenPoint.y})) {
            continue;
        }
        // Brings the point into the graphic's own space, so a turned or scaled graphic is tested
        // against its real rect and not the box around it.
        Vector3 local = it->toWorld.inverse().MultiplyPoint({world.x, world.y, 0});
        Rect r = rt->rect();
        if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax()) continue;
        // The graphic has the last word, asked only once the point is known to be inside its rect.
        if (!g->Raycast(screenPoint)) continue;
        hits.push_back(g);
    }
    return hits;
}

Graphic* UIRenderer::Raycast(Vector2 screenPoint) {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

// ---- masks ----

RectTransform* RectMask2D::rectTransform() const {
    // Null when the object has a plain Transform; the walk makes the same test before it takes a
    // clip from a mask.
    return transform()->IsRectTransform() ? static_cast<RectTransform*>(transform()) : nullptr;
}
void RectMask2D::OnEnable() { UIRenderer::MarkOrderDirty(); }
void RectMask2D::OnDisable() { UIRenderer::MarkOrderDirty(); }

RectTransform* Mask::rectTransform() const {
    return transform()->IsRectTransform() ? static_cast<RectTransform*>(transform()) : nullptr;
}
void Mask::OnEnable() { UIRenderer::MarkOrderDirty(); }
void Mask::OnDisable() { UIRenderer::MarkOrderDirty(); }

} // namespace engine
