// WindowCopy: presenting by copying part of the back buffer to the window.
// Where the GL driver draws in software, a buffer swap is a copy of the whole back buffer to the
// window anyway, and there is no vertical blank to wait for. Copying only the part of a frame that
// changed does the same work over fewer pixels, and the back buffer keeps every pixel of the frame:
// the next frame can redraw just what changes again, straight into it, with no frame texture kept
// beside it and no second pass to copy that texture out.
#pragma once

#include <memory>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

struct ClipRect;

class WindowCopy {
public:
    // For the window's GL context, current on its renderer: nullptr unless the driver draws in
    // software and can copy a part of the back buffer to the window (X11 with GLX).
    static std::unique_ptr<WindowCopy> Open(SDL_Window* window, SDL_Renderer* renderer);
    ~WindowCopy();
    WindowCopy(const WindowCopy&) = delete;
    WindowCopy& operator=(const WindowCopy&) = delete;

    // Sends what the renderer has collected, then copies `area` (pixels from the top-left of an
    // output `outputHeight` tall) of the back buffer to the window. An empty area copies nothing.
    void Present(SDL_Renderer* renderer, const ClipRect& area, int outputHeight);

private:
    struct Gl;
    explicit WindowCopy(std::unique_ptr<Gl> gl);
    std::unique_ptr<Gl> gl_;
};

} // namespace engine
