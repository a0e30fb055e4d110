#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
    std::string title = "Zarnoth";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;
};

// The game window with an OpenGL 3.3 core context. Under SDL_VIDEODRIVER=offscreen
// it renders through EGL without a display server.
class Window {
  public:
    // A resizable window is kept at least this big.
    static constexpr int kMinimumWidth = 800, kMinimumHeight = 600;
    // Null and an error text when no display or GL context can be had.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Every event the pump reads is passed here first (the input module's hook).
    void SetEventHook(std::function<void(const void* sdlEvent)> hook);
    // Called for F12.
    void SetScreenshotHandler(std::function<void()> handler);
    // Reads pending events: quit, resize, F11 or Alt+Enter (fullscreen), F12.
    void PumpEvents();
    bool closeRequested() const { return closeRequested_; }

    // Drawable size in pixels.
    int width() const;
    int height() const;
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool value);
    void SetVSync(bool value);
    void Swap();
    // "x11", "wayland", "offscreen" ...
    std::string videoDriver() const;
    // Library handles for the backends (SDL_Window*, SDL_GLContext).
    void* nativeHandle() const { return window_; }
    void* glContext() const { return context_; }

  private:
    Window() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    // Position and size (x, y, w, h) before going fullscreen, to go back to.
    int windowed_[4] = {0, 0, 0, 0};
    bool closeRequested_ = false;
    std::function<void(const void*)> hook_;
    std::function<void()> screenshot_;
};

}  // namespace engine
