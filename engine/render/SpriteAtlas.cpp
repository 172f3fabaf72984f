/*
 * Builds named sprites from a JSON list and looks sprites up by resource path. FromJson checks
 * each entry on its own, so a bad one costs a warning and not the atlas, and records a kept entry
 * in the ordered list, in the name map and in the texel rects passed to the texture. LoadSprite
 * tries a path as an atlas and a sprite name first and falls back to a whole image.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "foundation/json/Json.h"

#include <cmath>
#include <exception>
#include <optional>

namespace engine {
namespace {

namespace Json = VornPlugin::Data::Json;

// A missing key, a node that gives no double and a non-finite value all end as nullopt. A NaN let
// through would pass the bounds test in FromJson, because every comparison with it is false.
std::optional<double> Number(Json::JObject& entry, const char* key) {
    Json::JToken* node = entry.Find(key);
    if (node == nullptr) return std::nullopt;
    std::optional<double> value = node->GetDouble();
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// A list of `count` finite numbers, or nullopt.
std::optional<std::vector<float>> Numbers(Json::JObject& entry, const char* key, std::size_t count) {
    Json::JToken* node = entry.Find(key);
    if (node == nullptr || !node->IsArray() || node->Count() != static_cast<int>(count)) return std::nullopt;
    std::vector<float> out;
    for (const Json::JTokenPtr& element : *node->AsArray()) {
        std::optional<double> value = element ? element->GetDouble() : std::nullopt;
        if (!value || !std::isfinite(*value)) return std::nullopt;
        out.push_back(static_cast<float>(*value));
    }
    return out;
}

} // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::shared_ptr<Texture2D> texture, const std::string& json,
                                                   const std::string& name) {
    const std::string what = "SpriteAtlas \"" + name + "\"";
    if (!texture) {
        Log::Warning(what + ": no texture");
        return nullptr;
    }
    Json::JObjectPtr root;
    try {
        root = Json::JObject::Parse(json);
    } catch (const std::exception& e) {
        Log::Warning(what + ": bad JSON: " + e.what());
        return nullptr;
    }
    Json::JToken* list = root ? root->Find("sprites") : nullptr;
    if (list == nullptr || !list->IsArray()) {
        Log::Warning(what + ": no \"sprites\" list");
        return nullptr;
    }

    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = name;
    atlas->texture_ = texture;
    const float texW = static_cast<float>(texture->width());
    const float texH = static_cast<float>(texture->height());
    std::vector<Texture2D::TexelRect> parts;
    // Counts skipped entries too, so the number in a warning is the entry's zero-based position in
    // the file.
    int index = -1;
    for (const Json::JTokenPtr& node : *list->AsArray()) {
        ++index;
        Json::JObjectPtr entry = node && node->IsObject() ? node->AsObject() : nullptr;
        Json::JToken* nameNode = entry ? entry->Find("name") : nullptr;
        std::optional<std::string> spriteName = nameNode ? nameNode->GetString() : std::nullopt;
        std::optional<double> ox, oy, ow, oh;
        if (entry) {
            ox = Number(*entry, "x");
            oy = Number(*entry, "y");
            ow = Number(*entry, "w");
            oh = Number(*entry, "h");
        }
        if (!spriteName || spriteName->empty() || !ox || !oy || !ow || !oh) {
            Log::Warning(what + ": sprite " + std::to_string(index) + " needs a name, x, y, w and h; skipped");
            continue;
        }
        // Plain copies: the optimiser cannot see through the optionals and warns about them.
        const double x = *ox, y = *oy, w = *ow, h = *oh;
        // Touching the far edge is allowed: on a texture 64 wide, x = 48 with w = 16 ends at 64
        // and is kept, while w = 17 is skipped.
        if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > texW || y + h > texH) {
            Log::Warning(what + ": sprite \"" + *spriteName + "\" reaches outside the texture; skipped");
            continue;
        }
        // Checked before anything is stored, so the list, the name map and the parts hold the same
        // entries.
        if (atlas->byName_.count(*spriteName) != 0) {
            Log::Warning(what + ": sprite \"" + *spriteName + "\" appears twice; the first is kept");
            continue;
        }
        Vector4 border{};
        if (entry->Find("border") != nullptr) {
            auto b = Numbers(*entry, "border", 4);
            // Opposite borders may meet but not overlap: with w = 20, left 12 and right 8 are
            // accepted, left 12 and right 10 are not. A bad border keeps the sprite and drops just
            // the border.
            if (b && (*b)[0] >= 0 && (*b)[1] >= 0 && (*b)[2] >= 0 && (*b)[3] >= 0 && (*b)[0] + (*b)[2] <= w &&
                (*b)[1] + (*b)[3] <= h) {
                border = {(*b)[0], (*b)[1], (*b)[2], (*b)[3]};
            } else {
                Log::Warning(what + ": sprite \"" + *spriteName + "\" has a bad border; drawn without one");
            }
        }
        Vector2 pivot{0.5f, 0.5f};
        if (entry->Find("pivot") != nullptr) {
            auto p = Numbers(*entry, "pivot", 2);
            if (p) {
                pivot = {(*p)[0], (*p)[1]};
            } else {
                Log::Warning(what + ": sprite \"" + *spriteName + "\" has a bad pivot; centred");
            }
        }
        // The file counts y down from the top of the PNG; sprite rects count up from the bottom.
        Rect rect{static_cast<float>(x), static_cast<float>(texH - (y + h)), static_cast<float>(w),
                  static_cast<float>(h)};
        // The rect is already flipped here: on a texture 100 high, an entry with y = 10 and h = 30
        // has rect.y = 100 - 40 = 60. Every sprite shares the one texture.
        auto sprite = std::make_shared<Sprite>(texture, rect, border, pivot, *spriteName);
        atlas->sprites_.push_back(sprite);
        atlas->byName_.emplace(*spriteName, std::move(sprite));
        // Parts keep the file's top-down y, unlike the sprite rect, and are rounded outwards to
        // whole texels: x = 1.5 with w = 3 covers columns [1, 5).
        parts.push_back({static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
                         static_cast<int>(std::ceil(x + w)), static_cast<int>(std::ceil(y + h))});
    }
    texture->SetParts(std::move(parts));
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& spriteName) const {
    auto it = byName_.find(spriteName);
    return it == byName_.end() ? nullptr : it->second;
}

// Splits at the last slash, so "UI/Icon/Coin" asks the atlas "UI/Icon" for "Coin". A path with no
// slash or ending in one, an atlas that is not found or not loaded, and an atlas without that name
// all end in loading the full path as a sprite.
std::shared_ptr<Sprite> SpriteAtlas::LoadSprite(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash + 1 < path.size()) {
        std::string atlasPath = path.substr(0, slash);
        if (Resources::ResolveFile(atlasPath, Resources::ExtensionsOf(typeid(SpriteAtlas)))) {
            auto atlas = Resources::Load<SpriteAtlas>(atlasPath);
            if (atlas) {
                if (auto sprite = atlas->GetSprite(path.substr(slash + 1))) return sprite;
            }
        }
    }
    return Resources::Load<Sprite>(path);
}

} // namespace engine
