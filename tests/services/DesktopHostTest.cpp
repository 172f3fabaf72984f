// The desktop stand-in for the host layer: its answer to "init", read from a settings file and
// delivered on a later frame.
#include "services/ClientTestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/GameObject.h"
#include "engine/host/DesktopAdCard.h"
#include "engine/host/DesktopHost.h"
#include "engine/io/Paths.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

namespace {

// Each test gets two empty scratch folders, one as the asset root and one as the player's data
// folder, so a settings file exists only where the test writes it.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetAssetRoots({assets_.Path()});
        engine::Paths::SetPersistentDataPath(data_.Path());
        // Answers travel through this global queue, so leftovers of an earlier test are dropped
        // before they can run in this one.
        engine::MainThreadQueue::Clear();
    }
    void TearDown() override {
        // Queued work may refer to a test's local variables, so none of it may stay behind to run
        // later.
        engine::MainThreadQueue::Clear();
        engine::Paths::ResetAssetRoots();
        engine::Paths::SetPersistentDataPath({});
    }
    // Calls "init" with the id and gives the answer as it arrives: nothing inside the call.
    static std::vector<std::pair<int, std::string>> Init(engine::DesktopHost& host, int id) {
        std::vector<std::pair<int, std::string>> answers;
        // The callback writes into a local list, so the answer has to arrive before this function
        // returns; the drain below sees to that.
        host.SetCallback([&](int cb, const std::string& json) { answers.emplace_back(cb, json); }, nullptr);
        host.Call("init", {engine::NativeHost::Arg(id)});
        // Checked before the drain: an answer given inside the call itself would fail here.
        EXPECT_TRUE(answers.empty());
        engine::MainThreadQueue::Drain();
        return answers;
    }

    testsupport::TempDir assets_{"host-assets"};
    testsupport::TempDir data_{"host-data"};
};

TEST_F(DesktopHostTest, AnswersInitOnALaterFrameFromTheSettingsFile) {
    struct Case {
        const char* why;
        // An empty optional means the file is not there at all, which is a different case from a
        // file with bad content.
        std::optional<std::string> persistent;
        std::optional<std::string> shipped;
        std::string answer;
    };
    // The player's file replaces the shipped one as a whole: TypeName from the shipped file is
    // missing in the third answer. Bad content falls back part by part, so an array as Config
    // becomes {} and a text as LoginData becomes null.
    const Case cases[] = {
        {"no settings", std::nullopt, std::nullopt, R"({"Config":{},"LoginData":null})"},
        {"shipped settings", std::nullopt, R"({"Config":{"TypeName":"desktop"}})",
         R"({"Config":{"TypeName":"desktop"},"LoginData":null})"},
        {"player's settings win", R"({"Config":{"SupportPay":true},"LoginData":{"uid":3}})",
         R"({"Config":{"TypeName":"desktop"}})", R"({"Config":{"SupportPay":true},"LoginData":{"uid":3}})"},
        {"malformed", "{\"Config\":", std::nullopt, R"({"Config":{},"LoginData":null})"},
        {"wrong kinds", R"({"Config":[1],"LoginData":"x"})", std::nullopt, R"({"Config":{},"LoginData":null})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The folders last for the whole test, so both files are removed first; otherwise one case
        // would read the settings of the case before. Removing a file that does not exist is no
        // error.
        std::filesystem::remove(data_ / "DesktopHost.json");
        std::filesystem::remove(assets_ / "StreamingAssets/DesktopHost.json");
        if (c.persistent) testsupport::WriteFile(data_ / "DesktopHost.json", *c.persistent);
        if (c.shipped) testsupport::WriteFile(assets_ / "StreamingAssets/DesktopHost.json", *c.shipped);
        auto host = std::make_shared<engine::DesktopHost>();
        auto answers = Init(*host, 4);
        // Stops the test here if the count is wrong, because the next lines index the first
        // answer.
        ASSERT_EQ(answers.size(), 1u);
        // The id passed to init comes back with the answer, which is how a caller matches the two.
        EXPECT_EQ(answers[0].first, 4);
        EXPECT_EQ(answers[0].second, c.answer);
    }
}

TEST_F(DesktopHostTest, AnswersEveryCallAsTheSettingsSay) {
    using Arg = engine::NativeHost::Arg;
    struct Case {
        const char* method;
        std::vector<Arg> args;
        std::string settings;
        std::string result;                               // what the call returns
        std::vector<std::pair<int, std::string>> answers; // what arrives on the next frame
    };
    const std::string order = R"({"sku":"gem"})";
    // The trailing numbers are callback ids. A video ad takes two: with 4 and 5, the start answer
    // {} goes to 4 and the finish with its Status to 5, while -1 asks for no answer. The "{}" rows
    // show the defaults: ads are ready, the reward is given, an order succeeds and a restore
    // yields null. Of the PayResult values tried, only success returns the order; the unknown word
    // maybe gives null, as cancel and failure do.
    const Case cases[] = {
        {"login", {Arg(std::string("{}")), Arg(3)}, R"({"LoginData":{"uid":9}})", "", {{3, R"({"uid":9})"}}},
        {"login", {Arg(std::string("{}")), Arg(3)}, "{}", "", {{3, "null"}}},
        {"showVideoAds", {Arg(std::string("v")), Arg(4), Arg(5)}, "{}", "", {{4, "{}"}, {5, R"({"Status":true})"}}},
        {"showVideoAds",
         {Arg(std::string("v")), Arg(4), Arg(5)},
         R"({"VideoReward":false})",
         "",
         {{4, "{}"}, {5, R"({"Status":false})"}}},
        {"showVideoAds", {Arg(std::string("v")), Arg(-1), Arg(-1)}, "{}", "", {}},
        {"showInterAds", {Arg(std::string("i")), Arg(6), Arg(7)}, "{}", "", {{6, "{}"}, {7, "{}"}}},
        {"isVideoAdsReady", {Arg(std::string("v"))}, "{}", "true", {}},
        {"isVideoAdsReady", {Arg(std::string("v"))}, R"({"VideoAdsReady":false})", "false", {}},
        {"order", {Arg(order), Arg(8)}, "{}", "", {{8, order}}},
        {"order", {Arg(order), Arg(8)}, R"({"Pay":false})", "", {{8, "null"}}},
        {"order", {Arg(order), Arg(8)}, R"({"PayResult":"success"})", "", {{8, order}}},
        {"order", {Arg(order), Arg(8)}, R"({"PayResult":"cancel"})", "", {{8, "null"}}},
        {"order", {Arg(order), Arg(8)}, R"({"PayResult":"failure"})", "", {{8, "null"}}},
        {"order", {Arg(order), Arg(8)}, R"({"PayResult":"maybe"})", "", {{8, "null"}}},
        {"restore", {Arg(order), Arg(9)}, "{}", "", {{9, "null"}}},
        {"restore", {Arg(order), Arg(9)}, R"({"Restore":true})", "", {{9, order}}},
        {"connectSNS", {Arg(std::string("sns")), Arg(2)}, "{}", "", {{2, "null"}}},
        {"getDeviceInfo", {}, R"({"DeviceInfo":{"model":"pc"}})", R"({"model":"pc"})", {}},
        {"getDeviceInfo", {}, R"({"DeviceInfo":"pc"})", "{}", {}},
        {"getPkgType", {}, "{}", "desktop", {}},
        {"getChannelName", {}, R"({"ChannelName":"web"})", "web", {}},
        {"getTDAppID", {}, "{}", "", {}},
        {"getDeviceID", {}, R"({"DeviceID":"pc-1"})", "pc-1", {}},
        {"review", {}, "{}", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.settings);
        // Written before the host is made, and overwritten by the next case.
        testsupport::WriteFile(data_ / "DesktopHost.json", c.settings);
        auto host = std::make_shared<engine::DesktopHost>();
        std::vector<std::pair<int, std::string>> answers;
        host->SetCallback([&](int cb, const std::string& json) { answers.emplace_back(cb, json); }, nullptr);
        // The direct result and the later answers are separate channels: login returns an empty
        // text here and delivers its data through the callback.
        EXPECT_EQ(host->Call(c.method, c.args), c.result);
        EXPECT_TRUE(answers.empty());
        engine::MainThreadQueue::Drain();
        // Compares the whole list, so an extra answer or a finish ahead of its start fails too. No
        // AdSeconds is set in these cases, so both answers of an ad come with a single drain.
        EXPECT_EQ(answers, c.answers);
    }
}

TEST_F(DesktopHostTest, AnAdPlaysOnACountdownCardThatAVideoCanOnlyCloseWithoutReward) {
    using Arg = engine::NativeHost::Arg;
    using Kind = engine::DesktopAdCard::Kind;
    struct Case {
        const char* method;
        const char* settings;
        float closeAfter; // seconds until the player presses the card's button; < 0: never
        const char* finish;
        float answeredAfter; // seconds of countdown seen when the finish answer came
    };
    // Closing a three-second video after one second gives Status false, and VideoReward false
    // withholds the reward even when the countdown runs out. An interstitial has no reward, so its
    // finish answer is {} either way.
    const Case cases[] = {
        {"showVideoAds", R"({"AdSeconds": 3})", -1.0f, R"({"Status":true})", 3.0f},
        {"showVideoAds", R"({"AdSeconds": 3})", 1.0f, R"({"Status":false})", 1.0f},
        {"showVideoAds", R"({"AdSeconds": 3, "VideoReward": false})", -1.0f, R"({"Status":false})", 3.0f},
        {"showInterAds", R"({"AdSeconds": 3})", 0.5f, "{}", 0.5f},
        {"showInterAds", R"({"AdSeconds": 3})", -1.0f, "{}", 3.0f},
    };
    constexpr float FRAME = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.settings + " close after " + std::to_string(c.closeAfter));
        // Each case starts on a fresh headless engine, so no card or input of the case before is
        // left.
        testsupport::RestartHeadless();
        testsupport::WriteFile(data_ / "DesktopHost.json", c.settings);
        auto host = std::make_shared<engine::DesktopHost>();
        std::vector<std::pair<int, std::string>> answers;
        host->SetCallback([&](int cb, const std::string& json) { answers.emplace_back(cb, json); }, nullptr);
        host->Call(c.method, {Arg(std::string("")), Arg(1), Arg(2)});
        // The card is already up when the call returns, before any frame has been stepped.
        engine::DesktopAdCard* card = engine::DesktopAdCard::Current();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->kind(), std::string(c.method) == "showVideoAds" ? Kind::Video : Kind::Interstitial);
        float shown = 0.0f;
        // Runs until the start and finish answers are both in. The ten-second cap of simulated
        // time turns a missing answer into a failed check below instead of an endless loop.
        while (answers.size() < 2 && shown < 10.0f) {
            // Adding 0.1 repeatedly in floating point can land just short of the wanted time,
            // hence the small margin. The card is looked up again because it is gone once it has
            // closed.
            if (c.closeAfter >= 0.0f && shown >= c.closeAfter - 1e-3f && engine::DesktopAdCard::Current())
                engine::GameObject::Find("DesktopAdCard/BtnClose")->GetComponent<engine::Button>()->Press();
            engine::Application::Step(FRAME);
            shown += FRAME;
        }
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(answers[0], (std::pair<int, std::string>{1, "{}"}));
        EXPECT_EQ(answers[1], (std::pair<int, std::string>{2, c.finish}));
        // For the close at 0.5 the button is pressed before a step and the time is added after it,
        // so about 0.6 is seen: the answer time plus one frame. Two frames of slack either way
        // allow for rounding and for the answer waiting in the queue.
        EXPECT_NEAR(shown, c.answeredAfter + FRAME, 2 * FRAME + 1e-3f);
        EXPECT_EQ(engine::DesktopAdCard::Current(), nullptr);
    }

    // The back key closes a video's card as its button does: no reward.
    auto host = std::make_shared<engine::DesktopHost>();
    std::vector<std::pair<int, std::string>> answers;
    host->SetCallback([&](int cb, const std::string& json) { answers.emplace_back(cb, json); }, nullptr);
    // The settings file of the last case, with AdSeconds 3, is still in place and the engine still
    // runs, so this video opens a card too.
    host->Call("showVideoAds", {Arg(std::string("")), Arg(1), Arg(2)});
    testsupport::SendKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, FRAME);
    testsupport::SendKey(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, FRAME);
    // Gives an answer that is still queued one more frame to arrive in.
    engine::Application::Step(FRAME);
    EXPECT_EQ(answers, (std::vector<std::pair<int, std::string>>{{1, "{}"}, {2, R"({"Status":false})"}}));
    engine::Input::NextFrame(); // the key's release is over
    engine::Application::Shutdown();
}

TEST_F(DesktopHostTest, TheAdCardCoversTheWholeScreen) {
    testsupport::RestartHeadless();
    auto device = testsupport::HeadlessWindow(360, 640);
    ASSERT_NE(device, nullptr);
    testsupport::WriteFile(data_ / "DesktopHost.json", R"({"AdSeconds": 3})");
    auto host = std::make_shared<engine::DesktopHost>();
    // The answers do not matter here, only what is drawn.
    host->SetCallback([](int, const std::string&) {}, nullptr);
    host->Call("showVideoAds",
               {engine::NativeHost::Arg(std::string("")), engine::NativeHost::Arg(1), engine::NativeHost::Arg(2)});
    // One frame runs before drawing, and 0.1 of 3 seconds leaves the card still showing.
    engine::Application::Step(0.1f);
    engine::UISystem::RenderFrame(*device);
    const engine::PixelBuffer frame = device->ReadPixels();
    // Two opposite corners, each two pixels in from the edge of the 360 by 640 window, and a point
    // near the left side. A backdrop that stops short of the edges would leave one of them black.
    for (auto [x, y] : {std::pair{2, 2}, std::pair{357, 637}, std::pair{20, 300}}) {
        const engine::PixelRGBA p = frame.GetPixel(x, y);
        // The backdrop's colour, nearly opaque over the black of an empty frame.
        EXPECT_NEAR(p.r, 19, 2) << x << "," << y;
        EXPECT_NEAR(p.g, 22, 2) << x << "," << y;
        EXPECT_NEAR(p.b, 29, 2) << x << "," << y;
    }
    // The countdown is far from over, so the card is closed by hand before the engine shuts down.
    engine::DesktopAdCard::Current()->Close();
    engine::Application::Shutdown();
}

TEST_F(DesktopHostTest, QuitAsksThePlayerFirst) {
    testsupport::RestartHeadless();
    std::vector<bool> asked;
    bool quitWhenAsked = false;
    // Takes the place of the question to the player and answers at once. It notes each time it is
    // asked, so the test can tell when that happens.
    engine::DesktopHost::ConfirmQuit = [&](std::function<void(bool)> answer) {
        asked.push_back(quitWhenAsked);
        answer(quitWhenAsked);
    };
    auto host = std::make_shared<engine::DesktopHost>();
    // No comes first, because after a yes the engine is quitting and a refusal could no longer be
    // observed.
    for (bool yes : {false, true}) {
        quitWhenAsked = yes;
        host->Call("quit", {});
        // The count is taken before the drain: 0 in the first round, and 1 in the second, left
        // over from the first. The call itself has therefore asked nothing yet.
        EXPECT_EQ(asked.size(), yes ? 1u : 0u); // asked on the next frame, as the host layer would
        engine::MainThreadQueue::Drain();
        EXPECT_EQ(engine::Application::IsQuitting(), yes);
    }
    // The hook is static and refers to local variables of this test, so it must be cleared before
    // they go away.
    engine::DesktopHost::ConfirmQuit = nullptr;
    engine::Application::Shutdown();
}

TEST_F(DesktopHostTest, AnAnswerForAHostThatIsGoneIsDropped) {
    bool answered = false;
    {
        // The inner block destroys the host while its answer to init is still waiting in the
        // queue.
        auto host = std::make_shared<engine::DesktopHost>();
        host->SetCallback([&](int, const std::string&) { answered = true; }, nullptr);
        host->Call("init", {engine::NativeHost::Arg(1)});
        // An unknown method returns an empty text and does not throw.
        EXPECT_EQ(host->Call("noSuchMethod", {}), "");
    }
    // The queued answer runs now, after its host is gone, and must not reach the callback.
    engine::MainThreadQueue::Drain();
    EXPECT_FALSE(answered);
}

} // namespace

TEST_F(DesktopHostTest, SimulatedNotchComesFromTheSettingsAndBadSidesCountAsNone) {
    struct Case {
        const char* name;
        const char* settings;
        engine::ScreenInsets insets;
        int warnings;
    };
    // The insets are listed as left, right, top, bottom, so Top 88 and Bottom 34 read {0, 0, 88,
    // 34}. Each bad side counts as 0 and warns once: "wide" and -4 make two warnings, while the
    // valid Top of 20 in the same object is kept.
    const Case cases[] = {
        {"no setting", R"({})", {}, 0},
        {"notch and home bar", R"({"SafeAreaInsets": {"Top": 88, "Bottom": 34}})", {0, 0, 88, 34}, 0},
        {"bad sides", R"({"SafeAreaInsets": {"Left": "wide", "Right": -4, "Top": 20}})", {0, 0, 20, 0}, 2},
        {"not an object", R"({"SafeAreaInsets": 12})", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteFile(data_.Path() / engine::DesktopHost::SETTINGS_FILE, c.settings);
        // Starts before the settings are applied, so the warnings of this case alone are counted.
        testsupport::LogCapture log(engine::LogLevel::Warning);
        engine::DesktopHost::ApplyDisplaySettings();
        EXPECT_EQ(engine::Screen::simulatedInsets(), c.insets);
        EXPECT_EQ(log.Total(), c.warnings);
    }
    // The safe area is the screen less the insets, never less than nothing.
    engine::Screen::SetSize(720, 1280);
    // Relies on the last case above, which left no insets: the safe area is then the full screen.
    EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{0, 0, 720, 1280}));
    engine::Screen::SetSimulatedInsets({10, 20, 100, 40});
    // The width is 720 - 10 - 20 = 690 and the height 1280 - 100 - 40 = 1140. The y of 40 is the
    // bottom inset, as the rectangle is measured from the bottom edge.
    EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{10, 40, 690, 1140}));
    engine::Screen::SetSimulatedInsets({500, 500, 0, 0});
    // 720 - 500 - 500 would be -280, and the width stops at 0.
    EXPECT_EQ(engine::Screen::safeArea().width, 0.0f);
    // The insets are global to the screen, so they are cleared for the tests that follow.
    engine::Screen::SetSimulatedInsets({});
}

TEST_F(DesktopHostTest, TheTVEditionSettingIsTakenOnlyAsTrueOrFalse) {
    struct Case {
        const char* settings;
        bool tv;
        int warnings;
    };
    // A missing setting means false without a warning, while the text "yes" is also false but
    // warns once, so a wrong kind of value does not pass unnoticed. For text that is not JSON only
    // the result false is fixed.
    const Case cases[] = {
        {R"({})", false, 0},
        {R"({"TVMode": true})", true, 0},
        {R"({"TVMode": false})", false, 0},
        {R"({"TVMode": "yes"})", false, 1},
        {R"(not json)", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        testsupport::WriteFile(data_.Path() / engine::DesktopHost::SETTINGS_FILE, c.settings);
        testsupport::LogCapture log(engine::LogLevel::Warning);
        EXPECT_EQ(engine::DesktopHost::TVModeSetting(), c.tv);
        // A count of -1 means the number of warnings is left open for that case.
        if (c.warnings >= 0) {
            EXPECT_EQ(log.Total(), c.warnings);
        }
    }
}
