// What a window shows, read from the window system rather than from the renderer.
#pragma once

#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderDevice.h"

#include <optional>

namespace testsupport {

// The pixels the device's window shows, as the X server has them, RGB with alpha 255; nothing
// when they cannot be read here (no X11 window, or built without X11).
std::optional<engine::PixelBuffer> WindowShows(engine::RenderDevice& device);

} // namespace testsupport
