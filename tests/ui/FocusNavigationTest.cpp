/*
 * Drives focus navigation by arrows, OK, Back, Menu and Home, and checks which item holds the
 * focus, what gets clicked, how lists scroll to the focus and how the marker follows it. Tests
 * build layers of items in code or from templates, step frames, and then read the manager's
 * current item or a map of click counts. Items are registered some frames after they are created,
 * so tests usually run four frames before relying on the focus. The directional search is also
 * called directly, without the manager. The manager, key listener and input state are shared, so
 * input is reset before and after each test.
 */
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITestSupport.h"
#include "foundation/json/JObject.h"
#include "ui/SimpleScroller.h"
#include "ui/UGUIGrey.h"
#include "ui/UIRegistration.h"
#include "ui/focus/FocusItem.h"
#include "ui/focus/FocusManager.h"
#include "ui/focus/FocusScroll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace VornPlugin::Focus;
using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Vector2;

namespace {

// The base for the navigation tests: helpers to step time, work keys and build layers and items,
// plus the click counts that the buttons write to.
class FocusTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        VornUI::RegisterTypes();
        VornUI::UGUIGrey::Init();
        Input::Reset();
    }
    void TearDown() override {
        // Clears held keys before the base class takes the scene down, so a key left pressed by
        // one test is not down in the next.
        Input::Reset();
        UITest::TearDown();
    }

    // Frames of `dt` seconds; each starts a fresh input frame, as the program's input step does.
    static void Frames(int count, float dt = 0.02f) {
        for (int i = 0; i < count; ++i) {
            Input::NextFrame();
            engine::Application::Step(dt);
        }
    }
    // Rounds instead of truncating, because 0.06 / 0.02 in floats may land just under 3 and would
    // lose a frame. The 0.4 s in TurnOn gives 20 frames.
    static void Seconds(float seconds, float dt = 0.02f) { Frames(static_cast<int>(std::lround(seconds / dt)), dt); }
    // Leaves the key down after one frame, so a test that holds it must call Release itself.
    static void Press(KeyCode key) {
        Input::SetKey(key, true);
        Frames(1);
    }
    static void Release(KeyCode key) {
        Input::SetKey(key, false);
        Frames(1);
    }
    // Takes two frames, 0.04 s at the default step; the timing tests count on that.
    static void Tap(KeyCode key) {
        Press(key);
        Release(key);
    }

    static FocusManager* Manager() { return FocusManager::Ins(); }
    // Without the wait, the first OK release of a test could fall into the pause and be dropped.
    static void TurnOn() {
        Manager()->SetEnable(true);
        // Lets the OK key's start-up pause pass.
        Seconds(0.4f);
    }

    // A layer root (a plain rect object outside the canvas, so world units are its own units).
    static GameObject* Layer(const std::string& name, int priority = 0, int rootLayer = 0) {
        GameObject* g = GameObject::Create(name, std::make_unique<engine::RectTransform>());
        auto* root = g->AddComponent<FocusRoot>();
        root->PriorityLevel = priority;
        root->RootLayer = rootLayer;
        return g;
    }
    // Makes a 40 x 40 item with neither graphic nor button, so the search cases can add just the
    // part they examine.
    template <class T = FocusItem>
    static T* Item(const std::string& name, GameObject* parent, Vector2 pos) {
        GameObject* g = Element(name, parent->transform(), pos, {40, 40});
        return g->AddComponent<T>();
    }
    // A focus item on a button that counts its clicks.
    template <class T = FocusItem>
    T* ClickItem(const std::string& name, GameObject* parent, Vector2 pos) {
        GameObject* g = Element(name, parent->transform(), pos, {40, 40});
        g->AddComponent<engine::Image>();
        // The name is captured by value because the argument is gone by the time of a click.
        // Counting creates the map entry, so an unclicked item has none and a test can compare the
        // whole map.
        g->AddComponent<engine::Button>()->onClick.AddListener([this, name] { clicks[name]++; });
        return g->AddComponent<T>();
    }
    static FocusItem* Current() { return Manager()->CurrentFocusItem.Get(); }
    // Copes with having no focus, so a failed comparison prints "(none)" and not a crash.
    static std::string CurrentName() { return Current() ? Current()->gameObject()->name : "(none)"; }

    std::map<std::string, int> clicks;
};

// ---- the directional search ----

// A 3 x 3 grid ("g<row><col>", row 0 at the top, 100 apart), a row of four ("r0".."r3"), a ring of
// eight round the origin ("o0".."o7", o0 to the right, counter-clockwise, radius 200), and the
// scoring example ("n0" at the origin, "far" at (100, 0), "off" at (50, 40), "sib" at (0.5, 0)).
struct Layout {
    // The first map finds an item by name for tweaks and checks. The second holds the candidate
    // lists that are handed to the search.
    std::map<std::string, FocusItem*> at;
    std::map<std::string, std::vector<FocusItem*>> lists;
};

// Chooses the component type of the searching item; its neighbours are plain items in each case.
enum class Kind { Base, Multi, Except };

// Calls the search directly on a freshly built layout per case. No frame is stepped, so
// registration, layers and keys play no part in the result.
TEST_F(FocusTest, SearchPicksTheBestNeighbourInEachLayout) {
    struct Case {
        const char* name;
        const char* list;
        const char* from;
        FocusDirType dir;
        const char* want;
        Kind kind = Kind::Base;
        std::function<void(Layout&)> tweak = nullptr;
        // The first-focus mark survives (a blocked move, an excepting item's explicit neighbour).
        bool keepsMark = false;
    };
    // Uses at(), so a misspelt name in a case throws and is not silently added as a null item.
    auto item = [](Layout& l, const char* n) { return l.at.at(n); };
    // A move with no candidate returns the searching item itself, as at the grid's edge. From o0
    // the way up goes to o1 because the step (-59, 141) is both shorter and steeper than the
    // (-200, 200) to o2.
    const Case cases[] = {
        {"grid right", "grid", "g11", FocusDirType::Right, "g12"},
        {"grid left", "grid", "g11", FocusDirType::Left, "g10"},
        {"grid up", "grid", "g11", FocusDirType::Up, "g01"},
        {"grid down", "grid", "g11", FocusDirType::Down, "g21"},
        {"grid edge stays", "grid", "g00", FocusDirType::Left, "g00"},
        {"grid straight beats diagonal", "grid", "g00", FocusDirType::Right, "g01"},
        {"row end stays", "row", "r3", FocusDirType::Right, "r3"},
        {"row nothing above", "row", "r1", FocusDirType::Up, "r1"},
        {"row left", "row", "r2", FocusDirType::Left, "r1"},
        {"ring up goes to the nearer slant", "ring", "o0", FocusDirType::Up, "o1"},
        {"ring across", "ring", "o0", FocusDirType::Left, "o4"},
        {"ring down from the top", "ring", "o2", FocusDirType::Down, "o6"},
        // 1/100 + 1 against 1/64 + 0.78; the sibling half a unit away adds 1500.
        {"aligned beats nearer slant", "spread", "n0", FocusDirType::Right, "far"},
        {"close sibling bonus", "near", "n0", FocusDirType::Right, "sib"},
        {"blocked direction", "grid", "g11", FocusDirType::Right, "g11", Kind::Base,
         [&](Layout& l) { item(l, "g11")->DisableRight = true; }, true},
        {"explicit neighbour", "grid", "g11", FocusDirType::Right, "g20", Kind::Base,
         [&](Layout& l) { item(l, "g11")->Right = item(l, "g20"); }},
        {"inactive explicit neighbour falls back", "grid", "g11", FocusDirType::Right, "g12", Kind::Base,
         [&](Layout& l) {
             // An explicit neighbour counts only while it is active. With g20 switched off, the
             // ordinary search takes over and finds g12.
             item(l, "g11")->Right = item(l, "g20");
             item(l, "g20")->SetIsActive(false);
         }},
        {"multi list first active", "row", "r0", FocusDirType::Right, "r3", Kind::Multi,
         [&](Layout& l) {
             // With r2 off, the first active entry of the list is r3, which wins although r1 is
             // nearer.
             item(l, "r2")->SetIsActive(false);
             // The cast holds because the case asks for Kind::Multi, which makes r0 that type. A
             // case's kind and the cast in its tweak must be changed together.
             static_cast<FocusItemMulti*>(item(l, "r0"))->Rights = {item(l, "r2"), item(l, "r3")};
         }},
        {"multi list all inactive searches", "row", "r0", FocusDirType::Right, "r1", Kind::Multi,
         [&](Layout& l) {
             // The list's one entry is inactive, so the move falls back to the search, which finds
             // r1.
             item(l, "r3")->SetIsActive(false);
             static_cast<FocusItemMulti*>(item(l, "r0"))->Rights = {item(l, "r3")};
         }},
        {"except explicit neighbour keeps the mark", "row", "r0", FocusDirType::Right, "r3", Kind::Except,
         [&](Layout& l) { item(l, "r0")->Right = item(l, "r3"); }, true},
        {"except skips listed", "row", "r0", FocusDirType::Right, "r2", Kind::Except,
         [&](Layout& l) { static_cast<FocusItemWithExcept*>(item(l, "r0"))->RightExcept = {item(l, "r1")}; }},
        {"except other direction untouched", "row", "r1", FocusDirType::Left, "r0", Kind::Except,
         [&](Layout& l) { static_cast<FocusItemWithExcept*>(item(l, "r1"))->RightExcept = {item(l, "r0")}; }},
        {"grey skipped", "row", "r0", FocusDirType::Right, "r2", Kind::Base,
         [&](Layout& l) {
             // Item() adds no image, so the tweak adds one for the search to find grey. The next
             // active item in the row, r2, is then the answer.
             VornUI::UGUIGrey::SetGreyMaterail(item(l, "r1")->gameObject()->AddComponent<engine::Image>(), true);
         }},
        {"image not taking taps skipped", "row", "r0", FocusDirType::Right, "r2", Kind::Base,
         [&](Layout& l) { item(l, "r1")->gameObject()->AddComponent<engine::Image>()->raycastTarget = false; }},
        {"transparent skipped", "row", "r0", FocusDirType::Right, "r2", Kind::Base,
         [&](Layout& l) {
             // Alpha is 0 while the image stays enabled and active, so transparency alone is what
             // rules r1 out.
             item(l, "r1")->gameObject()->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
         }},
        {"transparent kept with IgnoreAlpha", "row", "r0", FocusDirType::Right, "r1", Kind::Base,
         [&](Layout& l) {
             // Same transparent image as in the previous case; the flag alone brings r1 back as a
             // candidate.
             item(l, "r1")->gameObject()->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
             item(l, "r1")->IgnoreAlpha = true;
         }},
        {"faded group skipped", "row", "r0", FocusDirType::Right, "r2", Kind::Base,
         [&](Layout& l) { item(l, "r1")->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0); }},
        {"hidden skipped", "row", "r0", FocusDirType::Right, "r2", Kind::Base,
         [&](Layout& l) { item(l, "r1")->gameObject()->SetActive(false); }},
        {"switched off skipped", "row", "r0", FocusDirType::Right, "r2", Kind::Base,
         [&](Layout& l) { item(l, "r1")->SetIsActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = Layer("Screen");
        Layout l;
        // Creates an item and files it under its list. The case's special type goes to the item
        // the search starts from, and the others are plain.
        auto add = [&](const std::string& name, const char* list, Vector2 pos) {
            const Kind kind = name == c.from ? c.kind : Kind::Base;
            FocusItem* it = kind == Kind::Multi    ? Item<FocusItemMulti>(name, root, pos)
                            : kind == Kind::Except ? static_cast<FocusItem*>(Item<FocusItemWithExcept>(name, root, pos))
                                                   : Item(name, root, pos);
            l.at[name] = it;
            l.lists[list].push_back(it);
        };
        // Rows run downwards, so y falls as the row number grows: g11 lies at (1100, -100) and g01
        // above it at (1100, 0).
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                add("g" + std::to_string(r) + std::to_string(col), "grid", {1000.0f + col * 100.0f, -r * 100.0f});
        for (int i = 0; i < 4; ++i) add("r" + std::to_string(i), "row", {i * 100.0f, 1000.0f});
        // Steps of 45 degrees on a circle centred at x = -1000: o0 is at (-800, 0), o2 at (-1000,
        // 200) and o4 at (-1200, 0).
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * 3.14159265f / 4;
            add("o" + std::to_string(i), "ring", {-1000.0f + 200 * std::cos(a), 200 * std::sin(a)});
        }
        add("n0", "near", {0, -1000});
        add("far", "near", {100, -1000});
        add("off", "near", {50, -960});
        add("sib", "near", {0.5f, -1000});
        // Reuses three of the "near" items but leaves out "sib", whose closeness bonus would
        // decide the case before alignment could.
        l.lists["spread"] = {item(l, "n0"), item(l, "far"), item(l, "off")};
        // Runs once the items and lists exist, since tweaks look up other items by name, and
        // before the mark is set.
        if (c.tweak) c.tweak(l);
        // Set by hand so that the check after the search can tell whether the search removed it.
        item(l, c.from)->FirstFocus = true;
        FocusItem* got = item(l, c.from)->Get(c.dir, &l.lists.at(c.list));
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->gameObject()->name, c.want);
        // Leaving by a direction, or trying to, clears the mark.
        EXPECT_EQ(item(l, c.from)->FirstFocus, c.keepsMark);
        // Takes the whole layout away before the next case builds items with the same names.
        engine::Object::DestroyImmediate(root);
    }
}

// An item on the very point of the searching one is logged and passed over, but only a negative
// Dot lets it get that far: with any other its dot of 0 already leaves it out.
TEST_F(FocusTest, ACandidateOnTheSamePointIsLoggedAndSkippedWhenDotIsNegative) {
    for (const float dot : {-0.5f, 0.2f}) {
        SCOPED_TRACE(dot);
        GameObject* root = Layer("Screen");
        FocusItem* from = Item("From", root, {0, 0});
        // Shares the searcher's position, so there is no direction towards it. The search must
        // still go on to "Right" at (100, 0).
        FocusItem* twin = Item("Twin", root, {0, 0});
        FocusItem* right = Item("Right", root, {100, 0});
        from->Dot = dot;
        std::vector<std::string> errors;
        const auto token = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
        std::vector<FocusItem*> all = {from, twin, right};
        EXPECT_EQ(from->Get(FocusDirType::Right, &all), right);
        // The listener holds a reference to this pass's error list, so it has to go before that
        // list leaves scope.
        engine::Log::RemoveListener(token);
        EXPECT_EQ(errors,
                  dot < 0 ? std::vector<std::string>{"找到完全重合的点，跳过Twin"} : std::vector<std::string>{});
        engine::Object::DestroyImmediate(root);
    }
}

// ---- the manager ----

TEST_F(FocusTest, OffRegistersNothingAndKeysDoNothingOnInitialisesOnce) {
    // Built while navigation is off; half a second is far longer than registration takes when it
    // is on, yet no container may appear.
    GameObject* screen = Layer("Screen");
    ClickItem("A", screen, {0, 0});
    ClickItem("B", screen, {100, 0});
    Seconds(0.5f);
    // Looked up by object name, because calling Manager() has not happened yet in this test and
    // the object must already exist, with the key listener on it.
    ASSERT_NE(GameObject::Find("FocusManager(AUTO)"), nullptr);
    EXPECT_NE(GameObject::Find("FocusManager(AUTO)")->GetComponent<FocusInputListener>(), nullptr);
    for (KeyCode k : {KeyCode::RightArrow, KeyCode::Return, KeyCode::Escape}) Tap(k);
    EXPECT_TRUE(Manager()->Containers.empty());
    EXPECT_EQ(Current(), nullptr);
    EXPECT_TRUE(clicks.empty());

    int lost = 0;
    Manager()->OnLoseFocus.AddListener([&] { ++lost; });
    FocusInputListener* keys = FocusInputListener::Ins;
    Manager()->SetEnable(true);
    // The repeat must change nothing: the lose-focus event fires once in total, and each key event
    // checked below has a single handler.
    Manager()->SetEnable(true);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(keys->OnRight.GetListenerCount(), 1);
    EXPECT_EQ(keys->OnPointerUp.GetListenerCount(), 1);
    // Off takes the handlers away, so on again does not double them.
    Manager()->SetEnable(false);
    EXPECT_EQ(keys->OnRight.GetListenerCount(), 0);
    Manager()->SetEnable(true);
    EXPECT_EQ(keys->OnRight.GetListenerCount(), 1);
    EXPECT_EQ(keys->OnHome.GetListenerCount(), 1);
}

// Two one-item layers are opened one after the other. Each case checks where the focus lands and
// then whether an arrow towards the other item may leave the layer.
TEST_F(FocusTest, LayersDecideWhereTheFocusGoesAndWhereArrowsMayMove) {
    struct Case {
        const char* name;
        int firstPriority, firstLayer, secondPriority, secondLayer;
        const char* chosen;    // once both layers registered, the first one first
        const char* afterMove; // after an arrow from the chosen item towards the other one
    };
    // With different root layers the arrow stays put. With root layer 5 on both, it crosses: from
    // F0 to S0 at equal priority, and from S0 to F0 when the second layer's higher priority drew
    // the focus there first.
    const Case cases[] = {
        {"a dialog above takes and keeps the focus", 0, 0, 1, 0, "S0", "S0"},
        {"equal levels: the later root is on top", 0, 0, 0, 0, "S0", "S0"},
        {"a lower second layer stays under", 2, 0, 0, 0, "F0", "F0"},
        {"a shared root layer is one area", 0, 5, 0, 5, "F0", "S0"},
        {"a raised level leaves the shared area", 0, 5, 1, 5, "S0", "F0"},
    };
    Manager()->SetEnable(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* first = Layer("First", c.firstPriority, c.firstLayer);
        Item("F0", first, {0, 0});
        // Lets the first layer register before the second exists, since the equal-level case
        // depends on which came later.
        Frames(4);
        GameObject* second = Layer("Second", c.secondPriority, c.secondLayer);
        Item("S0", second, {-300, 0});
        Frames(4);
        EXPECT_EQ(CurrentName(), c.chosen);
        // S0 lies 300 to the left of F0, so the arrow towards the other item is right from S0 and
        // left from F0.
        Tap(CurrentName() == "S0" ? KeyCode::RightArrow : KeyCode::LeftArrow);
        EXPECT_EQ(CurrentName(), c.afterMove);
        engine::Object::DestroyImmediate(first);
        engine::Object::DestroyImmediate(second);
        // Empties the focus so the next case is decided by its own layers and not by what the last
        // one left behind.
        Manager()->Focus(nullptr);
        Frames(2);
    }
}

TEST_F(FocusTest, SharedRootLayerLetsArrowsCrossAndClosingADialogReturnsToTheItemThatOpenedIt) {
    TurnOn();
    GameObject* left = Layer("Left", 0, 5);
    GameObject* right = Layer("Right", 0, 5);
    ClickItem("L0", left, {0, 0});
    ClickItem("R0", right, {200, 0});
    Frames(4);
    // The later layer does not take over here, because sharing root layer 5 makes the two one area
    // in which L0 was first.
    EXPECT_EQ(CurrentName(), "L0");
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(CurrentName(), "R0");
    Tap(KeyCode::Return);
    EXPECT_EQ(clicks["R0"], 1);
    // OK marks the item it clicked. The return to R0 at the end of this test rests on that mark.
    EXPECT_TRUE(Current()->FirstFocus);

    GameObject* dialog = Layer("Dialog", 1);
    ClickItem("D0", dialog, {0, -200});
    ClickItem("D1", dialog, {200, -200});
    Frames(4);
    EXPECT_EQ(CurrentName(), "D0");
    // L0 lies straight above D0, so it would be the answer if the search looked beyond the dialog.
    Tap(KeyCode::UpArrow);
    EXPECT_EQ(CurrentName(), "D0") << "arrows stay inside the dialog";
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(CurrentName(), "D1");
    dialog->SetActive(false);
    // With the dialog hidden, both lower items are available again. The focus goes to the marked
    // R0 and not back to L0, which an arrow had left.
    Frames(3);
    EXPECT_EQ(CurrentName(), "R0");
}

// Counts presses and releases separately, because the pause between OK actions filters the
// releases only.
TEST_F(FocusTest, AnOkReleaseSoonAfterTheLastIsDroppedButPressesAreNot) {
    TurnOn();
    int downs = 0, ups = 0;
    FocusInputListener::Ins->OnPointerDown.AddListener([&] { ++downs; });
    FocusInputListener::Ins->OnPointerUp.AddListener([&] { ++ups; });
    Tap(KeyCode::Return); // released at 0.04 s
    Seconds(0.06f);
    Tap(KeyCode::Return); // 0.1 s later
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 1);
    // The third release comes 0.34 s after the dropped one, beyond the pause, and on the other
    // Enter key, which raises the same events.
    Seconds(0.3f);
    Tap(KeyCode::KeypadEnter);
    EXPECT_EQ(downs, 3);
    EXPECT_EQ(ups, 2);
}

TEST_F(FocusTest, HeldArrowMovesOnceOnRelease) {
    TurnOn();
    GameObject* screen = Layer("Screen");
    for (int i = 0; i < 4; ++i) Item("I" + std::to_string(i), screen, {i * 100.0f, 0});
    Frames(4);
    ASSERT_EQ(CurrentName(), "I0");
    Press(KeyCode::RightArrow);
    // Fifty frames with the arrow down must not move the focus, so there is no auto-repeat; the
    // release then moves it by one item.
    Seconds(1);
    EXPECT_EQ(CurrentName(), "I0");
    Release(KeyCode::RightArrow);
    EXPECT_EQ(CurrentName(), "I1");
}

// Keyboard keys (also the remote's back key) and a controller's buttons give the same actions.
TEST_F(FocusTest, KeysAndControllerButtonsGiveTheSameActions) {
    TurnOn();
    GameObject* screen = Layer("Screen");
    ClickItem("A", screen, {0, 0});
    ClickItem("B", screen, {100, 0});
    GameObject* back = Element("Back", screen->transform());
    // Back, Menu and Home each act by clicking the button on the object that carries the matching
    // component. The three counts therefore show which action ran.
    back->AddComponent<engine::Button>()->onClick.AddListener([this] { clicks["back"]++; });
    back->AddComponent<FocusCancelItem>();
    GameObject* menu = Element("Menu", screen->transform());
    menu->AddComponent<engine::Button>()->onClick.AddListener([this] { clicks["menu"]++; });
    menu->AddComponent<FocusMenuItem>();
    GameObject* home = Element("Home", screen->transform());
    home->AddComponent<engine::Button>()->onClick.AddListener([this] { clicks["home"]++; });
    home->AddComponent<FocusHomeItem>();
    Frames(4);

    // The controller flag decides which fields are used: the button, or the key and scancode. The
    // unused ones are left zero.
    struct Case {
        const char* name;
        bool controller;
        SDL_Keycode key;
        SDL_Scancode scancode;
        SDL_GameControllerButton button;
        const char* focused; // after the press, from A
        const char* clicked;
    };
    const Case cases[] = {
        {"right arrow", false, SDLK_RIGHT, SDL_SCANCODE_RIGHT, {}, "B", nullptr},
        {"D-pad right", true, {}, {}, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "B", nullptr},
        {"Enter", false, SDLK_RETURN, SDL_SCANCODE_RETURN, {}, "A", "A"},
        {"keypad Enter", false, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, {}, "A", "A"},
        {"A button", true, {}, {}, SDL_CONTROLLER_BUTTON_A, "A", "A"},
        {"Escape", false, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, {}, "A", "back"},
        {"Backspace", false, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, {}, "A", "back"},
        {"the remote's back key", false, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, {}, "A", "back"},
        {"B button", true, {}, {}, SDL_CONTROLLER_BUTTON_B, "A", "back"},
        {"Menu", false, SDLK_MENU, SDL_SCANCODE_MENU, {}, "A", "menu"},
        {"Start button", true, {}, {}, SDL_CONTROLLER_BUTTON_START, "A", "menu"},
        {"Home", false, SDLK_HOME, SDL_SCANCODE_HOME, {}, "A", "home"},
        {"Guide button", true, {}, {}, SDL_CONTROLLER_BUTTON_GUIDE, "A", "home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from A, because the cases that move right end on B.
        Manager()->Focus(screen->transform()->Find("A")->gameObject()->GetComponent<FocusItem>());
        clicks.clear();
        // Keeps the OK cases apart, so a release is not dropped for following the previous one too
        // closely.
        Seconds(0.3f);
        // Sends the press and then the release with a frame after each, so an action tied to
        // either edge has had its chance.
        for (Uint32 down : {1u, 0u}) {
            SDL_Event e{};
            if (c.controller) {
                e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
                e.cbutton.button = static_cast<Uint8>(c.button);
            } else {
                e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                e.key.keysym.sym = c.key;
                e.key.keysym.scancode = c.scancode;
            }
            Input::HandleEvent(e);
            Frames(1);
        }
        EXPECT_EQ(CurrentName(), c.focused);
        // Compares the entire map, so a key that also clicked something else fails. The arrow
        // cases expect it to be empty.
        std::map<std::string, int> want;
        if (c.clicked) want[c.clicked] = 1;
        EXPECT_EQ(clicks, want);
    }
}

TEST_F(FocusTest, BackClicksTheLastEnabledCancelItemAndTheShieldKeepsItToTheTopLayer) {
    TurnOn();
    // Adds a button with a cancel component to a layer. The name is kept as a pointer, which holds
    // good because the callers pass string literals.
    auto cancel = [this](const char* name, GameObject* layer) {
        GameObject* g = Element(name, layer->transform());
        g->AddComponent<engine::Button>()->onClick.AddListener([this, name] { clicks[name]++; });
        g->AddComponent<FocusCancelItem>();
        return g;
    };
    GameObject* screen = Layer("Screen");
    Item("S0", screen, {0, 0});
    cancel("screen back", screen);
    GameObject* first = Layer("First", 1);
    Item("F0", first, {0, 0});
    GameObject* firstBack = cancel("first back", first);
    GameObject* second = Layer("Second", 1);
    Item("T0", second, {0, 0});
    cancel("second back", second);
    Frames(4);
    Tap(KeyCode::Escape);
    EXPECT_EQ(clicks["second back"], 1);
    // Hiding the layer disables its cancel item too, so the first dialog's becomes the last one
    // still enabled.
    second->SetActive(false);
    Frames(3);
    Tap(KeyCode::Escape);
    EXPECT_EQ(clicks["first back"], 1);

    // With a shield up, Back acts only when the last cancel item belongs to the top layer.
    GameObject::Create("Shield")->AddComponent<FocusShieldCancelItem>();
    // Hides the button but not its dialog. The last enabled cancel item is now the screen's, while
    // the top layer is still "First", so the shield blocks it.
    firstBack->SetActive(false);
    Frames(3);
    Tap(KeyCode::Escape);
    EXPECT_EQ(clicks["screen back"], 0) << "the screen's Back is under the first dialog";
    // With the dialog gone the screen is the top layer and owns the last cancel item, so Back goes
    // through.
    first->SetActive(false);
    Frames(3);
    Tap(KeyCode::Escape);
    EXPECT_EQ(clicks["screen back"], 1);
}

TEST_F(FocusTest, HoldingOkOnAPressItemRepeatsAndAShortPressClicksOnce) {
    TurnOn();
    GameObject* screen = Layer("Screen");
    ClickItem<FocusItemPress>("P", screen, {0, 0});
    Frames(4);
    ASSERT_EQ(CurrentName(), "P");
    // Held for a single frame, well below the 0.3 s at which repetition starts, so it must count
    // as one ordinary click.
    Tap(KeyCode::Return);
    EXPECT_EQ(clicks["P"], 1);
    // Spaces the next OK from this one and clears the counts, so the hold is measured from zero.
    Seconds(0.4f);
    clicks.clear();
    Press(KeyCode::Return);
    Seconds(1.0f);
    Release(KeyCode::Return);
    // One at 0.3 s, then 15 a second for the remaining 0.7 s.
    EXPECT_GE(clicks["P"], 10);
    EXPECT_LE(clicks["P"], 12);
    const int held = clicks["P"];
    Seconds(0.5f);
    EXPECT_EQ(clicks["P"], held) << "the repetition stops on release";
}

// One frame is shorter than the wait before registration. Hiding the item then has to cancel the
// wait, leaving no container and no focus.
TEST_F(FocusTest, DisabledBeforeItsWaitEndsAnItemIsNeverRegistered) {
    TurnOn();
    GameObject* screen = Layer("Screen");
    FocusItem* a = Item("A", screen, {0, 0});
    Frames(1);
    a->gameObject()->SetActive(false);
    Frames(4);
    EXPECT_TRUE(Manager()->Containers.empty());
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(FocusTest, DelayedFocusWaitsFourFramesAndStaysInsideTheCurrentLayer) {
    TurnOn();
    GameObject* screen = Layer("Screen");
    ClickItem("A", screen, {0, 0});
    FocusItem* b = ClickItem("B", screen, {100, 0});
    // Priority -1 puts this layer beneath the screen, so A takes the focus and C is out of reach.
    GameObject* other = Layer("Other", -1);
    FocusItem* c = ClickItem("C", other, {0, -200});
    Frames(4);
    ASSERT_EQ(CurrentName(), "A");
    Manager()->FocusDelayed(b);
    // Three frames must leave A focused and the fourth must bring B, which pins the delay exactly.
    Frames(3);
    EXPECT_EQ(CurrentName(), "A");
    Frames(1);
    EXPECT_EQ(CurrentName(), "B");
    Manager()->FocusDelayed(c);
    // Five frames exceed the delay, so B keeping the focus means that C was refused and not merely
    // late.
    Frames(5);
    EXPECT_EQ(CurrentName(), "B") << "another layer's item is not focused from here";
}

TEST_F(FocusTest, VisibilitySwitchesFollowWhetherNavigationIsOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        Manager()->SetEnable(on);
        GameObject* hint = GameObject::Create("RemoteHint");
        // The component sets its object's active state as it is added; no frame runs before the
        // check. The opposite component on the second object must give the opposite result in both
        // passes.
        hint->AddComponent<EnableOnFocusable>();
        GameObject* touch = GameObject::Create("TouchHint");
        touch->AddComponent<DisableOnFocusable>();
        EXPECT_EQ(hint->activeSelf(), on);
        EXPECT_EQ(touch->activeSelf(), !on);
    }
}

TEST_F(FocusTest, ARecreatedCopyOfAClickedTracedItemGetsTheFocusBack) {
    TurnOn();
    // Builds the same names in the same hierarchy each time, since the remembered item is matched
    // by its path of names and not by its object.
    auto build = [this] {
        GameObject* screen = Layer("Levels");
        GameObject* page = Element("Page", screen->transform());
        for (const char* name : {"One", "Two"}) {
            GameObject* row = Element(std::string("Row") + name, page->transform());
            // Places One at 0 and Two at 200, so a right arrow leads from the first to the second.
            ClickItem(name, row, {name[0] == 'O' ? 0.0f : 200.0f, 0})->TraceFirstFocus = true;
        }
        return screen;
    };
    GameObject* screen = build();
    Frames(4);
    ASSERT_EQ(CurrentName(), "One");
    Tap(KeyCode::RightArrow);
    Tap(KeyCode::Return);
    // The path joins the names from the root down without separators: Levels, Page, RowTwo, Two.
    EXPECT_EQ(Manager()->FirstFocusItems, std::vector<std::string>{"LevelsPageRowTwoTwo"});
    engine::Object::DestroyImmediate(screen);
    Frames(2);
    // A fresh screen would start on One, as the first build did. Landing on Two shows that the
    // stored path was used.
    build();
    Frames(4);
    EXPECT_EQ(CurrentName(), "Two");
    // Leaving it by an arrow forgets the path.
    Tap(KeyCode::LeftArrow);
    EXPECT_TRUE(Manager()->FirstFocusItems.empty());
}

TEST_F(FocusTest, KeysDoNotChangeAFocusedTextFieldUnlessItIsBeingEdited) {
    TurnOn();
    GameObject* screen = Layer("Screen");
    GameObject* g = Element("Name", screen->transform());
    auto* field = g->AddComponent<engine::InputField>();
    field->SetText("abc");
    g->AddComponent<FocusInputItem>();
    Frames(4);
    ASSERT_EQ(CurrentName(), "Name");
    // Changes the text while the field has the focus but is not being edited; the next frame must
    // restore "abc".
    field->SetText("abcd");
    Frames(1);
    EXPECT_EQ(field->text(), "abc");
    // Once editing has begun the item must let changes through, and "xyz" has to survive the end
    // of editing as well.
    field->ActivateInputField();
    Frames(1);
    ASSERT_TRUE(field->isFocused());
    field->SetText("xyz");
    Frames(1);
    // Dropping the selection ends the editing without a key press.
    events->SetSelectedGameObject(nullptr);
    Frames(2);
    EXPECT_EQ(field->text(), "xyz");
}

TEST_F(FocusTest, OkTypesInAFocusedFieldAndOkOrBackEndsTypingWithoutClosingAnything) {
    // Both keys that may end typing go through the same steps, on a new screen each time.
    for (KeyCode end : {KeyCode::Return, KeyCode::Escape}) {
        SCOPED_TRACE(end == KeyCode::Return ? "OK" : "Back");
        TurnOn();
        GameObject* screen = Layer("Screen");
        GameObject* g = Element("Name", screen->transform());
        auto* field = g->AddComponent<engine::InputField>();
        g->AddComponent<FocusInputItem>();
        GameObject* back = Element("Back", screen->transform(), {0, 300}, {40, 40});
        back->AddComponent<engine::Button>()->onClick.AddListener([this] { clicks["back"]++; });
        back->AddComponent<FocusCancelItem>();
        Frames(4);
        ASSERT_EQ(CurrentName(), "Name");
        // The field has the focus already, but typing starts with this OK.
        Tap(KeyCode::Return);
        ASSERT_TRUE(field->isFocused()) << "OK did not start typing";
        events->TextInput("ab");
        Frames(1);
        // Puts the ending OK well clear of the one that started typing, so its release is not
        // dropped by the pause.
        Seconds(0.4f);
        // The same press must leave the field, keep the text "ab" and not reach the screen's Back
        // button.
        Tap(end);
        EXPECT_FALSE(field->isFocused());
        EXPECT_EQ(field->text(), "ab");
        EXPECT_EQ(clicks["back"], 0) << "the key that ended typing also went on";
        // Out of the field, Back is the screen's again.
        Tap(KeyCode::Escape);
        EXPECT_EQ(clicks["back"], 1);
        engine::Object::DestroyImmediate(screen);
        clicks.clear();
        Frames(2);
    }
}

// ---- scroll views ----

// A 200 x 200 view over content 600 wide and 1000 high, both measured from their top-left corners.
class FocusScrollTest : public FocusTest {
protected:
    // Anchors and pivot go to the parent's top-left corner, so positions read as offsets from
    // there and y is negative downwards.
    static void TopLeft(GameObject* g, Vector2 pos, Vector2 size) {
        auto* r = Rect(g);
        r->SetAnchorMin({0, 1});
        r->SetAnchorMax({0, 1});
        r->SetPivot({0, 1});
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(pos);
    }
    void MakeView(bool horizontal, Vector2 contentAt) {
        view = Element("View", canvasObject->transform());
        TopLeft(view, {0, 0}, {200, 200});
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->horizontal = horizontal;
        // Unrestricted movement without inertia keeps the scroll view from pulling the content
        // back or drifting on, so its position reflects the focus code or a drag.
        scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
        scroll->inertia = false;
        content = Element("Content", view->transform());
        TopLeft(content, contentAt, {600, 1000});
        scroll->SetContent(Rect(content));
    }
    FocusScrollViewItem* Element_(GameObject* parent, Vector2 pos, Vector2 size) {
        GameObject* g = Element("Element", parent->transform());
        TopLeft(g, pos, size);
        auto* item = g->AddComponent<FocusScrollViewItem>();
        // Gives the new item a frame before a test calls UpdatePos on it.
        Frames(1);
        return item;
    }
    engine::Vector3 ContentAt() const { return content->transform()->localPosition(); }

    GameObject* view = nullptr;
    GameObject* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
};

TEST_F(FocusScrollTest, FocusMovesTheContentJustEnoughToShowTheElement) {
    struct Case {
        const char* name;
        bool horizontal;
        Vector2 contentAt, pos, size;
        Vector2 target;
        bool inGroup = false; // inside a nested container whose left edge is at 100 and top edge at -300
    };
    // In the second case the element covers 250 to 350 and the view shows 0 to 200, so the content
    // must rise by 150. In the taller case, showing the bottom edge at 450 would need 250, but the
    // top edge at 50 decides. The nested element ends at 300 + 100 = 400, which needs 200; without
    // its container's offset it would count as visible already.
    const Case cases[] = {
        {"fully inside stays", true, {0, 0}, {20, -20}, {100, 100}, {0, 0}},
        {"below comes up to the bottom edge", false, {0, 0}, {20, -250}, {100, 100}, {0, 150}},
        {"above goes down to the top edge", false, {0, 300}, {20, -100}, {100, 100}, {0, 100}},
        {"taller than the view: the top wins", false, {0, 100}, {20, -50}, {100, 400}, {0, 50}},
        {"a vertical view ignores the sides", false, {0, 0}, {250, -20}, {100, 100}, {0, 0}},
        {"right comes left to the right edge", true, {0, 0}, {250, -20}, {100, 100}, {-150, 0}},
        {"wider than the view: the left wins", true, {-100, 0}, {50, -20}, {400, 100}, {-50, 0}},
        {"a nested container shifts the edges", false, {0, 0}, {0, 0}, {100, 100}, {0, 200}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeView(c.horizontal, c.contentAt);
        GameObject* parent = content;
        if (c.inGroup) {
            parent = Element("Group", content->transform());
            TopLeft(parent, {100, -300}, {300, 300});
            // Marks the group as a nested container, so its offset of (100, -300) is added to the
            // element's own position.
            parent->AddComponent<FocusScrollViewFix>();
        }
        FocusScrollViewItem* item = Element_(parent, c.pos, c.size);
        item->UpdatePos();
        // Movement is switched on even when the target is where the content already stands, as in
        // the first case.
        EXPECT_TRUE(item->IsCanMove());
        EXPECT_NEAR(item->targetPos.x, c.target.x, 1e-3f);
        EXPECT_NEAR(item->targetPos.y, c.target.y, 1e-3f);
        engine::Object::DestroyImmediate(view);
    }
}

TEST_F(FocusScrollTest, TheContentGlidesToTheTargetAndStopsThere) {
    TurnOn();
    MakeView(false, {0, 0});
    GameObject* root = content;
    // The content itself serves as the layer root, so the rows beneath it form one area for the
    // arrows.
    root->AddComponent<FocusRoot>();
    std::vector<FocusScrollViewButton*> buttons;
    for (int i = 0; i < 5; ++i) {
        GameObject* row = Element("Row" + std::to_string(i), content->transform());
        TopLeft(row, {20, -20.0f - i * 120.0f}, {100, 100});
        // Both components sit on the row: the button takes the focus and refers to the view item,
        // which moves the content.
        row->AddComponent<FocusScrollViewItem>();
        buttons.push_back(row->AddComponent<FocusScrollViewButton>());
    }
    Frames(4);
    ASSERT_EQ(CurrentName(), "Row0");
    EXPECT_EQ(buttons[1]->mItem.Get(), buttons[1]->gameObject()->GetComponent<FocusScrollViewItem>());
    Tap(KeyCode::DownArrow);
    Tap(KeyCode::DownArrow);
    ASSERT_EQ(CurrentName(), "Row2");
    // Row 2 ends at 360: the content goes up 160.
    Frames(1);
    // One more frame shows the content on its way, neither at the start nor at the target, so it
    // glides and does not jump.
    EXPECT_GT(ContentAt().y, 0.0f);
    EXPECT_LT(ContentAt().y, 160.0f);
    Seconds(1.5f);
    EXPECT_NEAR(ContentAt().y, 160.0f, 1e-3f);
    // The flag drops on arrival, so the item stops writing the content's position and leaves it
    // free for drags.
    EXPECT_FALSE(buttons[2]->mItem->IsCanMove());
}

TEST_F(FocusScrollTest, ADragTakesTheContentBackFromTheFocus) {
    MakeView(false, {0, 0});
    // Gives the view a graphic for the pointer to hit, without which the drag would not reach the
    // scroll view.
    view->AddComponent<engine::Image>();
    FocusScrollViewItem* item = Element_(content, {20, -250}, {100, 100});
    item->UpdatePos();
    Frames(1);
    const float moved = ContentAt().y;
    // The glide towards 150 must already be under way, or there would be nothing for the drag to
    // interrupt.
    ASSERT_GT(moved, 0.0f);
    // The view fills the canvas's top-left 100 x 100 pixels; drag upwards by 30 pixels.
    events->PointerMove(-1, At(50, 80));
    events->PointerDown(-1, At(50, 80));
    // The view's 200 units cover 100 pixels, so 30 pixels move the content by about 60 units.
    events->PointerMove(-1, At(50, 50));
    Frames(1);
    EXPECT_FALSE(item->IsCanMove());
    // A second is ample for an active glide to finish, so staying short of 150 proves that it was
    // given up.
    Seconds(1);
    EXPECT_LT(ContentAt().y, 150.0f - 1.0f) << "the content stays where the drag left it";
    events->PointerUp(-1, At(50, 50));
}

// An aligned scroll-view button gets a bonus when its view item shares the searcher's item's parent,
// and none (with an error line) when it has no view item.
TEST_F(FocusScrollTest, AlignedButtonsOfOneListWinAndAMissingViewItemIsLogged) {
    GameObject* root = Layer("Screen");
    // Makes an aligned button with or without a view item, which is added first when it is wanted.
    auto button = [&](const char* name, GameObject* parent, Vector2 pos, bool withItem) {
        GameObject* g = Element(name, parent->transform(), pos, {40, 40});
        if (withItem) g->AddComponent<FocusScrollViewItem>();
        auto* b = g->AddComponent<FocusScrollViewButton>();
        return b;
    };
    GameObject* list = Element("List", root->transform());
    GameObject* other = Element("Other", root->transform());
    FocusScrollViewButton* from = button("From", list, {0, 0}, true);
    // By distance alone Near at 100 would beat Far at 300. Far has the same parent as the
    // searcher, and that bonus must outweigh the distance.
    FocusScrollViewButton* far = button("Far", list, {300, 0}, true);
    FocusScrollViewButton* near = button("Near", other, {100, 0}, true);
    // The closest candidate, but without a view item it gets no bonus and causes the one expected
    // error line.
    FocusScrollViewButton* bare = button("Bare", other, {50, 0}, false);
    Frames(1);
    std::vector<std::string> errors;
    const auto token = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    std::vector<FocusItem*> all = {from, near, far, bare};
    EXPECT_EQ(from->Get(FocusDirType::Right, &all), far);
    engine::Log::RemoveListener(token);
    EXPECT_EQ(errors, std::vector<std::string>{"FocusScrollViewButton : Bare ViewItem is NULL"});
    // With no candidate from its own list the searcher still reaches Near, so the bonus is a
    // preference and not a filter.
    std::vector<FocusItem*> outside = {from, near};
    EXPECT_EQ(from->Get(FocusDirType::Right, &outside), near);
}

// A grid list of 60 items, three a row, rows 170 apart in a 1280 high viewport.
TEST_F(FocusTest, FocusingACellOfARecyclingListScrollsTheListToIt) {
    TurnOn();
    GameObject* list = engine::Template::Instantiate("Test/LongGrid");
    ASSERT_NE(list, nullptr);
    list->AddComponent<FocusRoot>();
    auto* scroller = list->GetComponent<VornUI::SimpleScroller>();
    // Added to the template before the data is set, so the cells made for the items carry the
    // component.
    scroller->cellTemplate->AddComponent<FocusScrollerItem>();
    // Sixty zeros: the list needs their number, and their values play no part.
    auto items = std::make_shared<std::vector<int>>(60);
    scroller->SetDatas(VornUI::SimpleList(items));
    // The first cell takes the focus and asks for a scroll to itself; a request made while a
    // scroll runs is dropped, so let that one end.
    Seconds(0.5f);
    FocusScrollerItem* cell21 = nullptr;
    // Cells are reused for different items, so the wanted one is found by its present index. Item
    // 21 starts row 7, about 1190 units down, which a 1280 high viewport partly shows.
    for (auto* h : scroller->VisibleHolders()) {
        if (h->ItemIndex == 21) cell21 = h->root->GetComponent<FocusScrollerItem>();
    }
    ASSERT_NE(cell21, nullptr);
    EXPECT_EQ(cell21->index, 21);
    EXPECT_EQ(cell21->scroller.Get(), scroller);
    Manager()->Focus(cell21);
    Seconds(0.5f);
    // The row's top edge comes to the middle of the viewport, as a jump there would put it.
    const float glided = scroller->ScrollOffset();
    EXPECT_GT(glided, 0.0f);
    scroller->ScrollTo(21, 0.5f, 0.0f);
    EXPECT_NEAR(glided, scroller->ScrollOffset(), 1.0f);

    // A cell not bound to an item yet asks for the first one.
    GameObject* loose = Element("Loose", scroller->content.Get());
    auto* unbound = loose->AddComponent<FocusScrollerItem>();
    Frames(1);
    Manager()->Focus(unbound);
    Seconds(0.5f);
    // The list was scrolled well down before this, so an offset near 0 shows that the request for
    // the first item was carried out.
    EXPECT_NEAR(scroller->ScrollOffset(), 0.0f, 1.0f);
}

// ---- the marker ----

// Three buttons in a row on a 1280 x 720 screen and the marker, a yellow frame drawn behind them.
const char* const MARKER_SCREEN = R"({"name": "Screen", "rect": {"stretch": true},
    "components": [{"type": "FocusRoot"}],
    "children": [
        {"name": "Back", "rect": {"stretch": true}, "components": [{"type": "Image", "fields": {"color": [0.1, 0.12, 0.2, 1]}}]},
        {"name": "Finger", "rect": {"stretch": true},
         "components": [{"type": "FocusFinger", "fields": {"traContent": "Finger/Frame"}}],
         "children": [{"name": "Frame", "rect": {"sizeDelta": [260, 160]},
                       "components": [{"type": "Image", "fields": {"color": [1, 0.85, 0, 1]}}]}]},
        {"name": "Red", "rect": {"anchoredPosition": [-300, 0], "sizeDelta": [220, 120]},
         "components": [{"type": "Image", "fields": {"color": [0.8, 0.2, 0.2, 1]}}, {"type": "Button"},
                        {"type": "FocusItem"}]},
        {"name": "Green", "rect": {"anchoredPosition": [0, 0], "sizeDelta": [220, 120]},
         "components": [{"type": "Image", "fields": {"color": [0.2, 0.7, 0.3, 1]}}, {"type": "Button"},
                        {"type": "FocusItem"}]},
        {"name": "Blue", "rect": {"anchoredPosition": [300, 0], "sizeDelta": [220, 120]},
         "components": [{"type": "Image", "fields": {"color": [0.2, 0.3, 0.8, 1]}}, {"type": "Button"},
                        {"type": "FocusItem"}]}]})";

// The mean column and row of the pixels of one colour.
Vector2 Centre(const engine::PixelBuffer& frame, engine::PixelRGBA colour) {
    // Sums in double because tens of thousands of pixels with coordinates in the hundreds add up
    // to more than a float holds exactly.
    double x = 0, y = 0;
    long n = 0;
    for (int row = 0; row < frame.height; ++row) {
        for (int col = 0; col < frame.width; ++col) {
            const engine::PixelRGBA p = frame.GetPixel(col, row);
            // Accepts a difference of up to 8 per channel to allow for rounding in the drawing;
            // alpha is not compared.
            if (std::abs(p.r - colour.r) <= 8 && std::abs(p.g - colour.g) <= 8 && std::abs(p.b - colour.b) <= 8) {
                x += col;
                y += row;
                ++n;
            }
        }
    }
    // Returns (-1, -1), outside the picture, when no pixel matched, which also avoids dividing by
    // zero.
    return n ? Vector2{static_cast<float>(x / n), static_cast<float>(y / n)} : Vector2{-1, -1};
}

TEST_F(FocusTest, TheMarkerJumpsOntoTheFirstItemAndGlidesAfterArrows) {
    // Sets the size before the screen is instantiated, so the stretched parts and the captured
    // frame use 1280 x 720.
    Open(1280, 720);
    TurnOn();
    GameObject* screen = engine::Template::Instantiate(*VornPlugin::Data::Json::JObject::Parse(MARKER_SCREEN),
                                                       canvasObject->transform());
    ASSERT_NE(screen, nullptr);
    Frames(5);
    ASSERT_EQ(CurrentName(), "Red");
    auto* frame = Rect(screen->transform()->Find("Finger/Frame")->gameObject());
    const engine::Vector3 red = Current()->GetFocusPos(false);
    EXPECT_NEAR(frame->position().x, red.x, 1e-3f) << "a re-choice jumps";

    Tap(KeyCode::RightArrow);
    ASSERT_EQ(CurrentName(), "Green");
    const engine::Vector3 green = Current()->GetFocusPos(false);
    // A frame covers 15 x 0.02 of what is left; the release frame was one.
    EXPECT_NEAR(frame->position().x, red.x + (green.x - red.x) * 0.3f, 0.01f * (green.x - red.x));
    // Fifty frames that each leave 0.7 of the distance reduce it to practically nothing.
    Seconds(1);
    EXPECT_NEAR(frame->position().x, green.x, 1e-2f);

    const engine::PixelBuffer shot = Frame();
    // Keeps the picture beside the test binary for looking at by eye; the checks below read the
    // pixels in memory.
    shot.SavePNG(std::string(GAME_TEST_BINARY_DIR) + "/focus_marker_1280x720.png");
    // The colours are the template's fractions times 255: 0.85 becomes 217 and 0.7 becomes 179.
    // The button hides all but a border of the larger frame, but that border is even on all sides,
    // so its mean is still the frame's centre.
    const Vector2 marker = Centre(shot, {255, 217, 0, 255});
    const Vector2 button = Centre(shot, {51, 179, 77, 255});
    EXPECT_NEAR(marker.x, button.x, 2.0f);
    EXPECT_NEAR(marker.y, button.y, 2.0f);
}

} // namespace
