// ScreenFit: fits the game's layout to any screen. It sizes a game area that keeps the design's
// aspect between a tallest and a widest limit, shows black edges beyond those limits, and places
// a safe area (the part of the game area that the device's cut-outs leave free).
// FullScreen stretches a panel over the game area, or over chosen sides of the safe area.
// CoverFit crops a background picture so that it covers its rectangle without being stretched.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Canvas;
class RawImage;
class RectTransform;
} // namespace engine

class ScreenFit : public engine::Behaviour {
public:
    // The instance of the start scene (null while none lives).
    static inline ScreenFit* Ins = nullptr;

    // The root canvas, whose scaler gives the design size.
    engine::Ref<engine::Canvas> Canvas;
    // The tallest aspect kept, as width, height.
    engine::Vector2 Tall{1125.0f, 2436.0f};
    // The widest aspect kept, as width, height.
    engine::Vector2 Wide{3.0f, 4.0f};
    // Keep clear of the device's bottom inset as well.
    bool BottomMargin = true;
    engine::Ref<engine::RectTransform> GameArea;
    engine::Ref<engine::RectTransform> SafeArea;
    engine::Ref<engine::RectTransform> LeftEdge;
    engine::Ref<engine::RectTransform> RightEdge;
    engine::Ref<engine::RectTransform> TopEdge;
    engine::Ref<engine::RectTransform> BottomEdge;
    // The screen size of the last fit, and whether a first fit has been made.
    engine::Vector2 lastSize;
    bool fited = false;

    // Fits for the current screen size when the set-up allows it (false when it does not).
    bool Fit();
    // The device's safe area in the game area's own coordinates, for a canvas scale in canvas
    // units per pixel; the empty rectangle at the origin when it misses the game area.
    engine::Rect SafeRect(float scale) const;
    // Counts the fits that changed the layout, so that panels following it can tell.
    std::uint64_t FitCount() const { return fitCount_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override;

private:
    bool CanFit() const;
    engine::Vector2 DesignSize() const;

    int refitInFrames_ = 0;
    std::uint64_t fitCount_ = 0;
};

class FullScreen : public engine::Behaviour {
public:
    // Sides that reach the game area's edge; a side set false stops at the safe area's edge.
    bool ExtendToTop = true;
    bool ExtendToBottom = true;
    bool ExtendToLeft = true;
    bool ExtendToRight = true;

    // Places and sizes the panel over its part of the game area (nothing without a ScreenFit or
    // a parent).
    void Apply();

    void OnEnable() override;
    void LateUpdate() override;
    void OnRectTransformDimensionsChange() override;

private:
    std::uint64_t seenFit_ = 0;
    bool applying_ = false;
};

// Shows the middle of its raw image's texture at the texture's own aspect, filling the rectangle
// (the parts that stick out are cropped off), whatever the rectangle's shape.
class CoverFit : public engine::Behaviour {
public:
    // Recomputes the shown part of the texture.
    void Apply();

    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::Vector2 lastRect_;
    engine::Vector2 lastTexture_;
};

// The text of a rectangle in log lines: "(x:0, y:0, width:720, height:1280)".
std::string RectText(const engine::Rect& rect);
