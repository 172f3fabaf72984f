// Atlas: sprites by name, loaded like other resources ("UI/Atlas/Icon": the sprite sheet and its
// ".atlas.json" list). The game asks it for block faces, wallpaper thumbnails and shop icons.
#pragma once

#include "engine/render/Sprite.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VornUI {

class Atlas {
public:
    std::vector<std::shared_ptr<engine::Sprite>> Sprites;
    // The name of each sprite, same position.
    std::vector<std::string> SpriteNames;
    // Built on first use; the first sprite of a name wins.
    std::optional<std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>>> Dics;

    // The sprite of that name, or null (nothing logged).
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& spriteName);

    // Builds the name table; a missing sprite logs "null sprite for <name>". Run when the asset
    // is loaded, and again by GetSprite while there is none.
    void BuildDics();

    // Makes Resources::Load<Atlas> (and the language-first loaders above it) read atlases.
    static void RegisterLoader();
};

} // namespace VornUI
