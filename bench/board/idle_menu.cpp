// bench_board --idle-menu: the real program showing the main menu in a window, measured as CPU time
// per second of wall time, against a plain SDL loop that draws a screenshot of that same menu at
// 60 frames a second. Run it under a display (xvfb-run -a on a machine without one).
//
//   1. the menu standing still (video ads not ready, so the advertisement button does not wobble)
//   2. the menu with the advertisement button wobbling (its tween starts after the red-dot check),
//      for a new player: today's sign-in dialog, with its dim layer, stands over the menu
//   3. the plain loop: the PNG of the menu as one texture, cleared, copied and presented each frame
//   4. as 2, for a returning player who has taken today's sign-in already: no dialog over the menu
//
// Options: --program PATH (default: the program built with this bench), --seconds N (default 6),
// --repeats N (runs of each case, default 3; the median is shown), --driver NAME (render driver of
// both, default software).
#include "engine/render/PixelBuffer.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef GAME_PROGRAM
#define GAME_PROGRAM "tripletiles"
#endif

namespace {

using Clock = std::chrono::steady_clock;

std::string Fixed(double v, int digits) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
    return ec == std::errc() ? std::string(buf, p) : std::string("?");
}

// User plus system CPU seconds of a running process, every thread included (the same counts
// getrusage reports for a process), from /proc/PID/stat.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    // Fields 3.. follow the command name; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::strtod(field.c_str(), nullptr);
        if (i == 15) stime = std::strtod(field.c_str(), nullptr);
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

pid_t Spawn(const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Share of one core used by the process between `warm` and `warm + seconds` after it started.
double CoreShare(pid_t pid, double warm, double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(warm));
    double c0 = CpuSeconds(pid);
    auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    double c1 = CpuSeconds(pid);
    double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    if (c0 < 0 || c1 < 0 || wall <= 0) return -1;
    return (c1 - c0) / wall;
}

// The peer: the menu's picture drawn with nothing but SDL, paced to 60 frames a second.
[[noreturn]] void PlainLoop(const std::string& png, int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(1);
    SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    std::ifstream in(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto pixels = engine::PixelBuffer::Decode(bytes, png);
    if (!renderer || !pixels) _exit(1);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels->width, pixels->height);
    SDL_UpdateTexture(texture, nullptr, pixels->rgba.data(), pixels->width * 4);
    auto next = Clock::now();
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) _exit(0);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        next += frame;
        std::this_thread::sleep_until(next);
    }
}

} // namespace

int RunIdleMenu(int argc, char** argv) {
    std::string program = GAME_PROGRAM, driver = "software";
    double seconds = 6;
    int repeats = 3;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--program" && v) {
            program = v, ++i;
        } else if (a == "--driver" && v) {
            driver = v, ++i;
        } else if (a == "--repeats" && v && std::atoi(v) >= 1) {
            repeats = std::atoi(v), ++i;
        } else if (a == "--seconds" && v && std::strtod(v, nullptr) >= 1) {
            seconds = std::strtod(v, nullptr), ++i;
        } else {
            std::fprintf(
                stderr,
                "usage: bench_board --idle-menu [--program PATH] [--seconds N] [--repeats N] [--driver NAME]\n");
            return 2;
        }
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "bench_board --idle-menu: no display (run under xvfb-run -a)\n");
        return 1;
    }
    setenv("SDL_RENDER_DRIVER", driver.c_str(), 1);
    const auto dir = std::filesystem::temp_directory_path() / ("bench_idle_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "still");
    std::error_code ec;
    // Video ads never ready: nothing on the menu moves.
    std::ofstream(dir / "still" / "DesktopHost.json") << "{\"VideoAdsReady\": false}\n";

    // The picture the peer draws: the menu as the program shows it in the window.
    const std::string png = (dir / "menu.png").string();
    {
        pid_t shot = Spawn({program, "--data-dir", (dir / "still").string(), "--frames", "120", "--screenshot", png});
        int status = 0;
        waitpid(shot, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "bench_board --idle-menu: %s gave no screenshot\n", program.c_str());
            return 1;
        }
    }
    std::ifstream in(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto picture = engine::PixelBuffer::Decode(bytes, png);
    if (!picture) return 1;

    // The cases in turn, `repeats` times, so that a slow spell of the machine touches all of them
    // alike; each figure is the median of its runs.
    std::vector<double> stills, wobbles, plains, returnings;
    for (int r = 0; r < repeats; ++r) {
        pid_t still = Spawn({program, "--data-dir", (dir / "still").string()});
        stills.push_back(CoreShare(still, 3, seconds));
        Stop(still);
        // The red-dot check runs every 10 s; the wobble is measured once it has begun.
        std::filesystem::remove_all(dir / "wobble", ec);
        std::filesystem::create_directories(dir / "wobble");
        pid_t wobble = Spawn({program, "--data-dir", (dir / "wobble").string()});
        wobbles.push_back(CoreShare(wobble, 12, seconds));
        Stop(wobble);
        pid_t plain = fork();
        if (plain == 0) PlainLoop(png, picture->width, picture->height);
        plains.push_back(CoreShare(plain, 2, seconds));
        Stop(plain);
        // A save whose sign-in was taken today (the game's own save document, one member only).
        std::filesystem::remove_all(dir / "returning", ec);
        std::filesystem::create_directories(dir / "returning");
        std::ofstream(dir / "returning" / "SaveData")
            << "{\"ModDailySign\": {\"LastSignTime\": " << static_cast<long long>(std::time(nullptr))
            << ", \"DayNum\": 1}}\n";
        pid_t returning = Spawn({program, "--data-dir", (dir / "returning").string()});
        returnings.push_back(CoreShare(returning, 12, seconds));
        Stop(returning);
    }
    const double stillShare = Median(stills), wobbleShare = Median(wobbles), plainShare = Median(plains);
    const double returningShare = Median(returnings);
    std::filesystem::remove_all(dir, ec);

    auto pct = [](double share) { return share < 0 ? std::string("?") : Fixed(share * 100, 1) + " %"; };
    std::printf("idle menu: %s, window %dx%d, %s s measured per run, median of %d runs\n", program.c_str(),
                picture->width, picture->height, Fixed(seconds, 1).c_str(), repeats);
    std::printf("%-52s %12s\n", "CPU per second of wall time (one core = 100 %)", "");
    std::printf("%-52s %12s\n", "program, menu standing still", pct(stillShare).c_str());
    std::printf("%-52s %12s\n", "program, advertisement button wobbling", pct(wobbleShare).c_str());
    std::printf("%-52s %12s\n", "plain SDL loop drawing the menu's picture, 60 Hz", pct(plainShare).c_str());
    std::printf("%-52s %12s\n", "program, returning player (no dialog), wobbling", pct(returningShare).c_str());
    const bool ratios = plainShare > 0 && stillShare >= 0 && wobbleShare >= 0;
    if (ratios) {
        std::printf("ratio still/plain %s, wobbling/plain %s\n", Fixed(stillShare / plainShare, 2).c_str(),
                    Fixed(wobbleShare / plainShare, 2).c_str());
    }
    std::printf("goal still <= 5 %% of a core: %s; wobbling <= 1.2 x plain: %s\n",
                stillShare >= 0 && stillShare <= 0.05 ? "met" : "NOT met",
                ratios && wobbleShare <= 1.2 * plainShare ? "met" : "NOT met");
    if (plainShare > 0 && returningShare >= 0) {
        std::printf("ratio returning player wobbling/plain %s; goal <= 1.2 x plain: %s\n",
                    Fixed(returningShare / plainShare, 2).c_str(),
                    returningShare <= 1.2 * plainShare ? "met" : "NOT met");
    }
    return 0;
}
