// Shared set-up of the board tests: a headless window with the menu stack on its root canvas and an
// event system, a client shell whose modules the test owns, level tables from text (or the shipped
// ones), frames stepped with a fixed delta, and taps at window pixels.
#pragma once

#include "screens/board/BlockItemView.h"
#include "screens/board/BoardLinks.h"
#include "screens/board/GameBoard.h"
#include "screens/audio/Volumes.h"
#include "screens/common/ScreenPorts.h"
#include "screens/dialogs/GuideDialog.h"
#include "screens/dialogs/LevelDialogs.h"

#include "game/Client.h"
#include "game/EventModule.h"
#include "game/GameModule.h"
#include "game/LevelData.h"
#include "game/LevelModule.h"
#include "game/Utility.h"

#include "foundation/db/JsonLiteDB.h"
#include "foundation/localization/LocalizedDict.h"
#include "foundation/localization/Localization.h"

#include "ui/UIMod.h"
#include "ui/UIRegistration.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include "common/FakePorts.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace boardtest {

using namespace engine;

// Level tables as text: floors of cells "row,column" and levels of floors.
struct FloorSpec {
    int id;
    int floor;
    std::vector<std::string> cells;
};
struct LevelSpec {
    int level;
    std::vector<int> floors;
    int faces;
};

inline std::string TablesText(const std::vector<FloorSpec>& floors, const std::vector<LevelSpec>& levels) {
    std::string t = R"({"Floor":{"Columes":["ID","Floor","BlockNum","posBlock"],"Values":[)";
    for (std::size_t i = 0; i < floors.size(); ++i) {
        std::string cells = "[";
        for (std::size_t c = 0; c < floors[i].cells.size(); ++c)
            cells += (c ? ",\\\"" : "\\\"") + floors[i].cells[c] + "\\\"";
        cells += "]";
        t += (i ? "," : "") + std::string("[") + std::to_string(floors[i].id) + "," + std::to_string(floors[i].floor) +
             "," + std::to_string(floors[i].cells.size()) + ",\"" + cells + "\"]";
    }
    t += R"(]},"Level":{"Columes":["ID","Level","TotalNum","Blocks","BlockTypeNum"],"Values":[)";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        int total = 0;
        std::string ids;
        for (std::size_t k = 0; k < levels[i].floors.size(); ++k) {
            ids += (k ? "," : "") + std::to_string(levels[i].floors[k]);
            for (const auto& f : floors)
                if (f.id == levels[i].floors[k]) total += static_cast<int>(f.cells.size());
        }
        t += (i ? "," : "") + std::string("[") + std::to_string(levels[i].level) + "," +
             std::to_string(levels[i].level) + "," + std::to_string(total) + ",\"" + ids + "\"," +
             std::to_string(levels[i].faces) + "]";
    }
    return t + "]}}";
}

// Every cell of a rectangle of rows and columns.
inline std::vector<std::string> Cells(int row0, int row1, int col0, int col1) {
    std::vector<std::string> out;
    for (int x = row0; x <= row1; ++x)
        for (int y = col0; y <= col1; ++y) out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
}

class BoardFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    void SetUp() override { Open(360, 640); }

    void Open(int w, int h) {
        dismissGuides = true;
        testsupport::RestartHeadless();
        device = testsupport::HeadlessWindow(w, h);
        ASSERT_NE(device, nullptr);
        UISystem::Install(nullptr);
        VornUI::RegisterTypes();
        Tween::SetRandomSeed(7);
        SetLanguage(VornPlugin::LanguageEnum::en);

        GameObject* root = GameObject::Create("ModMenu", std::make_unique<RectTransform>());
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        root->AddComponent<GraphicRaycaster>();
        stack = root->AddComponent<VornUI::UIMod<>>();
        BoardLinks::SetMenuStack(stack);
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        Canvas::ForceUpdateCanvases();

        client = Client::Create();
        modules_.AddTo(*client);
        ports.AddModulesTo(*client);
        client->Inited = true;
        GameObject::Create("Utility")->AddComponent<Utility>();
    }

    void TearDown() override {
        BoardLinks::SetMenuStack(nullptr);
        Time::SetTimeScale(1.0f);
        Application::Shutdown();
        UISystem::Uninstall();
        device.reset();
        MainThreadQueue::Clear();
        Client::Ins = nullptr;
        Tween::KillAll();
    }

    // The game's text tables in that language.
    static void SetLanguage(VornPlugin::LanguageEnum lang) {
        VornPlugin::Localization::Init(lang);
        auto& dict = VornPlugin::LocalizedDict::Ins();
        dict.UnLoad();
        for (const char* table : {"LumetText", "ScriptText", "UIPrefabText"}) dict.Load(table);
    }

    void LoadTables(const std::string& text) {
        auto db = std::make_shared<VornPlugin::Data::JsonLiteDB::JsonLiteDB>();
        db->Load(std::string_view(text));
        rules.LoadTables(*db);
    }
    void LoadShippedTables() {
        auto data = Resources::Load<TextAsset>("Data");
        ASSERT_NE(data, nullptr);
        LoadTables(data->text);
    }

    // Deals the level (faces given override the deal, in deal order) and opens the board.
    GameBoard* Play(int level, const std::vector<int>& faces = {}) {
        rules.InitLevel(level);
        for (std::size_t i = 0; i < faces.size() && i < rules.listBlockData.size(); ++i)
            rules.listBlockData[i]->Type = static_cast<BlockType>(faces[i]);
        if (level >= rules.UnlockMaxLevel) rules.UnlockMaxLevel = level;
        GameBoard::Show();
        Frames(1);
        return GameBoard::Ins;
    }
    // Steps until the floors have flown in and the clock runs.
    void WaitFlyIn(float limit = 6.0f) {
        for (float t = 0; t < limit && !(rules.IsLevelStart && GameBoard::Ins && !GameBoard::Ins->IsFlying()); t += DT)
            Frames(1);
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Application::Step(DT);
            // As a player who has seen it: the guide that levels 1, 10, 15 and 20 open goes away.
            if (dismissGuides && Find<GuideDialog>() != nullptr) BoardLinks::Back();
        }
    }
    static void Seconds(float s) { Frames(static_cast<int>(s / DT + 0.5f)); }

    // A tap at a window pixel (origin top-left).
    void TapPixel(Vector2 px) {
        Vector2 at{px.x, static_cast<float>(Screen::height()) - px.y};
        events->PointerMove(-1, at);
        events->PointerDown(-1, at);
        events->PointerUp(-1, at);
    }
    void TapObject(Transform* t) {
        auto* rect = static_cast<RectTransform*>(t);
        Vector3 c[4];
        rect->GetWorldCorners(c);
        Vector3 mid = (c[0] + c[2]) * 0.5f;
        TapPixel(RectTransformUtility::ScreenPointToPixel(RectTransformUtility::WorldToScreenPoint(mid)));
    }
    BlockItemView* ViewOf(BlockData* block) const {
        GameObject* go = block ? block->go.Get() : nullptr;
        return go ? go->GetComponent<BlockItemView>() : nullptr;
    }
    template <class T>
    static T* Find() {
        for (GameObject* root : GameObject::GetRootObjects())
            if (T* t = root->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    int Calls(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

    // Off in the tests of the guide itself.
    static inline bool dismissGuides = true;
    std::unique_ptr<RenderDevice> device;
    VornUI::UIMod<>* stack = nullptr;
    EventSystem* events = nullptr;
    Client* client = nullptr;
    std::vector<std::string> calls;
    testsupport::PortRecorder ports{calls};
    // The board's own dialogs open for real; their tips are recorded as "Tip <text>".
    testsupport::TipSpy dialogs{ScreenPorts::Dialogs(), calls, "Tip "};

private:
    testsupport::GameModules modules_;

protected:
    // Owned by the client from Open on.
    EventModule& eventModule = modules_.events;
    GameModule& game = modules_.game;
    LevelModule& rules = modules_.rules;
};

} // namespace boardtest
