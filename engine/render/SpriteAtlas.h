// SpriteAtlas: named sprites cut from one texture, read from "<path>.png" and "<path>.atlas.json"
// ({"sprites":[{"name":..,"x":..,"y":..,"w":..,"h":..,"border":[l,b,r,t],"pivot":[x,y]}]}, with
// x, y the top-left corner in the PNG).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite;
class Texture2D;

class SpriteAtlas {
public:
    // Reads the sprite list. Entries that are malformed or reach outside the texture are skipped
    // with a logged warning; nullptr (and one logged warning) when the text is no atlas at all.
    static std::shared_ptr<SpriteAtlas> FromJson(std::shared_ptr<Texture2D> texture, const std::string& json,
                                                 const std::string& name = "");

    // A sprite by resource path: "UI/Atlas/Icon/Icon_Coin_1" is the sprite "Icon_Coin_1" of the atlas
    // "UI/Atlas/Icon" when that atlas exists, otherwise the PNG at the path as a whole-texture sprite.
    static std::shared_ptr<Sprite> LoadSprite(const std::string& path);

    std::string name;

    // nullptr when the atlas holds no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(const std::string& spriteName) const;
    // In file order.
    const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return sprites_; }
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

private:
    std::shared_ptr<Texture2D> texture_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> byName_;
};

} // namespace engine
