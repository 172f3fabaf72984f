// The desktop program: reads the command line, opens the window (or, headless, an off-screen
// surface), registers every library's component types, opens the start scene (the game) or a
// single template under a root canvas, and runs the frame loop.
#include "screens/menu/MainBoard.h"
#include "screens/menu/MenuRegistration.h"
#include "screens/start/GameStart.h"
#include "screens/start/ModMenu.h"

#include "game/Client.h"

#include "foundation/localization/LString.h"
#include "foundation/localization/LanguageEnum.h"
#include "foundation/localization/Localization.h"
#include "ui/focus/FocusManager.h"

#include "engine/audio/Audio.h"
#include "engine/net/WebRequest.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/host/DesktopHost.h"
#include "engine/input/Input.h"
#include "engine/io/Paths.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The program's own options, taken out before the frame loop reads the rest.
struct DisplayOptions {
    std::string screenshot;   // PNG written from the last frame
    std::string templatePath; // shown under a root canvas instead of the start scene
    std::string language;     // zh, zht or en for this run, ahead of the stored choice
    bool quitOnMenu = false;  // print "menu" and stop after the first frame that shows the main menu
    bool tv = false;          // play as the TV edition: navigation by the remote's keys
    bool checkUpdate = false; // one hot-update check once the client is up (trying a back end)
    int windowWidth = 0;      // --window-size WxH: the window's (or headless surface's) pixels
    int windowHeight = 0;
};

// "720x1280" into its two sides, each 1 to 8192.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto side = [](std::string_view digits, int& out) {
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return ec == std::errc() && end == digits.data() + digits.size() && out >= 1 && out <= 8192;
    };
    const std::string_view all(text);
    return side(all.substr(0, x), width) && side(all.substr(x + 1), height);
}

bool TakeDisplayOptions(std::vector<const char*>& args, DisplayOptions& out, std::string& error) {
    std::vector<const char*> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i] ? args[i] : "";
        if (a == "--quit-on-menu") {
            out.quitOnMenu = true;
            continue;
        }
        if (a == "--tv") {
            out.tv = true;
            continue;
        }
        if (a == "--check-update") {
            out.checkUpdate = true;
            continue;
        }
        if (a == "--window-size") {
            if (i + 1 >= args.size() || !args[i + 1] ||
                !ParseWindowSize(args[i + 1], out.windowWidth, out.windowHeight)) {
                error = "--window-size wants WIDTHxHEIGHT, such as 1280x720";
                return false;
            }
            ++i;
            continue;
        }
        std::string* target = a == "--screenshot" ? &out.screenshot
                              : a == "--template" ? &out.templatePath
                              : a == "--lang"     ? &out.language
                                                  : nullptr;
        if (!target) {
            rest.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size() || !args[i + 1] || !*args[i + 1]) {
            error = a + " needs a value";
            return false;
        }
        *target = args[++i];
    }
    args = rest;
    return true;
}

// A root canvas at the design size with an event system, for showing one template.
engine::Transform* MakeRootCanvas() {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas", std::make_unique<engine::RectTransform>());
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    return canvas->transform();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<const char*> args(argv, argv + argc);
    DisplayOptions display;
    engine::ApplicationOptions options;
    std::string error;
    if (!TakeDisplayOptions(args, display, error) ||
        !engine::Application::ParseCommandLine(static_cast<int>(args.size()), args.data(), options, error)) {
        std::fprintf(stderr,
                     "%s\nusage: tripletiles [--frames N] [--data-dir DIR] [--headless] [--scene NAME] "
                     "[--template PATH] [--screenshot FILE.png] [--lang zh|zht|en] [--quit-on-menu] [--window-size "
                     "WxH] [--tv] [--check-update]\n",
                     error.c_str());
        return 2;
    }
    if (!display.language.empty()) {
        auto lang = VornPlugin::ParseLanguage(display.language);
        if (!lang || (*lang != VornPlugin::LanguageEnum::zh && *lang != VornPlugin::LanguageEnum::zht &&
                      *lang != VornPlugin::LanguageEnum::en)) {
            std::fprintf(stderr, "--lang takes zh, zht or en\n");
            return 2;
        }
        ModMenu::LanguageOverride = *lang;
    }
    ModMenu::CheckUpdateAtStart = display.checkUpdate;
    if (!options.dataDir.empty()) engine::Paths::SetPersistentDataPath(options.dataDir);
    MenuScreens::RegisterTypes();
    engine::Application::Init(options);
    // A notch simulated by the desktop settings shows from the first frame.
    engine::DesktopHost::ApplyDisplaySettings();
    if (display.tv || engine::DesktopHost::TVModeSetting()) ModMenu::TVModeOverride = true;
    // A build that lacks what the game loads at start stops here, before any window opens.
    if (display.templatePath.empty() && !GameStart::CheckBuildAssets(options.startScene)) return 1;

    engine::RenderDeviceOptions deviceOptions;
    deviceOptions.headless = options.headless;
    deviceOptions.windowWidth = display.windowWidth;
    deviceOptions.windowHeight = display.windowHeight;
    std::unique_ptr<engine::RenderDevice> device = engine::RenderDevice::Create(deviceOptions);
    if (!device) {
        engine::Log::Error("Cannot open a window or an off-screen surface");
        return 1;
    }
    engine::UISystem::Install(device.get());
    // The sound hardware's probe overlaps the loading of the first scene.
    engine::Audio::OpenInBackground();
    // The network library's many dependencies load meanwhile too: the modules' first calls reach it.
    engine::WebRequest::LoadLibraryInBackground();
    // One event queue: the UI reads it, and the key states (Escape is the back key) hear every event.
    engine::UISystem::AddEventListener([](const SDL_Event& event) { engine::Input::HandleEvent(event); });
    engine::Application::SetInputHook([] {
        engine::UISystem::PollEvents();
        engine::Input::NextFrame();
    });

    if (display.quitOnMenu) {
        // The start-up benchmark's mark: the main menu has been drawn once.
        engine::RenderDevice* d = device.get();
        engine::Application::SetRenderHook([d] {
            engine::UISystem::RenderFrame(*d);
            if (MainBoard::Ins && !engine::Application::IsQuitting()) {
                std::fputs("menu\n", stdout);
                std::fflush(stdout);
                engine::Application::Quit();
            }
        });
    }

    if (!display.screenshot.empty()) {
        // The last frame of a bounded run, or the first one of an open-ended run.
        long shotFrame = options.frames > 0 ? options.frames : 1;
        engine::RenderDevice* d = device.get();
        std::string path = display.screenshot;
        engine::Application::AddFrameHook([d, path, shotFrame] {
            if (engine::Time::frameCount() == shotFrame) d->RequestScreenshot(path);
        });
    }

    if (!display.templatePath.empty()) {
        // A template on its own shows its texts in the language asked for (English by default).
        VornPlugin::Localization::Init(ModMenu::LanguageOverride.value_or(VornPlugin::LanguageEnum::en));
        VornPlugin::LString::Load_LumetText();
        VornPlugin::LString::Load_ScriptText();
        VornPlugin::LString::Load_UIPrefabText();
        if (!engine::Template::Instantiate(display.templatePath, MakeRootCanvas())) {
            engine::Log::Error("Cannot open the template " + display.templatePath);
            return 1;
        }
        // A template on its own has no start-up to turn the remote on.
        if (ModMenu::TVModeOverride.value_or(false)) VornPlugin::Focus::FocusManager::Ins()->SetEnable(true);
    } else if (!engine::SceneManager::LoadScene(options.startScene)) {
        engine::Log::Error("Cannot open the start scene " + options.startScene);
        return 1;
    }
    // A game run that never showed the main menu did not start, whatever stopped it.
    auto menuSeen = std::make_shared<bool>(false);
    const bool expectMenu = display.templatePath.empty() && options.startScene == Client::START_SCENE;
    if (expectMenu)
        engine::Application::AddFrameHook([menuSeen] { *menuSeen = *menuSeen || MainBoard::Ins != nullptr; });
    int code = engine::Application::Run();
    if (expectMenu && !*menuSeen && MainBoard::Ins == nullptr && code == 0) {
        engine::Log::Error("Start-up ended without reaching the main menu");
        code = 1;
    }
    bool shotFailed = !display.screenshot.empty() && !device->LastScreenshotResult().value_or(false);
    engine::Application::Shutdown();
    engine::UISystem::Uninstall();
    device.reset();
    if (shotFailed) {
        engine::Log::Error("No screenshot was written to " + display.screenshot);
        return 1;
    }
    return code;
}
