// Shared helpers of the UI tests: a headless device of a chosen size with a root canvas and an
// event system, elements made in one call, frames drawn and read back, and pointer input given in
// window pixels (origin top-left, as the frame is read).
#pragma once

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace uitest {

using namespace engine;

class UITest : public ::testing::Test {
protected:
    void SetUp() override { Open(360, 640); }
    void TearDown() override {
        Application::Shutdown();
        device.reset();
    }

    // A fresh headless window of this size with a root canvas (design 720 x 1280) and an event system.
    void Open(int w, int h) {
        Application::Shutdown();
        device.reset();
        device = testsupport::HeadlessWindow(w, h);
        ASSERT_NE(device, nullptr);
        canvasObject = GameObject::Create("Canvas", std::make_unique<RectTransform>());
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
        canvasObject->AddComponent<GraphicRaycaster>();
        GameObject* esObject = GameObject::Create("EventSystem");
        events = esObject->AddComponent<EventSystem>();
        Canvas::ForceUpdateCanvases();
    }

    // From now on the canvas is drawn in a window by the named renderer ("software": the headless
    // device stays); false where there is no such renderer here.
    bool ReopenOn(const std::string& renderer) {
        if (renderer == "software") return true;
        const int w = device->Width(), h = device->Height();
        device.reset();
        device = testsupport::WindowOn(renderer, w, h);
        if (!device || device->IsHeadless() || device->RendererName() != renderer) return false;
        Canvas::ForceUpdateCanvases();
        return true;
    }

    static RectTransform* Rect(GameObject* g) { return static_cast<RectTransform*>(g->transform()); }

    // A child element centred at `pos` (canvas units from the parent's centre) of `size`.
    static GameObject* Element(const std::string& name, Transform* parent, Vector2 pos = {},
                               Vector2 size = {100, 100}) {
        GameObject* g = GameObject::Create(name, std::make_unique<RectTransform>(), parent);
        Rect(g)->SetSizeDelta(size);
        Rect(g)->SetAnchoredPosition(pos);
        return g;
    }
    GameObject* Element(const std::string& name, Vector2 pos = {}, Vector2 size = {100, 100}) {
        return Element(name, canvasObject->transform(), pos, size);
    }
    static Image* Colour(GameObject* g, Color c) {
        Image* image = g->AddComponent<Image>();
        image->SetColor(c);
        return image;
    }

    PixelBuffer Frame(Color clear = Color::black()) {
        UISystem::RenderFrame(*device, clear);
        return device->ReadPixels();
    }

    // Window pixels (top-left origin) to the event system's screen points.
    Vector2 At(float px, float py) const { return {px, static_cast<float>(Screen::height()) - py}; }
    void Click(float px, float py, bool touch = false, int id = -1) {
        if (!touch) events->PointerMove(id, At(px, py));
        events->PointerDown(id, At(px, py), touch);
        events->PointerUp(id, At(px, py), touch);
    }

    std::unique_ptr<RenderDevice> device;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

inline std::shared_ptr<Texture2D> SolidTexture(int w, int h, PixelRGBA c) {
    auto t = std::make_shared<Texture2D>(PixelBuffer(w, h, c));
    t->SetFilterMode(FilterMode::Point);
    return t;
}

inline ::testing::AssertionResult Near(PixelRGBA got, PixelRGBA want, int tolerance = 3) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance &&
        d(got.a, want.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << ") wanted (" << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b) << "," << int(want.a) << ")";
}

} // namespace uitest
