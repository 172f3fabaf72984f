// Sample components for trying one framework feature on its own, each driven by a sample template under
// "Test/Samples/": the screen stack and its dialogs, the pool, the localization board, the
// recycling list, and the mask and grey effects. Buttons in the templates call their methods by
// name. Nothing in the game opens them.
#pragma once

#include "ui/SimpleScroller.h"
#include "ui/UIBehaviour.h"
#include "ui/UIStack.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace VornUI {

// Covers its stack with its templates once, when it starts (a sample's first screen).
class SampleOpener : public engine::Behaviour {
public:
    engine::Ref<UIStack> stack;
    std::vector<std::shared_ptr<engine::Template>> templates;
    void Start() override;
};

// A stack with buttons for every move: cover with the main board, overlay a dialog with
// arguments, cover with another board, go back one group, and back to the main board.
class UIStackTest : public UIStack {
public:
    std::shared_ptr<engine::Template> TopPanel, MainBoard, Black, Dialog, OtherBoard;
    UIGroupPtr MainBoardGroup;
    // Counts the passes of its own update (10, 20, ...).
    int _a = 10;
    // Opens the main board as soon as the sample starts.
    bool showOnStart = false;

    void Start() override;
    void Update() override { _a += 10; }

    // "主界面"
    void ShowMainBoard();
    // "叠加对话框并传参"
    void OverlayDialog();
    // "覆盖新界面"
    void CoverOtherBoard();
    // "回到上一层界面"
    void BackOne() { Back(true); }
    // "回到主界面"
    void BackToMainBoard() { BackTo(MainBoardGroup, true); }

    // The first one among the scene's objects, or null.
    static UIStackTest* Find();
};

// A dialog the stack sample overlays; says in the log what the stack tells it.
class ActivePanelDialog : public UIBehaviour {
public:
    // Overlays the scene's stack sample with the dark backdrop and this dialog.
    static void Show(int score, const std::string& playerName, engine::GameObject* go);

    void Awake() override;
    void OnUIShow(const UIArgs& args) override;
    void OnUIShowArgs(int score, const std::string& playerName, engine::GameObject* go);
    void OnUIPause(bool cover) override;
};

// Logs every pool and stack callback with its object's name.
class MsgTest : public UIBehaviour {
public:
    void OnUISpawned() override;
    void OnUIDespawn() override;
    void OnUIClose() override;
    void OnUIShow(const UIArgs& args) override;
    void OnUIPause(bool cover) override;
    void OnUIResume(bool fromCover) override;

    // The texts of show arguments, joined with ", ".
    static std::string ArgsText(const UIArgs& args);
};

// Buttons for the pool: spawn the template, hand the instance back, or hand it back destroyed.
class UIPoolTest : public engine::Behaviour {
public:
    engine::Ref<UIPool> pool;
    std::shared_ptr<engine::Template> template1;
    engine::Ref<engine::GameObject> ins;

    void Spawn();
    void Despawn();
    void DestroyIns();
};

// Shows localized texts one after another when it is shown; the last stays.
class LocalizationBoard : public UIBehaviour {
public:
    static constexpr const char* TEMPLATE = "UI/LocalizationBoard";
    engine::Ref<engine::Text> dynamicText;

    // Covers the stack with the board.
    static UIGroupPtr Show(UIStack& stack);
    void OnUIShow(const UIArgs& args) override;
};

// The dark hole, or the view mask, follows the pointer (a square of side radius); the mask can
// also sit on a fixed world rectangle.
class DarkHoleTest : public engine::Behaviour {
public:
    float radius = 50;
    void Update() override;
};
class QuadMaskTest : public engine::Behaviour {
public:
    bool followMouse = true;
    float radius = 50;
    engine::Vector3 worldPos;
    engine::Vector2 worldSize{100, 100};
    void Update() override;
};

// The pointer in screen pixels from the lower left.
engine::Vector2 PointerOnScreen();

// A button handler that greys its object's graphic or takes the grey away.
class TestUGUIGrey : public engine::Behaviour {
public:
    void Toggle();
};

// One row of the recycling-list sample: its index as the title, its colour as the background.
class MyCell : public SimpleCellView {
public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> backgroundImage;
    void UpdateCell(SimpleViewHolder& holder, const std::any& data) override;
};

// Fills the scroller of its object with count random opaque colours when it starts.
class MyController : public engine::Behaviour {
public:
    int count = 151;
    std::shared_ptr<std::vector<engine::Color>> colors;
    void Start() override;
};

} // namespace VornUI
