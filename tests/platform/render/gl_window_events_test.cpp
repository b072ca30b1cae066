// The window's event pump: SDL's events come out as window events in screen pixels (origin
// bottom-left), key repeats and the mouse events SDL makes up from touches dropped, fingers
// numbered 0, 1, 2... while they are down, and a closed window remembered. Skips without a
// display; CTest runs it under xvfb-run.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"

namespace dd {
namespace {

SDL_Event key(SDL_Keycode sym, bool down, int repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
}

SDL_Event mouse(Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(GlWindowEvents, SdlEventsArriveAsWindowEventsInScreenPixels) {
    log::setEcho(false);
    WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    o.resizable = false;
    std::string error;
    auto r = createGlRenderer(o, error);
    if (!r) GTEST_SKIP() << error;
    Window* window = r->window();
    ASSERT_NE(window, nullptr);
    r->beginFrame();  // the window settles its size
    std::vector<WindowEvent> events;
    window->pollEvents(events);  // whatever the display said on opening
    ASSERT_EQ(Screen::width(), 1280);
    ASSERT_EQ(Screen::height(), 720);

    SDL_Event in[] = {
        key(SDLK_SPACE, true, 0),
        key(SDLK_SPACE, true, 1),  // a held key's repeat: not a new press
        key(SDLK_SPACE, false, 0),
        mouse(SDL_BUTTON_RIGHT, 100, 20),
        mouse(SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID),  // made up from a touch: the finger says it
        finger(SDL_FINGERMOTION, 12, 0.1f, 0.1f),          // a finger never seen down
        finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f),
        finger(SDL_FINGERDOWN, 99, 0.5f, 0.25f),
        finger(SDL_FINGERUP, 77, 0.25f, 0.5f),
        finger(SDL_FINGERUP, 99, 0.5f, 0.25f),
        finger(SDL_FINGERDOWN, 55, 1.0f, 1.0f),  // every finger was up: numbering starts again
    };
    for (SDL_Event& e : in) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    r->beginFrame();  // the frame gathers them; the engine takes them after
    EXPECT_TRUE(r->quitRequested());
    events.clear();
    window->pollEvents(events);
    std::erase_if(events, [](const WindowEvent& e) {
        return e.type == WindowEvent::Type::FocusGained || e.type == WindowEvent::Type::FocusLost;
    });

    using T = WindowEvent::Type;
    using P = WindowEvent::Phase;
    struct Want {
        T type;
        int id;
        bool down;
        P phase;
        float x, y;
        std::string name;
    };
    const Want want[] = {
        {T::Key, 0, true, P::Began, 0, 0, "space"},
        {T::Key, 0, false, P::Began, 0, 0, "space"},
        {T::MouseButton, 1, true, P::Began, 100, 700, ""},
        {T::Touch, 0, false, P::Began, 320, 360, ""},
        {T::Touch, 1, false, P::Began, 640, 540, ""},
        {T::Touch, 0, false, P::Ended, 320, 360, ""},
        {T::Touch, 1, false, P::Ended, 640, 540, ""},
        {T::Touch, 0, false, P::Began, 1280, 0, ""},
        {T::Quit, 0, false, P::Began, 0, 0, ""},
    };
    ASSERT_EQ(events.size(), std::size(want));
    for (std::size_t i = 0; i < events.size(); ++i) {
        const WindowEvent& e = events[i];
        const Want& w = want[i];
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(e.type, w.type);
        EXPECT_EQ(e.id, w.id);
        EXPECT_EQ(e.down, w.down);
        if (e.type == T::Touch) EXPECT_EQ(e.phase, w.phase);
        EXPECT_FLOAT_EQ(e.x, w.x);
        EXPECT_FLOAT_EQ(e.y, w.y);
        EXPECT_EQ(e.name, w.name);
    }
    // Taken once: a second look finds nothing new.
    events.clear();
    window->pollEvents(events);
    std::erase_if(events, [](const WindowEvent& e) { return e.type != T::Key && e.type != T::Touch && e.type != T::Quit; });
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace dd
