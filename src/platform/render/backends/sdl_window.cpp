/*
 * Opens the window and its context, then turns SDL's event stream into a queue of events the
 * engine can read. pump translates each SDL event and hands it to push, which bounds the queue;
 * pollEvents pumps once more and then moves the whole queue out. Finger ids and opened pads
 * persist between pumps, because later events refer back to them. open has to succeed before the
 * size, swap and event calls, since they use the window it creates. What a failed open had already
 * created stays in the members until the destructor frees it.
 */
#include "platform/render/backends/sdl_window.h"

#include <epoxy/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/render/screen.h"

namespace dd {
namespace {

// tolower is undefined for negative values other than EOF, which a plain char can hold for bytes
// above 127, so each byte goes through unsigned char first.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Teardown runs in reverse order of creation: pads are closed while their subsystem is still up,
// and the context goes before the window it was made for.
SdlWindow::~SdlWindow() {
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (events_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    // The video subsystem stays up for the rest of the run: SDL's X11 driver does not come
    // back after a quit in the same process, and a later window (a second test) needs it.
}

// Each failure returns at once with a message in error. A success means the context is current on
// the calling thread and its version has been checked.
bool SdlWindow::open(const WindowOptions& o, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: no display available (") + SDL_GetError() +
                "); run with --headless to play without one";
        return false;
    }
    // Without a display SDL may fall back to a driver that draws nowhere; a player would
    // see nothing at all, so that counts as having no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string drv = driver ? driver : "";
    if (!o.allowOffscreen && (drv == "offscreen" || drv == "dummy")) {
        error = "cannot open a window: no display available (SDL fell back to its '" + drv +
                "' video driver); run with --headless to play without one";
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Depth and stencil in the window too: a software rasteriser composes the frame there
    // (a full-screen copy less); elsewhere the window only receives finished frames.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // No side goes below 64, and the sides are swapped when they contradict the requested
    // orientation: 1280 x 720 with portrait set opens as 720 x 1280.
    int w = std::max(o.width, 64), h = std::max(o.height, 64);
    if (o.portrait && w > h) std::swap(w, h);
    if (!o.portrait && h > w) std::swap(w, h);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        // No visual with depth: a colour-only window, every frame composed off screen.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    }
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError() + "; run with --headless to play without one";
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError() +
                "; run with --headless to play without one";
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    // epoxy reads the version from the current context, so this check has to follow
    // SDL_GL_MakeCurrent. It returns major * 10 + minor, so 3.3 is 33.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version()) +
                ", 3.3 is needed; run with --headless to play without one";
        return false;
    }
    // Game pads are optional: if their subsystem does not start, the window still opens, and
    // events_ stays false so the destructor does not quit what was never started.
    if (o.gamepads && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0) events_ = true;
    return true;
}

void SdlWindow::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

// SDL answers from the current context, so this one must be current; bits stays 0 when the query
// fails.
int SdlWindow::depthBits() const {
    int bits = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &bits);
    return bits;
}

int SdlWindow::stencilBits() const {
    int bits = 0;
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &bits);
    return bits;
}

// The first value SDL fills in is the diagonal density; the horizontal and vertical ones are not
// asked for.
float SdlWindow::dpi() const {
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) != 0) return 0;
    return ddpi;
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

// Returns 0 when there is no rate to go by: no window, swaps that do not wait for the display, or
// a display mode that reports none.
int SdlWindow::refreshRate() const {
    if (!window_ || SDL_GL_GetSwapInterval() == 0) return 0;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0 || mode.refresh_rate <= 0) return 0;
    return mode.refresh_rate;
}

// Blocks until the box is dismissed. It has no parent window, so it also works when none was
// opened.
void SdlWindow::showMessage(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr);
}

void SdlWindow::setScreenSaver(bool allowed) {
    if (allowed) SDL_EnableScreenSaver();
    else SDL_DisableScreenSaver();
}

// Does nothing when the window is already in the wanted state, which avoids a needless mode
// change.
void SdlWindow::setFullscreen(bool on) {
    if (window_ && fullscreen() != on) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// A full queue loses its oldest event, so the newest input always gets in. Erasing the front
// shifts all the others, a cost paid only at the limit.
void SdlWindow::push(WindowEvent e) {
    if (queue_.size() >= kMaxQueued) queue_.erase(queue_.begin());
    queue_.push_back(std::move(e));
}

// Events gathered by earlier pump calls come out ahead of the new ones, in order of arrival. They
// are appended, so what out already holds stays.
void SdlWindow::pollEvents(std::vector<WindowEvent>& out) {
    pump();
    out.insert(out.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    queue_.clear();
}

void SdlWindow::pump() {
    // SDL window coordinates (points, y down) to screen pixels (origin bottom-left, y up).
    auto toScreen = [this](float x, float y, WindowEvent& e) {
        // Window points and drawable pixels differ on high-density displays. With 800 x 600 points
        // over 1600 x 1200 pixels, a click at (100, 50) becomes x = 200 and y = 1200 - 100 = 1100.
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
        e.x = x * sx;
        e.y = static_cast<float>(dh) - y * sy;
    };
    using T = WindowEvent::Type;
    SDL_Event s;
    while (SDL_PollEvent(&s)) {
        // A fresh event for each SDL event. In the switch, break leads on to push at the bottom,
        // while continue goes to the next SDL event and queues nothing.
        WindowEvent e;
        switch (s.type) {
            case SDL_QUIT:
                quit_ = true;
                e.type = T::Quit;
                break;
            case SDL_WINDOWEVENT:
                // Minimising counts as losing focus and restoring as gaining it, so a reader may
                // get the same type twice in a row.
                if (s.window.event == SDL_WINDOWEVENT_FOCUS_LOST || s.window.event == SDL_WINDOWEVENT_MINIMIZED) e.type = T::FocusLost;
                else if (s.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || s.window.event == SDL_WINDOWEVENT_RESTORED)
                    e.type = T::FocusGained;
                else continue;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (s.button.which == SDL_TOUCH_MOUSEID) continue;  // the finger events carry these
                e.type = T::MouseButton;
                // 0 is left, 1 is right, and every other button, not just the middle one, becomes
                // 2.
                e.id = s.button.button == SDL_BUTTON_LEFT ? 0 : s.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                e.down = s.type == SDL_MOUSEBUTTONDOWN;
                toScreen(static_cast<float>(s.button.x), static_cast<float>(s.button.y), e);
                break;
            case SDL_MOUSEMOTION:
                if (s.motion.which == SDL_TOUCH_MOUSEID) continue;
                e.type = T::MouseMove;
                toScreen(static_cast<float>(s.motion.x), static_cast<float>(s.motion.y), e);
                break;
            case SDL_MOUSEWHEEL:
                e.type = T::MouseWheel;
                e.value = static_cast<float>(s.wheel.y);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Holding a key makes SDL send repeated key-downs; only the real press and release
                // pass.
                if (s.key.repeat) continue;
                e.type = T::Key;
                // The name comes from the key's symbol, so it follows the keyboard layout; "Left
                // Shift" arrives as "left shift".
                e.name = lower(SDL_GetKeyName(s.key.keysym.sym));
                e.down = s.type == SDL_KEYDOWN;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                auto it = fingers_.find(s.tfinger.fingerId);
                if (it == fingers_.end()) {
                    // A move or lift of a finger whose press was not seen has no id to report
                    // under, so it is dropped.
                    if (s.type != SDL_FINGERDOWN) continue;
                    // Ids are not reused while any finger is down: with 0 and 1 touching, lifting
                    // 0 and pressing again gives 2. The count restarts at 0 once all fingers are
                    // up.
                    e.id = nextFinger_++;
                    fingers_[s.tfinger.fingerId] = e.id;
                } else {
                    e.id = it->second;
                }
                e.type = T::Touch;
                // Finger positions are normalised to 0..1 with y down, so they scale by Screen's
                // size rather than through toScreen. On a 1920 x 1080 screen, (0.25, 0.25) becomes
                // (480, 810).
                e.x = s.tfinger.x * static_cast<float>(Screen::width());
                e.y = (1.0f - s.tfinger.y) * static_cast<float>(Screen::height());
                e.phase = s.type == SDL_FINGERDOWN ? WindowEvent::Phase::Began
                          : s.type == SDL_FINGERUP ? WindowEvent::Phase::Ended
                                                   : WindowEvent::Phase::Moved;
                if (s.type == SDL_FINGERUP) {
                    fingers_.erase(s.tfinger.fingerId);
                    if (fingers_.empty()) nextFinger_ = 0;
                }
                break;
            }
            // Here which is a device index, not the instance id that the removal event carries.
            // SDL also sends this for pads already connected when the subsystem starts, so they
            // need no separate scan.
            case SDL_CONTROLLERDEVICEADDED: {
                // A pad plugged in (again): opened, and the game told so.
                SDL_GameController* p = SDL_GameControllerOpen(s.cdevice.which);
                if (!p) continue;
                pads_.push_back(p);
                e.type = T::GamepadAdded;
                const char* n = SDL_GameControllerName(p);
                e.name = n ? n : "game pad";
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED: {
                // s.cdevice.which is the pad's instance id here: closed, so a replug opens it anew.
                auto it = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* p) {
                    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == s.cdevice.which;
                });
                if (it == pads_.end()) continue;
                // The name is read before the close below, because the string belongs to the
                // controller.
                const char* n = SDL_GameControllerName(*it);
                e.type = T::GamepadRemoved;
                e.name = n ? n : "game pad";
                SDL_GameControllerClose(*it);
                pads_.erase(it);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                const char* n = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(s.caxis.axis));
                // SDL's range is -32768 to 32767, so full negative travel divides to slightly
                // beyond -1; the clamp below, after the sign flip, brings it back into range.
                float v = static_cast<float>(s.caxis.value) / 32767.0f;
                e.type = T::GamepadAxis;
                e.name = n ? n : "";
                if (e.name == "lefty" || e.name == "righty") v = -v;  // up is positive
                e.value = std::clamp(v, -1.0f, 1.0f);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(s.cbutton.button));
                e.type = T::GamepadButton;
                e.name = n ? n : "";
                e.down = s.type == SDL_CONTROLLERBUTTONDOWN;
                break;
            }
            default: continue;
        }
        push(std::move(e));
    }
}

}  // namespace dd
