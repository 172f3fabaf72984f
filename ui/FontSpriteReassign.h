// Components that load a screen's fonts and pictures when the screen is built instead of storing
// them in its template: a font by resource path, a sprite by name or out of an atlas. Both load
// language folder first, so a language can bring its own fonts and pictures. TextFontFix
// redraws those texts when a font's glyph texture was rebuilt. PathUtil and SUGUITools are small
// helpers for tools working on resource files and components.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Font;
class Image;
class Text;
} // namespace engine

namespace VornPlugin::UI {

class ImageSpriteReassign : public engine::Behaviour {
public:
    // Empty: spriteName is a sprite's own resource path.
    std::string atlasPath;
    std::string spriteName;
    // Gives the image the sprite's pixel size.
    bool autoResize = false;
    // The image on the same object when not set.
    engine::Ref<engine::Image> image;

    void Awake() override { ReAssign(); }
    // Loads the sprite and sets it, also when there is none.
    void ReAssign();
};

class TextFontReassign : public engine::Behaviour {
public:
    // When set, asked for the font in place of the loader.
    static inline std::function<std::shared_ptr<engine::Font>(const std::string& fontPath)> onFontReq;

    std::string fontPath;
    // The text on the same object when not set.
    engine::Ref<engine::Text> text;

    void Awake() override { ReAssign(); }
    // Loads the font and sets it, also when there is none (the text then draws with the default).
    void ReAssign();
    // Redraws the text when it uses font.
    void UpdateFont(const engine::Font* font);
};

// Usually on a screen's root: tells the TextFontReassign below it when a font's glyph texture
// was rebuilt, so their texts lay their glyphs out again.
class TextFontFix : public engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    std::uint64_t listener_ = 0;
};

struct PathUtil {
    // The resource path of a file below a folder named "...Resources": "a/Resources/UI/Icon.png"
    // gives "UI/Icon" ("UI/Icon.png" with withExt). None without such a folder among the parents.
    // Throws std::invalid_argument when the extension is to be cut and there is none.
    static std::optional<std::string> GetResourcePath(const std::string& path, bool withExt);
};

struct SUGUITools {
    template <class T>
    static T* AddMissingComponent(engine::GameObject* object) {
        if (object == nullptr) return nullptr;
        if (T* existing = object->GetComponent<T>()) return existing;
        return object->AddComponent<T>();
    }
    // "<null>" for no object; else the object's type name, then "/" and the method when given.
    static std::string GetFuncName(const engine::Object* obj, const std::string& method);
    // s without its blanks; tabs and line breaks stay.
    static std::string RemoveSpaceInString(const std::string& s);
    // Hooks of editing tools; the game has none.
    static void SetDirty(engine::Object*) {}
    static void RegisterUndo(engine::Object*, const std::string&) {}
};

} // namespace VornPlugin::UI
