/*
 * Builds the vertices for sprite and texture graphics. Setters store a value and mark the mesh
 * dirty; at the next rebuild OnPopulateMesh picks a plain quad, a nine-part grid or a partial fill
 * by type. The plain and filled shapes share DrawingRect and OuterUV, so aspect fitting applies to
 * both, while the grid stretches over the whole rect. RawImage does the same for a bare texture,
 * with a UV rectangle in place of sprite data.
 */
#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    // A sprite set directly has no known path, so the old one must not linger.
    spritePath_.clear();
    SetVerticesDirty();
}

void Image::SetSpritePath(const std::string& path) {
    if (path.empty()) {
        SetSprite(nullptr);
        return;
    }
    auto s = SpriteAtlas::LoadSprite(path);
    if (!s) Log::Warning("Image " + name() + ": no sprite " + path);
    SetSprite(std::move(s));
    // Stored after SetSprite, which clears the path when the sprite changes. A path that failed to
    // load is kept too.
    spritePath_ = path;
}

void Image::SetFillAmount(float v) {
    // Clamped before the comparison, so setting 1.5 on a full image does not cause a rebuild.
    v = Mathf::Clamp01(v);
    if (v == fillAmount_) return;
    fillAmount_ = v;
    SetVerticesDirty();
}

bool Image::hasBorder() const { return sprite_ && sprite_->HasBorder(); }

std::shared_ptr<Texture2D> Image::mainTexture() const { return sprite_ ? sprite_->texture() : nullptr; }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite_) return;
    // With both anchors at one point the size delta is the size itself, whatever the parent
    // measures. A sprite 64 pixels wide with a multiplier of 2 becomes 32 wide.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(
        {sprite_->rect().width / pixelsPerUnitMultiplier_, sprite_->rect().height / pixelsPerUnitMultiplier_});
}

// As used below, x and y are the left and top coordinates, z and w the right and bottom. Without a
// sprite the full 0 to 1 range applies.
Vector4 Image::OuterUV() const { return sprite_ ? sprite_->OuterUV() : Vector4{0, 0, 1, 1}; }

Rect Image::DrawingRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // The height checks prevent division by zero. They also cover a missing RectTransform, whose
    // empty rect returns here before the pivot is read.
    if (!preserveAspect_ || !sprite_ || sprite_->rect().height <= 0 || r.height <= 0) return r;
    float spriteRatio = sprite_->rect().width / sprite_->rect().height;
    float rectRatio = r.width / r.height;
    Vector2 pivot = rt->pivot();
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        // The pivot decides where the spare space goes, and the shift needs the old width. A
        // square sprite in a 200 by 100 rect with pivot 0.5 is 100 wide and moves right by 50.
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    if (!rectTransform()) return;
    switch (type_) {
    case Type::Sliced:
        // PopulateSliced reads the sprite without a null check and relies on this test, since
        // hasBorder is false when there is no sprite.
        if (hasBorder()) {
            PopulateSliced(vh);
        } else {
            PopulateSimple(vh);
        }
        break;
    case Type::Filled: PopulateFilled(vh); break;
    default: PopulateSimple(vh); break;
    }
}

void Image::PopulateSimple(VertexHelper& vh) {
    Rect r = DrawingRect();
    Vector4 uv = OuterUV();
    Color32 c = vertexColor();
    vh.AddQuad(UIVertex::Make({r.xMin(), r.yMin(), 0}, c, {uv.x, uv.w}),
               UIVertex::Make({r.xMin(), r.yMax(), 0}, c, {uv.x, uv.y}),
               UIVertex::Make({r.xMax(), r.yMax(), 0}, c, {uv.z, uv.y}),
               UIVertex::Make({r.xMax(), r.yMin(), 0}, c, {uv.z, uv.w}));
}

void Image::PopulateSliced(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    Rect r = rt->rect();
    const Rect& sr = sprite_->rect();
    Vector4 bpx = sprite_->border(); // left, bottom, right, top in pixels
    float l = bpx.x / pixelsPerUnitMultiplier_, b = bpx.y / pixelsPerUnitMultiplier_;
    float rr = bpx.z / pixelsPerUnitMultiplier_, t = bpx.w / pixelsPerUnitMultiplier_;
    // A rect smaller than its borders shrinks them in proportion rather than folding over.
    if (l + rr > r.width && l + rr > 0) {
        // Borders of 30 and 30 in a width of 40 scale by 2/3 to 20 each, leaving no middle column.
        float k = r.width / (l + rr);
        l *= k;
        rr *= k;
    }
    if (b + t > r.height && b + t > 0) {
        float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    // Sampling positions stay in sprite pixels and use the unscaled borders, so a shrunken border
    // still shows its whole artwork.
    float px[4] = {0, bpx.x, sr.width - bpx.z, sr.width};
    float py[4] = {0, bpx.y, sr.height - bpx.w, sr.height};
    Color32 c = vertexColor();
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter_) continue;
            // Empty cells are dropped, such as the left column of a sprite without a left border.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            Vector2 uvLB = sprite_->TexCoord({px[i], py[j]});
            Vector2 uvRT = sprite_->TexCoord({px[i + 1], py[j + 1]});
            vh.AddQuad(UIVertex::Make({xs[i], ys[j], 0}, c, uvLB),
                       UIVertex::Make({xs[i], ys[j + 1], 0}, c, {uvLB.x, uvRT.y}),
                       UIVertex::Make({xs[i + 1], ys[j + 1], 0}, c, uvRT),
                       UIVertex::Make({xs[i + 1], ys[j], 0}, c, {uvRT.x, uvLB.y}));
        }
    }
}

namespace {

// Where a ray from `c` (inside or on the edge of r) at `degrees` leaves the rectangle.
Vector2 RayToEdge(const Rect& r, Vector2 c, float degrees) {
    float rad = degrees * Mathf::DEG2RAD;
    float dx = std::cos(rad), dy = std::sin(rad);
    // At 90 degrees the float cosine is a tiny non-zero number. For a centre lying on a vertical
    // side it could count as heading out through that side, giving a distance of 0 and collapsing
    // the ray onto the centre.
    if (std::fabs(dx) < 1e-6f) dx = 0;
    if (std::fabs(dy) < 1e-6f) dy = 0;
    // The smallest distance to a side the ray is heading for wins, because that side is met first.
    float t = 1e30f;
    if (dx > 0) t = std::min(t, (r.xMax() - c.x) / dx);
    if (dx < 0) t = std::min(t, (r.xMin() - c.x) / dx);
    if (dy > 0) t = std::min(t, (r.yMax() - c.y) / dy);
    if (dy < 0) t = std::min(t, (r.yMin() - c.y) / dy);
    if (t > 1e29f) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

} // namespace

void Image::PopulateFilled(VertexHelper& vh) {
    if (fillAmount_ <= 0.0f) return;
    Rect r = DrawingRect();
    Vector4 uv = OuterUV();
    Color32 col = vertexColor();
    // Texture coordinates follow the position within the full drawing rect, so a partial fill
    // crops the picture instead of squeezing it. A rect with no width or height uses one edge
    // coordinate rather than dividing by zero.
    auto vert = [&](float x, float y) {
        float u = r.width > 0 ? uv.x + (x - r.x) / r.width * (uv.z - uv.x) : uv.x;
        float v = r.height > 0 ? uv.w + (y - r.y) / r.height * (uv.y - uv.w) : uv.w;
        return UIVertex::Make({x, y, 0}, col, {u, v});
    };

    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        Rect f = r;
        if (fillMethod_ == FillMethod::Horizontal) {
            f.width = r.width * fillAmount_;
            // Filling from the right moves the left edge: 0.25 of a 200 wide rect is a strip 50
            // wide ending at xMax.
            if (fillOrigin_ == static_cast<int>(OriginHorizontal::Right)) f.x = r.xMax() - f.width;
        } else {
            f.height = r.height * fillAmount_;
            if (fillOrigin_ == static_cast<int>(OriginVertical::Top)) f.y = r.yMax() - f.height;
        }
        vh.AddQuad(vert(f.xMin(), f.yMin()), vert(f.xMin(), f.yMax()), vert(f.xMax(), f.yMax()),
                   vert(f.xMax(), f.yMin()));
        return;
    }

    // Radial fills: a fan from the centre of the turn, cut by the rectangle's edges.
    float full = 360.0f;
    Vector2 centre = r.center();
    float start = 0.0f; // direction the clockwise fill starts from, degrees counter-clockwise from +x
    // Wraps any integer into 0 to 3, negatives included: 5 gives 1 and -1 gives 3. The tables
    // below are indexed with it.
    int origin = ((fillOrigin_ % 4) + 4) % 4;
    if (fillMethod_ == FillMethod::Radial90) {
        full = 90.0f;
        // Entries pair with the corners on the next line. From the bottom-left corner a clockwise
        // quarter turn runs from 90 (up) down to 0 (right), which stays inside the rect.
        static const float starts[4] = {90, 0, -90, 180};
        const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
        centre = corners[origin];
        start = starts[origin];
    } else if (fillMethod_ == FillMethod::Radial180) {
        full = 180.0f;
        // Each start points along the side holding the centre, so the half turn covers the rect:
        // from the bottom middle it goes from 180 through 90 to 0.
        static const float starts[4] = {180, 90, 0, -90};
        const Vector2 mids[4] = {
            {r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
        centre = mids[origin];
        start = starts[origin];
    } else {
        static const float starts[4] = {-90, 0, 90, 180};
        start = starts[origin];
    }
    float sweep = full * fillAmount_;
    float from, to; // counter-clockwise range
    if (fillClockwise_) {
        // Both branches give an ascending range. For a quarter turn starting at 90 and half
        // filled, clockwise covers 45 to 90 and counter-clockwise covers 0 to 45.
        from = start - sweep;
        to = start;
    } else {
        from = start - full;
        to = from + sweep;
    }
    // Angles where the boundary turns a corner, inside the range.
    std::vector<float> angles{from};
    const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
    for (const Vector2& corner : corners) {
        Vector2 d = corner - centre;
        // In a quarter fill one corner is the centre itself and has no direction.
        if (d.sqrMagnitude() < 1e-8f) continue;
        float a = std::atan2(d.y, d.x) * Mathf::RAD2DEG;
        // Bring into [from, from + 360).
        while (a < from) a += 360.0f;
        while (a >= from + 360.0f) a -= 360.0f;
        // Without a point at the corner, the triangle spanning two sides would cut it off. Corners
        // exactly on a range end are already covered by that end.
        if (a > from && a < to) angles.push_back(a);
    }
    angles.push_back(to);
    // Corners were visited in rectangle order; the fan needs neighbours by angle.
    std::sort(angles.begin(), angles.end());
    UIVertex c = vert(centre.x, centre.y);
    // Each neighbouring pair gives one triangle. A full turn from the top has two ends and four
    // corners, so six angles and five triangles.
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        Vector2 p0 = RayToEdge(r, centre, angles[i]);
        Vector2 p1 = RayToEdge(r, centre, angles[i + 1]);
        // Counter-clockwise order seen from the front, like every other quad here.
        vh.AddTriangle(c, vert(p1.x, p1.y), vert(p0.x, p0.y));
    }
}

// ---- RawImage ----

void RawImage::SetTexture(std::shared_ptr<Texture2D> t) {
    if (t == texture_) return;
    texture_ = std::move(t);
    texturePath_.clear();
    SetVerticesDirty();
}

void RawImage::SetTexturePath(const std::string& path) {
    if (path.empty()) {
        SetTexture(nullptr);
        return;
    }
    SetTexture(Resources::Load<Texture2D>(path));
    // Must follow SetTexture, which clears the path when the texture changes.
    texturePath_ = path;
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !texture_) return;
    rt->SetAnchorMax(rt->anchorMin());
    // Only the shown part counts: a texture 256 wide with a UV width of 0.5 gives a size of 128.
    rt->SetSizeDelta({texture_->width() * uvRect_.width, texture_->height() * uvRect_.height});
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Color32 c = vertexColor();
    float u0 = uvRect_.xMin(), u1 = uvRect_.xMax();
    // The UV rect counts upwards from the bottom while v runs down from the top. A rect covering y
    // 0 to 0.5 gives v 1 at the bottom edge and 0.5 at the top, the lower half of the picture.
    float vBottom = 1.0f - uvRect_.yMin(), vTop = 1.0f - uvRect_.yMax();
    vh.AddQuad(UIVertex::Make({r.xMin(), r.yMin(), 0}, c, {u0, vBottom}),
               UIVertex::Make({r.xMin(), r.yMax(), 0}, c, {u0, vTop}),
               UIVertex::Make({r.xMax(), r.yMax(), 0}, c, {u1, vTop}),
               UIVertex::Make({r.xMax(), r.yMin(), 0}, c, {u1, vBottom}));
}

} // namespace engine
