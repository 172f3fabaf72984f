// The screen fit on the shapes of real screens, with and without a notch, the panels that follow
// it, the background crop, and the small widgets (tabs, switches by a method, red dots, times).
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "foundation/json/Json.h"
#include "screens/common/HelpersRegistration.h"
#include "screens/common/ScreenFit.h"
#include "screens/common/TimeUtil.h"
#include "screens/common/Widgets.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>

using namespace engine;

namespace {

// Answers for the method switch.
class Answerer : public Behaviour {
public:
    bool Yes() { return true; }
    // The 1 would pass for true if it were converted, so the "not a bool" case shows that
    // ShowByFunc goes by the return type and not by the value.
    int Number() { return 1; }
};

// The JSON in the ShowByFunc test names this type and its methods as strings, so the names
// registered here must match that text.
REGISTER_COMPONENT(Answerer) {
    r.Method("Yes", &Answerer::Yes);
    r.Method("Number", &Answerer::Number);
}

// A mark that a test switches by hand.
class HandMark : public RedPointMark {
public:
    std::string Name() const override { return "hand"; }
    bool IsShown() const override { return on; }
    // Calls the listener with the current state before returning the token, so a follower is right
    // at once but must cope with a call that comes before it knows its token. Tokens count up from
    // 1.
    std::uint64_t AddListener(std::function<void(bool)> listener) override {
        listeners[++next] = listener;
        listener(on);
        return next;
    }
    void RemoveListener(std::uint64_t token) override { listeners.erase(token); }
    // Goes over a copy of the map, because a listener may remove itself while it runs, and erasing
    // the current entry would invalidate the iterator of the live map. A listener removed during
    // the round is therefore still called in that round. The state is stored first, so a listener
    // that asks IsShown sees the new value.
    void Set(bool shown) {
        on = shown;
        auto copy = listeners;
        for (auto& [token, listener] : copy) listener(on);
    }

    bool on = false;
    std::map<std::uint64_t, std::function<void(bool)>> listeners;
    std::uint64_t next = 0;
};

// Makes a rect that takes up exactly the region between its anchors, since the size delta is zero:
// anchors {0, 0} and {1, 1} fill the parent, while equal anchors give a rect of zero size. The
// cast holds because the object is created with a RectTransform.
RectTransform* Child(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
    GameObject* g = GameObject::Create(name, std::make_unique<RectTransform>(), parent);
    auto* r = static_cast<RectTransform*>(g->transform());
    r->SetAnchorMin(anchorMin);
    r->SetAnchorMax(anchorMax);
    r->SetPivot(pivot);
    r->SetSizeDelta({0.0f, 0.0f});
    return r;
}

// Starts a fresh headless engine for each test and keeps raw pointers into the layout. They are
// null until MakeLayout runs and dangle after TearDown, so a test that restarts the engine must
// build the layout again before using them.
class ScreenFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::RestartHeadless();
        RegisterScreenHelperTypes();
    }
    // The insets and the safe area override belong to Screen and not to the scene, so without this
    // reset they would carry over into the next test.
    void TearDown() override {
        Screen::SetSimulatedInsets({});
        Screen::SetSafeAreaOverride(std::nullopt);
        Application::Shutdown();
    }

    // The start scene's set-up: a root canvas holding the game area (with the safe area inside
    // it) and the four edges.
    void MakeLayout(Vector2 design) {
        GameObject* root = GameObject::Create("Canvas", std::make_unique<RectTransform>());
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>()->referenceResolution = design;
        const Vector2 mid{0.5f, 0.5f};
        // The game area and the safe area start at the centre with zero size, so a size read from
        // them later comes from the fit.
        game = Child("GameArea", root->transform(), mid, mid, mid);
        safe = Child("SafeArea", game, mid, mid, mid);
        // Each edge spans one side of the screen and has its pivot on that side, so it grows
        // inwards when it is given a thickness.
        left = Child("LeftEdge", root->transform(), {0, 0}, {0, 1}, {0, 0.5f});
        right = Child("RightEdge", root->transform(), {1, 0}, {1, 1}, {1, 0.5f});
        top = Child("TopEdge", root->transform(), {0, 1}, {1, 1}, {0.5f, 1});
        bottom = Child("BottomEdge", root->transform(), {0, 0}, {1, 0}, {0.5f, 0});
        // With the edges hidden at the start, one found active after the fit must have been
        // switched on by it.
        for (RectTransform* edge : {left, right, top, bottom}) edge->gameObject()->SetActive(false);
        // The component is added before its references are set, so it must not need them until the
        // first Fit or Step.
        fit = root->AddComponent<ScreenFit>();
        fit->Canvas = root->GetComponent<Canvas>();
        fit->GameArea = game;
        fit->SafeArea = safe;
        fit->LeftEdge = left;
        fit->RightEdge = right;
        fit->TopEdge = top;
        fit->BottomEdge = bottom;
    }

    // Brings the canvases up to date at once, so that a Fit called directly afterwards, with no
    // frame in between, works with the new screen size.
    static void SetScreen(int w, int h) {
        Screen::SetSize(w, h);
        Canvas::ForceUpdateCanvases();
    }

    ScreenFit* fit = nullptr;
    RectTransform *game = nullptr, *safe = nullptr, *left = nullptr, *right = nullptr, *top = nullptr,
                  *bottom = nullptr;
};

// A notch of 100 pixels at the top and a home bar of 40 at the bottom.
constexpr ScreenInsets NOTCH{0.0f, 0.0f, 100.0f, 40.0f};

} // namespace

// Sizes are in canvas units. The canvas scale is the smaller of the width and height ratios to the
// design: 1280 x 720 on a 720 x 1280 design gives 0.5625, so the canvas is 2275.56 x 1280. The
// area keeps the full height but is held to 3:4, which is 960 wide, and the 657.78 left on each
// side is rounded up to 658. At the tall limit, 1560 is cut to 1559.04, and the 0.48 left at each
// end becomes an edge of 1.
TEST_F(ScreenFitTest, SizesTheGameAreaEdgesAndSafeAreaForEachScreenShape) {
    struct Case {
        const char* name;
        Vector2 design;
        int w, h;
        bool notch;
        Vector2 area;
        char edges; // 'v': top and bottom shown, 'h': left and right, 0: none
        float edge;
        // A safe area lower than the design height is scaled down, and its size is divided by the
        // scale so that it still fills the width. With the notch on 720 x 1280, 1140 units are
        // free: the scale is 1140 / 1280 = 0.890625, the width 720 / 0.890625 = 808.421, and the
        // centre moves by (40 - 100) / 2 = -30. On 720 x 1560, 1420 units are free, more than
        // 1280, so the scale stays 1.
        float safeY, safeScale;
        Vector2 safeSize;
    };
    // Insets are given in pixels and count in canvas units. On 1280 x 720 the notch and home bar
    // are 100 / 0.5625 = 177.78 and 40 / 0.5625 = 71.11 units, so the centre drops by 53.333 and
    // the scale is (1280 - 248.89) / 1280 = 0.805556.
    const Case cases[] = {
        {"9:19.5", {720, 1280}, 720, 1560, false, {720, 1559.04f}, 'v', 1, 0, 1, {720, 1559.04f}},
        {"9:19.5 notch", {720, 1280}, 720, 1560, true, {720, 1559.04f}, 'v', 1, -30, 1, {720, 1420}},
        {"9:16", {720, 1280}, 720, 1280, false, {720, 1280}, 0, 0, 0, 1, {720, 1280}},
        {"9:16 notch", {720, 1280}, 720, 1280, true, {720, 1280}, 0, 0, -30, 0.890625f, {808.421f, 1280}},
        {"3:4", {720, 1280}, 960, 1280, false, {960, 1280}, 0, 0, 0, 1, {960, 1280}},
        {"3:4 notch", {720, 1280}, 960, 1280, true, {960, 1280}, 0, 0, -30, 0.890625f, {1077.895f, 1280}},
        {"16:9", {720, 1280}, 1280, 720, false, {960, 1280}, 'h', 658, 0, 1, {960, 1280}},
        {"16:9 notch", {720, 1280}, 1280, 720, true, {960, 1280}, 'h', 658, -53.333f, 0.805556f, {1191.724f, 1280}},
        {"tall phone, large design",
         {1080, 1920},
         1080,
         2400,
         false,
         {1080, 2338.56f},
         'v',
         31,
         0,
         1,
         {1080, 2338.56f}},
        {"tablet, large design", {1080, 1920}, 1536, 2048, false, {1440, 1920}, 0, 0, 0, 1, {1440, 1920}},
        {"landscape tablet, large design", {1080, 1920}, 2048, 1536, false, {1440, 1920}, 'h', 560, 0, 1, {1440, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine, so no fit or active edge is left from the shape before.
        // The framework also runs SetUp before the loop and TearDown after it, so both must stand
        // being called again.
        SetUp();
        MakeLayout(c.design);
        Screen::SetSimulatedInsets(c.notch ? NOTCH : ScreenInsets{});
        SetScreen(c.w, c.h);
        ASSERT_TRUE(fit->Fit());

        EXPECT_NEAR(game->rect().width, c.area.x, 0.01f);
        EXPECT_NEAR(game->rect().height, c.area.y, 0.01f);
        EXPECT_EQ(game->position(), Vector3::zero());
        EXPECT_EQ(top->gameObject()->activeSelf(), c.edges == 'v');
        EXPECT_EQ(bottom->gameObject()->activeSelf(), c.edges == 'v');
        EXPECT_EQ(left->gameObject()->activeSelf(), c.edges == 'h');
        EXPECT_EQ(right->gameObject()->activeSelf(), c.edges == 'h');
        if (c.edges == 'v') {
            EXPECT_FLOAT_EQ(top->rect().height, c.edge);
            EXPECT_FLOAT_EQ(bottom->rect().height, c.edge);
        } else if (c.edges == 'h') {
            EXPECT_FLOAT_EQ(left->rect().width, c.edge);
            EXPECT_FLOAT_EQ(right->rect().width, c.edge);
        }
        EXPECT_NEAR(safe->anchoredPosition().x, 0.0f, 0.01f);
        EXPECT_NEAR(safe->anchoredPosition().y, c.safeY, 0.01f);
        EXPECT_NEAR(safe->localScale().x, c.safeScale, 1e-5f);
        EXPECT_NEAR(safe->localScale().y, c.safeScale, 1e-5f);
        EXPECT_NEAR(safe->rect().width, c.safeSize.x, 0.01f);
        EXPECT_NEAR(safe->rect().height, c.safeSize.y, 0.01f);
        TearDown();
    }
}

TEST_F(ScreenFitTest, BottomInsetCanBeIgnoredAndASafeAreaOutsideTheGameShrinksToNothing) {
    MakeLayout({720, 1280});
    Screen::SetSimulatedInsets(NOTCH);
    SetScreen(720, 1280);
    // Set before the first Fit, because another Fit at an unchanged screen size does nothing.
    // Without the home bar 1280 - 100 = 1180 units remain.
    fit->BottomMargin = false;
    ASSERT_TRUE(fit->Fit());
    // Only the notch counts: the safe area runs from the bottom of the screen to 100 px below its top.
    EXPECT_NEAR(safe->anchoredPosition().y, -50.0f, 0.01f);
    EXPECT_NEAR(safe->localScale().x, 1180.0f / 1280.0f, 1e-5f);

    // This rectangle lies wholly off the screen and shares nothing with the game area. The height
    // changes to 1300 so that Fit computes again instead of returning early.
    Screen::SetSafeAreaOverride(Rect{-500, -500, 10, 10});
    SetScreen(720, 1300);
    ASSERT_TRUE(fit->Fit());
    EXPECT_EQ(safe->localScale().x, 0.0f);
    EXPECT_EQ(safe->anchoredPosition(), Vector2::zero());
    // The size is otherwise divided by the scale, so a scale of zero needs care: 0 / 0 would give
    // NaN.
    EXPECT_FALSE(std::isnan(safe->rect().width));
}

TEST_F(ScreenFitTest, FitsOncePerScreenSizeAndRefusesATallLimitBelowTheWideOne) {
    MakeLayout({720, 1280});
    SetScreen(720, 1280);
    {
        testsupport::LogCapture log;
        ASSERT_TRUE(fit->Fit());
        EXPECT_TRUE(log.Contains("ScreenFit: 720 x 1280"));
        EXPECT_TRUE(log.Contains("SafeArea: (x:0, y:0, width:720, height:1280)"));
    }
    {
        testsupport::LogCapture log;
        EXPECT_TRUE(fit->Fit());
        // Silence shows that the second call stopped before computing anything, yet it still
        // answers true because a fit for this size is in place.
        EXPECT_EQ(log.Total(), 0);
    }

    // Both the flag and the remembered size are cleared, so the next Step tries again. The rates
    // are height over width: Tall gives 4 / 3 = 1.333, which is below Wide's 16 / 9 = 1.778, so
    // the two limits contradict each other.
    fit->fited = false;
    fit->lastSize = {};
    fit->Tall = {3, 4};
    fit->Wide = {9, 16};
    testsupport::LogCapture log;
    Application::Step(0.02f);
    Application::Step(0.02f);
    // A refused fit leaves the flag false, so each Step tries again and logs the error once more.
    EXPECT_FALSE(fit->fited);
    EXPECT_EQ(log.Count(LogLevel::Error, "ScreenFit: Tall rate < Wide rate!"), 2);
}

TEST_F(ScreenFitTest, FullScreenPanelCoversTheGameAreaOrStopsAtTheSafeArea) {
    // A cut-out of 400 pixels on one side of a landscape screen reaches into the game area.
    constexpr ScreenInsets WIDE_LEFT{400.0f, 0.0f, 0.0f, 0.0f};
    constexpr ScreenInsets WIDE_RIGHT{0.0f, 400.0f, 0.0f, 0.0f};
    struct Case {
        const char* name;
        int w, h;
        ScreenInsets insets;
        // A true flag lets the panel run to the border of the game area on that side, and a false
        // one stops it at the safe area.
        bool extendToTop, extendToBottom, extendToLeft, extendToRight;
        Vector2 size;
        Vector2 centre;
    };
    // At scale 0.5625 a cut-out of 400 pixels is 711.11 units wide. The first 657.78 lie beside
    // the game area, so 53.33 are taken from the panel: 960 - 53.33 = 906.667. Only one side
    // moves, so the centre shifts by half of that, 26.667.
    const Case cases[] = {
        {"16:9, the whole game area", 1280, 720, {}, true, true, true, true, {960, 1280}, {0, 0}},
        {"9:16 notch, reaching the top", 720, 1280, NOTCH, true, true, true, true, {720, 1280}, {0, 0}},
        {"9:16 notch, below the notch", 720, 1280, NOTCH, false, true, true, true, {720, 1180}, {0, -50}},
        {"9:16 notch, above the home bar too", 720, 1280, NOTCH, false, false, true, true, {720, 1140}, {0, -30}},
        {"16:9, clear of a left cut-out",
         1280,
         720,
         WIDE_LEFT,
         true,
         true,
         false,
         true,
         {906.667f, 1280},
         {26.667f, 0}},
        {"16:9, over a left cut-out", 1280, 720, WIDE_LEFT, true, true, true, true, {960, 1280}, {0, 0}},
        {"16:9, clear of a right cut-out",
         1280,
         720,
         WIDE_RIGHT,
         true,
         true,
         true,
         false,
         {906.667f, 1280},
         {-26.667f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MakeLayout({720, 1280});
        Screen::SetSimulatedInsets(c.insets);
        SetScreen(c.w, c.h);
        // The panel sits under another canvas and takes its bounds from the fitted areas, so the
        // fit has to come before Apply.
        ASSERT_TRUE(fit->Fit());
        // A page of another root canvas, stretched over it as the menu stack places pages.
        GameObject* stack = GameObject::Create("Stack", std::make_unique<RectTransform>());
        stack->AddComponent<Canvas>();
        stack->AddComponent<CanvasScaler>();
        Canvas::ForceUpdateCanvases();
        RectTransform* page = Child("Page", stack->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f});
        auto* full = page->gameObject()->AddComponent<FullScreen>();
        full->ExtendToTop = c.extendToTop;
        full->ExtendToBottom = c.extendToBottom;
        full->ExtendToLeft = c.extendToLeft;
        full->ExtendToRight = c.extendToRight;
        full->Apply();
        EXPECT_NEAR(page->rect().width, c.size.x, 0.01f);
        EXPECT_NEAR(page->rect().height, c.size.y, 0.01f);
        EXPECT_NEAR(page->localPosition().x, c.centre.x, 0.01f);
        EXPECT_NEAR(page->localPosition().y, c.centre.y, 0.01f);
        TearDown();
    }
}

// The crop keeps the middle of the picture and cuts the longer direction. For 160 x 90 the visible
// height is 0.5625 / 1.7778 = 0.31640625 of the texture, with the rest split evenly above and
// below. For 90 x 320 the visible width is 0.28125 / 0.5625 = 0.5, starting at 0.25.
TEST_F(ScreenFitTest, CoverFitCropsTheTextureToTheRectanglesShape) {
    struct Case {
        const char* name;
        Vector2 rect;
        Rect uv;
    };
    // A 9:16 picture.
    const Case cases[] = {
        {"same shape", {90, 160}, {0, 0, 1, 1}},
        {"landscape rectangle", {160, 90}, {0, (1 - 0.31640625f) / 2, 1, 0.31640625f}},
        {"square", {100, 100}, {0, (1 - 0.5625f) / 2, 1, 0.5625f}},
        {"taller than the picture", {90, 320}, {0.25f, 0, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = GameObject::Create("Background", std::make_unique<RectTransform>());
        static_cast<RectTransform*>(g->transform())->SetSizeDelta(c.rect);
        auto* raw = g->AddComponent<RawImage>();
        raw->SetTexture(std::make_shared<Texture2D>(90, 160));
        // Size and texture are set before this component is added, because the crop is read
        // straight afterwards without a frame in between.
        g->AddComponent<CoverFit>();
        EXPECT_NEAR(raw->uvRect().x, c.uv.x, 1e-5f);
        EXPECT_NEAR(raw->uvRect().y, c.uv.y, 1e-5f);
        EXPECT_NEAR(raw->uvRect().width, c.uv.width, 1e-5f);
        EXPECT_NEAR(raw->uvRect().height, c.uv.height, 1e-5f);
        GameObject::DestroyImmediate(g);
    }
}

TEST_F(ScreenFitTest, ActivatingATabDeactivatesTheTabsBesideIt) {
    GameObject* row = GameObject::Create("Tabs", std::make_unique<RectTransform>());
    struct Tab {
        TabBtn* tab;
        GameObject *on, *off, *content;
    };
    std::vector<Tab> tabs;
    std::vector<std::string> events;
    for (const char* arg : {"a", "b", "c"}) {
        GameObject* g = GameObject::Create(arg, std::make_unique<RectTransform>(), row->transform());
        auto* toggle = g->AddComponent<Toggle>();
        toggle->SetIsOnWithoutNotify(false);
        auto* tab = g->AddComponent<TabBtn>();
        Tab t{tab, GameObject::Create("On", g->transform()), GameObject::Create("Off", g->transform()),
              GameObject::Create("Content")};
        tab->activeNode = t.on;
        tab->disactiveNode = t.off;
        tab->contents = {t.content};
        tab->customArg = arg;
        toggle->onValueChanged.AddListener([tab](bool on) { tab->OnToggleOn(on); });
        // The listener writes to a local vector, so no tab may report a change after this test
        // body has returned.
        tab->onActiveChange.AddListener(
            [&events](bool active, std::string a) { events.push_back(a + (active ? "+" : "-")); });
        tabs.push_back(t);
    }

    // The neighbours report first and the chosen tab last, so a listener does not see two tabs on
    // at once. The neighbours report going off even though the test never turned them on.
    tabs[1].tab->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"a-", "c-", "b+"}));
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tabs[i].tab->isActived, i == 1);
        EXPECT_EQ(tabs[i].on->activeSelf(), i == 1);
        EXPECT_EQ(tabs[i].off->activeSelf(), i != 1);
        EXPECT_EQ(tabs[i].content->activeSelf(), i == 1);
    }

    events.clear();
    // Neither switching the active tab off directly nor a repeated "on" from its toggle may report
    // a change.
    tabs[1].tab->SetActive(false);
    tabs[1].tab->OnToggleOn(true);
    EXPECT_TRUE(events.empty());
}

TEST_F(ScreenFitTest, ShowByFuncSwitchesByTheMethodsAnswerOrLogsWhy) {
    struct Case {
        const char* name;
        const char* func;
        bool show;
        // Without targets the component switches its own object; with targets it switches those
        // and stays active itself.
        bool withTarget;
        bool selfActive, targetActive;
        const char* error;
    };
    // The object ends up active when the answer equals Show: Yes gives true, so Show false hides
    // it. After an error nothing is switched, and exactly one error is logged.
    const Case cases[] = {
        {"answer true shows itself", "Yes", true, false, true, true, nullptr},
        {"negated answer hides the targets", "Yes", false, true, true, false, nullptr},
        {"missing method", "Missing", true, true, true, true, "ShowByFunc: Answerer.Missing not found!"},
        {"not a bool", "Number", true, true, true, true, "ShowByFunc: Answerer.Number should return bool!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string json = std::string(R"({"name": "Root", "components": [{"type": "Answerer"}], "children": [
            {"name": "Target"},
            {"name": "Switch", "components": [{"type": "ShowByFunc", "fields": {"InvokeTarget": "",
             "FuncName": ")") + c.func +
                                 R"(", "Show": )" + (c.show ? "true" : "false") + R"(, "Targets": [)" +
                                 (c.withTarget ? R"("Target")" : "") + "]}}]}]}";
        // The capture opens before Instantiate because the method is asked while the template is
        // being built; no frame is run here.
        testsupport::LogCapture log(LogLevel::Error);
        GameObject* root = Template::Instantiate(*VornPlugin::Data::Json::JObject::Parse(json));
        ASSERT_NE(root, nullptr);
        // Child 0 is Target and child 1 is Switch, in the order of the JSON text.
        EXPECT_EQ(root->transform()->GetChild(1)->gameObject()->activeSelf(), c.selfActive);
        EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->activeSelf(), c.targetActive);
        EXPECT_EQ(log.Total(), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_TRUE(log.Contains(c.error));
        }
        GameObject::DestroyImmediate(root);
    }
}

TEST_F(ScreenFitTest, RedPointFollowsOnlyItsLatestMarkWhileActive) {
    GameObject* badge = GameObject::Create("Badge");
    GameObject* dot = GameObject::Create("Dot", badge->transform());
    auto* red = badge->AddComponent<CommonRedPoint>();
    red->goRedPoint = dot;
    auto first = std::make_shared<HandMark>();
    auto second = std::make_shared<HandMark>();
    first->on = true;

    // The dot is right at once, with no Set and no frame, because AddListener calls back
    // immediately.
    red->SetData(first);
    EXPECT_TRUE(dot->activeSelf());
    red->SetData(second);
    EXPECT_FALSE(dot->activeSelf());
    EXPECT_TRUE(first->listeners.empty());
    first->Set(true);
    EXPECT_FALSE(dot->activeSelf());
    second->Set(true);
    EXPECT_TRUE(dot->activeSelf());

    // No mark: the dot goes, the mark followed stays attached.
    red->SetData(nullptr);
    EXPECT_FALSE(dot->activeSelf());
    EXPECT_EQ(second->listeners.size(), 1u);

    // Going inactive detaches the badge and forgets the mark. When it comes back it has nothing to
    // follow, so it must put out even a dot that was lit by hand in the meantime.
    badge->SetActive(false);
    EXPECT_TRUE(second->listeners.empty());
    EXPECT_EQ(red->mark, nullptr);
    dot->SetActive(true);
    badge->SetActive(true);
    EXPECT_FALSE(dot->activeSelf());
}

TEST(TimeUtilTest, FormatsStampsAtOffsetZero) {
    struct Case {
        std::int64_t stamp;
        std::optional<std::string> format;
        const char* text;
    };
    // Stamp 951782400 is midnight on 29 February 2000, and -1 covers times before 1970. Stamp
    // 1699967120 is 13:05:20, so hh gives 01 with PM. In the last format the backslash makes h
    // literal, and the doubled quote closes one literal and opens the next, so no apostrophe
    // appears.
    const Case cases[] = {
        {0, std::nullopt, "1970-01-01 00:00:00"},
        {-1, std::nullopt, "1969-12-31 23:59:59"},
        {1700000000, "yyyy/M/d H:m:s", "2023/11/14 22:13:20"},
        {951782400, "dddd, MMMM dd yy", "Tuesday, February 29 00"},
        {951782400, "ddd d MMM", "Tue 29 Feb"},
        {1699967120, "hh:mm tt", "01:05 PM"},
        {1700000000, "'at' HH\\h 'o''clock'", "at 22h oclock"},
    };
    // The device's zone never shows.
    const char* oldZone = std::getenv("TZ");
    // Copied, because setenv may overwrite the memory that getenv pointed to; the old pointer is
    // used later only for its null test.
    const std::string saved = oldZone ? oldZone : "";
    // This zone is 8 hours ahead of UTC, so a formatter that used local time would give 08:00:00
    // for stamp 0.
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    for (const Case& c : cases) EXPECT_EQ(TimeUtil::FormatTime(c.stamp, c.format), c.text) << c.stamp;
    if (oldZone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    // One second of difference is allowed because the clock may tick between the two readings.
    EXPECT_LE(std::abs(TimeUtil::Timestamp() - now), 1);
}

TEST_F(ScreenFitTest, AWindowTurnedOnItsSideIsFittedAgainAndPanelsFollow) {
    MakeLayout({720, 1280});
    SetScreen(720, 1280);
    GameObject* stack = GameObject::Create("Stack", std::make_unique<RectTransform>());
    stack->AddComponent<Canvas>();
    stack->AddComponent<CanvasScaler>();
    RectTransform* page = Child("Page", stack->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f});
    page->gameObject()->AddComponent<FullScreen>();
    Application::Step(0.02f);
    ASSERT_TRUE(fit->fited);
    EXPECT_NEAR(page->rect().width, 720.0f, 0.01f);

    SetScreen(1280, 720);
    // Neither Fit nor Apply is called: one Step has to notice the new size, fit again and let the
    // panel follow within the same frame.
    Application::Step(0.02f);
    EXPECT_EQ(fit->lastSize, (Vector2{1280, 720}));
    EXPECT_TRUE(left->gameObject()->activeSelf());
    EXPECT_NEAR(page->rect().width, 960.0f, 0.01f);
    EXPECT_NEAR(page->rect().height, 1280.0f, 0.01f);
}
