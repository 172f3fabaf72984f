// One UI frame: 1,000 sprites from one atlas and 100 labels of 20 characters (2,000 glyph quads),
// drawn through canvases, graphics and the batch, against the very same screen quads sent to
// SDL_RenderGeometry one graphic per call. A second screen holds 300 graphics shaded by a
// four-sided gradient and a blended colour, drawn with their meshes kept and with every mesh
// rebuilt (effects included) each frame, against the same coloured quads. The window variants
// need a display (xvfb-run -a).
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Batch.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISystem.h"
#include "ui/UiEffect.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int SPRITES = 1000;
constexpr int LABELS = 100;
constexpr int CHARS_PER_LABEL = 20;
constexpr int EFFECT_GRAPHICS = 300;

struct Scene {
    std::unique_ptr<RenderDevice> device;
    std::shared_ptr<Texture2D> atlas;
    // The same geometry as screen vertices, one run per graphic, for the plain path.
    struct Run {
        std::vector<Vertex> vertices;
        SDL_Texture* texture = nullptr;
        std::shared_ptr<Texture2D> source;
    };
    std::vector<Run> runs;
    // Graphics whose meshes the rebuilding variant marks dirty every frame.
    std::vector<Graphic*> graphics;
    bool ok = false;
};

// A fresh device and an empty root canvas; null when there is no such renderer here.
GameObject* OpenDevice(Scene& s, bool window) {
    Application::Shutdown();
    RenderDeviceOptions o;
    o.headless = !window;
    o.windowWidth = 720;
    o.windowHeight = 1280;
    o.vsync = false;
    s.device = RenderDevice::Create(o);
    if (!s.device || (window && s.device->IsHeadless())) return nullptr;
    Screen::SetSize(s.device->Width(), s.device->Height());
    GameObject* canvas = GameObject::Create("Canvas", std::make_unique<RectTransform>());
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    return canvas;
}

// Draws one frame (glyphs rasterised, meshes built), then takes the same vertices for the plain path.
void CaptureRuns(Scene& s) {
    UISystem::RenderFrame(*s.device);
    const auto& items = UIRenderer::BuildDrawList();
    float halfW = Screen::width() * 0.5f, halfH = Screen::height() * 0.5f;
    for (const UIDrawItem& item : items) {
        Scene::Run run;
        const auto& mesh = item.graphic->GetMesh();
        for (const UIVertex& v : mesh) {
            Vector3 w = item.toWorld.MultiplyPoint(v.position);
            run.vertices.push_back(
                Vertex{w.x + halfW, halfH - w.y, v.color.r, v.color.g, v.color.b, v.color.a, v.uv0.x, v.uv0.y});
        }
        run.source = item.graphic->mainTexture();
        run.texture = run.source ? run.source->NativeFor(*s.device) : nullptr;
        s.runs.push_back(std::move(run));
    }
    s.ok = true;
}

void Build(Scene& s, bool window) {
    GameObject* canvas = OpenDevice(s, window);
    if (!canvas) return;

    PixelBuffer px(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            px.SetPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 128, 255});
        }
    }
    s.atlas = std::make_shared<Texture2D>(std::move(px));
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int i = 0; i < 16; ++i) {
        sprites.push_back(std::make_shared<Sprite>(
            s.atlas, engine::Rect(static_cast<float>(i % 4) * 64, static_cast<float>(i / 4) * 64, 64, 64)));
    }
    for (int i = 0; i < SPRITES; ++i) {
        GameObject* g = GameObject::Create("S", std::make_unique<RectTransform>(), canvas->transform());
        auto* rt = static_cast<RectTransform*>(g->transform());
        rt->SetSizeDelta({48, 48});
        rt->SetAnchoredPosition(
            {-330.0f + static_cast<float>((i * 37) % 660), -600.0f + static_cast<float>((i * 53) % 1200)});
        g->AddComponent<Image>()->SetSprite(sprites[static_cast<std::size_t>(i % 16)]);
    }
    for (int i = 0; i < LABELS; ++i) {
        GameObject* g = GameObject::Create("T", std::make_unique<RectTransform>(), canvas->transform());
        auto* rt = static_cast<RectTransform*>(g->transform());
        rt->SetSizeDelta({600, 40});
        rt->SetAnchoredPosition({0, -600.0f + 12.0f * i});
        Text* t = g->AddComponent<Text>();
        t->SetFontSize(24);
        std::string line = "Score " + std::to_string(1000 + i) + " \xE5\x88\x86\xE6\x95\xB0 Level Up";
        t->SetText(line.substr(0, line.size()));
    }
    CaptureRuns(s);
}

void BuildEffects(Scene& s, bool window) {
    GameObject* canvas = OpenDevice(s, window);
    if (!canvas) return;
    const UiEffect::BlendMode modes[] = {UiEffect::BlendMode::Multiply, UiEffect::BlendMode::Additive,
                                         UiEffect::BlendMode::Subtractive, UiEffect::BlendMode::Override};
    for (int i = 0; i < EFFECT_GRAPHICS; ++i) {
        GameObject* g = GameObject::Create("G", std::make_unique<RectTransform>(), canvas->transform());
        auto* rt = static_cast<RectTransform*>(g->transform());
        rt->SetSizeDelta({64, 64});
        rt->SetAnchoredPosition(
            {-330.0f + static_cast<float>((i * 37) % 660), -600.0f + static_cast<float>((i * 53) % 1200)});
        Image* image = g->AddComponent<Image>();
        image->SetColor(Color(0.9f, 0.8f, 0.7f, 1));
        auto* gradient = g->AddComponent<UiEffect::GradientColor>();
        gradient->SetColorTop(Color(1, 0.85f, 0.3f, 1));
        gradient->SetColorBottom(Color(1, 0.3f, 0.5f, 1));
        gradient->SetColorRight(Color(0.4f, 1, 1, 1));
        auto* blend = g->AddComponent<UiEffect::BlendColor>();
        blend->SetBlendMode(modes[i % 4]);
        blend->SetColor(Color(0.2f, 0.3f, 0.4f, 1));
        s.graphics.push_back(image);
    }
    CaptureRuns(s);
}

Scene& Get(bool window) {
    static Scene software, windowed;
    Scene& s = window ? windowed : software;
    if (!s.device) Build(s, window);
    return s;
}

// The effects screen has devices of its own: one device per renderer kind is alive at a time.
Scene& GetEffects(bool window) {
    static Scene software, windowed;
    Scene& s = window ? windowed : software;
    if (!s.device) BuildEffects(s, window);
    return s;
}

// Waits for the frame to be really drawn, the same way for both paths.
void Finish(RenderDevice& d) {
    std::uint8_t pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(d.NativeRenderer(), &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

// rebuild: every mesh made again; allChanged: each frame counts as changed everywhere (as in a
// full-screen animation) rather than as the same frame drawn again on request (as after an expose).
void UiFrame(benchmark::State& state, Scene& s, bool rebuild = false, bool allChanged = false) {
    if (!s.ok) {
        state.SkipWithError("no such renderer here");
        return;
    }
    int quads = 0;
    for (auto _ : state) {
        if (rebuild) {
            for (Graphic* g : s.graphics) g->SetVerticesDirty();
        }
        s.device->BeginFrame();
        UIRenderer::Draw(*s.device);
        s.device->GetBatch().Flush();
        // The same frame every time: without this the device would present it once only.
        if (allChanged) {
            RenderDevice::InvalidateFrames();
        } else {
            s.device->ForceRedraw();
        }
        s.device->EndFrame();
        Finish(*s.device);
        quads = static_cast<int>(s.device->GetBatch().TrianglesDrawn());
    }
    (void)quads;
    state.SetLabel(s.device->RendererName());
}

void PlainFrame(benchmark::State& state, Scene& s) {
    if (!s.ok) {
        state.SkipWithError("no such renderer here");
        return;
    }
    SDL_Renderer* r = s.device->NativeRenderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const auto& run : s.runs) {
            const Vertex* v = run.vertices.data();
            int stride = static_cast<int>(sizeof(Vertex));
            SDL_RenderGeometryRaw(r, run.texture, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r), stride,
                                  &v->u, stride, static_cast<int>(run.vertices.size()), nullptr, 0, 0);
        }
        SDL_RenderPresent(r);
        Finish(*s.device);
    }
    state.SetLabel(s.device->RendererName());
}

// The ordering walk alone (it also answers every pointer raycast).
void BM_DrawListOnly(benchmark::State& state) {
    Scene& s = Get(false);
    if (!s.ok) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(UIRenderer::BuildDrawList().size());
}

void BM_Software_UI(benchmark::State& state) { UiFrame(state, Get(false)); }
void BM_Software_PlainSDL(benchmark::State& state) { PlainFrame(state, Get(false)); }
void BM_Window_UI(benchmark::State& state) { UiFrame(state, Get(true)); }
void BM_Window_PlainSDL(benchmark::State& state) { PlainFrame(state, Get(true)); }
void BM_Window_UI_AllChanged(benchmark::State& state) { UiFrame(state, Get(true), false, true); }
void BM_Software_Effects_UI(benchmark::State& state) { UiFrame(state, GetEffects(false)); }
void BM_Software_Effects_UI_Rebuilt(benchmark::State& state) { UiFrame(state, GetEffects(false), true); }
void BM_Software_Effects_PlainSDL(benchmark::State& state) { PlainFrame(state, GetEffects(false)); }
void BM_Window_Effects_UI(benchmark::State& state) { UiFrame(state, GetEffects(true)); }
void BM_Window_Effects_UI_Rebuilt(benchmark::State& state) { UiFrame(state, GetEffects(true), true); }
void BM_Window_Effects_PlainSDL(benchmark::State& state) { PlainFrame(state, GetEffects(true)); }
void BM_Window_Effects_UI_AllChanged(benchmark::State& state) { UiFrame(state, GetEffects(true), false, true); }

BENCHMARK(BM_DrawListOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Software_UI)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Software_PlainSDL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window_UI)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window_PlainSDL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window_UI_AllChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Software_Effects_UI)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Software_Effects_UI_Rebuilt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Software_Effects_PlainSDL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window_Effects_UI)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window_Effects_UI_Rebuilt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window_Effects_PlainSDL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window_Effects_UI_AllChanged)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
