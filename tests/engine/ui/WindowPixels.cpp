/*
 * Finds the X11 window behind a device through SDL, fetches its image from the server and unpacks
 * each pixel by the image's colour masks; without GAME_TEST_X11 the answer is nullopt.
 */
#include "WindowPixels.h"

#if GAME_TEST_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <cstdint>

namespace testsupport {

std::optional<engine::PixelBuffer> WindowShows([[maybe_unused]] engine::RenderDevice& device) {
#if GAME_TEST_X11
    SDL_SysWMinfo info;
    // SDL compares this version with its own before filling the struct, so it must be set before
    // the query.
    SDL_VERSION(&info.version);
    if (device.NativeWindow() == nullptr || !SDL_GetWindowWMInfo(device.NativeWindow(), &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    Display* display = info.info.x11.display;
    // Waits until the server has handled the requests already sent on this connection, so the
    // image includes them.
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, device.Width(), device.Height(), AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    engine::PixelBuffer out(device.Width(), device.Height());
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            std::uint8_t* q = out.rgba.data() + (static_cast<std::size_t>(y) * out.width + x) * 4;
            // Shifting by the mask's trailing zeros brings the channel down to bit 0: mask
            // 0xFF0000 turns pixel 0x123456 into 0x12.
            q[0] = static_cast<std::uint8_t>((p & image->red_mask) >> __builtin_ctzl(image->red_mask));
            q[1] = static_cast<std::uint8_t>((p & image->green_mask) >> __builtin_ctzl(image->green_mask));
            q[2] = static_cast<std::uint8_t>((p & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
            q[3] = 255;
        }
    }
    XDestroyImage(image);
    return out;
#else
    return std::nullopt;
#endif
}

} // namespace testsupport
