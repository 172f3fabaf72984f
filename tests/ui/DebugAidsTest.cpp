// The debug aids and the sample templates: the frame-rate label, the movers, the slider colours, the
// stack and pool samples' buttons, and every sample template opening and drawing without a problem.
#include "engine/ui/UITestSupport.h"

#include "common/TestSupport.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/localization/LocalizedDict.h"
#include "ui/UIRegistration.h"
#include "ui/debug/DebugAids.h"
#include "ui/debug/Samples.h"

#include <string>
#include <vector>

using namespace uitest;

namespace {

// Fixture for the debug components. It undoes the global settings the tests change, as those
// outlive the objects of a single test.
class DebugAidsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        VornUI::RegisterTypes();
    }
    void TearDown() override {
        // The frame-rate test installs a clock that reads one of its local variables by reference.
        // It must be removed once the test body has returned, or the next reader of the clock
        // would use a dead variable.
        Time::SetRealtimeClock(nullptr);
        // The dictionary is a single shared instance, so texts loaded by a sample would otherwise
        // carry over into the next test.
        VornPlugin::LocalizedDict::Ins().UnLoad();
        UITest::TearDown();
    }
    static void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) Application::Step(dt);
    }
};

TEST_F(DebugAidsTest, FrameRateLabelShowsTheRateOverRealTime) {
    double now = 0;
    // Real time now moves only when the test changes now, so the measured rate does not depend on
    // the speed of the machine.
    Time::SetRealtimeClock([&now] { return now; });
    auto* fps = Element("Fps")->AddComponent<VornUI::ShowFPS>();
    // 26 frames of 0.02 s make 0.52 s of real time, after which the label has to show a rate.
    for (int i = 0; i < 26; ++i) {
        now += 0.02; // 50 frames a second
        Application::Step(0.02f);
    }
    EXPECT_NEAR(fps->fps(), 50.0f, 0.5f);
    ASSERT_NE(fps->label(), nullptr);
    // Only the start of the text is compared, because the decimals may differ slightly from 50.00.
    EXPECT_EQ(fps->label()->text().substr(0, 6), "fps 50");
    EXPECT_EQ(fps->label()->color(), Color::green());
    for (int i = 0; i < 10; ++i) {
        now += 0.05; // 20 a second: red
        Application::Step(0.05f);
    }
    // Ten frames of 0.05 s cover half a second. An exact 20.00 means the earlier fast frames no
    // longer count in the rate.
    EXPECT_EQ(fps->label()->text(), "fps 20.00");
    EXPECT_EQ(fps->label()->color(), Color::red());

    // The label keeps two decimals and rounds: 59.994 gives 59.99, while 59.996 carries over to
    // 60.00.
    const std::vector<std::pair<float, std::string>> labels = {{0.0f, "fps 0.00"},
                                                               {9.5f, "fps 9.50"},
                                                               {59.994f, "fps 59.99"},
                                                               {59.996f, "fps 60.00"},
                                                               {120.05f, "fps 120.05"}};
    for (const auto& [rate, text] : labels) EXPECT_EQ(VornUI::ShowFPS::Label(rate), text) << rate;
}

TEST_F(DebugAidsTest, MoversMoveByTheirSpeedPerSecond) {
    auto* move = GameObject::Create("Move")->AddComponent<VornUI::Move>();
    auto* turn = GameObject::Create("Turn")->AddComponent<VornUI::Rotate>();
    turn->eulerAngle = {0, 0, 90};
    // With timeScale off the turn follows unscaled time, unlike gameTurn, which keeps the default.
    turn->timeScale = false;
    auto* gameTurn = GameObject::Create("GameTurn")->AddComponent<VornUI::Rotate>();
    gameTurn->eulerAngle = {0, 0, 90};
    Steps(5, 0.1f);
    // Half a second of steps moved it 5 units, so the default speed is 10 units a second along z.
    EXPECT_NEAR(move->transform()->localPosition().z, 5.0f, 1e-3f);
    // At scale 0 the next half second counts for unscaled time only: turn goes from 45 to 90
    // degrees and gameTurn stays at 45.
    Time::SetTimeScale(0);
    Steps(5, 0.1f);
    Time::SetTimeScale(1);
    EXPECT_NEAR(move->transform()->localPosition().z, 5.0f, 1e-3f) << "game time stood still";
    EXPECT_NEAR(turn->transform()->localEulerAngles().z, 90.0f, 0.1f) << "real time went on";
    EXPECT_NEAR(gameTurn->transform()->localEulerAngles().z, 45.0f, 0.1f);
}

TEST_F(DebugAidsTest, SliderColoursItsBarAlongTheColours) {
    const std::vector<Color> colours = {Color::red(), Color::yellow(), Color::green()};
    EXPECT_EQ(VornUI::SliderColors::ColorAt(colours, 0), Color::red());
    EXPECT_EQ(VornUI::SliderColors::ColorAt(colours, 0.5f), Color::yellow());
    EXPECT_EQ(VornUI::SliderColors::ColorAt(colours, 1), Color::green());
    // Three colours split the range 0 to 1 into two equal spans, so 0.25 lies halfway through the
    // first one, between red and yellow.
    EXPECT_EQ(VornUI::SliderColors::ColorAt(colours, 0.25f), Color::Lerp(Color::red(), Color::yellow(), 0.5f));

    GameObject* sliderObject = Element("Slider");
    Colour(sliderObject, Color::black());
    auto* slider = sliderObject->AddComponent<Slider>();
    // The slider object has an image of its own, so the component has to pick the child's image
    // rather than the first one it meets.
    Image* bar = Colour(Element("Bar", sliderObject->transform(), {}, {10, 10}), Color::white());
    auto* colours2 = sliderObject->AddComponent<VornUI::SliderColors>();
    // The target is looked up when the component starts, which takes a frame.
    Application::Step(0.02f);
    EXPECT_EQ(colours2->target.Get(), bar) << "the bar, not the slider's own image";
    slider->SetValue(1);
    // No frame is stepped after SetValue: the colour follows the slider's change at once.
    EXPECT_EQ(bar->color(), Color::green());

    testsupport::LogCapture log(LogLevel::Error);
    Element("NoSlider")->AddComponent<VornUI::SliderColors>();
    Application::Step(0.02f);
    EXPECT_EQ(log.Count(LogLevel::Error, "Slider null"), 1);
}

TEST_F(DebugAidsTest, EverySampleOpensAndDrawsWithoutAProblem) {
    struct Case {
        const char* name;
        const char* shows; // a text somewhere in the sample once it runs
    };
    const std::vector<Case> cases = {
        {"ScreenStack", "MainBoard"}, {"Pool", "despawn"}, {"Localization", "Have fun"},
        {"RecyclingList", " Item 0"}, {"Masks", "Toggle"}, {"DarkHole", "DarkHole"},
        {"DebugAids", "fps "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each sample makes a warning count against the sample that caused it.
        testsupport::LogCapture log(LogLevel::Warning);
        GameObject* sample = Template::Instantiate(std::string("Test/Samples/") + c.name, canvasObject->transform());
        ASSERT_NE(sample, nullptr);
        Steps(3, 0.02f);
        Frame();
        // The message is evaluated only when the check fails, that is, when there is at least one
        // line for front() to return.
        EXPECT_EQ(log.Total(), 0) << log.lines.front();
        bool found = false;
        // The search covers all root objects and their inactive children, since a sample may place
        // its texts outside the canvas or keep them hidden.
        for (GameObject* root : GameObject::GetRootObjects())
            for (Text* text : root->GetComponentsInChildren<Text>(true))
                found = found || text->text().find(c.shows) != std::string::npos;
        EXPECT_TRUE(found) << c.shows;
        Object::DestroyImmediate(sample);
        // Roots a sample leaves behind are removed, so their texts cannot satisfy the search for
        // the next sample. The canvas and the event system are kept because the following samples
        // still need them.
        for (GameObject* root : GameObject::GetRootObjects())
            if (root != canvasObject && root->name != "EventSystem") Object::DestroyImmediate(root);
    }
}

TEST_F(DebugAidsTest, StackAndPoolSamplesDoWhatTheirButtonsSay) {
    GameObject* stackSample = Template::Instantiate("Test/Samples/ScreenStack", canvasObject->transform());
    ASSERT_NE(stackSample, nullptr);
    Steps(2, 0.02f);
    auto* stack = VornUI::UIStackTest::Find();
    ASSERT_NE(stack, nullptr);
    ASSERT_NE(stack->MainBoardGroup, nullptr);
    // Capturing starts after the sample has opened, so the counts cover only the calls below.
    testsupport::LogCapture log;
    stack->OverlayDialog();
    EXPECT_EQ(log.Count(LogLevel::Info, "对话款出现了,得分是123"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, " 活动对话框显示了 参数是 123argsStack"), 1);
    stack->CoverOtherBoard();
    // Opening another board covers the active dialog and pauses the main board; going back resumes
    // the main board and makes its group the top one again.
    EXPECT_EQ(log.Count(LogLevel::Warning, "活动界面被覆盖了"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "MainBoard OnUIPause True"), 1);
    stack->BackToMainBoard();
    EXPECT_EQ(stack->TopGroup(), stack->MainBoardGroup);
    // The logged text has no space before "True" here, while the pause message has one; the
    // expected strings must follow that.
    EXPECT_EQ(log.Count(LogLevel::Info, "MainBoard OnUIResumeTrue"), 1);
    Object::DestroyImmediate(stackSample);

    GameObject* poolSample = Template::Instantiate("Test/Samples/Pool", canvasObject->transform());
    ASSERT_NE(poolSample, nullptr);
    auto* pool = poolSample->GetComponent<VornUI::UIPoolTest>();
    pool->Spawn();
    GameObject* item = pool->ins.Get();
    ASSERT_NE(item, nullptr);
    pool->Despawn();
    // Despawning deactivates the item instead of destroying it, which is why the pointer can be
    // compared after the next Spawn.
    EXPECT_FALSE(item->activeSelf());
    pool->Spawn();
    EXPECT_EQ(pool->ins.Get(), item) << "the kept instance comes back";
    pool->DestroyIns();
    EXPECT_EQ(log.Count(LogLevel::Info, "Item OnUISpawned"), 2);
    // Two despawn notices: one from Despawn and one from DestroyIns, which despawns the active
    // item before it goes.
    EXPECT_EQ(log.Count(LogLevel::Info, "Item OnUIDespawn"), 2);
}

} // namespace
