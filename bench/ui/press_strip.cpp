// Press strip: opens one template under a root canvas on the headless software renderer, puts the
// pointer down on one of its elements at one frame and lifts it at a later one, and writes chosen
// frames, cropped around the element, side by side into one PNG. For judging feedback by eye:
//
//   press_strip --template UI/Menu/MainBoard --press Content/Main/Btn_Play --down 10 --up 25
//       --frames 9,11,13,15,20,26,28,30,35 --out /tmp/press.png
#include "screens/menu/MenuRegistration.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Frames count from 1. The defaults hold the press for 15 frames, a quarter of a second at the
// fixed step of 1/60 s.
struct Options {
    std::string templatePath;
    std::string press;
    int down = 10;
    int up = 25;
    std::set<int> frames;
    std::string out;
    // Pixels kept around the element on every side.
    int margin = 24;
};

// Reads the arguments as key and value pairs. An unknown key fails the whole parse, and so does
// leaving out the template, the element, the output or the frame list; the other two have
// defaults.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i], value = argv[i + 1];
        if (key == "--template") {
            o.templatePath = value;
        } else if (key == "--press") {
            o.press = value;
        } else if (key == "--down") {
            o.down = std::atoi(value.c_str());
        } else if (key == "--up") {
            o.up = std::atoi(value.c_str());
        } else if (key == "--out") {
            o.out = value;
        } else if (key == "--frames") {
            std::stringstream list(value);
            // The set sorts the numbers and drops repeats: "11,9,9" yields 9, 11, so the strip
            // runs in time order whatever order was typed.
            for (std::string item; std::getline(list, item, ',');) o.frames.insert(std::atoi(item.c_str()));
        } else {
            return false;
        }
    }
    return !o.templatePath.empty() && !o.press.empty() && !o.out.empty() && !o.frames.empty();
}

// The element's rect in window pixels (top-left origin): x0, y0, x1, y1.
void PixelRect(RectTransform* rect, int margin, int out[4]) {
    Vector3 c[4];
    rect->GetWorldCorners(c);
    // Corners 0 and 2 are taken as opposite ones. The min and max below sort them, so it does not
    // matter which has the smaller y once converted to a top-left origin.
    Vector2 a = RectTransformUtility::ScreenPointToPixel(RectTransformUtility::WorldToScreenPoint(c[0]));
    Vector2 b = RectTransformUtility::ScreenPointToPixel(RectTransformUtility::WorldToScreenPoint(c[2]));
    out[0] = static_cast<int>(std::min(a.x, b.x)) - margin;
    out[1] = static_cast<int>(std::min(a.y, b.y)) - margin;
    out[2] = static_cast<int>(std::max(a.x, b.x)) + margin;
    out[3] = static_cast<int>(std::max(a.y, b.y)) + margin;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: press_strip --template PATH --press OBJECT/PATH [--down N] [--up N] "
                             "--frames N,N,... --out FILE.png\n");
        return 2;
    }
    ApplicationOptions app;
    app.headless = true;
    MenuScreens::RegisterTypes();
    Application::Init(app);
    RenderDeviceOptions deviceOptions;
    deviceOptions.headless = true;
    std::unique_ptr<RenderDevice> device = RenderDevice::Create(deviceOptions);
    if (!device) return 1;
    UISystem::Install(device.get());

    GameObject* canvas = GameObject::Create("Canvas", std::make_unique<RectTransform>());
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<GraphicRaycaster>();
    EventSystem* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* root = Template::Instantiate(o.templatePath, canvas->transform());
    // A template that fails to load, a path that is not found and an element without a
    // RectTransform all end as a null rect, so one check covers the three.
    Transform* pressed = root ? root->transform()->Find(o.press) : nullptr;
    auto* rect = dynamic_cast<RectTransform*>(pressed);
    if (rect == nullptr) {
        Log::Error("press_strip: no element " + o.press + " in " + o.templatePath);
        return 1;
    }

    // The set is ordered, so its last entry is the highest frame wanted and nothing beyond it is
    // simulated.
    const int last = *o.frames.rbegin();
    int crop[4] = {0, 0, 0, 0};
    Vector2 at;
    std::vector<PixelBuffer> shots;
    for (int frame = 1; frame <= last; ++frame) {
        if (frame == o.down) {
            // The rect at rest, before the press changes it.
            PixelRect(rect, o.margin, crop);
            // The margin is equal on opposite sides, so the centre of the crop is the centre of
            // the element: 100 to 200 with margin 24 gives 76 to 224, centre 150.
            at = RectTransformUtility::PixelToScreenPoint({(crop[0] + crop[2]) * 0.5f, (crop[1] + crop[3]) * 0.5f});
            events->PointerMove(-1, at);
            events->PointerDown(-1, at);
        }
        // Lifts at the stored point, even if the element has moved or shrunk since. Pointer events
        // go in before the step, so the shot numbered `down` already shows one step after the
        // press, and the one before it is the last at rest.
        if (frame == o.up) events->PointerUp(-1, at);
        Application::Step(1.0f / 60.0f);
        UISystem::RenderFrame(*device);
        if (o.frames.count(frame)) shots.push_back(device->ReadPixels());
    }
    // The crop is still all zeros when the loop ended before the `down` frame. The element was
    // then never pressed, and its rect is measured now.
    if (crop[2] <= crop[0]) PixelRect(rect, o.margin, crop);

    const int w = crop[2] - crop[0], h = crop[3] - crop[1];
    // Each shot takes w + 2 columns; the two spare ones keep the magenta fill as a divider. With w
    // = 148, shot 0 covers columns 0 to 147 and shot 1 starts at 150.
    PixelBuffer strip(static_cast<int>(shots.size()) * (w + 2), h, PixelRGBA{255, 0, 255, 255});
    for (std::size_t k = 0; k < shots.size(); ++k) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int sx = crop[0] + x, sy = crop[1] + y;
                // An element near the window's edge has a crop that reaches outside the picture;
                // those pixels stay magenta.
                if (sx < 0 || sy < 0 || sx >= shots[k].width || sy >= shots[k].height) continue;
                strip.SetPixel(static_cast<int>(k) * (w + 2) + x, y, shots[k].GetPixel(sx, sy));
            }
        }
    }
    bool ok = strip.SavePNG(o.out);
    Application::Shutdown();
    // The UI system was given a bare pointer to the device, so it is uninstalled before the device
    // is destroyed.
    UISystem::Uninstall();
    device.reset();
    if (ok) std::printf("%s: %zu frames, %d x %d each\n", o.out.c_str(), shots.size(), w, h);
    return ok ? 0 : 1;
}
