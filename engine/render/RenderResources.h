// Registers the loaders that let Resources::Load give textures, sprites, sprite atlases and fonts.
#pragma once

namespace engine {

// Texture2D and Sprite from ".png"/".jpg", SpriteAtlas from ".atlas.json" next to a ".png" of the
// same name, Font from ".ttf"/".otf"/".ttc" (the first face of a collection). Safe to call more than once; RenderDevice::Create calls it too.
void RegisterRenderLoaders();

} // namespace engine
