// Shared helpers of the drawing tests: a small headless device, quads as vertex lists, and a
// capture of log lines.
#pragma once

#include "common/TestSupport.h"

#include "engine/render/Batch.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <filesystem>
#include <memory>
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

// Every warning or worse written while it lives.
struct LogCapture : testsupport::LogCapture {
    LogCapture() : testsupport::LogCapture(engine::LogLevel::Warning) {}
};

using testsupport::TempDir;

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
