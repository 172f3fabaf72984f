// The largest shipped level played to its end through taps at the blocks' window pixels, one frame
// of 1/60 s at a time, timing each frame three ways: our own work (the frame less the time spent
// inside the renderer's calls), the whole frame, and the very same triangles of that frame sent
// again straight to SDL_RenderGeometryRaw on the same renderer right after it.
//
//   bench_board            the headless software renderer
//   bench_board --window   a window with the OpenGL renderer (xvfb-run -a on a machine without a display)
//
//   bench_board --idle-menu  the program's main menu in a window, CPU per second (see idle_menu.cpp)
//
// Other options: --tap-frames N (frames between taps, default 15), --max-frames N, --level N,
// --size WxH (default 720x1280), --driver NAME (render driver of the window, default opengl),
// --seed N (of the deal, default 1), --screenshot N FILE (the frame after N frames as a PNG, to
// compare two builds' pixels).
#include "screens/common/ScreenPorts.h"
#include "screens/board/BlockItemView.h"
#include "screens/board/BoardLinks.h"
#include "screens/board/GameBoard.h"
#include "screens/dialogs/LevelDialogs.h"

#include "game/Client.h"
#include "game/EventModule.h"
#include "game/GameRandom.h"
#include "game/GameModule.h"
#include "game/LevelData.h"
#include "game/LevelModule.h"
#include "game/Utility.h"

#include "foundation/db/JsonLiteDB.h"
#include "foundation/localization/LocalizedDict.h"
#include "foundation/localization/Localization.h"

#include "ui/UIMod.h"
#include "ui/UIRegistration.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "engine/render/Batch.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISystem.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <unistd.h>
#include <vector>

using namespace engine;

// ---- time spent inside the renderer ----
// Every renderer call the engine makes is linked to a wrapper here (see CMakeLists.txt). The wrappers
// add the time spent in SDL to one counter and, while a frame is being recorded, keep a copy of its
// triangles for the plain replay. The copying is timed too and taken off the frame: it is ours, not
// the game's.

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

struct RecordedRun {
    SDL_Texture* texture = nullptr;
    std::vector<Vertex> vertices;
};

struct RendererClock {
    std::int64_t insideNs = 0;   // time inside SDL's renderer calls
    std::int64_t uploadNs = 0;   // of which: making and filling textures
    std::int64_t overheadNs = 0; // the bench's own recording
    bool recording = false;
    std::vector<RecordedRun> runs;
    std::unordered_set<SDL_Texture*> destroyed; // during the recorded frame
    void Reset() {
        insideNs = uploadNs = overheadNs = 0;
        runs.clear();
        destroyed.clear();
    }
};

RendererClock& RC() {
    static RendererClock c;
    return c;
}

// Times one call into SDL and adds it to the counter.
template <class F>
auto Inside(F&& f, bool upload = false) {
    std::int64_t t0 = NowNs();
    if constexpr (std::is_void_v<decltype(f())>) {
        f();
        std::int64_t d = NowNs() - t0;
        RC().insideNs += d;
        if (upload) RC().uploadNs += d;
    } else {
        auto r = f();
        std::int64_t d = NowNs() - t0;
        RC().insideNs += d;
        if (upload) RC().uploadNs += d;
        return r;
    }
}

} // namespace

extern "C" {
int __real_SDL_RenderGeometryRaw(SDL_Renderer*, SDL_Texture*, const float*, int, const SDL_Color*, int, const float*,
                                 int, int, const void*, int, int);
int __real_SDL_RenderClear(SDL_Renderer*);
void __real_SDL_RenderPresent(SDL_Renderer*);
int __real_SDL_RenderReadPixels(SDL_Renderer*, const SDL_Rect*, Uint32, void*, int);
int __real_SDL_RenderSetClipRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_SetRenderDrawColor(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8);
int __real_SDL_SetRenderDrawBlendMode(SDL_Renderer*, SDL_BlendMode);
SDL_Texture* __real_SDL_CreateTexture(SDL_Renderer*, Uint32, int, int, int);
int __real_SDL_UpdateTexture(SDL_Texture*, const SDL_Rect*, const void*, int);
void __real_SDL_DestroyTexture(SDL_Texture*);
int __real_SDL_SetTextureBlendMode(SDL_Texture*, SDL_BlendMode);
int __real_SDL_SetTextureScaleMode(SDL_Texture*, SDL_ScaleMode);
int __real_SDL_SetRenderTarget(SDL_Renderer*, SDL_Texture*);
int __real_SDL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
int __real_SDL_RenderFillRect(SDL_Renderer*, const SDL_Rect*);

int __wrap_SDL_RenderGeometryRaw(SDL_Renderer* r, SDL_Texture* t, const float* xy, int xyStride, const SDL_Color* color,
                                 int colorStride, const float* uv, int uvStride, int n, const void* indices, int ni,
                                 int si) {
    if (RC().recording) {
        std::int64_t t0 = NowNs();
        RecordedRun run;
        run.texture = t;
        run.vertices.resize(static_cast<std::size_t>(std::max(n, 0)));
        for (int i = 0; i < n; ++i) {
            const auto* p = reinterpret_cast<const float*>(reinterpret_cast<const char*>(xy) +
                                                           static_cast<std::ptrdiff_t>(i) * xyStride);
            const auto* c = reinterpret_cast<const SDL_Color*>(reinterpret_cast<const char*>(color) +
                                                               static_cast<std::ptrdiff_t>(i) * colorStride);
            const auto* q = reinterpret_cast<const float*>(reinterpret_cast<const char*>(uv) +
                                                           static_cast<std::ptrdiff_t>(i) * uvStride);
            run.vertices[static_cast<std::size_t>(i)] = Vertex{p[0], p[1], c->r, c->g, c->b, c->a, q[0], q[1]};
        }
        RC().runs.push_back(std::move(run));
        RC().overheadNs += NowNs() - t0;
    }
    return Inside([&] {
        return __real_SDL_RenderGeometryRaw(r, t, xy, xyStride, color, colorStride, uv, uvStride, n, indices, ni, si);
    });
}
int __wrap_SDL_RenderClear(SDL_Renderer* r) {
    return Inside([&] { return __real_SDL_RenderClear(r); });
}
void __wrap_SDL_RenderPresent(SDL_Renderer* r) {
    Inside([&] { __real_SDL_RenderPresent(r); });
}
int __wrap_SDL_RenderReadPixels(SDL_Renderer* r, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch) {
    return Inside([&] { return __real_SDL_RenderReadPixels(r, rect, format, pixels, pitch); });
}
int __wrap_SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
    return Inside([&] { return __real_SDL_RenderSetClipRect(r, rect); });
}
int __wrap_SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 cr, Uint8 cg, Uint8 cb, Uint8 ca) {
    return Inside([&] { return __real_SDL_SetRenderDrawColor(r, cr, cg, cb, ca); });
}
int __wrap_SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode m) {
    return Inside([&] { return __real_SDL_SetRenderDrawBlendMode(r, m); });
}
SDL_Texture* __wrap_SDL_CreateTexture(SDL_Renderer* r, Uint32 format, int access, int w, int h) {
    return Inside([&] { return __real_SDL_CreateTexture(r, format, access, w, h); }, true);
}
int __wrap_SDL_UpdateTexture(SDL_Texture* t, const SDL_Rect* rect, const void* pixels, int pitch) {
    return Inside([&] { return __real_SDL_UpdateTexture(t, rect, pixels, pitch); }, true);
}
void __wrap_SDL_DestroyTexture(SDL_Texture* t) {
    if (RC().recording) RC().destroyed.insert(t);
    Inside([&] { __real_SDL_DestroyTexture(t); }, true);
}
int __wrap_SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode m) {
    return Inside([&] { return __real_SDL_SetTextureBlendMode(t, m); }, true);
}
int __wrap_SDL_SetTextureScaleMode(SDL_Texture* t, SDL_ScaleMode m) {
    return Inside([&] { return __real_SDL_SetTextureScaleMode(t, m); }, true);
}
// The device draws into a frame texture and copies it to the output (switching targets sends
// what was queued for the one before).
int __wrap_SDL_SetRenderTarget(SDL_Renderer* r, SDL_Texture* t) {
    return Inside([&] { return __real_SDL_SetRenderTarget(r, t); });
}
int __wrap_SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* from, const SDL_Rect* to) {
    return Inside([&] { return __real_SDL_RenderCopy(r, t, from, to); });
}
int __wrap_SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
    return Inside([&] { return __real_SDL_RenderFillRect(r, rect); });
}
} // extern "C"

namespace {

constexpr float DT = 1.0f / 60.0f;

struct Options {
    bool window = false;
    int tapFrames = 15;
    int maxFrames = 30000;
    int level = 0; // 0: the largest
    int width = 720;
    int height = 1280;
    std::string driver = "opengl";
    int seed = 1;
    int shotFrame = -1;
    std::string shotFile;
};

bool ParseInt(const char* s, int& out) {
    const char* end = s + std::char_traits<char>::length(s);
    auto [p, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && p == end;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--window") {
            o.window = true;
        } else if (a == "--tap-frames") {
            const char* v = value();
            if (!v || !ParseInt(v, o.tapFrames) || o.tapFrames < 1) return false;
        } else if (a == "--max-frames") {
            const char* v = value();
            if (!v || !ParseInt(v, o.maxFrames) || o.maxFrames < 1) return false;
        } else if (a == "--level") {
            const char* v = value();
            if (!v || !ParseInt(v, o.level) || o.level < 1) return false;
        } else if (a == "--size") {
            const char* v = value();
            std::string s = v ? v : "";
            auto x = s.find('x');
            if (x == std::string::npos || !ParseInt(s.substr(0, x).c_str(), o.width) ||
                !ParseInt(s.substr(x + 1).c_str(), o.height) || o.width < 90 || o.height < 160)
                return false;
        } else if (a == "--seed") {
            const char* v = value();
            if (!v || !ParseInt(v, o.seed)) return false;
        } else if (a == "--screenshot") {
            const char* n = value();
            const char* f = value();
            if (!n || !f || !ParseInt(n, o.shotFrame) || o.shotFrame < 1) return false;
            o.shotFile = f;
        } else if (a == "--driver") {
            const char* v = value();
            if (!v) return false;
            o.driver = v;
        } else {
            return false;
        }
    }
    return true;
}

// Milliseconds with three decimals, the same whatever the locale.
std::string Ms(double ns) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, ns / 1e6, std::chars_format::fixed, 3);
    return ec == std::errc() ? std::string(buf, p) : std::string("?");
}
std::string Fixed(double v, int digits) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
    return ec == std::errc() ? std::string(buf, p) : std::string("?");
}

struct Stats {
    double mean = 0, p99 = 0, max = 0;
};

Stats Summarise(std::vector<std::int64_t> v) {
    Stats s;
    if (v.empty()) return s;
    double sum = 0;
    for (auto x : v) sum += static_cast<double>(x);
    s.mean = sum / static_cast<double>(v.size());
    std::sort(v.begin(), v.end());
    // Nearest rank.
    std::size_t rank = (v.size() * 99 + 99) / 100;
    s.p99 = static_cast<double>(v[std::min(v.size(), std::max<std::size_t>(rank, 1)) - 1]);
    s.max = static_cast<double>(v.back());
    return s;
}

void SetLanguage(VornPlugin::LanguageEnum lang) {
    VornPlugin::Localization::Init(lang);
    auto& dict = VornPlugin::LocalizedDict::Ins();
    dict.UnLoad();
    for (const char* table : {"LumetText", "ScriptText", "UIPrefabText"}) dict.Load(table);
}

template <class T>
T* FindInScene() {
    for (GameObject* root : GameObject::GetRootObjects())
        if (T* t = root->GetComponentInChildren<T>()) return t;
    return nullptr;
}

// A tap that helps clear the board: a face two of which wait in the store, else the face the most
// of which are in reach together with those waiting.
BlockItemView* WinningPick(const LevelModule& rules, const std::vector<BlockItemView*>& views) {
    std::map<BlockType, int> store, reach;
    for (const BlockData* b : rules.listStoreBlockData) ++store[b->Type];
    for (const BlockItemView* v : views) ++reach[v->data->Type];
    BlockItemView* best = nullptr;
    int bestScore = -1;
    for (BlockItemView* v : views) {
        BlockType face = v->data->Type;
        int inStore = store.count(face) ? store[face] : 0;
        int score = inStore == 2 ? 1000 : (inStore + reach[face] >= 3 ? 100 + inStore * 10 + reach[face] : reach[face]);
        if (score > bestScore) best = v, bestScore = score;
    }
    return best;
}

// ---- a winning order of picks ----
// Greedy taps lose the large levels, so the picks are planned first: a depth-first search over the
// blocks still on the board, with the rules' own cover test, the most promising pick tried first.

constexpr int WORDS = 8; // up to 512 blocks
using Bits = std::array<std::uint64_t, WORDS>;

bool Has(const Bits& b, int i) { return (b[static_cast<std::size_t>(i >> 6)] >> (i & 63)) & 1u; }
void Set(Bits& b, int i, bool on) {
    auto& w = b[static_cast<std::size_t>(i >> 6)];
    std::uint64_t m = std::uint64_t{1} << (i & 63);
    w = on ? (w | m) : (w & ~m);
}
bool Meets(const Bits& a, const Bits& b) {
    for (int w = 0; w < WORDS; ++w)
        if (a[static_cast<std::size_t>(w)] & b[static_cast<std::size_t>(w)]) return true;
    return false;
}
struct BitsHash {
    std::size_t operator()(const Bits& b) const {
        std::uint64_t h = 1469598103934665603ull;
        for (auto w : b) h = (h ^ w) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

class Planner {
public:
    explicit Planner(LevelModule& rules) {
        blocks_ = rules.listBlockData;
        const int n = static_cast<int>(blocks_.size());
        cover_.assign(static_cast<std::size_t>(n), Bits{});
        // Which blocks cover which: with only block j on the board, is block i covered?
        std::vector<std::pair<int, std::vector<BlockData*>>> saved = rules.dicFloorsBlock;
        for (int j = 0; j < n; ++j) {
            for (auto& [floor, list] : rules.dicFloorsBlock) {
                list.clear();
                if (floor == blocks_[static_cast<std::size_t>(j)]->Floor)
                    list.push_back(blocks_[static_cast<std::size_t>(j)]);
            }
            for (int i = 0; i < n; ++i) {
                const BlockData* b = blocks_[static_cast<std::size_t>(i)];
                if (i != j && rules.IsBeCovered(10 - b->Floor, b->X, b->Y))
                    Set(cover_[static_cast<std::size_t>(i)], j, true);
            }
        }
        rules.dicFloorsBlock = saved;
    }

    // The blocks in pick order, or empty when no win was found within the node budget.
    std::vector<BlockData*> Plan(long budget) {
        const int n = static_cast<int>(blocks_.size());
        if (n > WORDS * 64) return {};
        Bits all{};
        for (int i = 0; i < n; ++i) Set(all, i, true);
        std::vector<int> order;
        budget_ = budget;
        std::map<int, int> store;
        if (!Search(all, store, n, order)) return {};
        std::vector<BlockData*> out;
        for (int i : order) out.push_back(blocks_[static_cast<std::size_t>(i)]);
        return out;
    }
    long Nodes() const { return nodes_; }

private:
    bool Search(Bits& left, std::map<int, int>& store, int remaining, std::vector<int>& order) {
        if (remaining == 0) return true;
        if (++nodes_ > budget_ || !seen_.insert(left).second) return false;
        int held = 0;
        for (auto& [face, count] : store) held += count;
        std::vector<int> free;
        std::map<int, int> reach;
        for (int i = 0; i < static_cast<int>(blocks_.size()); ++i) {
            if (Has(left, i) && !Meets(cover_[static_cast<std::size_t>(i)], left)) {
                free.push_back(i);
                ++reach[static_cast<int>(blocks_[static_cast<std::size_t>(i)]->Type)];
            }
        }
        auto score = [&](int i) {
            int face = static_cast<int>(blocks_[static_cast<std::size_t>(i)]->Type);
            int inStore = store.count(face) ? store[face] : 0;
            return inStore == 2 ? 1000 : (inStore + reach[face] >= 3 ? 100 + inStore * 10 + reach[face] : reach[face]);
        };
        std::stable_sort(free.begin(), free.end(), [&](int a, int b) { return score(a) > score(b); });
        for (int i : free) {
            int face = static_cast<int>(blocks_[static_cast<std::size_t>(i)]->Type);
            int before = store[face];
            // A seventh block that makes no triple loses.
            if (before < 2 && held + 1 >= LevelModule::MAX_STORE_NUM) continue;
            store[face] = (before + 1) % 3;
            Set(left, i, false);
            order.push_back(i);
            if (Search(left, store, remaining - 1, order)) return true;
            order.pop_back();
            Set(left, i, true);
            store[face] = before;
            if (nodes_ > budget_) return false;
        }
        return false;
    }

    std::vector<BlockData*> blocks_;
    std::vector<Bits> cover_;
    std::unordered_set<Bits, BitsHash> seen_;
    long budget_ = 0;
    long nodes_ = 0;
};

// Waits for the frame to be really drawn, the same way on both paths.
void Finish(SDL_Renderer* r) {
    std::uint8_t pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
}

} // namespace

int RunIdleMenu(int argc, char** argv);

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--idle-menu") return RunIdleMenu(argc, argv);
    Options opt;
    if (!Parse(argc, argv, opt)) {
        std::fprintf(stderr, "usage: bench_board [--window] [--driver NAME] [--tap-frames N] [--max-frames N] [--level "
                             "N] [--size WxH] [--seed N]\n");
        return 2;
    }
    if (opt.window) SDL_SetHint(SDL_HINT_RENDER_DRIVER, opt.driver.c_str());
    // Only warnings and errors: the board logs a line now and then, and printing is not the frame's work.
    Log::SetConsoleLevel(LogLevel::Warning);

    // Player data goes to a folder of its own, so the bench neither reads nor changes a real save.
    std::string dataDir =
        (std::filesystem::temp_directory_path() / ("bench_board_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dataDir);
    Paths::SetPersistentDataPath(dataDir);

    ApplicationOptions ao;
    ao.headless = !opt.window;
    ao.dataDir = dataDir;
    Application::Init(ao);
    RenderDeviceOptions ro;
    ro.headless = !opt.window;
    ro.windowWidth = opt.width;
    ro.windowHeight = opt.height;
    ro.vsync = false;
    std::unique_ptr<RenderDevice> device = RenderDevice::Create(ro);
    if (!device) {
        std::fprintf(stderr, "bench_board: no renderer\n");
        return 1;
    }
    if (opt.window && device->IsHeadless()) {
        std::fprintf(stderr,
                     "bench_board: --window asked for but no display could be opened (run under xvfb-run -a)\n");
        return 1;
    }
    Screen::SetSize(device->Width(), device->Height());
    UISystem::Install(nullptr);
    VornUI::RegisterTypes();
    // The rules open the level-end dialogs and play sounds through the screens, as in the game.
    ScreenPorts::Install();
    Tween::SetRandomSeed(7);
    SetLanguage(VornPlugin::LanguageEnum::en);

    GameObject* root = GameObject::Create("ModMenu", std::make_unique<RectTransform>());
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    root->AddComponent<GraphicRaycaster>();
    auto* stack = root->AddComponent<VornUI::UIMod<>>();
    BoardLinks::SetMenuStack(stack);
    EventSystem* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Canvas::ForceUpdateCanvases();

    Client* client = Client::Create();
    client->Add<EventModule>();
    GameModule& game = client->Add<GameModule>();
    LevelModule& rules = client->Add<LevelModule>();
    client->Inited = true;
    GameObject::Create("Utility")->AddComponent<Utility>();
    game.CurrentPaperIndex = 3;

    auto data = Resources::Load<TextAsset>("Data");
    if (!data) {
        std::fprintf(stderr, "bench_board: the level tables (Resources/Data) are missing\n");
        return 1;
    }
    {
        auto db = std::make_shared<VornPlugin::Data::JsonLiteDB::JsonLiteDB>();
        db->Load(std::string_view(data->text));
        rules.LoadTables(*db);
    }
    // The level with the most blocks (the first of equals).
    int level = opt.level, blocks = 0;
    for (LevelData* d : rules.GetLevelDatas()) {
        int n = 0;
        for (const FloorData* f : d->Blocks) n += f ? static_cast<int>(f->posBlock.size()) : 0;
        if (opt.level ? d->Level == opt.level : n > blocks) {
            level = d->Level;
            blocks = n;
        }
    }
    if (level <= 0 || !rules.GetLevelData(level)) {
        std::fprintf(stderr, "bench_board: no such level\n");
        return 1;
    }

    // ---- the frame: input (with the pending tap), the game's work, then drawing ----
    std::optional<Vector2> pendingTap; // window pixel, origin top-left
    Application::SetInputHook([&] {
        UISystem::PollEvents();
        if (pendingTap) {
            Vector2 at{pendingTap->x, static_cast<float>(Screen::height()) - pendingTap->y};
            events->PointerMove(-1, at);
            events->PointerDown(-1, at);
            events->PointerUp(-1, at);
            pendingTap.reset();
        }
    });
    const Color clear = Color::black();
    SDL_Renderer* sdl = device->NativeRenderer();
    std::int64_t drawStart = 0, drawEnd = 0, drawInside = 0;
    Application::SetRenderHook([&] {
        drawStart = NowNs();
        drawInside = RC().insideNs;
        device->BeginFrame(clear);
        UIRenderer::Draw(*device);
        device->GetBatch().Flush();
        // The device sends a frame's geometry at EndFrame (or not at all when the frame is unchanged).
        device->EndFrame();
        Finish(sdl);
        drawInside = RC().insideNs - drawInside;
        drawEnd = NowNs();
    });

    // The same deal on every run and renderer.
    GameRandom::Seed(opt.seed);
    rules.InitLevel(level);
    if (level >= rules.UnlockMaxLevel) rules.UnlockMaxLevel = level;
    std::int64_t planStart = NowNs();
    Planner planner(rules);
    std::vector<BlockData*> plan = planner.Plan(2'000'000);
    std::printf("plan: %s after %ld positions (%s ms)\n", plan.empty() ? "none found, greedy taps" : "a win",
                planner.Nodes(), Ms(static_cast<double>(NowNs() - planStart)).c_str());
    std::size_t planned = 0;
    GameBoard::Show();

    std::vector<std::int64_t> own, whole, inside, plain, uploads, drawOwn;
    std::uint64_t runsTotal = 0, trianglesTotal = 0, skippedRuns = 0;
    int taps = 0, frame = 0, sinceTap = 0, endFrames = -1;
    std::string outcome = "frame budget spent";
    for (; frame < opt.maxFrames; ++frame) {
        GameBoard* board = GameBoard::Ins;
        // Decide the next tap between frames; it reaches the event system in the frame's input.
        if (endFrames < 0 && board && !board->IsFlying() && rules.IsLevelStart && ++sinceTap >= opt.tapFrames) {
            auto views = board->PickableViews();
            // Never more in the store than the plan allows while picks are still flying.
            bool room = rules.listStoreBlockData.size() + 1 < static_cast<std::size_t>(LevelModule::MAX_STORE_NUM) ||
                        rules.isAllBlocksFlyEnd();
            BlockItemView* v = nullptr;
            if (planned < plan.size()) {
                for (BlockItemView* candidate : views)
                    if (candidate->data == plan[planned]) v = candidate;
            } else if (plan.empty()) {
                v = WinningPick(rules, views);
            }
            if (v && room) {
                ++planned;
                pendingTap = board->ScreenPixelOf(v);
                ++taps;
                sinceTap = 0;
            }
        }

        if (frame + 1 == opt.shotFrame) device->RequestScreenshot(opt.shotFile);
        RC().Reset();
        RC().recording = true;
        std::int64_t t0 = NowNs();
        Application::Step(DT);
        std::int64_t t1 = NowNs();
        RC().recording = false;
        std::int64_t frameNs = t1 - t0 - RC().overheadNs;
        whole.push_back(frameNs);
        inside.push_back(RC().insideNs);
        uploads.push_back(RC().uploadNs);
        own.push_back(frameNs - RC().insideNs);
        drawOwn.push_back(drawEnd - drawStart - drawInside - RC().overheadNs);

        // The same triangles, straight to SDL on the same renderer.
        std::int64_t p0 = NowNs();
        __real_SDL_RenderSetClipRect(sdl, nullptr);
        __real_SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        __real_SDL_RenderClear(sdl);
        constexpr int STRIDE = static_cast<int>(sizeof(Vertex));
        for (const RecordedRun& run : RC().runs) {
            if (run.texture && RC().destroyed.count(run.texture)) continue;
            const Vertex* v = run.vertices.data();
            __real_SDL_RenderGeometryRaw(sdl, run.texture, &v->x, STRIDE, reinterpret_cast<const SDL_Color*>(&v->r),
                                         STRIDE, &v->u, STRIDE, static_cast<int>(run.vertices.size()), nullptr, 0, 0);
        }
        {
            std::uint8_t pixel[4];
            SDL_Rect one{0, 0, 1, 1};
            __real_SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
        }
        __real_SDL_RenderPresent(sdl);
        plain.push_back(NowNs() - p0);
        for (const RecordedRun& run : RC().runs) {
            if (run.texture && RC().destroyed.count(run.texture)) {
                ++skippedRuns;
                continue;
            }
            ++runsTotal;
            trianglesTotal += run.vertices.size() / 3;
        }

        // The level ends with the win or the loss dialog; a second more of it is timed too.
        if (endFrames < 0) {
            if (FindInScene<GameWinDialog>()) {
                outcome = "won";
                endFrames = 60;
            } else if (FindInScene<GameFailedPreDialog>() || FindInScene<GameFailedDialog>()) {
                outcome = "lost";
                endFrames = 60;
            }
        } else if (--endFrames == 0) {
            ++frame;
            break;
        }
    }

    Stats sOwn = Summarise(own), sWhole = Summarise(whole), sInside = Summarise(inside), sPlain = Summarise(plain),
          sUpload = Summarise(uploads), sDrawOwn = Summarise(drawOwn);
    auto ratio = [](double a, double b) { return b > 0 ? Fixed(a / b, 2) : std::string("-"); };
    std::string renderer = device->RendererName() + (device->IsHeadless() ? " (headless surface)" : " (window)");
    std::printf("renderer: %s, %dx%d\n", renderer.c_str(), device->Width(), device->Height());
    std::printf("level %d: %d blocks; %d frames of 1/60 s, %d taps (one every %d frames at most), %s\n", level, blocks,
                frame, taps, opt.tapFrames, outcome.c_str());
    std::printf("per frame: %s geometry calls, %s triangles (mean)%s\n",
                Fixed(frame ? double(runsTotal) / frame : 0, 1).c_str(),
                Fixed(frame ? double(trianglesTotal) / frame : 0, 1).c_str(),
                skippedRuns ? (", " + std::to_string(skippedRuns) + " runs not replayed (texture gone)").c_str() : "");
    std::printf("%-48s %10s %10s %10s\n", "milliseconds per frame", "mean", "p99", "max");
    auto row = [](const char* name, const Stats& s) {
        std::printf("%-48s %10s %10s %10s\n", name, Ms(s.mean).c_str(), Ms(s.p99).c_str(), Ms(s.max).c_str());
    };
    row("own work (frame less renderer calls)", sOwn);
    row("  of which drawing (draw list, layout, meshes)", sDrawOwn);
    row("inside renderer calls", sInside);
    row("  of which texture uploads", sUpload);
    row("whole frame (ours)", sWhole);
    row("plain SDL_RenderGeometryRaw replay", sPlain);
    std::printf("ratio ours/plain, whole frame:   mean %s  p99 %s\n", ratio(sWhole.mean, sPlain.mean).c_str(),
                ratio(sWhole.p99, sPlain.p99).c_str());
    std::printf("ratio own work/plain frame:      mean %s  p99 %s\n", ratio(sOwn.mean, sPlain.mean).c_str(),
                ratio(sOwn.p99, sPlain.p99).c_str());
    std::printf("own work target: mean under 1 ms: %s\n", sOwn.mean < 1e6 ? "met" : "NOT met");

    Application::SetInputHook(nullptr);
    Application::SetRenderHook(nullptr);
    BoardLinks::SetMenuStack(nullptr);
    Tween::KillAll();
    Application::Shutdown();
    UISystem::Uninstall();
    device.reset();
    MainThreadQueue::Clear();
    Client::Ins = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return 0;
}
