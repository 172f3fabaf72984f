// Small behaviours the screen templates put on UI elements and effects: a scrolling texture
// offset, a raw image that can fix its own size, effects kept sorted just above their canvas, the
// end-of-frame refresh of texts whose font texture was rebuilt, and a typing reveal of texts.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Font;
class Material;
} // namespace engine

namespace VornUI {

// Scrolls a texture offset of its renderer's material by Speed (texture units per second, scaled
// time); the texture repeats. The shared material moves every renderer drawn with it; otherwise
// the renderer gets a copy of its own. Without a renderer it scrolls the UI graphic on its object.
// The program-wide named materials are never scrolled for everyone: a renderer or graphic
// drawing with one gets its own copy.
class UVMove : public engine::Behaviour {
public:
    engine::Vector2 Speed;
    std::string PropertyName = "_MainTex";
    engine::Ref<engine::Renderer> Renderer;
    bool SharedMaterial = true;
    engine::Vector2 _offset;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Material* TargetMaterial();
    engine::Ref<engine::Graphic> graphic_;
    std::shared_ptr<engine::Material> instance_; // the graphic's own copy
    engine::Material* original_ = nullptr;       // what the graphic had before it
};

// A raw image that can stop stretching and take OriginSize.
class RawImagePot : public engine::RawImage {
public:
    engine::Vector2 OriginSize{100, 100};
    // Anchor max becomes anchor min, and the size OriginSize.
    void SetOriginSize();
};

// Keeps the renderers of an effect placed under a UI canvas sorted just above that canvas (the
// nearest canvas above its own object), each keeping its offset from the order it had at
// creation; a canvas on its own object likewise. Works once per enabling when `once` is set,
// every frame otherwise.
class UIEffectOrder : public engine::Behaviour {
public:
    int addSortingOrder = 1;
    bool once = true;
    engine::Ref<engine::Canvas> canvas;
    // The renderers on its object and below it, and their orders at creation.
    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::vector<int> originSortOrder;
    engine::Ref<engine::Canvas> selfCanvas;
    int selfCanvasOriginOrder = 0;

    void Awake() override;
    void LateUpdate() override;
};

// Makes the texts of a font whose glyph texture was rebuilt lay themselves out again, once, at the
// end of the frame. One instance among the scenes' objects; a second one removes its own object.
class UIFontDirty : public engine::Behaviour {
public:
    struct FontUpdateNode {
        bool m_FontTextureRebuilt = false;
        std::weak_ptr<const engine::Font> m_FontRebuilt;
    };

    std::function<void(const engine::Font*)> m_RebuildForFont;
    std::vector<FontUpdateNode> m_FontUpdateList;
    static UIFontDirty* m_Instance;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnFontTextureRebuilt(const engine::Font* font);

private:
    std::uint64_t listener_ = 0;
};

// Reveals the text on its object one character per delayBetweenSymbols seconds, from nothing at
// each enabling, playing one random typing sound in each frame the count moves.
class Typewriter : public engine::Behaviour {
public:
    float delayBetweenSymbols = 0.1f;
    std::vector<std::shared_ptr<engine::AudioClip>> typeSoundEffects;
    engine::Ref<engine::AudioSource> audioSourceForTypeEffect;
    float _timer = 0.0f;
    engine::Ref<engine::LimitVisibleCharacters> _limitVisibleCharactersComponent;
    engine::Ref<engine::Text> _textComponent;

    void OnEnable() override;
    void OnDisable() override;
    // True while the reveal runs.
    bool IsTyping() const { return typing_; }

private:
    engine::Coroutine PlayTypewriter();
    engine::CoroutineHandle running_;
    bool typing_ = false;
    std::mt19937 random_{std::random_device{}()};
};

} // namespace VornUI
