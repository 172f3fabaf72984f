// Shared set-up of the screen-helper tests: a headless window with the menu and toast stacks (a
// menu stack that starts nothing), an event system, and frames stepped on the unscaled clock.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "screens/common/HelpersRegistration.h"
#include "screens/start/ModMenu.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace helperstest {

using namespace engine;

// The menu stack without its start-up work (no client, no language, no update checks).
class QuietMenu : public ModMenu {
public:
    void Start() override {}
    void OnApplicationPause(bool) override {}
    void OnDestroy() override { UIMod<ModMenu>::OnDestroy(); }
};

class HelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::RestartHeadless();
        device = testsupport::HeadlessWindow(360, 640);
        ASSERT_NE(device, nullptr);
        UISystem::Install(nullptr);
        RegisterScreenHelperTypes();
        Input::Reset();

        menu = MakeStack<QuietMenu>("ModMenu", 0);
        tips = MakeStack<ModTip>("ModTip", 1000);
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        Canvas::ForceUpdateCanvases();
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        Tween::KillAll();
        Application::Shutdown();
        UISystem::Uninstall();
        device.reset();
        Input::Reset();
    }

    template <class T>
    static T* MakeStack(const char* name, int order) {
        GameObject* root = GameObject::Create(name, std::make_unique<RectTransform>());
        root->AddComponent<Canvas>()->sortingOrder = order;
        root->AddComponent<CanvasScaler>();
        root->AddComponent<GraphicRaycaster>();
        return root->AddComponent<T>();
    }

    // Frames of `dt` unscaled seconds until `seconds` have passed.
    static void Run(float seconds, float dt = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) Application::Step(dt);
    }
    // A key pressed in one frame and let go in the next.
    static void TapKey(KeyCode key) {
        Input::SetKey(key, true);
        Input::NextFrame();
        Application::Step(0.02f);
        Input::SetKey(key, false);
        Input::NextFrame();
        Application::Step(0.02f);
    }
    void ClickCentre() {
        Vector2 centre{180.0f, 320.0f};
        events->PointerMove(-1, centre);
        events->PointerDown(-1, centre);
        events->PointerUp(-1, centre);
    }

    std::unique_ptr<RenderDevice> device;
    QuietMenu* menu = nullptr;
    ModTip* tips = nullptr;
    EventSystem* events = nullptr;
};

} // namespace helperstest
