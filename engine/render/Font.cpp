/*
 * Finds installed fonts through fontconfig, opens them with SDL_ttf and turns characters into
 * cached glyphs whose bitmaps live in a glyph atlas. GetGlyph answers from the font's cache or
 * sets the one open face to the size and style, picks a fallback font if the character is lacking,
 * and has Rasterise crop the bitmap and place it in the atlas. A full atlas is emptied on the way,
 * which outdates cached glyphs in fonts sharing it; they are redrawn when next asked for, and
 * listeners hear of it later through the main thread queue.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Texture2D.h"
#include "foundation/json/Utf.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// TTF_Init counts its calls, so it is skipped once the library runs; opening many fonts then
// leaves the count at one.
bool EnsureTtf() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Font: cannot start the font library: ") + TTF_GetError());
        return false;
    }
    return true;
}

// One list for all fonts: a listener is called with the font concerned and has to check whether it
// is the one it uses. Tokens start at 1, so 0 is never handed out and can mean "not registered".
struct RebuiltListeners {
    std::uint64_t next = 1;
    std::vector<std::pair<std::uint64_t, Font::TextureRebuiltListener>> list;
};

RebuiltListeners& Listeners() {
    static RebuiltListeners listeners;
    return listeners;
}

// Every living font, to tell those sharing an emptied atlas.
std::vector<Font*>& LiveFonts() {
    // Allocated once and never destroyed, so a font that dies during static destruction can still
    // take itself off the list.
    static auto* fonts = new std::vector<Font*>();
    return *fonts;
}

// Packs style, size and code point into separate bits: bold 'A' (0x41) at 16 px gives
// 0x0001001000000041. The size must be clamped first; above 65535 it would run into the style
// bits.
std::uint64_t GlyphKey(char32_t codepoint, int size, GlyphStyle style) {
    return (static_cast<std::uint64_t>(style) << 48) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(size)) << 32) | static_cast<std::uint32_t>(codepoint);
}

int TtfStyle(GlyphStyle style) {
    int flags = TTF_STYLE_NORMAL;
    if (style == GlyphStyle::Bold || style == GlyphStyle::BoldAndItalic) flags |= TTF_STYLE_BOLD;
    if (style == GlyphStyle::Italic || style == GlyphStyle::BoldAndItalic) flags |= TTF_STYLE_ITALIC;
    return flags;
}

} // namespace

// Builds a pattern of wishes, has fontconfig sort the installed fonts by closeness to it, and
// takes the first that passes the hard checks: every character, outline, a file name. The family,
// language and weight only influence the order, so a font of another family can be returned. With
// an empty mustCover the coverage check passes for any font that has a character set.
std::optional<FontFace> Font::FindFace(std::span<const char32_t> mustCover, const std::string& preferredFamily,
                                       const std::string& lang) {
    // A configuration of our own, dropped after the search: the library's shared one is never
    // freed, and a search happens only when a font is first needed.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        Log::Error("Font: the font configuration cannot be read");
        return std::nullopt;
    }
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    for (char32_t c : mustCover) FcCharSetAddChar(wanted, static_cast<FcChar32>(c));
    // The pattern takes its own reference to the set, so ours is still released separately at the
    // end.
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    if (!preferredFamily.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(preferredFamily.c_str()));
    }
    if (!lang.empty()) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    // FcFontSort expects both substitutions to have been made: first the configuration's rules,
    // then defaults for whatever is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FcResult result = FcResultNoMatch;
    // FcFalse keeps the list untrimmed. Trimming drops fonts that add no characters to those
    // ranked before them, so if one font had only 中 and the next only 體, a later font with both
    // would vanish from the list.
    FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    std::optional<FontFace> found;
    for (int i = 0; sorted != nullptr && i < sorted->nfont && !found; ++i) {
        FcPattern* font = sorted->fonts[i];
        // The sort ranks by closeness, not coverage: check the characters ourselves, since the
        // best-ranked font for a language tag may have no Chinese glyphs at all.
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || charset == nullptr) continue;
        bool covers = true;
        for (char32_t c : mustCover) covers = covers && FcCharSetHasChar(charset, static_cast<FcChar32>(c));
        FcBool outline = FcFalse;
        if (!covers || FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) continue;
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) continue;
        int index = 0;
        // Without an index in the pattern, the 0 set above stands: the first face of the file.
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcChar8* family = nullptr;
        FcPatternGetString(font, FC_FAMILY, 0, &family);
        // The strings belong to the sorted set's patterns, so they are copied into the FontFace
        // before the set is destroyed.
        found =
            FontFace{reinterpret_cast<const char*>(file), index, family ? reinterpret_cast<const char*>(family) : ""};
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

namespace {
// The empty tag it starts with means no language preference.
std::string& DefaultLanguageTag() {
    static auto* tag = new std::string();
    return *tag;
}
} // namespace

void Font::SetDefaultLanguage(const std::string& lang) { DefaultLanguageTag() = lang; }

const std::string& Font::DefaultLanguage() { return DefaultLanguageTag(); }

std::shared_ptr<Font> Font::Default() { return ForLanguage(DefaultLanguageTag()); }

std::shared_ptr<Font> Font::ForLanguage(const std::string& lang) {
    // Searched once per tag, also when nothing was found.
    static auto* fonts = new std::map<std::string, std::shared_ptr<Font>, std::less<>>();
    auto it = fonts->find(lang);
    if (it != fonts->end()) return it->second;
    // Inserts a null entry before searching, which is how a failed search is remembered. The
    // reference survives the nested ForLanguage call below, because inserting into a std::map does
    // not move its other entries.
    std::shared_ptr<Font>& font = (*fonts)[lang];
    const char32_t cover[] = {U'中', U'體'};
    // Without a language the sans-serif simplified face is the game's usual look.
    auto face = lang.empty() ? FindFace(cover, "Noto Sans CJK SC") : FindFace(cover, "", lang);
    if (!face) {
        Log::Error("Font: no installed font covers simplified and traditional Chinese" +
                   (lang.empty() ? std::string() : " for " + lang));
        // Falls back to the font without a language and stores it under this tag too. The empty
        // tag itself does not recurse, so the nesting is one level deep.
        if (!lang.empty()) font = ForLanguage("");
    } else {
        font = Open(*face);
        if (font) Log::Info("Font: using " + face->family + " from " + face->file.string());
    }
    return font;
}

std::shared_ptr<Font> Font::Open(const FontFace& face, GlyphAtlas* atlas) {
    if (!EnsureTtf()) return nullptr;
    // The constructor is private, which rules out make_shared. The shared_ptr must own the font
    // from the start, since NotifyAtlasReset relies on weak_from_this.
    std::shared_ptr<Font> font(new Font());
    font->face_ = face;
    font->atlas_ = atlas ? atlas : &GlyphAtlas::Shared();
    // Opening one size proves the file is a usable font.
    if (font->AtSize(16) == nullptr) return nullptr;
    // A face given only by its path gets the family name written in the font itself.
    if (font->face_.family.empty()) {
        const char* family = TTF_FontFaceFamilyName(font->AtSize(16));
        font->face_.family = family ? family : "";
    }
    // Registered only once it is usable: a font that failed above is destroyed without ever having
    // been listed.
    LiveFonts().push_back(font.get());
    return font;
}

std::shared_ptr<Font> Font::FromBytes(std::string bytes, const std::string& name, int faceIndex, GlyphAtlas* atlas) {
    if (!EnsureTtf()) return nullptr;
    // SDL takes the length of a memory stream as an int, so larger data is refused before the cast
    // in AtSize.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        Log::Warning("Font: \"" + name + "\" holds no font data");
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    // The name stands in for the file path in log messages; nothing is opened by it, as bytes_ is
    // set.
    font->face_ = FontFace{name, faceIndex, ""};
    font->atlas_ = atlas ? atlas : &GlyphAtlas::Shared();
    // Must come before the first AtSize, which chooses between memory and file by whether bytes_
    // is set.
    font->bytes_ = std::make_shared<const std::string>(std::move(bytes));
    if (font->AtSize(16) == nullptr) return nullptr;
    const char* family = TTF_FontFaceFamilyName(font->AtSize(16));
    font->face_.family = family ? family : "";
    LiveFonts().push_back(font.get());
    return font;
}

// The face is closed in the destructor's body, before the members go, so the bytes its stream
// reads from still exist at that moment.
Font::~Font() {
    auto& fonts = LiveFonts();
    fonts.erase(std::remove(fonts.begin(), fonts.end(), this), fonts.end());
    if (handle_.font != nullptr) TTF_CloseFont(handle_.font);
}

// Opens the face on the first call and afterwards only changes its size or style where they
// differ. As the same handle is returned each time, a caller must finish with one size before
// asking for another. A size of 300 is treated as 256.
TTF_Font* Font::AtSize(int pixelSize, GlyphStyle style) {
    pixelSize = std::clamp(pixelSize, MIN_SIZE, MAX_SIZE);
    Handle& h = handle_;
    if (h.font != nullptr) {
        if (h.size != pixelSize) {
            if (TTF_SetFontSize(h.font, pixelSize) != 0) {
                Log::Warning("Font: cannot set " + face_.file.string() + " to " + std::to_string(pixelSize) +
                             " px: " + TTF_GetError());
                // h.size keeps its old value here, so the next request for this size tries again.
                return nullptr;
            }
            h.size = pixelSize;
        }
        if (h.style != style) {
            TTF_SetFontStyle(h.font, TtfStyle(style));
            h.style = style;
        }
        return h.font;
    }
    TTF_Font* handle = nullptr;
    if (bytes_) {
        // The stream reads from bytes_, which lives as long as the font and its handle.
        SDL_RWops* stream = SDL_RWFromConstMem(bytes_->data(), static_cast<int>(bytes_->size()));
        // The 1 hands the stream to SDL_ttf, which closes it with the font, or at once if opening
        // fails.
        handle = stream ? TTF_OpenFontIndexRW(stream, 1, pixelSize, face_.index) : nullptr;
    } else {
        handle = TTF_OpenFontIndex(face_.file.c_str(), pixelSize, face_.index);
    }
    if (handle == nullptr) {
        Log::Warning("Font: cannot open " + face_.file.string() + " at " + std::to_string(pixelSize) +
                     " px: " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontStyle(handle, TtfStyle(style));
    // Recorded only on success, so a failed open is tried again at the next call.
    h = {handle, pixelSize, style};
    return handle;
}

// Leaves the size and style of an open handle alone, so a HasGlyph call cannot disturb a caller
// still drawing with it.
TTF_Font* Font::AnySize() { return handle_.font != nullptr ? handle_.font : AtSize(16); }

std::optional<FontMetrics> Font::Metrics(int pixelSize) {
    TTF_Font* handle = AtSize(pixelSize);
    if (handle == nullptr) return std::nullopt;
    FontMetrics m;
    m.ascent = TTF_FontAscent(handle);
    m.descent = TTF_FontDescent(handle);
    m.height = TTF_FontHeight(handle);
    m.lineSkip = TTF_FontLineSkip(handle);
    return m;
}

bool Font::HasGlyph(char32_t codepoint) {
    TTF_Font* handle = AnySize(); // whether a glyph is there does not depend on the size
    return handle != nullptr && TTF_GlyphIsProvided32(handle, static_cast<Uint32>(codepoint)) != 0;
}

const GlyphInfo* Font::GetGlyph(char32_t codepoint, int pixelSize, GlyphStyle style) {
    // Clamped before the key is made, so 300 px and 256 px share one cached glyph.
    pixelSize = std::clamp(pixelSize, MIN_SIZE, MAX_SIZE);
    std::uint64_t key = GlyphKey(codepoint, pixelSize, style);
    auto it = glyphs_.find(key);
    // A glyph without a bitmap (page -1) occupies no atlas space and cannot go stale; any other is
    // current only if its generation matches the atlas's.
    if (it != glyphs_.end() && (it->second.page < 0 || it->second.generation == atlas_->Generation())) {
        return &it->second;
    }
    TTF_Font* handle = AtSize(pixelSize, style);
    // If the face cannot be set, a glyph drawn earlier is still returned with its old measures;
    // null is left for one never drawn.
    if (handle == nullptr) return it == glyphs_.end() ? nullptr : &it->second;
    if (it != glyphs_.end()) {
        // Its bitmap went with an emptied atlas: draw it again in place, so pointers held by
        // earlier layouts stay valid.
        it->second = RasteriseWithFallback(codepoint, pixelSize, style, handle);
        return &it->second;
    }
    GlyphInfo glyph = RasteriseWithFallback(codepoint, pixelSize, style, handle);
    // An unordered_map keeps its elements in place when it grows, so pointers given out before
    // stay good.
    return &glyphs_.emplace(key, std::move(glyph)).first->second;
}

// Draws with the first font that has the character, this one or a fallback, and the result is
// cached in this font either way. The fallback's own cache is not touched. Control characters
// below 0x20 do not trigger a fallback search.
GlyphInfo Font::RasteriseWithFallback(char32_t codepoint, int pixelSize, GlyphStyle style, TTF_Font* handle) {
    Font* source = this;
    if (codepoint >= 0x20 && TTF_GlyphIsProvided32(handle, static_cast<Uint32>(codepoint)) == 0) {
        if (Font* fallback = FallbackFor(codepoint)) {
            if (TTF_Font* other = fallback->AtSize(pixelSize, style)) {
                source = fallback;
                handle = other;
            }
        }
    }
    // Rasterise may empty the atlas to make room. Comparing generations around the call reveals
    // that, whichever font did the drawing, since fallbacks are opened on the same atlas.
    const std::uint64_t before = atlas_->Generation();
    GlyphInfo glyph = source->Rasterise(handle, codepoint, pixelSize, style);
    if (atlas_->Generation() != before) NotifyAtlasReset();
    return glyph;
}

std::uint64_t Font::AddTextureRebuiltListener(TextureRebuiltListener listener) {
    auto& listeners = Listeners();
    listeners.list.emplace_back(listeners.next, std::move(listener));
    return listeners.next++;
}

// An unknown token removes nothing. Notices already queued read the list when they run, so a
// removal before then takes effect.
void Font::RemoveTextureRebuiltListener(std::uint64_t token) {
    auto& list = Listeners().list;
    list.erase(std::remove_if(list.begin(), list.end(), [token](const auto& entry) { return entry.first == token; }),
               list.end());
}

void Font::NotifyAtlasReset() {
    for (Font* font : LiveFonts()) {
        // Fonts on another atlas kept their bitmaps. The queued call holds only a weak pointer, so
        // it neither prolongs the font's life nor touches one that has died meanwhile.
        if (font->atlas_ != atlas_) continue;
        // Later, from the frame: the reset happened in the middle of someone's layout.
        MainThreadQueue::Post([weak = font->weak_from_this()] {
            auto alive = weak.lock();
            if (!alive) return;
            auto listeners = Listeners().list; // a listener may add or remove listeners
            for (auto& [token, listener] : listeners) {
                if (listener) listener(*alive);
            }
        });
    }
}

// Tries the remembered answer, then the fallbacks already open, and only then a search of the
// installed fonts, which is the slow step and counts against the limit.
Font* Font::FallbackFor(char32_t codepoint) {
    if (auto it = fallbackFor_.find(codepoint); it != fallbackFor_.end()) return it->second;
    Font* found = nullptr;
    for (const auto& fallback : fallbacks_) {
        if (fallback->HasGlyph(codepoint)) {
            found = fallback.get();
            break;
        }
    }
    if (found == nullptr && fallbackSearches_ < fallbackSearchLimit_) {
        // The counter stops at the limit, so the warning appears once: with 64, at the 64th
        // search, which is still carried out. A limit of 0 means no search and no warning.
        if (++fallbackSearches_ == fallbackSearchLimit_) {
            Log::Warning("Font: too many characters missing from " + face_.family + "; no more fallback searches");
        }
        const char32_t needed[] = {codepoint};
        auto face = FindFace(needed);
        // Getting this very face back would bring nothing new, since it has just been found to
        // lack the character.
        if (face && !(face->file == face_.file && face->index == face_.index)) {
            auto font = Open(*face, atlas_);
            // FindFace goes by fontconfig's character set; this asks the opened face itself.
            if (font && font->HasGlyph(codepoint)) {
                font->SetFallbackSearchLimit(0); // a fallback answers only for what it has
                found = font.get();
                fallbacks_.push_back(std::move(font));
            }
        }
    }
    // Null is stored as well, so a character nobody has is searched for once. The raw pointers
    // stay valid because fallbacks_ owns the fonts and nothing is taken out of it.
    fallbackFor_[codepoint] = found;
    return found;
}

// Expects the handle already set to this size and style. Each early return gives a glyph with page
// -1; once the metrics are read it also carries its advance, so a space still moves the pen.
GlyphInfo Font::Rasterise(TTF_Font* handle, char32_t codepoint, int pixelSize, GlyphStyle style) {
    GlyphInfo glyph;
    glyph.codepoint = codepoint;
    glyph.pixelSize = pixelSize;
    glyph.style = style;
    const Uint32 ch = static_cast<Uint32>(codepoint);
    glyph.provided = TTF_GlyphIsProvided32(handle, ch) != 0;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(handle, ch, &minx, &maxx, &miny, &maxy, &advance) != 0) return glyph;
    glyph.advance = advance;

    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(handle, ch, SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) return glyph; // blank glyphs render to nothing
    // RGBA32 means the byte order R, G, B, A on every platform, so the alpha is at byte 3 of each
    // pixel below.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (surface == nullptr) return glyph;

    // Crop to the covered pixels; the rendered cell is a whole line high.
    SDL_LockSurface(surface);
    const auto* base = static_cast<const std::uint8_t*>(surface->pixels);
    // Starts as an inverted box; if no pixel is covered it stays inverted and the x1 >= x0 test
    // fails.
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
        const std::uint8_t* row = base + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 >= x0 && y1 >= y0) {
        // Where the line renderer put the pen and the baseline inside the cell: it shifts the
        // glyph right when its bitmap starts left of the pen and down when it rises above the ascent.
        const int ascent = TTF_FontAscent(handle);
        // With minx -2 the pen is at column 2, so ink from column 0 gives left = -2. With ascent
        // 15 and maxy 12 the baseline is at row 15, and ink from row 3 gives top = 12.
        const int penX = std::max(0, -minx);
        const int baselineY = std::max(ascent, maxy);
        glyph.width = x1 - x0 + 1;
        glyph.height = y1 - y0 + 1;
        glyph.left = x0 - penX;
        glyph.top = baselineY - y0;
        auto slot = atlas_->Allocate(glyph.width, glyph.height);
        // Emptying the atlas costs every font on it its bitmaps, so it is done only for a glyph
        // that fits an empty page; a larger one would fail again afterwards.
        if (!slot && glyph.width + GlyphAtlas::PADDING <= atlas_->PageSize() &&
            glyph.height + GlyphAtlas::PADDING <= atlas_->PageSize()) {
            atlas_->Reset();
            slot = atlas_->Allocate(glyph.width, glyph.height);
        }
        if (!slot) Log::Warning("Font: a glyph larger than a glyph atlas page is left out");
        if (slot) {
            // Only the alpha matters: the atlas is white, the vertex colour gives the text colour.
            std::vector<std::uint8_t> block(static_cast<std::size_t>(glyph.width) * glyph.height * 4, 255);
            for (int y = 0; y < glyph.height; ++y) {
                const std::uint8_t* row = base + static_cast<std::ptrdiff_t>(y0 + y) * surface->pitch;
                for (int x = 0; x < glyph.width; ++x) {
                    block[(static_cast<std::size_t>(y) * glyph.width + x) * 4 + 3] = row[(x0 + x) * 4 + 3];
                }
            }
            atlas_->Write(*slot, glyph.width, glyph.height, block.data(), glyph.width * 4);
            glyph.page = slot->page;
            glyph.atlasX = slot->x;
            glyph.atlasY = slot->y;
            // Read after the allocation, so a glyph that caused a reset carries the new generation
            // and counts as current.
            glyph.generation = atlas_->Generation();
            glyph.texture = atlas_->Page(slot->page);
            const float size = static_cast<float>(atlas_->PageSize());
            // Fractions of the page: on a 512 px page, x 128 and width 32 give u0 = 0.25 and u1 =
            // 0.3125.
            glyph.u0 = slot->x / size;
            glyph.v0 = slot->y / size;
            glyph.u1 = (slot->x + glyph.width) / size;
            glyph.v1 = (slot->y + glyph.height) / size;
        }
    }
    // Unlocked only here because the copy above still reads the surface's pixels through base.
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return glyph;
}

// Measuring goes through GetGlyph, so it also draws glyphs not seen before into the atlas and can
// cause a reset. The loop relies on DecodeNext moving pos forward.
int Font::MeasureWidth(std::string_view utf8, int pixelSize, GlyphStyle style) {
    int width = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = VornPlugin::Data::Json::Utf::DecodeNext(utf8, pos);
        if (const GlyphInfo* glyph = GetGlyph(cp, pixelSize, style)) width += glyph->advance;
    }
    return width;
}

// Reads the page as it is now, so pass a glyph of the current generation; after a reset its place
// may hold another glyph or nothing.
PixelBuffer Font::GlyphBitmap(const GlyphInfo& glyph) const {
    if (!glyph.texture || glyph.width <= 0 || glyph.height <= 0) return {};
    PixelBuffer out(glyph.width, glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x)
            out.SetPixel(x, y, glyph.texture->GetPixel(glyph.atlasX + x, glyph.atlasY + y));
    }
    return out;
}

} // namespace engine
