// Text: a UI label drawn as one quad per character from the shared glyph atlas, so mesh modifiers
// can recolour or hide single characters (six vertices each, in text order; line breaks and
// rich-text tags give none). Lays out with 9-way alignment, wraps inside its rect or overflows,
// honours "\n" and "\r\n", line spacing, and rich-text colour tags (<color=red>..</color>,
// <color=#RRGGBB> or #RRGGBBAA; tag names in any case). Glyphs are rasterised at the canvas's pixel
// scale, so text stays sharp on any window size.
#pragma once

#include "engine/ui/Graphic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Font;
class Texture2D;

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(const std::string& value);

    // Null means the game's default font.
    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> f);
    // A font file by resource path (".ttf", ".otf" or ".ttc"); empty: the default font.
    std::string fontPath() const { return fontPath_; }
    void SetFontPath(const std::string& path);

    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) {
        fontStyle_ = s;
        SetVerticesDirty();
    }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) {
        alignment_ = a;
        SetVerticesDirty();
    }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) {
        horizontalOverflow_ = m;
        SetVerticesDirty();
    }
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m) {
        verticalOverflow_ = m;
        SetVerticesDirty();
    }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) {
        lineSpacing_ = s;
        SetVerticesDirty();
    }
    bool supportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool v) {
        supportRichText_ = v;
        SetVerticesDirty();
    }
    // Picks the largest size between the two limits at which the text fits its rect.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // The size drawn in the last build (the fitted one with best fit).
    int shownFontSize() {
        GetMesh();
        return shownFontSize_;
    }

    // Size the text needs: the widest line without wrapping, and the height when wrapped in the
    // current width (canvas units).
    float preferredWidth();
    float preferredHeight();
    // Characters that got a quad in the last build.
    int characterCount();
    // Lines in the last build.
    int lineCount();

    // The glyph texture changed (a font was swapped under the same name): build again.
    void FontTextureChanged() { SetVerticesDirty(); }

    std::shared_ptr<Texture2D> mainTexture() const override { return texture_; }
    const std::vector<TextureRun>& textureRuns() const override { return runs_; }

    // Every enabled text drawn with this font builds its characters again (null: the default font).
    static void RebuildTextsUsingFont(const Font* font);
    // Listeners told when a font's glyph texture was rebuilt; returns a token.
    static std::uint64_t AddFontTextureRebuiltListener(std::function<void(const Font*)> listener);
    static void RemoveFontTextureRebuiltListener(std::uint64_t token);
    // Tells the listeners and rebuilds the texts using the font.
    static void NotifyFontTextureRebuilt(const Font* font);

    void OnEnable() override;
    void OnDisable() override;

    // The text with rich-text tags taken out (what the characters are).
    static std::string StripRichText(const std::string& text);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    void PrepareForDraw(float scaleFactor) override;

private:
    float EffectiveScale() const;
    Font* ResolvedFont() const;

    std::string text_;
    std::shared_ptr<Font> font_;
    std::string fontPath_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1.0f;
    bool supportRichText_ = true;

    float scale_ = 0.0f; // canvas scale the mesh was built for (0 until known)
    std::shared_ptr<Texture2D> texture_;
    std::vector<TextureRun> runs_; // only when the glyphs span several atlas pages
    int characterCount_ = 0;
    int shownFontSize_ = 14;
    int lineCount_ = 0;
};

} // namespace engine
