// Font: a font file opened at pixel sizes on demand, with glyphs rasterised once into the shared
// glyph atlas. The default font is found through the system's font configuration by the
// characters it must cover (simplified and traditional Chinese), not by language tags.
#pragma once

#include "engine/render/PixelBuffer.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class GlyphAtlas;
class Texture2D;

// A font file and the face inside it (collections hold several).
struct FontFace {
    std::filesystem::path file;
    int index = 0;
    std::string family;
};

struct FontMetrics {
    int ascent = 0;   // baseline to the top of the tallest glyphs, pixels
    int descent = 0;  // baseline to the bottom of the lowest glyphs, pixels (negative below)
    int height = 0;   // ascent - descent
    int lineSkip = 0; // recommended distance between baselines
};

// Drawn styles (numbered like the UI text styles); bold and italic are made from the regular face.
enum class GlyphStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// One rasterised glyph: where its bitmap sits in the glyph atlas and where it goes relative to
// the pen on the baseline.
struct GlyphInfo {
    char32_t codepoint = 0;
    int pixelSize = 0;
    GlyphStyle style = GlyphStyle::Normal;
    bool provided = false;     // false: the font's missing-glyph shape was drawn in its place
    int advance = 0;           // pen movement after the glyph
    int left = 0;              // pen to the bitmap's left edge
    int top = 0;               // baseline up to the bitmap's top edge
    int width = 0, height = 0; // bitmap size; zero for blank glyphs such as a space
    int page = -1;             // atlas page, -1 when there is no bitmap
    int atlasX = 0, atlasY = 0;
    std::uint64_t generation = 0;         // the atlas generation the bitmap was placed in
    std::shared_ptr<Texture2D> texture;   // the atlas page
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // texture coordinates of the bitmap (v down)
};

class Font : public std::enable_shared_from_this<Font> {
public:
    // Told (on a later MainThreadQueue drain) that the font's glyph texture was emptied and glyphs
    // laid out before no longer show: texts using the font lay themselves out again.
    using TextureRebuiltListener = std::function<void(Font& font)>;
    static std::uint64_t AddTextureRebuiltListener(TextureRebuiltListener listener);
    static void RemoveTextureRebuiltListener(std::uint64_t token);

    // The first installed outline font (in the configuration's order of preference, with the
    // family and regular weight asked for) whose character set holds every code point given.
    // With a language tag ("zh-tw"), faces drawn for that language rank first.
    static std::optional<FontFace> FindFace(std::span<const char32_t> mustCover,
                                            const std::string& preferredFamily = "", const std::string& lang = "");
    // The game's font: covers 中 and 體, preferring the sans-serif CJK family, or the face made for
    // the language set with SetDefaultLanguage. Opened once per language; nullptr (logged once)
    // when no installed font covers them.
    static std::shared_ptr<Font> Default();
    // The font configuration's language tag ("zh-tw", "zh-cn"; empty: no preference) whose face
    // Default() gives from now on. Traditional characters drawn with a simplified face are heavier
    // and shaped differently, so each Chinese script gets its own face.
    static void SetDefaultLanguage(const std::string& lang);
    static const std::string& DefaultLanguage();
    // The face covering 中 and 體 made for the language tag, opened once per tag.
    static std::shared_ptr<Font> ForLanguage(const std::string& lang);
    // nullptr and a logged warning when the file cannot be opened as a font.
    static std::shared_ptr<Font> Open(const FontFace& face, GlyphAtlas* atlas = nullptr);
    // A font from the bytes of a font file (asset bundles); the font keeps the bytes. nullptr and
    // a logged warning when they are no font.
    static std::shared_ptr<Font> FromBytes(std::string bytes, const std::string& name, int faceIndex = 0,
                                           GlyphAtlas* atlas = nullptr);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontFace& Face() const { return face_; }
    GlyphAtlas& Atlas() const { return *atlas_; }

    // Pixel sizes are clamped to [MIN_SIZE, MAX_SIZE].
    static constexpr int MIN_SIZE = 1;
    static constexpr int MAX_SIZE = 256;

    // The glyph at the size, rasterised into the atlas on first use (and again after the atlas
    // was emptied); the pointer stays valid for the font's life. A character this font lacks is
    // taken from another installed font that covers it (found once per character); with none,
    // the missing-glyph shape is drawn and `provided` is false. nullptr only when the font cannot
    // be used at that size.
    const GlyphInfo* GetGlyph(char32_t codepoint, int pixelSize, GlyphStyle style = GlyphStyle::Normal);
    std::optional<FontMetrics> Metrics(int pixelSize);
    // Whether this font file itself has a real glyph for the code point (fallbacks not asked).
    bool HasGlyph(char32_t codepoint);
    // Searches for fallback fonts stop after a limit (64 characters by default), so text full of
    // characters no font has cannot stall the game with font searches.
    static constexpr int DEFAULT_FALLBACK_SEARCHES = 64;
    void SetFallbackSearchLimit(int limit) { fallbackSearchLimit_ = limit; }
    int FallbackSearches() const { return fallbackSearches_; }
    // Sum of advances of the UTF-8 text on one line (no kerning).
    int MeasureWidth(std::string_view utf8, int pixelSize, GlyphStyle style = GlyphStyle::Normal);
    // A copy of the glyph's bitmap out of the atlas (empty for blank glyphs).
    PixelBuffer GlyphBitmap(const GlyphInfo& glyph) const;

private:
    Font() = default;
    // The open face, set to the size and style; valid until the next AtSize of this font.
    TTF_Font* AtSize(int pixelSize, GlyphStyle style = GlyphStyle::Normal);
    // An open face at whatever size it has, for questions that do not depend on the size.
    TTF_Font* AnySize();
    Font* FallbackFor(char32_t codepoint);
    GlyphInfo Rasterise(TTF_Font* font, char32_t codepoint, int pixelSize, GlyphStyle style);
    GlyphInfo RasteriseWithFallback(char32_t codepoint, int pixelSize, GlyphStyle style, TTF_Font* handle);
    void NotifyAtlasReset();

    FontFace face_;
    GlyphAtlas* atlas_ = nullptr;
    std::shared_ptr<const std::string> bytes_; // set for fonts read from memory
    // One open face, set to the size and style asked for last: every open of a large CJK face
    // costs megabytes of tables, and a menu asks for many sizes and both weights.
    struct Handle {
        TTF_Font* font = nullptr;
        int size = 0;
        GlyphStyle style = GlyphStyle::Normal;
    };
    Handle handle_;
    std::unordered_map<std::uint64_t, GlyphInfo> glyphs_; // key: style << 48 | size << 32 | code point
    int fallbackSearchLimit_ = DEFAULT_FALLBACK_SEARCHES;
    int fallbackSearches_ = 0;
    std::vector<std::shared_ptr<Font>> fallbacks_;
    std::unordered_map<char32_t, Font*> fallbackFor_; // nullptr: no installed font has it
};

} // namespace engine
