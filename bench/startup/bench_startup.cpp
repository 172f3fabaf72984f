// Start-up: from the moment the program is started to the first frame that shows the main menu
// (the program prints "menu" then), headless, with no save and with a full one (every level
// played, every wallpaper open). The peer is a plain SDL program that starts, opens the same
// off-screen software surface and draws the wallpaper once: the floor under any start-up here.
#include "game/SaveData.h"

#include "foundation/io/CacheFile.h"

#include "engine/io/Paths.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// Starts the command, waits for the line "menu" on its output, and returns the seconds from the
// start to that line (negative when the program ended without it). The child is reaped.
double TimeToMenu(const std::vector<std::string>& command) {
    int out[2];
    if (pipe(out) != 0) return -1.0;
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
    double seconds = -1.0;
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
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    return seconds;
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
    int failures = 0;
    for (auto _ : state) {
        std::vector<std::string> cmd = command;
        fs::path folder;
        if (freshFolderEachTime) {
            folder = ScratchFolder("empty");
            cmd.push_back("--data-dir");
            cmd.push_back(folder.string());
        }
        double s = TimeToMenu(cmd);
        if (s < 0) {
            ++failures;
            s = 0;
        }
        state.SetIterationTime(s);
        if (!folder.empty()) fs::remove_all(folder);
    }
    state.counters["failures"] = failures;
}

void BM_StartupEmptySave(benchmark::State& state) {
    // A frame budget, so a program that never shows the menu ends (and counts as a failure).
    Report(state, {STARTUP_PROGRAM, "--headless", "--quit-on-menu", "--frames", "600"}, true);
}

void BM_StartupFullSave(benchmark::State& state) {
    fs::path folder = ScratchFolder("full");
    WriteFullSave(folder);
    // The program saves on quit; the same full save is read every time.
    Report(state, {STARTUP_PROGRAM, "--headless", "--quit-on-menu", "--frames", "600", "--data-dir", folder.string()},
           false);
    fs::remove_all(folder);
}

std::string self;

void BM_PeerPlainSdlFirstFrame(benchmark::State& state) { Report(state, {self, "--peer-first-frame"}, false); }

// The peer: SDL started, the off-screen software surface of the game's size, the wallpaper loaded
// and drawn stretched over it, one frame presented.
int PeerFirstFrame() {
    if (SDL_Init(0) != 0) return 1;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Surface* image = IMG_Load(STARTUP_WALLPAPER);
    if (!renderer || !image) return 1;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    std::fputs("menu\n", stdout);
    std::fflush(stdout);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(image);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    SDL_Quit();
    return 0;
}

} // namespace

BENCHMARK(BM_StartupEmptySave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupFullSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PeerPlainSdlFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--peer-first-frame") == 0) return PeerFirstFrame();
    self = fs::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
