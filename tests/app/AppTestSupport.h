// Shared set-up of the program tests: the game as the desktop program runs it (the start scene
// "Menu", the real client and modules, the shipped levels and art) on a headless device, with a
// scratch data folder; frames stepped with a fixed delta; taps at window pixels and on objects.
#pragma once

#include "screens/board/BlockItemView.h"
#include "screens/dialogs/DailyDialogs.h"
#include "screens/menu/MainBoard.h"
#include "screens/menu/MenuRegistration.h"
#include "screens/start/GameStart.h"
#include "screens/start/ModMenu.h"

#include "game/Client.h"
#include "game/GameModule.h"
#include "game/GameRandom.h"
#include "game/LevelData.h"
#include "game/LevelModule.h"

#include "foundation/io/CacheFile.h"
#include "foundation/localization/LanguageEnum.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace apptest {

using namespace engine;

// A folder of its own under the system's temporary folder, removed with the object.
using ScratchDir = testsupport::TempDir;

// The first live component of this type anywhere in the scene.
template <class T>
T* FindInScene() {
    for (GameObject* root : GameObject::GetRootObjects()) {
        if (T* t = root->GetComponentInChildren<T>()) return t;
    }
    return nullptr;
}

// The button of a screen whose template binds it to `method`.
inline Button* ButtonFor(GameObject* screen, const std::string& method) {
    for (Button* b : screen->GetComponentsInChildren<Button>()) {
        for (const PersistentCall& call : b->onClickCalls()) {
            if (call.method == method) return b;
        }
    }
    return nullptr;
}

inline std::map<BlockType, int> StoreFaces(const LevelModule& rules) {
    std::map<BlockType, int> faces;
    for (const BlockData* b : rules.listStoreBlockData) ++faces[b->Type];
    return faces;
}

// A pick that helps clear the board: a face two of which wait in the store, else the face the
// most of which are in reach, preferring ones already waiting.
inline const BlockItemView* WinningPick(const LevelModule& rules, const std::vector<BlockItemView*>& views) {
    auto store = StoreFaces(rules);
    std::map<BlockType, int> reach;
    for (const BlockItemView* v : views) ++reach[v->data->Type];
    const BlockItemView* best = nullptr;
    int bestScore = -1;
    for (const BlockItemView* v : views) {
        BlockType face = v->data->Type;
        int inStore = store.count(face) ? store[face] : 0;
        int score = inStore == 2 ? 1000 : (inStore + reach[face] >= 3 ? 100 + inStore * 10 + reach[face] : reach[face]);
        if (score > bestScore) best = v, bestScore = score;
    }
    return best;
}

class AppFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    void TearDown() override { Stop(); }

    // Starts the program on the start scene with this window size and language, and runs frames
    // until the main menu shows (false when it does not within `limit` seconds).
    bool Boot(int w = 720, int h = 1280, VornPlugin::LanguageEnum lang = VornPlugin::LanguageEnum::en,
              float limit = 10.0f) {
        Stop();
        ApplicationOptions options;
        options.headless = true;
        Application::Init(options);
        // As the program starts: a build asset that cannot be used stops it before any window opens.
        if (!GameStart::CheckBuildAssets("Menu")) return false;
        device = testsupport::HeadlessWindow(w, h);
        if (!device) return false;
        // Frames are drawn only when a test looks at one (SaveFrame): the software renderer's
        // triangle fill is slow, and the play-through needs none of it.
        UISystem::Install(nullptr);
        MenuScreens::RegisterTypes();
        Tween::SetRandomSeed(11);
        // The same deals every run, so a play-through meets the same boards.
        GameRandom::Seed(20261231);
        Paths::SetPersistentDataPath(data.Path());
        VornPlugin::CacheFile::ResetRootDir();
        PlayerPrefs::Reload();
        ModMenu::LanguageOverride = lang;
        if (!SceneManager::LoadScene("Menu")) return false;
        if (!RunUntil([] { return MainBoard::Ins != nullptr; }, limit)) return false;
        // A game with today's reward waiting opens the sign-in dialog over the menu; most tests look
        // at the menu itself and close it first.
        signInOpenedAtStart = DailySignDialog::Ins != nullptr;
        if (signInOpenedAtStart && closeStartSignIn) {
            ModMenu::Ins->Back(true);
            Frames(1);
        }
        return true;
    }

    // Ends the run as closing the program would: quit notices, every object destroyed.
    void Stop() {
        if (!device) return;
        Application::Quit();
        Application::Shutdown();
        SceneManager::Reset();
        UISystem::Uninstall();
        device.reset();
        MainThreadQueue::Clear();
        Tween::KillAll();
        Time::SetTimeScale(1.0f);
        Resources::UnloadAll();
        ModMenu::LanguageOverride.reset();
        Client::Ins = nullptr;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Application::Step(DT);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s / DT + 0.5f)); }
    // Steps frames until the condition holds; false when `limit` seconds pass first.
    static bool RunUntil(const std::function<bool()>& done, float limit) {
        for (float t = 0; t < limit; t += DT) {
            if (done()) return true;
            Application::Step(DT);
        }
        return done();
    }

    EventSystem* Events() const { return EventSystem::current(); }

    // A tap at a window pixel (origin top-left).
    void TapPixel(Vector2 px) {
        Vector2 at{px.x, static_cast<float>(Screen::height()) - px.y};
        Events()->PointerMove(-1, at);
        Events()->PointerDown(-1, at);
        Events()->PointerUp(-1, at);
    }
    // The window pixel at the middle of an object's rect.
    static Vector2 PixelOf(Transform* t) {
        auto* rect = static_cast<RectTransform*>(t);
        Vector3 c[4];
        rect->GetWorldCorners(c);
        Vector3 mid = (c[0] + c[2]) * 0.5f;
        return RectTransformUtility::ScreenPointToPixel(RectTransformUtility::WorldToScreenPoint(mid));
    }
    void Tap(Transform* t) { TapPixel(PixelOf(t)); }
    void Tap(GameObject* g) { Tap(g->transform()); }

    // An object of the main menu by path from its root.
    static GameObject* Menu(const std::string& path) {
        if (!MainBoard::Ins) return nullptr;
        Transform* t = MainBoard::Ins->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

    // The first open component of that type (a dialog), or null.
    template <class T>
    static T* Find() {
        for (GameObject* root : GameObject::GetRootObjects())
            if (T* t = root->GetComponentInChildren<T>()) return t;
        return nullptr;
    }

    static GameModule* Economy() { return Client::Ins ? Client::Ins->Game() : nullptr; }
    static LevelModule* Levels() { return Client::Ins ? Client::Ins->Level() : nullptr; }

    // The current frame written next to the test binary (for looking at).
    void SaveFrame(const std::string& name) {
        UISystem::RenderFrame(*device);
        device->SavePNG(std::string(GAME_TEST_BINARY_DIR) + "/" + name);
    }

    ScratchDir data;
    std::unique_ptr<RenderDevice> device;
    // Whether Boot closes the sign-in dialog that the menu opened, and whether it opened one.
    bool closeStartSignIn = true;
    bool signInOpenedAtStart = false;
};

} // namespace apptest
