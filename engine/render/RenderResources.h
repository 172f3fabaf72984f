// Registers the loaders that let Resources::Load give textures, sprites and sprite atlases.
#pragma once

namespace engine {

// Texture2D and Sprite from ".png"/".jpg", SpriteAtlas from ".atlas.json" next to a ".png" of the
// same name. Safe to call more than once; RenderDevice::Create calls it too.
void RegisterRenderLoaders();

} // namespace engine
