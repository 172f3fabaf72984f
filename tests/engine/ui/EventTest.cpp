// Pointer events: what is hit (topmost in draw order, transparent blockers included, groups that
// let events through), the order of notices for mouse and touch, drags in a scroll view taking
// the click away, bubbling to handlers above, clicks sent by code, selection and text entry.
#include "UITestSupport.h"

#include "engine/ui/BackKey.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include "engine/core/Time.h"
#include "engine/ui/UISystem.h"

#include <SDL.h>

#include <cstdio>
#include <functional>

#include <string>
#include <vector>

using namespace uitest;

namespace {

// One log for the whole process: the static inside the function is built on first use and handed
// out by reference, so every Recorder appends to the same vector and Take() empties that same one.
// It outlives each test, which is why EventTest::SetUp clears it.
std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

// Writes each pointer notice it hears to the shared log as "object:notice". Several recorders
// write to one list, so a test can check the order across objects as well as on one object.
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void Note(const char* what) { Events().push_back(name() + ":" + what); }
};

// Copies the log before clearing it, because Events() returns a reference. Each check therefore
// sees what arrived since the last Take() or clear.
std::vector<std::string> Take() {
    auto out = Events();
    Events().clear();
    return out;
}

using Strings = std::vector<std::string>;

} // namespace

// Adds a click counter and an empty event log to the UI fixture. gtest builds a new fixture object
// for each test, so clicks starts at 0 every time; within one test, all buttons from MakeButton
// share the counter.
class EventTest : public UITest {
protected:
    void SetUp() override {
        // This override hides the base set-up from gtest, so it has to be called here or the
        // canvas and event system the tests use would not be prepared.
        UITest::SetUp();
        Events().clear();
    }
    // A button of 200 x 100 units at the centre (pixels 130..230 x 295..345) counting its clicks.
    Button* MakeButton(Transform* parent, const std::string& name = "Button") {
        GameObject* g = Element(name, parent, {0, 0}, {200, 100});
        Colour(g, Color::white());
        Button* b = g->AddComponent<Button>();
        // The listener keeps a pointer to the fixture, so the button must not be clicked after the
        // test object is gone.
        b->onClick.AddListener([this] { ++clicks; });
        return b;
    }
    int clicks = 0;
};

TEST_F(EventTest, TransparentBlockerCatchesTheClickMeantForTheButtonUnderIt) {
    MakeButton(canvasObject->transform());
    Click(180, 320);
    EXPECT_EQ(clicks, 1);

    // 720 x 1280 units at two units per pixel is the whole 360 x 640 window. Being created after
    // the button makes this the later sibling, so it lies on top.
    GameObject* blocker = Element("Blocker", {0, 0}, {720, 1280});
    Image* image = Colour(blocker, Color::clear());
    Click(180, 320);
    EXPECT_EQ(clicks, 1) << "a fully transparent raycast target still blocks";
    EXPECT_EQ(events->RaycastObject(At(180, 320)), blocker);

    // Not a raycast target, or under a group that lets events through: the button gets it.
    image->raycastTarget = false;
    Click(180, 320);
    EXPECT_EQ(clicks, 2);
    // Switched back on so that the next click gets through because of the group alone, not because
    // the image is still ignored.
    image->raycastTarget = true;
    blocker->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Click(180, 320);
    EXPECT_EQ(clicks, 3);
}

// One row of the order test: which gesture to send, and the exact list of notices the target must
// record for it.
struct OrderCase {
    const char* name;
    bool touch;
    Strings expected;
};

class PointerOrderTest : public EventTest, public ::testing::WithParamInterface<OrderCase> {};

// Mouse and touch must give the same five notices, though they get there differently. The mouse
// enters and leaves by moving, while a finger has no hover, so its enter comes with the press and
// its exit with the release.
TEST_P(PointerOrderTest, NoticesArriveInOrder) {
    const OrderCase& c = GetParam();
    GameObject* target = Element("T", {0, 0}, {200, 100});
    Colour(target, Color::white());
    target->AddComponent<Recorder>();
    if (c.touch) {
        // Finger gestures use pointer id 0 and pass true for touch; the mouse uses id -1.
        events->PointerDown(0, At(180, 320), true);
        events->PointerUp(0, At(180, 320), true);
    } else {
        // The target covers pixels 130..230 x 295..345, so this first move lands outside it. The
        // enter then belongs to the second move, and the last move back out causes the exit.
        events->PointerMove(-1, At(10, 10));
        events->PointerMove(-1, At(180, 320));
        events->PointerDown(-1, At(180, 320));
        events->PointerUp(-1, At(180, 320));
        events->PointerMove(-1, At(10, 10));
    }
    EXPECT_EQ(Take(), c.expected);
}

// The lambda at the end names each test after its row, so row names must be unique and hold only
// characters gtest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PointerOrderTest,
    ::testing::Values(OrderCase{"mouse", false, {"T:enter", "T:down", "T:up", "T:click", "T:exit"}},
                      OrderCase{"touch", true, {"T:enter", "T:down", "T:up", "T:click", "T:exit"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventTest, PressReleasedElsewhereDoesNotClickAndEventsBubbleToHandlers) {
    GameObject* parent = Element("P", {0, 0}, {400, 400});
    parent->AddComponent<Recorder>();
    // A plain image inside the handler: its events bubble up to P.
    Colour(Element("Child", parent->transform(), {0, 0}, {100, 100}), Color::white());
    events->PointerDown(0, At(180, 320), true);
    // A move of one pixel that stays on the child must add no notice: the expected list has no
    // second enter and no early exit.
    events->PointerMove(0, At(181, 321));
    // P covers pixels 80..280 x 220..420, so (20, 20) is outside both the child and its handler.
    // The up still goes to P, which took the press.
    events->PointerUp(0, At(20, 20), true); // released outside: up, no click
    EXPECT_EQ(Take(), (Strings{"P:enter", "P:down", "P:up", "P:exit"}));
}

TEST_F(EventTest, DragInAScrollViewDoesNotClickTheCellUnderIt) {
    // Viewport 400 x 400 units with a tall content column; a button cell in it.
    GameObject* view = Element("View", {0, 0}, {400, 400});
    Colour(view, Color::gray());
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Element("Content", view->transform(), {0, 0}, {400, 1200});
    // Anchored along the view's top edge with the pivot at the content's top, so y = 0 shows the
    // top and y grows as the content moves up. The size delta is relative to the anchors, so it is
    // set after them: 0 wide means as wide as the view, 1200 is the full height.
    Rect(content)->SetAnchorMin({0, 1});
    Rect(content)->SetAnchorMax({1, 1});
    Rect(content)->SetPivot({0.5f, 1});
    Rect(content)->SetSizeDelta({0, 1200});
    Rect(content)->SetAnchoredPosition({0, 0});
    scroll->SetContent(Rect(content));
    scroll->horizontal = false;
    Button* cell = MakeButton(content->transform(), "Cell");
    // Hung from the content's top edge, so -200 is half of the 400-unit view below it, and the
    // cell travels with the content.
    Rect(cell->gameObject())->SetAnchorMin({0.5f, 1});
    Rect(cell->gameObject())->SetAnchorMax({0.5f, 1});
    Rect(cell->gameObject())->SetAnchoredPosition({0, -200}); // at the view's centre

    int changes = 0;
    scroll->onValueChanged.AddListener([&](Vector2) { ++changes; });

    // A tap clicks the cell.
    Click(180, 320, true, 0);
    EXPECT_EQ(clicks, 1);

    // A drag upwards by 60 pixels (120 units) scrolls and does not click.
    events->PointerDown(0, At(180, 320), true);
    for (int dy = 5; dy <= 60; dy += 5) events->PointerMove(0, At(180, 320.0f - dy));
    // The pointer is still over the cell here: the cell spanned pixels 295..345 and has moved up
    // by as much as 60, to 235..285, with the pointer at 260. So the missing click is due to the
    // drag, not to a release elsewhere.
    events->PointerUp(0, At(180, 260), true);
    EXPECT_EQ(clicks, 1) << "the drag took the click away";
    float moved = Rect(content)->anchoredPosition().y;
    EXPECT_GT(moved, 90.0f);
    // A frame runs before the count is read, so the check holds whether the notice comes from the
    // pointer move or from the frame update.
    Application::Step(1.0f / 60);
    EXPECT_GT(changes, 0);

    // A drag past the top end springs back after release.
    Rect(content)->SetAnchoredPosition({0, 0});
    events->PointerDown(0, At(180, 320), true);
    // Dragging down by 100 pixels would be 200 units if the content followed the finger, hence the
    // lower bound of -200 below. At the top end it may give way only in part.
    for (int dy = 5; dy <= 100; dy += 5) events->PointerMove(0, At(180, 320.0f + dy));
    events->PointerUp(0, At(180, 420), true);
    float pulled = Rect(content)->anchoredPosition().y;
    EXPECT_LT(pulled, -10.0f);
    EXPECT_GT(pulled, -200.0f) << "elastic: pulled less than the pointer moved";
    // Two seconds of frames for the spring to settle.
    for (int i = 0; i < 120; ++i) Application::Step(1.0f / 60);
    EXPECT_NEAR(Rect(content)->anchoredPosition().y, 0.0f, 1.0f);

    // normalizedPosition: 1 at the top, 0 at the bottom.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 0.01f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    // The content is 1200 high and the view 400, so the travel is 800 units and the bottom is y =
    // 800.
    EXPECT_NEAR(Rect(content)->anchoredPosition().y, 800.0f, 0.5f);

    // The wheel moves it too (wheel up shows what is above).
    scroll->SetVerticalNormalizedPosition(0.5f);
    float mid = Rect(content)->anchoredPosition().y;
    // Halfway is about y = 400, which leaves room to move either way. Scrolling up brings the
    // content down, so y falls towards 0.
    events->Scroll(At(180, 320), {0, 30});
    EXPECT_LT(Rect(content)->anchoredPosition().y, mid);
}

TEST_F(EventTest, ClicksSentByCodeAndByNameReachTheHandlers) {
    Button* b = MakeButton(canvasObject->transform());
    PointerEventData data(events);
    ExecuteEvents::Execute<IPointerClickHandler>(b->gameObject(), data);
    EXPECT_EQ(clicks, 1);
    // Looks the handler up by its method name rather than by interface; the result of 1 and the
    // raised counter both show that the button got the call.
    EXPECT_EQ(SendMessage(b->gameObject(), "OnPointerClick", data, SendMessageOptions::DontRequireReceiver), 1);
    EXPECT_EQ(clicks, 2);
    b->SetInteractable(false);
    b->Press();
    Click(180, 320);
    EXPECT_EQ(clicks, 2) << "not interactable";
    // Made interactable again so that the next check fails to click because the object is inactive
    // and for no other reason.
    b->SetInteractable(true);
    b->gameObject()->SetActive(false);
    ExecuteEvents::Execute<IPointerClickHandler>(b->gameObject(), data);
    EXPECT_EQ(clicks, 2) << "inactive";
}

TEST_F(EventTest, ButtonTintFollowsItsState) {
    Button* b = MakeButton(canvasObject->transform());
    // No frames are stepped in this test, so with a fade the tint read right after an event would
    // not yet have reached its target.
    b->colors.fadeDuration = 0;
    Graphic* g = b->targetGraphic();
    ASSERT_NE(g, nullptr);
    events->PointerMove(-1, At(180, 320));
    EXPECT_EQ(g->CurrentTint(), b->colors.highlightedColor);
    events->PointerDown(-1, At(180, 320));
    EXPECT_EQ(g->CurrentTint(), b->colors.pressedColor);
    // The pointer is still down on the button, so this also shows that the disabled colour wins
    // over the pressed one.
    b->SetInteractable(false);
    EXPECT_EQ(g->CurrentTint(), b->colors.disabledColor);
    EXPECT_EQ(g->color(), Color::white()) << "the tint never changes the graphic's own colour";
}

TEST_F(EventTest, SelectionCanBeSetAndClearedAndPressesElsewhereClearIt) {
    Button* b = MakeButton(canvasObject->transform());
    events->SetSelectedGameObject(b->gameObject());
    EXPECT_EQ(events->currentSelectedGameObject(), b->gameObject());
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Selected);
    events->SetSelectedGameObject(nullptr);
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    Click(180, 320);
    EXPECT_EQ(events->currentSelectedGameObject(), b->gameObject());
    // Nothing lies at (10, 10), and a press on empty space clears the selection that the click
    // before it had set.
    Click(10, 10);
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(EventTest, TogglesInAGroupAreExclusive) {
    GameObject* groupObject = Element("Group", {0, 0}, {720, 400});
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // Centres at -200, 0 and 200 units are pixels 80, 180 and 280. Each toggle is 50 pixels
        // wide, so they do not overlap.
        GameObject* g =
            Element("T" + std::to_string(i), groupObject->transform(), {-200.0f + 200.0f * i, 0}, {100, 100});
        Colour(g, Color::white());
        Toggle* t = g->AddComponent<Toggle>();
        // Set silently and before the listener is added, so the log holds just what the click
        // causes. The listener takes i by value because the loop variable changes and then goes
        // away.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        t->onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    Click(180 + 100, 320); // the third toggle: pixels centred at (280, 320)
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    // The order matters: the toggle that was on reports off before the clicked one reports on.
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "2+"}));
    Click(180 + 100, 320); // the only one on cannot be switched off
    EXPECT_TRUE(toggles[2]->isOn());
    group->allowSwitchOff = true;
    toggles[2]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(EventTest, InputFieldTakesTypedTextWithLimitPasswordAndPlaceholder) {
    GameObject* g = Element("Input", {0, 0}, {400, 80});
    Colour(g, Color::white());
    auto* field = g->AddComponent<InputField>();
    auto* shown = Element("Text", g->transform(), {0, 0}, {400, 80})->AddComponent<Text>();
    auto* placeholder = Element("Placeholder", g->transform(), {0, 0}, {400, 80})->AddComponent<Text>();
    placeholder->SetText("Enter code");
    field->SetTextComponent(shown);
    field->SetPlaceholder(placeholder);
    field->SetCharacterLimit(4);
    field->caretBlinkRate = 0; // caret always shown
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    EXPECT_TRUE(placeholder->enabled());
    events->TextInput("ab");
    EXPECT_EQ(field->text(), "") << "not focused yet";
    Click(180, 320);
    EXPECT_TRUE(field->isFocused());
    events->TextInput("ab");
    // The three escaped bytes are one character in UTF-8. The limit counts characters, not bytes:
    // "ab", "c" and this one make 4, and "xyz" is dropped.
    events->TextInput("c\xE4\xB8\xADxyz"); // over the limit of 4
    EXPECT_EQ(field->text(), "abc\xE4\xB8\xAD");
    EXPECT_FALSE(placeholder->enabled());
    // Must remove the whole three-byte character; taking off one byte would leave broken UTF-8.
    events->EditKey(ITextInputHandler::EditKey::Backspace);
    EXPECT_EQ(field->text(), "abc");
    field->contentType = InputField::ContentType::Password;
    field->SetText("pw");
    // Two masking characters of three bytes each, then the caret. The caret is there for certain
    // because a blink rate of 0 keeps it shown; it goes once Enter ends the edit.
    EXPECT_EQ(shown->text(), "\xE2\x80\xA2\xE2\x80\xA2|");
    events->EditKey(ITextInputHandler::EditKey::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(shown->text(), "\xE2\x80\xA2\xE2\x80\xA2");
    // One entry per change: the text that was cut at the limit reports once, in its cut form, and
    // SetText from code reports too. The "ab" sent before the focus left no entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abc\xE4\xB8\xAD", "abc", "pw"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"pw"}));
}

TEST_F(EventTest, BackspaceIsTheBackKeyExceptWhileTypingInAField) {
    GameObject* field = Element("Input", {0, 0}, {400, 80});
    field->AddComponent<InputField>();
    // One row: the key, whether the field is selected while it is pressed, and whether the release
    // must count as going back.
    struct Case {
        const char* why;
        KeyCode key;
        bool typing;
        bool back;
    };
    const Case cases[] = {
        {"Escape", KeyCode::Escape, false, true},
        {"Backspace", KeyCode::Backspace, false, true},
        {"Backspace in a field", KeyCode::Backspace, true, false},
        {"Escape in a field", KeyCode::Escape, true, true},
        {"another key", KeyCode::Return, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        events->SetSelectedGameObject(c.typing ? field : nullptr);
        // Press and release fall in separate frames, and the second NextFrame makes the release
        // the current frame's news, which is what BackKey is asked about.
        Input::SetKey(c.key, true);
        Input::NextFrame();
        Input::SetKey(c.key, false);
        Input::NextFrame();
        EXPECT_EQ(BackKey::Released(), c.back);
        EXPECT_EQ(BackKey::ReleasedUnanswered(), c.back);
        // Once answered, the press stays released for every back button but is no longer unanswered.
        BackKey::Take();
        EXPECT_EQ(BackKey::Released(), c.back);
        EXPECT_FALSE(BackKey::ReleasedUnanswered());
        // A release lasts one frame. Checking that it has passed also keeps it from leaking into
        // the next row.
        Input::NextFrame();
        EXPECT_FALSE(BackKey::Released());
    }
    events->SetSelectedGameObject(nullptr);
}

TEST_F(EventTest, SdlEventsReachTheEventSystemInWindowPixels) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    // Drops events already waiting in the queue, which would otherwise spoil the exact count of 12
    // below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    MakeButton(canvasObject->transform());
    GameObject* g = Element("Input", {0, 300}, {400, 80});
    Colour(g, Color::white());
    auto* field = g->AddComponent<InputField>();
    int listened = 0;
    auto token = UISystem::AddEventListener([&](const SDL_Event&) { ++listened; });

    // SDL_PushEvent copies the event into the queue, so one variable can be refilled and pushed
    // again.
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event e{};
    // Several moves in a row: only the last one is hit-tested, every one reaches the listeners.
    for (int x = 10; x <= 180; x += 34) {
        e = {};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = 320;
        push(e);
    }
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 180;
    e.button.y = 320;
    push(e);
    // Only the type changes: the button and position set for the press stay in the event and serve
    // for the release.
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    // A tap on the field (touch, normalised coordinates), then typed text and a backspace.
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.5f;
    // SDL gives finger positions as fractions of the window. The field sits 300 units, or 150
    // pixels, above the centre at 320, so its centre is pixel 170 of 640.
    e.tfinger.y = 170.0f / 640.0f;
    push(e);
    e.type = SDL_FINGERUP;
    push(e);
    e = {};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", "hi!");
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_BACKSPACE;
    push(e);
    UISystem::PollEvents();
    // The listener refers to the local counter, so it has to be removed before the test returns.
    UISystem::RemoveEventListener(token);

    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(field->text(), "hi");
    // Six moves (x = 10, 44, 78, 112, 146, 180), two button events, two finger events, one text
    // and one key.
    EXPECT_EQ(listened, 12);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(EventTest, HorizontalFlickCoastsAndStopsInsideTheEnds) {
    GameObject* view = Element("View", {0, 0}, {400, 200});
    Colour(view, Color::gray());
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    GameObject* content = Element("Content", view->transform(), {0, 0}, {2000, 200});
    // Anchored and pivoted at the left edge, so x = 0 is the start. The content is 2000 wide in a
    // view of 400, which puts the far end at x = -1600.
    Rect(content)->SetAnchorMin({0, 0.5f});
    Rect(content)->SetAnchorMax({0, 0.5f});
    Rect(content)->SetPivot({0, 0.5f});
    Rect(content)->SetAnchoredPosition({0, 0});
    scroll->SetContent(Rect(content));
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f);

    // A quick drag to the left over a few frames, then release: the content keeps going.
    events->PointerDown(0, At(220, 320), true);
    // Four moves of 15 pixels with a frame after each, so the drag is spread over time and has a
    // speed to keep after the release. The release is at the last position and adds no movement.
    for (int i = 1; i <= 4; ++i) {
        events->PointerMove(0, At(220.0f - 15 * i, 320));
        Application::Step(1.0f / 60);
    }
    events->PointerUp(0, At(160, 320), true);
    float released = Rect(content)->anchoredPosition().x;
    EXPECT_NEAR(released, -120.0f, 1.0f); // 60 pixels are 120 units
    Application::Step(1.0f / 60);
    float coasted = Rect(content)->anchoredPosition().x;
    EXPECT_LT(coasted, released - 1.0f);
    for (int i = 0; i < 600; ++i) Application::Step(1.0f / 60);
    // After ten seconds the velocity must be exactly zero, so slowing down has to end in a full
    // stop and not just in ever smaller values.
    EXPECT_EQ(scroll->velocity(), Vector2::zero());
    float stopped = Rect(content)->anchoredPosition().x;
    EXPECT_GE(stopped, -1600.0f) << "clamped: never past the end";

    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(Rect(content)->anchoredPosition().x, -1600.0f, 0.5f);
    scroll->SetNormalizedPosition({0.25f, 0.0f});
    EXPECT_NEAR(Rect(content)->anchoredPosition().x, -400.0f, 0.5f);
}

// One change to the scene and what must follow. Hit and clicks are separate because an object can
// catch the pointer and still refuse the click.
struct HitCase {
    const char* name;
    std::function<void(GameObject* panel, GameObject* canvas)> setUp;
    bool hit;
    bool clicks;
};

class HitTest : public EventTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, WhatCanBeHitAndClicked) {
    GameObject* panel = Element("Panel", {0, 0}, {400, 400});
    Button* b = MakeButton(panel->transform());
    GetParam().setUp(panel, canvasObject);
    // Compares with the button itself, so finding nothing and finding some other object both count
    // as not hit.
    EXPECT_EQ(events->RaycastObject(At(180, 320)) == b->gameObject(), GetParam().hit);
    Click(180, 320);
    EXPECT_EQ(clicks, GetParam().clicks ? 1 : 0);
}

// The group that is not interactable is the one row where the two results differ: the button still
// catches the pointer but does not click.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(
        HitCase{"plain", [](GameObject*, GameObject*) {}, true, true},
        HitCase{"groupNotInteractable",
                [](GameObject* p, GameObject*) { p->AddComponent<CanvasGroup>()->interactable = false; }, true, false},
        HitCase{"groupNotBlocking",
                [](GameObject* p, GameObject*) { p->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false,
                false},
        HitCase{"raycasterOff",
                [](GameObject*, GameObject* c) { c->GetComponent<GraphicRaycaster>()->SetEnabled(false); }, false,
                false},
        HitCase{"panelInactive", [](GameObject* p, GameObject*) { p->SetActive(false); }, false, false},
        HitCase{"clippedAway",
                [](GameObject* p, GameObject*) {
                    // The mask moves 300 units right and so starts at pixel 230, while the button,
                    // child 0, moves back by the same amount and stays centred at (180, 320). Its
                    // place under the pointer is unchanged, so clipping alone must prevent the
                    // hit.
                    p->AddComponent<RectMask2D>();
                    static_cast<RectTransform*>(p->transform())
                        ->SetAnchoredPosition({300, 0}); // the button's centre leaves the mask
                    static_cast<RectTransform*>(p->transform()->GetChild(0))->SetAnchoredPosition({-300, 0});
                },
                false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventTest, AButtonThatClosesItsDialogOnClickEndsTheGestureSafely) {
    for (bool touch : {false, true}) {
        GameObject* dialog = Element("Dialog", {0, 0}, {400, 400});
        GameObject* inner = Element("Inner", dialog->transform(), {0, 0}, {300, 300});
        inner->AddComponent<Recorder>();
        Button* close = MakeButton(inner->transform(), "Close");
        // Runs after the counting listener from MakeButton, so the click is counted and then the
        // dialog is destroyed while the gesture is still being handled.
        close->onClick.AddListener([dialog] { Object::Destroy(dialog); });
        Events().clear();
        Click(180, 320, touch, touch ? 0 : -1);
        // Destroy marks the object at once but the memory lasts until the frame step below, so the
        // pointer can still be asked here.
        EXPECT_FALSE(dialog->IsAlive());
        // The panel heard its enter; once destroyed it hears nothing more (no exit for the touch).
        EXPECT_EQ(Take(), (Strings{"Inner:enter"}));
        Application::Step(1.0f / 60); // frees the dialog
        // With the dialog freed, moving away and back over the same spot shows that the event
        // system no longer uses the objects it had under the pointer.
        events->PointerMove(-1, At(20, 20));
        events->PointerMove(-1, At(180, 320));
        EXPECT_EQ(events->RaycastObject(At(180, 320)), nullptr);
    }
    // One click from the mouse pass and one from the touch pass.
    EXPECT_EQ(clicks, 2);
}
