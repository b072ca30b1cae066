// The SDL2 window with its OpenGL 3.3 core context, and the game's one SDL event pump: SDL's
// events become WindowEvents (screen pixels, touch ids 0, 1, 2..., gamepads opened as they
// come) that wait in the window until the engine takes them. Private to the window back end;
// SDL is included by sdl_window.cpp only.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/render/window.h"

struct SDL_Window;
struct _SDL_GameController;

namespace dd {

class SdlWindow final : public Window {
public:
    ~SdlWindow() override;
    /// Opens the window and makes its GL 3.3 core context current; false with one line in
    /// error (no display, no GL 3.3...).
    bool open(const WindowOptions& options, std::string& error);
    /// True once open made a context (GL objects may be freed).
    bool hasContext() const { return context_ != nullptr; }

    /// Gathers SDL's pending events into the window's queue.
    void pump();
    void pollEvents(std::vector<WindowEvent>& out) override;
    /// True once the player closed the window.
    bool quitRequested() const { return quit_; }

    void drawableSize(int& w, int& h) const;
    /// The depth and stencil bits of the window's own buffers (0 without).
    int depthBits() const;
    int stencilBits() const;
    /// The display's dots per inch; 0 when unknown.
    float dpi() const;
    void swap();

    int refreshRate() const override;
    void showMessage(const std::string& title, const std::string& text) override;
    void setScreenSaver(bool allowed) override;
    void setFullscreen(bool on) override;
    bool fullscreen() const override;

    /// Events kept for a reader at most; a run that never reads them (a benchmark) keeps the newest.
    static constexpr std::size_t kMaxQueued = 4096;

private:
    void push(WindowEvent e);
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool events_ = false;  // the event and game-controller subsystems were started here
    bool quit_ = false;
    std::vector<WindowEvent> queue_;
    std::map<long long, int> fingers_;  // SDL finger → our touch id 0, 1, 2...
    int nextFinger_ = 0;
    std::vector<_SDL_GameController*> pads_;
};

}  // namespace dd
