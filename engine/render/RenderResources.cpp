#include "engine/render/RenderResources.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

std::string LastElement(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void RegisterRenderLoaders() {
    static bool registered = false;
    if (registered) return;
    registered = true;

    // The raw form comes first: the build writes it beside the PNG of the large atlases, bled, so
    // loading them is a copy rather than a decode. From the resource folders only its header is
    // read here; the pixels are read from the file when first drawn.
    Resources::RegisterLoader<Texture2D>(
        {".rgba"},
        [](const std::string& path, const std::string& bytes) -> std::shared_ptr<Texture2D> {
            const auto [w, h] = PixelBuffer::RawSize(bytes);
            auto file = Resources::ResolveFile(path, Resources::ExtensionsOf(typeid(Texture2D)));
            std::error_code ec;
            const std::uintmax_t whole = PixelBuffer::RAW_HEADER_BYTES + static_cast<std::uintmax_t>(w) * h * 4;
            if (w != 0 && file && file->extension() == ".rgba" && std::filesystem::file_size(*file, ec) == whole &&
                !ec && (bytes.size() == PixelBuffer::RAW_HEADER_BYTES || bytes.size() == whole)) {
                return Texture2D::FromRawFile(*file, bytes.substr(0, PixelBuffer::RAW_HEADER_BYTES), LastElement(path));
            }
            // Bytes from elsewhere (a bundle) are whole and stay in memory; a file that does not
            // match its header is read whole, so the decoder says what is wrong with it.
            if (bytes.size() == PixelBuffer::RAW_HEADER_BYTES && file) {
                auto all = File::ReadAll(*file);
                return all ? Texture2D::FromRaw(*all, LastElement(path)) : nullptr;
            }
            return Texture2D::FromRaw(bytes, LastElement(path));
        },
        PixelBuffer::RAW_HEADER_BYTES);
    Resources::RegisterLoader<Texture2D>(
        {".png", ".jpg"}, [](const std::string& path, const std::string& bytes) -> std::shared_ptr<Texture2D> {
            // Bytes from the resource folders can be read again; those from elsewhere (a bundle)
            // stay in memory.
            auto file = Resources::ResolveFile(path, Resources::ExtensionsOf(typeid(Texture2D)));
            std::error_code ec;
            if (file && (std::filesystem::file_size(*file, ec) != bytes.size() || ec)) file.reset();
            if (PixelBuffer::IsRaw(bytes)) return Texture2D::FromRaw(bytes, LastElement(path));
            auto texture = Texture2D::FromEncoded(bytes, LastElement(path));
            if (texture && file) texture->SetSourceFile(*file);
            return texture;
        });
    // A lone image as a sprite shares its pixels with the texture of the same path.
    Resources::RegisterLoader<Sprite>({".png", ".jpg"}, [](const std::string& path, const std::string&) {
        return Sprite::FromTexture(Resources::Load<Texture2D>(path), LastElement(path));
    });
    // A font file in the resource folders is opened from the file, so only the glyphs in use are
    // read; bytes from elsewhere (bundles) are kept in memory.
    Resources::RegisterLoader<Font>({".ttf", ".otf", ".ttc"},
                                    [](const std::string& path, const std::string& bytes) -> std::shared_ptr<Font> {
                                        if (auto file = Resources::ResolveFile(path, {".ttf", ".otf", ".ttc"})) {
                                            if (auto font = Font::Open(FontFace{*file, 0, ""})) return font;
                                        }
                                        return Font::FromBytes(bytes, LastElement(path));
                                    });
    Resources::RegisterLoader<SpriteAtlas>(
        {".atlas.json"}, [](const std::string& path, const std::string& bytes) -> std::shared_ptr<SpriteAtlas> {
            auto texture = Resources::Load<Texture2D>(path);
            if (!texture) {
                Log::Warning("SpriteAtlas \"" + path + "\": no image next to the atlas file");
                return nullptr;
            }
            return SpriteAtlas::FromJson(std::move(texture), bytes, LastElement(path));
        });
}

} // namespace engine
