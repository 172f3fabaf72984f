// Support code every test folder needs alike: a scratch folder removed afterwards, whole files
// written and read back, a capture of log lines, and a headless engine and window.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <ctime>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it. The tag only
// makes a left-over folder easy to trace to its tests.
class TempDir {
public:
    explicit TempDir(const std::string& tag = "test") {
        std::string pattern = (std::filesystem::temp_directory_path() / ("tt-" + tag + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Writes the bytes as the whole file, making its folders first.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The whole file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every log line of at least the given level written while it lives.
class LogCapture {
public:
    explicit LogCapture(engine::LogLevel least = engine::LogLevel::Info) {
        token_ = engine::Log::AddListener([this, least](engine::LogLevel level, const std::string& line) {
            if (level < least) return;
            levels_.push_back(level);
            lines.push_back(line);
        });
    }
    ~LogCapture() { engine::Log::RemoveListener(token_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(engine::LogLevel level) const {
        int n = 0;
        for (engine::LogLevel l : levels_) n += l == level ? 1 : 0;
        return n;
    }
    // How many lines of that level contain the text.
    int Count(engine::LogLevel level, const std::string& text) const {
        int n = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (levels_[i] == level && lines[i].find(text) != std::string::npos) ++n;
        }
        return n;
    }
    int Errors() const { return Count(engine::LogLevel::Error); }
    int Total() const { return static_cast<int>(lines.size()); }
    bool Contains(const std::string& text) const {
        for (const auto& line : lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    void Clear() {
        levels_.clear();
        lines.clear();
    }

    std::vector<std::string> lines; // the kept lines, oldest first

private:
    std::uint64_t token_ = 0;
    std::vector<engine::LogLevel> levels_; // the level of each of `lines`
};

// A keyboard event handed to the input, as SDL would deliver it, then one frame of `dt`.
inline void SendKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, float dt) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    engine::Input::HandleEvent(e);
    engine::Input::NextFrame();
    engine::Application::Step(dt);
}

// The engine started afresh with no window of its own.
inline void RestartHeadless() {
    engine::Application::Shutdown();
    engine::ApplicationOptions options;
    options.headless = true;
    engine::Application::Init(options);
}

// A headless device for a window of w x h pixels, with the screen set to that size (null, and the
// screen untouched, when the device cannot be made).
inline std::unique_ptr<engine::RenderDevice> HeadlessWindow(int w, int h) {
    engine::RenderDeviceOptions options;
    options.headless = true;
    options.windowWidth = w;
    options.windowHeight = h;
    auto device = engine::RenderDevice::Create(options);
    if (device) engine::Screen::SetSize(w, h);
    return device;
}

// A window of w x h pixels drawn by the named render driver, with the screen set to that size.
// Without a display or such a renderer it may be headless or drawn by another one.
inline std::unique_ptr<engine::RenderDevice> WindowOn(const std::string& renderer, int w, int h) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer.c_str());
    engine::RenderDeviceOptions options;
    options.windowWidth = w;
    options.windowHeight = h;
    options.vsync = false;
    auto device = engine::RenderDevice::Create(options);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    if (device) engine::Screen::SetSize(w, h);
    return device;
}

// An image whose every texel tells where it came from: blue is BLOCK_MARK everywhere, red and green
// count the BLOCK_SIZE-texel block it is in (16 apart), so a frame pixel shows which block it was
// drawn from, and a pixel read from outside the image stands out.
constexpr int BLOCK_SIZE = 30;
constexpr std::uint8_t BLOCK_MARK = 200;

inline engine::PixelRGBA BlockColour(int tx, int ty) {
    return {static_cast<std::uint8_t>((tx / BLOCK_SIZE % 16) * 16),
            static_cast<std::uint8_t>((ty / BLOCK_SIZE % 16) * 16), BLOCK_MARK, 255};
}

inline std::shared_ptr<engine::Texture2D> BlockTexture(int w, int h) {
    engine::PixelBuffer pixels(w, h);
    std::uint8_t* p = pixels.rgba.data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x, p += 4) {
            const engine::PixelRGBA c = BlockColour(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    auto texture = std::make_shared<engine::Texture2D>(std::move(pixels));
    texture->SetFilterMode(engine::FilterMode::Point);
    return texture;
}

// A local calendar time (month 1 to 12), for tests that set the game's clock to a chosen moment.
inline std::tm LocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return t;
}

} // namespace testsupport
