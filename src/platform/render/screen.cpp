/*
 * Holds one process-wide record of screen size, density and sleep flag; setSize signals onResize
 * listeners only when the clamped size differs.
 */
#include "platform/render/screen.h"

#include <algorithm>

namespace dd {
namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96;
    bool sleepDisabled = false;
    Signal<int, int> resized;
};
// Never destroyed, so static destructors can still call it at exit.
ScreenState& state() {
    static ScreenState* s = new ScreenState();  // lives for the whole run
    return *s;
}
}  // namespace

int Screen::width() { return state().width; }
int Screen::height() { return state().height; }
float Screen::dpi() { return state().dpi; }
ScreenOrientation Screen::orientation() {
    // A square screen counts as landscape.
    return state().height > state().width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}
void Screen::setSize(int w, int h) {
    // A 0 x 0 request becomes 1 x 1.
    w = std::max(w, 1);
    h = std::max(h, 1);
    ScreenState& s = state();
    if (s.width == w && s.height == h) return;
    s.width = w;
    s.height = h;
    // Sent after both fields are stored, so listeners reading width() and height() get the new
    // size.
    s.resized(w, h);
}
// Zero, negative or NaN falls back to 96.
void Screen::setDpi(float d) { state().dpi = d > 0 ? d : 96; }
Signal<int, int>& Screen::onResize() { return state().resized; }
bool Screen::sleepDisabled() { return state().sleepDisabled; }
void Screen::setSleepDisabled(bool on) { state().sleepDisabled = on; }

}  // namespace dd
