#include "engine/render/WindowCopy.h"

#include "engine/core/Log.h"
#include "engine/render/Batch.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

namespace engine {

// The GLX entry points, looked up through SDL so that nothing links the GL library itself.
struct WindowCopy::Gl {
    using Display = void;
    using Drawable = unsigned long;
    Display* (*getCurrentDisplay)() = nullptr;
    Drawable (*getCurrentDrawable)() = nullptr;
    void (*copySubBuffer)(Display*, Drawable, int, int, int, int) = nullptr;
};

namespace {

// GLX_RENDERER_ACCELERATED_MESA
constexpr int RENDERER_ACCELERATED = 0x8186;

template <typename F>
F Lookup(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

bool HasExtension(std::string_view list, std::string_view name) {
    for (std::size_t at = list.find(name); at != std::string_view::npos; at = list.find(name, at + 1)) {
        const bool starts = at == 0 || list[at - 1] == ' ';
        const std::size_t end = at + name.size();
        if (starts && (end == list.size() || list[end] == ' ')) return true;
    }
    return false;
}

} // namespace

WindowCopy::WindowCopy(SDL_Window* window, std::unique_ptr<Gl> gl) : window_(window), gl_(std::move(gl)) {}
WindowCopy::~WindowCopy() = default;

std::unique_ptr<WindowCopy> WindowCopy::Open(SDL_Window* window, SDL_Renderer* renderer) {
    if (window == nullptr || renderer == nullptr) return nullptr;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return nullptr;
    // The software renderer draws into the window's own surface, which keeps its pixels, and can
    // send any part of it to the window.
    if (std::strcmp(info.name, "software") == 0) return std::unique_ptr<WindowCopy>(new WindowCopy(window, nullptr));
    const char* video = SDL_GetCurrentVideoDriver();
    if (std::strcmp(info.name, "opengl") != 0 || video == nullptr || std::strcmp(video, "x11") != 0 ||
        SDL_GL_GetCurrentContext() == nullptr) {
        return nullptr;
    }
    // The renderer's context is GLX only when one is current through GLX (SDL may use EGL on X11).
    auto currentContext = Lookup<void* (*)()>("glXGetCurrentContext");
    auto queryExtensions = Lookup<const char* (*)(void*, int)>("glXQueryExtensionsString");
    auto queryRenderer = Lookup<int (*)(int, unsigned*)>("glXQueryCurrentRendererIntegerMESA");
    auto gl = std::make_unique<Gl>();
    gl->getCurrentDisplay = Lookup<Gl::Display* (*)()>("glXGetCurrentDisplay");
    gl->getCurrentDrawable = Lookup<Gl::Drawable (*)()>("glXGetCurrentDrawable");
    gl->copySubBuffer = Lookup<void (*)(Gl::Display*, Gl::Drawable, int, int, int, int)>("glXCopySubBufferMESA");
    if (currentContext == nullptr || queryExtensions == nullptr || queryRenderer == nullptr ||
        gl->getCurrentDisplay == nullptr || gl->getCurrentDrawable == nullptr || gl->copySubBuffer == nullptr ||
        currentContext() == nullptr) {
        return nullptr;
    }
    Gl::Display* display = gl->getCurrentDisplay();
    if (display == nullptr || gl->getCurrentDrawable() == 0) return nullptr;
    // Screen 0: SDL opens its windows on the display's default screen.
    const char* extensions = queryExtensions(display, 0);
    if (extensions == nullptr || !HasExtension(extensions, "GLX_MESA_copy_sub_buffer") ||
        !HasExtension(extensions, "GLX_MESA_query_renderer")) {
        return nullptr;
    }
    unsigned accelerated = 1;
    if (!queryRenderer(RENDERER_ACCELERATED, &accelerated) || accelerated != 0) return nullptr;
    Log::Info(
        "RenderDevice: the GL driver draws in software; only the changed part of a frame is copied to the window");
    return std::unique_ptr<WindowCopy>(new WindowCopy(window, std::move(gl)));
}

void WindowCopy::Present(SDL_Renderer* renderer, const ClipRect& area, int outputHeight) {
    SDL_RenderFlush(renderer);
    if (area.width <= 0 || area.height <= 0) return;
    if (gl_ == nullptr) {
        const SDL_Rect rect{area.x, area.y, area.width, area.height};
        SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
        return;
    }
    Gl::Display* display = gl_->getCurrentDisplay();
    const Gl::Drawable drawable = gl_->getCurrentDrawable();
    if (display == nullptr || drawable == 0) return;
    // GL counts rows from the bottom; the copy flushes the context's drawing first.
    gl_->copySubBuffer(display, drawable, area.x, outputHeight - (area.y + area.height), area.width, area.height);
}

} // namespace engine
