/*
 * Gives image and text nodes their sprite or font again from stored resource paths, trying the
 * current language's folder before the plain path for sprites loaded without an atlas. Each
 * ReAssign finds its target component on first use, loads the resource and assigns the result even
 * if it is null. TextFontFix listens for rebuilt font textures and passes them to the
 * TextFontReassign components below it, which mark their text for redrawing. The rest is string
 * helpers for resource paths and display names, and the registration of the components.
 */
#include "ui/FontSpriteReassign.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/localization/LResources.h"
#include "ui/Atlas.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <stdexcept>
#include <typeinfo>

namespace VornPlugin::UI {

namespace {

// A missing font or picture leaves the node without one and is no fault of the screen: ask the
// loaders whether anything can answer before loading, so nothing is logged for it.
template <class T>
std::shared_ptr<T> LoadQuietly(const std::string& path) {
    if (path.empty()) return nullptr;
    // Either place is enough to go on. The load below gets the plain path in both cases, not the
    // language one tested here.
    if (!LResources::MayExist(Localization::CurrentPath() + path, typeid(T)) &&
        !LResources::MayExist(path, typeid(T))) {
        return nullptr;
    }
    return LResources::Load<T>(path);
}

// A sprite by resource path: its own picture file, or a sprite of that name in the atlas named
// by the folder part ("UI/Atlas/Icon/White"). Downloaded copies win, as for every load.
std::shared_ptr<engine::Sprite> LoadSpriteAt(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    // The second test rules out a path ending in a slash, which would leave no sprite name.
    if (slash != std::string::npos && slash + 1 < path.size()) {
        std::string atlasPath = path.substr(0, slash);
        if (LResources::MayExist(atlasPath, typeid(engine::SpriteAtlas))) {
            // The atlas is tried before the single picture. If it does not load or lacks the
            // sprite, the search falls through to the file at the full path.
            if (auto atlas = Update::UResources::Load<engine::SpriteAtlas>(atlasPath)) {
                if (auto sprite = atlas->GetSprite(path.substr(slash + 1))) return sprite;
            }
        }
    }
    if (!LResources::MayExist(path, typeid(engine::Sprite))) return nullptr;
    return Update::UResources::Load<engine::Sprite>(path);
}

// The language folder's sprite first, then the plain one.
std::shared_ptr<engine::Sprite> LoadSpriteLanguageFirst(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::string& prefix = Localization::CurrentPath();
    // Without a language folder both lookups would use the same path, so the first is skipped.
    if (!prefix.empty()) {
        if (auto sprite = LoadSpriteAt(prefix + path)) return sprite;
    }
    return LoadSpriteAt(path);
}

} // namespace

void ImageSpriteReassign::ReAssign() {
    if (!image) image = GetComponent<engine::Image>();
    engine::Image* target = image.Get();
    if (target == nullptr) return;
    std::shared_ptr<engine::Sprite> sprite;
    if (atlasPath.empty()) {
        sprite = LoadSpriteLanguageFirst(spriteName);
    } else if (auto atlas = LoadQuietly<VornUI::Atlas>(atlasPath)) {
        sprite = atlas->GetSprite(spriteName);
    }
    // Also done with a null sprite, so a failed load removes the old picture instead of leaving it
    // on show.
    target->SetSprite(sprite);
    if (autoResize && sprite) target->SetNativeSize();
}

void TextFontReassign::ReAssign() {
    if (!text) text = GetComponent<engine::Text>();
    engine::Text* target = text.Get();
    if (target == nullptr) return;
    std::shared_ptr<engine::Font> font;
    // When set, the hook replaces the normal load completely; a null font from it is assigned as
    // it is, with no second attempt.
    if (onFontReq) {
        font = onFontReq(fontPath);
    } else {
        font = LoadQuietly<engine::Font>(fontPath);
    }
    target->SetFont(font);
}

void TextFontReassign::UpdateFont(const engine::Font* font) {
    engine::Text* target = text.Get();
    // Compares the font object itself, so texts using other fonts are not redrawn. A node whose
    // text reference is still unset is skipped, as no component lookup happens here.
    if (target != nullptr && font != nullptr && target->font().get() == font) target->SetVerticesDirty();
}

void TextFontFix::Awake() {
    listener_ = engine::Font::AddTextureRebuiltListener([this](engine::Font& font) {
        // The children are searched at each rebuild, so nodes added after Awake are reached too.
        // The listener captures this component, which is why OnDestroy must remove it.
        for (TextFontReassign* r : gameObject()->GetComponentsInChildren<TextFontReassign>()) r->UpdateFont(&font);
    });
}

void TextFontFix::OnDestroy() {
    if (listener_ != 0) engine::Font::RemoveTextureRebuiltListener(listener_);
    // Zero stands for no listener, so a second call removes nothing.
    listener_ = 0;
}

// Returns the part after the closest enclosing folder whose name ends in "Resources". For
// "Assets/Resources/UI/Icon.png" the walk passes "Assets/Resources/UI", stops at
// "Assets/Resources" and leaves "UI/Icon.png", or "UI/Icon" without the extension.
std::optional<std::string> PathUtil::GetResourcePath(const std::string& path, bool withExt) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    std::filesystem::path current(p);
    std::string folder;
    for (int level = 0; level < 100 && folder.empty(); ++level) {
        std::filesystem::path parent = current.parent_path();
        // Reaching the top without a match gives no path, which callers must tell apart from the
        // exception thrown below for a name without a dot.
        if (parent.empty() || parent == current || parent == current.root_path()) return std::nullopt;
        std::string name = parent.generic_string();
        if (name.ends_with("Resources")) folder = name;
        current = parent;
    }
    if (folder.empty()) return std::nullopt;
    std::string rest = p;
    const std::string prefix = folder + "/";
    if (auto at = rest.find(prefix); at != std::string::npos) rest.erase(at, prefix.size());
    if (withExt) return rest;
    auto dot = rest.rfind('.');
    if (dot == std::string::npos) throw std::invalid_argument("no extension to cut in \"" + rest + "\"");
    return rest.substr(0, dot);
}

std::string SUGUITools::GetFuncName(const engine::Object* obj, const std::string& method) {
    if (obj == nullptr) return "<null>";
    int status = 0;
    const char* mangled = typeid(*obj).name();
    // The demangler allocates its result with malloc, hence the free below. If it fails, the raw
    // type name is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    if (auto slash = name.rfind('/'); slash != std::string::npos && slash > 0) name = name.substr(slash + 1);
    if (!method.empty()) name += "/" + method;
    return name;
}

std::string SUGUITools::RemoveSpaceInString(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // Only the space character is dropped; tabs and line breaks stay.
        if (c != ' ') out.push_back(c);
    }
    return out;
}

REGISTER_COMPONENT(ImageSpriteReassign) {
    r.Field("atlasPath", &ImageSpriteReassign::atlasPath);
    r.Field("spriteName", &ImageSpriteReassign::spriteName);
    r.Field("autoResize", &ImageSpriteReassign::autoResize);
    r.Field("image", &ImageSpriteReassign::image);
    r.Method("ReAssign", &ImageSpriteReassign::ReAssign);
}

// onFontReq is not among the registered fields, so this block gives templates no way to set it.
REGISTER_COMPONENT(TextFontReassign) {
    r.Field("fontPath", &TextFontReassign::fontPath);
    r.Field("text", &TextFontReassign::text);
    r.Method("ReAssign", &TextFontReassign::ReAssign);
}

REGISTER_COMPONENT(TextFontFix) {}

} // namespace VornPlugin::UI
