/*
 * Drives the application loop through its public entry points: parsing options, whole runs with
 * Init and Run, and single frames stepped by hand. Call order is checked through the shared
 * journal, which behaviours and hooks append to and Take empties. The base fixture shuts the
 * application down around each test, but hooks and the preferences path are put back by the tests
 * themselves.
 */
#include "CoreTestSupport.h"

#include "engine/core/Coroutine.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"

#include <chrono>
#include <filesystem>

#include <cmath>
#include <unistd.h>

using namespace engine;
using namespace coretest;
using Lines = std::vector<std::string>;

namespace {

class ApplicationTest : public CoreTest {};

TEST_F(ApplicationTest, CommandLine) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        long frames;
        bool headless;
        const char* dataDir;
    };
    // A frames value of -1 means that no budget was given. Only rows with ok set have their other
    // columns compared; a failing row has to give an error message. "12abc" must fail as a whole
    // instead of being read as 12.
    const Case cases[] = {
        {{}, true, -1, false, ""},
        {{"--frames", "10", "--headless"}, true, 10, true, ""},
        {{"--data-dir", "/tmp/x", "--frames", "0"}, true, 0, false, "/tmp/x"},
        {{"--frames"}, false, -1, false, ""},
        {{"--frames", "-3"}, false, -1, false, ""},
        {{"--frames", "12abc"}, false, -1, false, ""},
        {{"--data-dir", ""}, false, -1, false, ""},
        {{"--window"}, false, -1, false, ""},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"tripletiles"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ApplicationOptions o;
        std::string error;
        bool ok = Application::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, error);
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        EXPECT_EQ(ok, c.ok) << line << error;
        if (!ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(o.frames, c.frames) << line;
        EXPECT_EQ(o.headless, c.headless) << line;
        EXPECT_EQ(o.dataDir, c.dataDir) << line;
    }
}

TEST_F(ApplicationTest, HeadlessRunStepsTheFrameBudgetWithAFixedDeltaThenQuitsOnce) {
    GameObject::Create("a")->AddComponent<Recorder>();
    ApplicationOptions o;
    o.headless = true;
    o.frames = 3;
    Application::Init(o);
    int quits = 0;
    auto token = Application::AddQuitHook([&] { ++quits; });
    // Drops the calls noted while the object was created, so the counts below belong to the run
    // alone.
    Take();
    EXPECT_EQ(Application::Run(), 0);
    EXPECT_EQ(Time::frameCount(), 3);
    // Three fixed steps of 1/60 make 0.05 seconds, however long the run really took.
    EXPECT_NEAR(Time::unscaledTime(), 3.0f / 60, 1e-5f);
    auto lines = Take();
    EXPECT_EQ(lines.back(), "a:Quit");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "a:Update"), 3);
    EXPECT_EQ(quits, 1);
    Application::Quit();
    EXPECT_EQ(quits, 1);
    Application::RemoveHook(token);

    // A start-up that cannot go on ends the run with its exit status, until the next start.
    Application::Shutdown();
    o.frames = 10;
    Application::Init(o);
    auto failing = Application::AddFrameHook([] {
        // The frame count has already moved on when frame hooks run, so quitting at 2 ends the run
        // after its second frame, well before the budget of 10.
        if (Time::frameCount() == 2) Application::Quit(1);
    });
    EXPECT_EQ(Application::Run(), 1);
    EXPECT_EQ(Time::frameCount(), 2);
    Application::RemoveHook(failing);
    Application::Shutdown();
    Application::Init(o);
    EXPECT_EQ(Application::Run(), 0);
}

TEST_F(ApplicationTest, RealTimeRunPacesFramesAndMeasuresThem) {
    ApplicationOptions o;
    o.frames = 6;
    Application::Init(o);
    auto start = std::chrono::steady_clock::now();
    Application::Run();
    float seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    // Six frames have five gaps of 1/60 s, about 83 ms; the factor 0.9 lowers the bound to 75 ms.
    // There is no upper bound, since a loaded machine may be slower.
    EXPECT_GE(seconds, 5.0f / 60 * 0.9f);
    EXPECT_EQ(Time::frameCount(), 6);
    EXPECT_GT(Time::unscaledTime(), 0.0f);
}

TEST_F(ApplicationTest, PreferencesAreSavedOnPauseAndQuit) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("core-prefs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Paths::SetPersistentDataPath(dir);
    PlayerPrefs::Reload();
    PlayerPrefs::SetInt("volume", 3);
    Application::SetPaused(true);
    EXPECT_TRUE(fs::exists(dir / "prefs.json"));
    // Deleting the file makes each later save, or the lack of one, visible.
    fs::remove(dir / "prefs.json");
    Application::SetPaused(false);
    EXPECT_FALSE(fs::exists(dir / "prefs.json")) << "resuming saves nothing";
    PlayerPrefs::SetInt("volume", 4);
    Application::Quit();
    EXPECT_TRUE(fs::exists(dir / "prefs.json"));
    fs::remove_all(dir);
    // Back to the default folder, with a reload so that the test's values do not stay in memory.
    Paths::SetPersistentDataPath(Paths::DefaultPersistentDataPath());
    PlayerPrefs::Reload();
}

TEST_F(ApplicationTest, FrameOrderAndTimeScale) {
    struct Probe : Behaviour {
        void Update() override {
            Journal().push_back("Update");
            // Without the flag a new coroutine would begin in every Update. The first step runs at
            // once up to NextFrame and notes nothing, so "Coroutine" first shows up in the second
            // frame, after Update and before the frame hook.
            if (!started) started = StartCoroutine(Step()).id != 0;
        }
        void LateUpdate() override { Journal().push_back("LateUpdate"); }
        Coroutine Step() {
            for (;;) {
                co_await NextFrame();
                Journal().push_back("Coroutine");
            }
        }
        bool started = false;
    };
    GameObject::Create("p")->AddComponent<Probe>();
    auto input = [] { Journal().push_back("Input"); };
    Application::SetInputHook(input);
    Application::SetRenderHook([] { Journal().push_back("Render"); });
    auto hook = Application::AddFrameHook([] { Journal().push_back("Tweens"); });
    Frames(2);
    Application::SetInputHook(nullptr);
    Application::SetRenderHook(nullptr);
    Application::RemoveHook(hook);
    EXPECT_EQ(Take(), (Lines{"Input", "Update", "Tweens", "LateUpdate", "Render", "Input", "Update", "Coroutine",
                             "Tweens", "LateUpdate", "Render"}));

    Time::SetTimeScale(0.5f);
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    Time::SetTimeScale(-1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "a negative scale is refused";
    Time::SetTimeScale(NAN);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

} // namespace
