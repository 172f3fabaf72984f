/*
 * Finds sprites by name through a map built from two parallel lists, and registers a loader that
 * makes such an atlas from a sprite sheet. The loader builds the map at once, while an atlas
 * filled by hand gets it at the first lookup. Later changes to the lists show only after another
 * BuildDics.
 */
#include "ui/Atlas.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderResources.h"
#include "engine/render/SpriteAtlas.h"

namespace VornUI {

std::shared_ptr<engine::Sprite> Atlas::GetSprite(const std::string& spriteName) {
    if (!Dics) BuildDics();
    if (!Dics) return nullptr;
    auto found = Dics->find(spriteName);
    return found == Dics->end() ? nullptr : found->second;
}

void Atlas::BuildDics() {
    if (Sprites.empty()) return;
    // Replaces any earlier map with an empty one. An atlas without sprites never gets here, so its
    // next lookup tries again.
    Dics.emplace();
    for (std::size_t i = 0; i < Sprites.size(); ++i) {
        // A list shorter than the sprites names the rest "".
        std::string name = i < SpriteNames.size() ? SpriteNames[i] : std::string();
        if (!Sprites[i]) {
            engine::Log::Error("null sprite for " + name);
            continue;
        }
        Dics->emplace(name, Sprites[i]);
    }
}

void Atlas::RegisterLoader() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::RegisterRenderLoaders();
    engine::Resources::RegisterLoader<Atlas>(
        {".atlas.json"}, [](const std::string& path, const std::string&) -> std::shared_ptr<Atlas> {
            auto sheet = engine::Resources::TryLoad<engine::SpriteAtlas>(path);
            if (!sheet) return nullptr;
            auto atlas = std::make_shared<Atlas>();
            for (const auto& sprite : sheet->GetSprites()) {
                atlas->Sprites.push_back(sprite);
                // A null sprite still takes a name slot, which keeps both lists in step.
                atlas->SpriteNames.push_back(sprite ? sprite->name : std::string());
            }
            atlas->BuildDics();
            return atlas;
        });
}

} // namespace VornUI
