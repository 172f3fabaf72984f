/*
 * Gives UI objects small self-running effects: scrolling a texture, sorting renderers relative to
 * a parent canvas, laying out text again after font texture rebuilds, and revealing text over
 * time. The components work independently; each gathers its targets when it wakes or is enabled,
 * then works per frame or in a coroutine. What they borrow or register, such as a graphic's
 * material or the font listener, is given back on destruction.
 */
#include "ui/UIEffects.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/json/Utf.h"

namespace VornUI {

using namespace engine;

// ---- UVMove ----

void UVMove::Awake() {
    // An assigned or found renderer wins; the graphic is looked up only without one.
    if (!Renderer) Renderer = GetComponent<engine::Renderer>();
    if (!Renderer) graphic_ = GetComponent<Graphic>();
}

// Picks the material to scroll anew each frame, because the graphic may have been given another
// since. Built-in materials are not scrolled directly, even with SharedMaterial set.
Material* UVMove::TargetMaterial() {
    if (engine::Renderer* renderer = Renderer.Get()) {
        Material* shared = renderer->sharedMaterial();
        return SharedMaterial && !shared->IsBuiltIn() ? shared : renderer->material();
    }
    Graphic* graphic = graphic_.Get();
    if (!graphic) return nullptr;
    Material* current = graphic->material();
    if (SharedMaterial && !current->IsBuiltIn()) return current;
    // The graphic's own copy, so the scroll stays with this graphic; made again from whatever
    // material it was given since.
    if (!instance_ || current != instance_.get()) {
        // Remembered so that OnDestroy can put it back.
        original_ = current;
        instance_ = Material::Instantiate(*current);
        graphic->SetMaterial(instance_.get());
    }
    return instance_.get();
}

void UVMove::OnDestroy() {
    // The graphic must not keep drawing with the copy this component owns.
    Graphic* graphic = graphic_.Get();
    // A material that someone else has set since is left alone.
    if (graphic && instance_ && graphic->material() == instance_.get()) graphic->SetMaterial(original_);
}

void UVMove::Update() {
    Material* material = TargetMaterial();
    if (!material) return;
    _offset = _offset + Speed * Time::deltaTime();
    material->SetTextureOffset(PropertyName, _offset);
}

// ---- RawImagePot ----

void RawImagePot::SetOriginSize() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // With both anchors at one point, the size delta is the whole size rather than an addition to
    // a stretched span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(OriginSize);
}

// ---- UIEffectOrder ----

void UIEffectOrder::Awake() {
    // The two lists run in parallel by index. Orders are read here, before LateUpdate overwrites
    // them, so repeated updates do not add up.
    renderers.clear();
    originSortOrder.clear();
    for (Renderer* r : GetComponentsInChildren<Renderer>(true)) {
        renderers.emplace_back(r);
        originSortOrder.push_back(r->sortingOrder);
    }
    selfCanvas = GetComponent<Canvas>();
    selfCanvasOriginOrder = selfCanvas ? selfCanvas->sortingOrder : 0;
}

void UIEffectOrder::LateUpdate() {
    canvas = nullptr;
    // The search starts at the parent so that the object's own canvas is not taken as its base.
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) {
            canvas = c;
            break;
        }
    }
    // The component stays enabled here, so even with once set it tries again next frame.
    if (!canvas) {
        Log::Error("canvas not found in parent");
        return;
    }
    // Canvas order 100 with addSortingOrder 5 gives base 105; a renderer that began at 2 is drawn
    // at 107.
    const int base = canvas->sortingOrder + addSortingOrder;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        Renderer* r = renderers[i].Get();
        // Destroyed renderers are skipped, not removed, to keep the indices matched.
        if (!r) continue;
        r->sortingLayerID = canvas->sortingLayerID;
        r->sortingLayerName = canvas->sortingLayerName;
        r->sortingOrder = base + originSortOrder[i];
    }
    if (Canvas* own = selfCanvas.Get()) own->sortingOrder = base + selfCanvasOriginOrder;
    if (once) SetEnabled(false);
}

// ---- UIFontDirty ----

UIFontDirty* UIFontDirty::m_Instance = nullptr;

void UIFontDirty::Awake() {
    // The first instance stays; a later one takes its whole game object with it.
    if (m_Instance && m_Instance != this) {
        Object::Destroy(gameObject());
        return;
    }
    m_Instance = this;
}

void UIFontDirty::Start() {
    if (m_Instance != this) return;
    listener_ = Text::AddFontTextureRebuiltListener([this](const Font* font) { OnFontTextureRebuilt(font); });
    // The UI's routine that lays out again every text drawn with a font.
    m_RebuildForFont = &Text::RebuildTextsUsingFont;
}

// Only marks the font; the layout waits for LateUpdate, so several rebuilds of one font before
// then cost one pass.
void UIFontDirty::OnFontTextureRebuilt(const Font* font) {
    if (!font) return;
    for (FontUpdateNode& node : m_FontUpdateList) {
        if (node.m_FontRebuilt.lock().get() == font) {
            node.m_FontTextureRebuilt = true;
            return;
        }
    }
    // The weak reference does not keep the font alive.
    m_FontUpdateList.push_back({true, font->weak_from_this()});
}

void UIFontDirty::LateUpdate() {
    if (!m_RebuildForFont) return;
    for (FontUpdateNode& node : m_FontUpdateList) {
        if (!node.m_FontTextureRebuilt) continue;
        // The lock holds the font for the length of the call.
        if (std::shared_ptr<const Font> font = node.m_FontRebuilt.lock()) m_RebuildForFont(font.get());
        node.m_FontTextureRebuilt = false;
    }
    // Fonts that are gone have nothing left to rebuild.
    std::erase_if(m_FontUpdateList, [](const FontUpdateNode& n) { return n.m_FontRebuilt.expired(); });
}

void UIFontDirty::OnDestroy() {
    // The listener captures this, so it must not outlive the component.
    if (listener_) Text::RemoveFontTextureRebuiltListener(listener_);
    listener_ = 0;
    if (m_Instance == this) m_Instance = nullptr;
}

// ---- Typewriter ----

void Typewriter::OnEnable() {
    if (!_limitVisibleCharactersComponent) _limitVisibleCharactersComponent = GetComponent<LimitVisibleCharacters>();
    if (!_textComponent) _textComponent = GetComponent<Text>();
    // Enabling again restarts the reveal from zero, with one coroutine at a time.
    if (running_) StopCoroutine(running_);
    running_ = StartCoroutine(PlayTypewriter());
}

void Typewriter::OnDisable() {
    if (running_) StopCoroutine(running_);
    running_ = {};
    // A stopped coroutine never reaches its own last line, so the flag is cleared here too.
    typing_ = false;
}

Coroutine Typewriter::PlayTypewriter() {
    typing_ = true;
    _timer = 0.0f;
    if (LimitVisibleCharacters* limit = _limitVisibleCharactersComponent.Get()) limit->SetVisibleCharacterCount(0);
    co_await NextFrame();
    while (true) {
        LimitVisibleCharacters* limit = _limitVisibleCharactersComponent.Get();
        Text* text = _textComponent.Get();
        if (!limit || !text) break;
        // Measured every pass in UTF-16 units, so a text changed while typing is followed.
        const int length = static_cast<int>(VornPlugin::Data::Json::Utf::Utf16Length(text->text()));
        // Ends only once the count has passed the length, then trims it. With four characters and
        // a 0.1 s delay, 0.25 s shows 2; at 0.55 s the count is 5, and the next pass sets 4 and
        // stops.
        if (length < limit->visibleCharacterCount()) {
            limit->SetVisibleCharacterCount(length);
            break;
        }
        _timer += Time::deltaTime();
        // A delay of zero or less avoids the division and shows everything at once; length + 1
        // makes the next pass finish.
        const int count = delayBetweenSymbols > 0 ? static_cast<int>(_timer / delayBetweenSymbols) : length + 1;
        AudioSource* source = audioSourceForTypeEffect.Get();
        // One sound per change of count, even when a slow frame reveals several characters.
        if (!typeSoundEffects.empty() && source && limit->visibleCharacterCount() != count) {
            std::uniform_int_distribution<std::size_t> pick(0, typeSoundEffects.size() - 1);
            source->PlayOneShot(typeSoundEffects[pick(random_)]);
        }
        limit->SetVisibleCharacterCount(count);
        co_await NextFrame();
    }
    typing_ = false;
}

} // namespace VornUI
