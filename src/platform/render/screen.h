// Screen: the size and orientation of the game's drawing surface in pixels. Headless runs
// keep a fixed size (1280x720 unless a test sets another); the window back end reports
// every resize here. Depends on core events.
#pragma once
#include "platform/core/events.h"

namespace dd {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
public:
    /// Drawable width in pixels (high-DPI windows count physical pixels).
    static int width();
    /// Drawable height in pixels.
    static int height();
    /// Dots per inch of the display; 96 when unknown or headless.
    static float dpi();
    /// Portrait when the surface is taller than wide, else LandscapeLeft.
    static ScreenOrientation orientation();
    /// Sets the surface size (the window back end on resize, tests for other shapes); fires onResize.
    static void setSize(int width, int height);
    static void setDpi(float dpi);
    /// Fired with (width, height) after every change of size.
    static Signal<int, int>& onResize();
    /// Keeps the display from dimming (recorded; the window back end applies it).
    static bool sleepDisabled();
    static void setSleepDisabled(bool on);
};

}  // namespace dd
