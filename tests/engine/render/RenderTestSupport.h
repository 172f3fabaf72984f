// Shared helpers of the drawing tests: a small headless device, quads as vertex lists, and a
// capture of log lines.
#pragma once

#include "engine/core/Log.h"
#include "engine/render/Batch.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace rendertest {

namespace fs = std::filesystem;

inline std::unique_ptr<engine::RenderDevice> Headless(int w = 16, int h = 16) {
    engine::RenderDeviceOptions options;
    options.headless = true;
    options.designWidth = w;
    options.designHeight = h;
    return engine::RenderDevice::Create(options);
}

// Two triangles covering [x0, x1) x [y0, y1) in screen pixels, the whole texture mapped onto them.
inline std::array<engine::Vertex, 6> Quad(float x0, float y0, float x1, float y1,
                                          engine::PixelRGBA c = {255, 255, 255, 255}) {
    auto v = [&](float x, float y, float u, float t) { return engine::Vertex{x, y, c.r, c.g, c.b, c.a, u, t}; };
    return {v(x0, y0, 0, 0), v(x1, y0, 1, 0), v(x1, y1, 1, 1), v(x0, y0, 0, 0), v(x1, y1, 1, 1), v(x0, y1, 0, 1)};
}

// Every log line written while it lives.
class LogCapture {
public:
    LogCapture() {
        token_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) lines.push_back(line);
        });
    }
    ~LogCapture() { engine::Log::RemoveListener(token_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& text) const {
        for (const auto& line : lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines; // warnings and worse

private:
    std::uint64_t token_ = 0;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tt-render-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline std::vector<std::uint8_t> Pixels(std::initializer_list<engine::PixelRGBA> list) {
    std::vector<std::uint8_t> out;
    for (const auto& p : list) out.insert(out.end(), {p.r, p.g, p.b, p.a});
    return out;
}

} // namespace rendertest

namespace engine {
inline void PrintTo(const PixelRGBA& p, std::ostream* os) {
    *os << "rgba(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}
} // namespace engine
