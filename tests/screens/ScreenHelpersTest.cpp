/*
 * Opens dialogs, toasts and overlays through the menu stack and checks how they answer keys,
 * clicks and the passing of time. Most screens are built from inline JSON templates, shown with
 * Cover (a new page) or Overlay (a group on the current page), and closed with Back. Run moves
 * time forward, so checks read alpha and active state at chosen moments of a fade. Components such
 * as CommonTip, Black and WaitingDialog are reached through a static Ins pointer, whose value
 * tells whether an instance is alive. OverlayTest extends the shared fixture with the two
 * full-screen overlays.
 */
#include "HelpersTestSupport.h"

#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/json/Json.h"
#include "screens/common/Black.h"
#include "screens/common/CommonTip.h"
#include "screens/common/MenuBackBtn.h"
#include "screens/common/ShowEffects.h"
#include "screens/common/WaitTip.h"
#include "screens/common/WaitingDialog.h"
#include "ui/Tweeners.h"

using namespace helperstest;

namespace {

std::shared_ptr<Template> Json(const std::string& text, const std::string& path) {
    return std::make_shared<Template>(VornPlugin::Data::Json::JObject::Parse(text), path);
}

// A dialog with a back button on its root.
std::shared_ptr<Template> DialogWithBack(bool dontRespond) {
    return Json(R"({"name": "Dialog", "rect": {"stretch": true}, "components": [
        {"type": "MenuBackBtn", "fields": {"dontRespondToEscapeKey": )" +
                    std::string(dontRespond ? "true" : "false") + R"(}}]})",
                "Test/BackDialog");
}

} // namespace

// Each case must leave the menu empty for the next one: if the key does not close the dialog, the
// click does.
TEST_F(HelpersTest, BackButtonClosesTheTopDialogOnClickAndOnTheBackKey) {
    struct Case {
        const char* name;
        bool dontRespond;
        bool backKeyPlatform;
        bool closedByKey;
    };
    const Case cases[] = {
        {"answers the key", false, true, true},
        {"told to ignore the key", true, true, false},
        {"platform without a back key", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuBackBtn::BackKeyPlatform = c.backKeyPlatform;
        menu->Overlay({DialogWithBack(c.dontRespond)});
        TapKey(KeyCode::Escape);
        EXPECT_EQ(menu->Pages.empty(), c.closedByKey);
        if (!menu->Pages.empty()) {
            // Clicks work whatever the key does.
            menu->TopGroup()->Items()[0].Instance->GetComponent<MenuBackBtn>()->OnClick();
            EXPECT_TRUE(menu->Pages.empty());
        }
    }
    // The flag is static and outlives this test, so it is put back for the tests that rely on the
    // key.
    MenuBackBtn::BackKeyPlatform = true;
}

// The key acts on release: the dialog must survive the key-down event and go on the key-up.
TEST_F(HelpersTest, TheAndroidBackKeyClosesTheTopDialogLikeEscape) {
    menu->Overlay({DialogWithBack(false)});
    auto send = [](Uint32 type) { testsupport::SendKey(type, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, 0.02f); };
    send(SDL_KEYDOWN);
    EXPECT_FALSE(menu->Pages.empty());
    send(SDL_KEYUP);
    EXPECT_TRUE(menu->Pages.empty());
}

// The three dialogs are groups of one page, so the page count stays at 1 and the number of groups
// tells how many closed: 3 - 2 = 1.
TEST_F(HelpersTest, EveryActiveBackButtonAnswersTheKeyOnItsOwn) {
    menu->Overlay({DialogWithBack(false)});
    menu->Overlay({DialogWithBack(false)});
    menu->Overlay({DialogWithBack(false)});
    Application::Step(0.02f);
    TapKey(KeyCode::Escape);
    // Each live button closes one group; the top one goes with the first close, so two close.
    ASSERT_EQ(menu->Pages.size(), 1u);
    EXPECT_EQ(menu->TopPage()->Groups.size(), 1u);
}

TEST_F(HelpersTest, WaitingDialogIgnoresBackAndBlocksTapsFromItsFirstFrame) {
    // A button that would catch a tap in the middle of the screen.
    auto board = Json(R"({"name": "Board", "rect": {"stretch": true}, "children": [
        {"name": "Button", "rect": {"sizeDelta": [400, 400]}, "components": [
            {"type": "Image", "fields": {"color": "#FF0000FF"}}, {"type": "Button"}]}]})",
                      "Test/Board");
    auto group = menu->Cover({board});
    Button* button = group->Items()[0].Instance->transform()->Find("Button")->gameObject()->GetComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ClickCentre();
    // Proves that the click reaches the button while nothing covers it; otherwise the unchanged
    // count below would mean nothing.
    ASSERT_EQ(clicks, 1);

    menu->Overlay({DialogWithBack(false)});
    WaitingDialog::Show();
    ASSERT_NE(WaitingDialog::Ins, nullptr);
    // No frame has run since Show, so the new dialog is laid out by hand before the click is
    // tested against it.
    Canvas::ForceUpdateCanvases();
    ClickCentre();
    EXPECT_EQ(clicks, 1);

    std::size_t groups = menu->TopPage()->Groups.size();
    // The dialog underneath has a live back button that would answer this key, so the waiting
    // dialog must hold it back as well as ignore the key itself.
    TapKey(KeyCode::Escape);
    EXPECT_EQ(menu->TopPage()->Groups.size(), groups);

    menu->Back(true);
    EXPECT_EQ(WaitingDialog::Ins, nullptr);
    TapKey(KeyCode::Escape);
    // Two fewer than before: Back removed the waiting dialog, and the key, working again, closed
    // the dialog beneath it.
    EXPECT_EQ(menu->TopPage()->Groups.size(), groups - 2);
}

TEST_F(HelpersTest, ToastFadesInStaysAndFadesOutOnRealTime) {
    // A time scale of zero stops scaled time, so a toast that still moves must be running on real
    // time.
    Time::SetTimeScale(0.0f);
    CommonTip::Show("Saved");
    CommonTip* tip = CommonTip::Ins;
    ASSERT_NE(tip, nullptr);
    CanvasGroup* group = tip->group.Get();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(tip->Content->text(), "Saved");
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);

    struct Sample {
        float at;
        float alpha;
        bool shown;
    };
    // The times count from Show, and Run gets the difference to the sample before. An alpha of -1
    // means partway through a fade, checked as between 0.05 and 0.95. The toast is fully visible
    // by 0.2 s, still so at 1.4 s, and gone just after 2 s.
    const Sample samples[] = {{0.1f, -1, true}, {0.2f, 1, true}, {1.4f, 1, true}, {1.7f, -1, true}, {2.02f, 0, false}};
    float now = 0;
    for (const auto& s : samples) {
        Run(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(tip->gameObject()->activeSelf(), s.shown);
        if (s.alpha >= 0)
            EXPECT_NEAR(group->alpha(), s.alpha, 0.02f);
        else
            EXPECT_TRUE(group->alpha() > 0.05f && group->alpha() < 0.95f) << group->alpha();
    }
}

TEST_F(HelpersTest, ANewToastReusesTheOneInstanceAndStartsAgain) {
    CommonTip::Show("one");
    CommonTip* first = CommonTip::Ins;
    Run(1.0f);
    CommonTip::Show("two");
    EXPECT_EQ(CommonTip::Ins, first);
    EXPECT_EQ(first->Content->text(), "two");
    EXPECT_FLOAT_EQ(first->group->alpha(), 0.0f);
    // The old sequence's hide at 2.0 s must not cut the new toast short.
    Run(1.5f);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    Run(0.6f);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    int toasts = 0;
    for (Transform* t : tips->transform()->Children()) toasts += t->gameObject()->GetComponent<CommonTip>() ? 1 : 0;
    EXPECT_EQ(toasts, 1);
}

// Destroying the stack object clears ModTip::Ins, so Show has no parent for a toast and must
// return without creating one.
TEST_F(HelpersTest, ToastWithoutAStackIsLoggedNotCrashed) {
    Object::DestroyImmediate(tips->gameObject());
    ASSERT_EQ(ModTip::Ins, nullptr);
    CommonTip::Show("nowhere");
    EXPECT_EQ(CommonTip::Ins, nullptr);
}

// Adds the black curtain and the busy indicator to the scene. The tests never assign the group
// they read from these components, so each component must set it itself; the CanvasGroup is
// already there when it is added.
class OverlayTest : public HelpersTest {
protected:
    void SetUp() override {
        HelpersTest::SetUp();
        GameObject* black = GameObject::Create("Black", std::make_unique<RectTransform>());
        black->AddComponent<CanvasGroup>();
        blackComp = black->AddComponent<Black>();
        GameObject* wait = GameObject::Create("WaitTip", std::make_unique<RectTransform>());
        wait->AddComponent<CanvasGroup>();
        waitComp = wait->AddComponent<WaitTip>();
    }
    Black* blackComp = nullptr;
    WaitTip* waitComp = nullptr;
};

TEST_F(OverlayTest, BlackFadesOutOfBlackAndANewFadeDropsTheOldCallbacks) {
    ASSERT_EQ(Black::Ins, blackComp);
    EXPECT_FALSE(blackComp->gameObject()->activeSelf());
    int firstDone = 0, secondDone = 0;
    blackComp->FadeIn(0.5f, [&] { ++firstDone; });
    EXPECT_TRUE(blackComp->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(blackComp->group->alpha(), 1.0f);
    Run(0.2f);
    // The first fade would have ended 0.3 s into the next run. Starting another one puts alpha
    // back to 1 and drops the first callback for good, so code that waits for a callback must not
    // count on it once someone else fades.
    blackComp->FadeIn(0.5f, [&] { ++secondDone; });
    EXPECT_FLOAT_EQ(blackComp->group->alpha(), 1.0f);
    Run(0.6f);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_FALSE(blackComp->gameObject()->activeSelf());

    int out = 0, in = 0;
    // The duration covers both halves: black is reached at 0.5 s, where the first callback comes,
    // and the picture is clear at 1.0 s. The reading at 0.52 s is just past the turn, so alpha is
    // still close to 1.
    blackComp->FadeOutIn(
        1.0f, [&] { ++out; }, [&] { ++in; });
    Run(0.52f);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(in, 0);
    EXPECT_GT(blackComp->group->alpha(), 0.9f);
    Run(0.52f);
    EXPECT_EQ(in, 1);
    EXPECT_FALSE(blackComp->gameObject()->activeSelf());
}

TEST_F(OverlayTest, ScreenFadeOnlyOnResumeFadesWhenUncoveredNotWhenShown) {
    auto screen = Json(R"({"name": "Board", "components": [{"type": "UIFadeIn", "fields": {"onlyOnResume": true}}]})",
                       "Test/FadeBoard");
    menu->Cover({screen});
    EXPECT_FALSE(blackComp->gameObject()->activeSelf());
    // An overlay leaves the screen's page uncovered, so closing it is no resume. Only Cover
    // followed by Back, as below, brings the page back and starts the fade.
    menu->Overlay({DialogWithBack(false)});
    menu->Back(true);
    EXPECT_FALSE(blackComp->gameObject()->activeSelf());
    menu->Cover({DialogWithBack(false)});
    menu->Back(true);
    EXPECT_TRUE(blackComp->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(blackComp->group->alpha(), 1.0f);
}

TEST_F(OverlayTest, BusyIndicatorStaysHiddenForItsFirstSecond) {
    WaitTip::Show();
    EXPECT_TRUE(waitComp->gameObject()->activeSelf());
    Run(0.8f);
    EXPECT_FLOAT_EQ(waitComp->group->alpha(), 0.0f);
    WaitTip::Hide();
    // Runs past the moment when the fade would have begun, so a delayed step that Hide left
    // pending would show up in alpha.
    Run(1.0f);
    EXPECT_FALSE(waitComp->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(waitComp->group->alpha(), 0.0f);

    // Shown twice: both delayed steps end by fading to full alpha.
    WaitTip::Show();
    Run(0.5f);
    WaitTip::Show();
    // The delays end at 1.0 s and 1.5 s after the first Show. This stops at 1.7 s, after both, and
    // the later reading at 2.3 s shows that the second step does not pull alpha down again.
    Run(1.2f);
    EXPECT_NEAR(waitComp->group->alpha(), 1.0f, 1e-3f);
    Run(0.6f);
    EXPECT_NEAR(waitComp->group->alpha(), 1.0f, 1e-3f);
    // Hidden by anyone: alpha back to 0, nothing pending.
    waitComp->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(waitComp->group->alpha(), 0.0f);
}

TEST_F(HelpersTest, TweenersOfTheRootReplayEachTimeTheScreenIsShown) {
    // A scale that grows and a group that fades in, both over one second; the second one has run
    // out once before the screen is first shown.
    auto screen = Json(R"({"name": "Panel", "components": [
        {"type": "TweenScale", "fields": {"from": [0, 0, 1], "to": [1, 1, 1], "duration": 1}},
        {"type": "TweenOnUIShow"},
        {"type": "TweenCanvasGroupAlpha", "fields": {"from": 0, "to": 1, "duration": 1, "tweenFactor": 1}}]})",
                       "Test/Tweened");
    auto group = menu->Overlay({screen});
    GameObject* first = group->Items()[0].Instance.Get();
    auto* scale = first->GetComponent<VornUI::TweenScale>();
    auto* fade = first->GetComponent<VornUI::TweenCanvasGroupAlpha>();
    ASSERT_TRUE(scale && fade);
    // The JSON lists no CanvasGroup, so finding one means that another component added it.
    auto* canvasGroup = first->GetComponent<CanvasGroup>();
    ASSERT_NE(canvasGroup, nullptr);
    EXPECT_LT(fade->tweenFactor(), 0.1f) << "played from the beginning";
    Run(0.5f);
    EXPECT_NEAR(scale->tweenFactor(), 0.5f, 0.1f);
    // The scale runs from 0 to 1, so its x value equals the tween factor.
    EXPECT_NEAR(first->transform()->localScale().x, scale->tweenFactor(), 1e-4f);
    Run(0.7f);
    EXPECT_EQ(fade->tweenFactor(), 1.0f);
    EXPECT_FALSE(scale->enabled()) << "a run that ended switches itself off";
    // Closed without destroy and opened again: the same instance from the pool replays.
    menu->Back(false);
    auto again = menu->Overlay({screen});
    ASSERT_EQ(again->Items()[0].Instance.Get(), first);
    // The list type is spelled out because the two pointers have different types, and a plain
    // braced list could not deduce a common one.
    for (VornUI::UITweener* t : std::initializer_list<VornUI::UITweener*>{scale, fade}) {
        EXPECT_TRUE(t->enabled());
        EXPECT_LT(t->tweenFactor(), 0.1f);
    }
    EXPECT_LT(canvasGroup->alpha(), 0.1f);
    Run(0.3f);
    EXPECT_NEAR(fade->tweenFactor(), 0.3f, 0.1f);
}

TEST_F(HelpersTest, TheGamesOwnHelperTemplatesOpen) {
    // These templates are loaded by path instead of from inline text. Both items go into one
    // group, so a single Back closes them together.
    auto blocker = menu->Overlay(std::vector<std::string>{"UI/Menu/AlphaBlock", "UI/Menu/WaitingDialog"});
    ASSERT_TRUE(blocker);
    EXPECT_EQ(blocker->Items().size(), 2u);
    EXPECT_NE(WaitingDialog::Ins, nullptr);
    menu->Back(true);
    EXPECT_EQ(WaitingDialog::Ins, nullptr);
}
