// Per-frame cost of 200 running tweeners on UI elements: each element's anchored position loops
// between two points, moved either by a TweenPosition component or by the engine's tween library
// (its peer here). A frame with the same elements and nothing moving gives the frame's own cost,
// so (tweeners - bare) / (engine - bare) is the ratio of the moving alone.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/Tweeners.h"
#include "ui/UIRegistration.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int ELEMENTS = 200;
constexpr float FRAME = 1.0f / 60.0f;

enum class Mover { None, Tweeners, EngineTweens };

std::vector<RectTransform*> Build() {
    Application::Shutdown();
    VornUI::RegisterTypes();
    GameObject* canvas = GameObject::Create("Canvas", std::make_unique<RectTransform>());
    canvas->AddComponent<Canvas>();
    std::vector<RectTransform*> out;
    for (int i = 0; i < ELEMENTS; ++i) {
        GameObject* g = GameObject::Create("E", std::make_unique<RectTransform>(), canvas->transform());
        auto* rt = static_cast<RectTransform*>(g->transform());
        rt->SetSizeDelta({40, 40});
        rt->SetAnchoredPosition({-300.0f + static_cast<float>(i * 3), 0.0f});
        out.push_back(rt);
    }
    return out;
}

void Frames(benchmark::State& state, Mover mover) {
    std::vector<RectTransform*> elements = Build();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        RectTransform* rt = elements[i];
        const Vector2 from = rt->anchoredPosition();
        const Vector2 to = from + Vector2{0.0f, 400.0f};
        // Slightly different lengths, so the elements do not all turn in the same frame.
        const float seconds = 1.0f + static_cast<float>(i % 7) * 0.1f;
        if (mover == Mover::Tweeners) {
            auto* t = rt->gameObject()->AddComponent<VornUI::TweenPosition>();
            t->from = {from.x, from.y, 0.0f};
            t->to = {to.x, to.y, 0.0f};
            t->duration = seconds;
            t->style = VornUI::UITweener::Style::PingPong;
            t->easeType = VornUI::EaseType::easeInOutSine;
        } else if (mover == Mover::EngineTweens) {
            Tween::AnchorPosTo(rt, to, seconds)->SetEase(Ease::InOutSine)->SetLoops(-1, LoopType::Yoyo);
        }
    }
    Application::Step(FRAME);
    for (auto _ : state) Application::Step(FRAME);
    benchmark::DoNotOptimize(elements.front()->anchoredPosition());
    Tween::KillAll();
    Application::Shutdown();
}

void BM_Frame_Bare(benchmark::State& state) { Frames(state, Mover::None); }
void BM_Frame_200Tweeners(benchmark::State& state) { Frames(state, Mover::Tweeners); }
void BM_Frame_200EngineTweens(benchmark::State& state) { Frames(state, Mover::EngineTweens); }

BENCHMARK(BM_Frame_Bare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_200Tweeners)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_200EngineTweens)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
