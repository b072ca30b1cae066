// The loading sequence with its progress display, shared by every screen that changes
// scene asynchronously. It starts the load at once, then in the same frame and every frame
// until the load is done updates the display and waits a frame. Two displays:
//   bar only     bar = progress / 0.99 (menus, level screens, the family and football games)
//   with percent bar = progress / 0.9, label = that × 100 with no decimals + "%"
// The scene manager's progress stops at 0.9 until the scene activates, so only the second
// shows a full bar. A load that cannot start leaves the panel up (its operation never ends).
#pragma once
#include <memory>
#include <string>
#include <variant>

#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"

namespace dd {

/// A scene named by the build list or given by build index.
using SceneTarget = std::variant<std::string, int>;

namespace loading {
/// The bar value of the bar-only display for a load progress.
float barOnly(float progress);
/// The bar value of the percent display.
float withPercent(float progress);
/// The label of the percent display ("0%" .. "100%").
std::string percentLabel(float progress);
/// Starts an asynchronous replacing load of the target.
std::shared_ptr<AsyncOperation> start(const SceneTarget& target);
}  // namespace loading

/// Bar-only display: shows panel (when given), loads target, drives bar (when given).
Co loadWithBar(SceneTarget target, Ref<GameObject> panel, Ref<Slider> bar);
/// Percent display: shows panel, loads target, drives bar and label. `operation` receives
/// the running load (the screens hold it while it runs).
Co loadWithPercent(SceneTarget target, Ref<GameObject> panel, Ref<Slider> bar, Ref<Text> label,
                   std::shared_ptr<AsyncOperation>* operation = nullptr);

}  // namespace dd
