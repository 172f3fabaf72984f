// WindowCopy: presenting by copying part of the back buffer to the window.
// Where the GL driver draws in software, a buffer swap is a copy of the whole back buffer to the
// window anyway, and there is no vertical blank to wait for; the software renderer's back buffer is
// the window's surface, sent to the window the same way. Copying only the part of a frame that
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
    // For the window's renderer: nullptr unless it is the software renderer, or a GL one whose
    // driver draws in software and can copy a part of the back buffer to the window (X11, GLX).
    static std::unique_ptr<WindowCopy> Open(SDL_Window* window, SDL_Renderer* renderer);
    ~WindowCopy();
    WindowCopy(const WindowCopy&) = delete;
    WindowCopy& operator=(const WindowCopy&) = delete;

    // Sends what the renderer has collected, then copies `area` (pixels from the top-left of an
    // output `outputHeight` tall) of the back buffer to the window. An empty area copies nothing.
    void Present(SDL_Renderer* renderer, const ClipRect& area, int outputHeight);

private:
    struct Gl;
    WindowCopy(SDL_Window* window, std::unique_ptr<Gl> gl);
    SDL_Window* window_;
    std::unique_ptr<Gl> gl_; // null: the software renderer's window surface
};

} // namespace engine
