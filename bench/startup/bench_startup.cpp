// Start-up: from the moment the program is started to the first frame that shows the main menu
// (the program prints "menu" then), headless and in a window, with no save and with a full one
// (every level played, every wallpaper open), and the peak resident memory at that frame. The
// peer is a plain SDL program that opens what the game opens (video, audio with its device, game
// controllers), loads a font with its Chinese glyphs, and draws the wallpaper and one line of
// text once, on the same off-screen software surface or in a window: the floor under any
// start-up here. The windowed cases run only where a display is (xvfb-run).
#include "game/SaveData.h"

#include "foundation/io/CacheFile.h"

#include "engine/io/Paths.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path ScratchFolder(const std::string& tag) {
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / ("tripletiles-startup-" + tag + "-" + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

struct Run {
    double seconds = -1.0; // negative when the program ended without the line
    double peakMegabytes = 0.0;
};

// Starts the command, waits for the line "menu" on its output, and measures the seconds from the
// start to that line. The program ends itself after that frame (--quit-on-menu), so its peak
// resident memory, read when it is reaped, is that of the first menu frame.
Run TimeToMenu(const std::vector<std::string>& command) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 1 /* O_WRONLY */, 0);
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Run run;
    double& seconds = run.seconds;
    if (rc == 0) {
        std::string seen;
        char buffer[256];
        ssize_t n = 0;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
            seen.append(buffer, static_cast<std::size_t>(n));
            if (seen.find("menu\n") != std::string::npos) {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                break;
            }
        }
        int status = 0;
        struct rusage usage {};
        wait4(pid, &status, 0, &usage);
        run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    close(out[0]);
    return run;
}

// A save of a player who has played everything: every level with stars, every wallpaper open.
void WriteFullSave(const fs::path& folder) {
    engine::Paths::SetPersistentDataPath(folder);
    VornPlugin::CacheFile::ResetRootDir();
    std::string levels;
    for (int i = 1; i <= 120; ++i) {
        if (i > 1) levels.append(",");
        levels.append("\"")
            .append(std::to_string(i))
            .append("\":{\"Stars\":")
            .append(std::to_string(1 + i % 3))
            .append("}");
    }
    std::string papers;
    for (int i = 0; i < 23; ++i) {
        if (i > 0) papers.append(",");
        papers.append("\"").append(std::to_string(i)).append("\":{\"IsLock\":false}");
    }
    const std::string text =
        "{\"ModGame\":{\"Coin\":99999,\"Diamond\":999,\"IsNoADS\":true,\"IsFirstPraise\":false,"
        "\"IsAlreadyPraise\":true,\"Prop_RevokeNum\":50,\"Prop_MagicNum\":50,\"Prop_ShufflingNum\":50,"
        "\"WallpaperInfo\":{" +
        papers +
        "},\"CurrentPaperIndex\":7},"
        "\"ModLevel\":{\"LevelInfo\":{" +
        levels + "},\"UnlockMaxLevel\":120}}";
    std::string error;
    if (!SaveData::Write(text, error)) std::fprintf(stderr, "cannot write the full save: %s\n", error.c_str());
}

void Report(benchmark::State& state, const std::vector<std::string>& command, bool freshFolderEachTime) {
    if (getenv("DISPLAY") == nullptr &&
        std::find(command.begin(), command.end(), std::string("--headless")) == command.end() &&
        std::find(command.begin(), command.end(), std::string("--peer-first-frame")) == command.end()) {
        state.SkipWithError("no display: run under xvfb-run for the windowed cases");
        return;
    }
    int failures = 0;
    double peak = 0.0;
    for (auto _ : state) {
        std::vector<std::string> cmd = command;
        fs::path folder;
        if (freshFolderEachTime) {
            folder = ScratchFolder("empty");
            cmd.push_back("--data-dir");
            cmd.push_back(folder.string());
        }
        Run run = TimeToMenu(cmd);
        double s = run.seconds;
        peak = std::max(peak, run.peakMegabytes);
        if (s < 0) {
            ++failures;
            s = 0;
        }
        state.SetIterationTime(s);
        if (!folder.empty()) fs::remove_all(folder);
    }
    state.counters["failures"] = failures;
    state.counters["peak_MB"] = peak;
}

// The program measured: the one built beside this benchmark, or another build's (to compare two
// commits in one run) named by TRIPLETILES_PROGRAM.
std::string Program() {
    const char* other = getenv("TRIPLETILES_PROGRAM");
    return other != nullptr && *other != '\0' ? other : STARTUP_PROGRAM;
}

void BM_StartupEmptySave(benchmark::State& state) {
    // A frame budget, so a program that never shows the menu ends (and counts as a failure).
    Report(state, {Program(), "--headless", "--quit-on-menu", "--frames", "600"}, true);
}

void BM_StartupFullSave(benchmark::State& state) {
    fs::path folder = ScratchFolder("full");
    WriteFullSave(folder);
    // The program saves on quit; the same full save is read every time.
    Report(state, {Program(), "--headless", "--quit-on-menu", "--frames", "600", "--data-dir", folder.string()}, false);
    fs::remove_all(folder);
}

void BM_StartupWindowedEmptySave(benchmark::State& state) {
    Report(state, {Program(), "--quit-on-menu", "--frames", "600"}, true);
}

std::string self;

void BM_PeerPlainSdlFirstFrame(benchmark::State& state) { Report(state, {self, "--peer-first-frame"}, false); }
void BM_PeerPlainSdlWindowFirstFrame(benchmark::State& state) { Report(state, {self, "--peer-window"}, false); }

// A font file that has the Chinese glyphs the menu's text needs, found as the game finds its own.
std::string FontWithChinese() {
    std::string file;
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, 0x4E2D); // 中
    FcCharSetAddChar(wanted, 0x9AD4); // 體
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}

// The peer: SDL started with video, audio and game controllers, the sound device open, the
// renderer of the game's size (an off-screen software surface, or a window), a font loaded, the
// wallpaper and one line of text drawn, one frame presented.
int PeerFirstFrame(bool windowed) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER) != 0) return 1;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    SDL_Surface* target = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (windowed) {
        window = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280, 0);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    } else {
        target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    }
    SDL_Surface* image = IMG_Load(STARTUP_WALLPAPER);
    if (!renderer || !image || TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFont(FontWithChinese().c_str(), 32);
    SDL_Surface* line =
        font ? TTF_RenderUTF8_Blended(font, "\xe5\xbc\x80\xe5\xa7\x8b Play", {255, 255, 255, 255}) : nullptr;
    if (!line) return 1;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, line);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_Rect at{40, 600, line->w, line->h};
    SDL_RenderCopy(renderer, text, nullptr, &at);
    SDL_RenderPresent(renderer);
    std::fputs("menu\n", stdout);
    std::fflush(stdout);
    SDL_DestroyTexture(text);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(line);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_FreeSurface(image);
    SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (target) SDL_FreeSurface(target);
    if (audio != 0) SDL_CloseAudioDevice(audio);
    SDL_Quit();
    return 0;
}

} // namespace

BENCHMARK(BM_StartupEmptySave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupFullSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PeerPlainSdlFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupWindowedEmptySave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PeerPlainSdlWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--peer-first-frame") == 0) return PeerFirstFrame(false);
    if (argc > 1 && std::strcmp(argv[1], "--peer-window") == 0) return PeerFirstFrame(true);
    self = fs::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
