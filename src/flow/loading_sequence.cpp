/*
 * Starts an asynchronous scene load and feeds its progress to the display once a frame until it is
 * done. Both coroutines share loading::start and differ in scaling and label.
 */
#include "flow/loading_sequence.h"

#include <cmath>

#include "platform/core/math.h"

namespace dd {

namespace loading {
// At progress 0.9 the bar shows about 0.91.
float barOnly(float progress) { return mathf::clamp01(progress / 0.99f); }
float withPercent(float progress) { return mathf::clamp01(progress / 0.9f); }
std::string percentLabel(float progress) {
    // Rounds to the nearest whole number: progress 0.45 gives "50%".
    return std::to_string(static_cast<int>(std::lround(withPercent(progress) * 100.0f))) + "%";
}
std::shared_ptr<AsyncOperation> start(const SceneTarget& target) {
    if (auto* name = std::get_if<std::string>(&target)) return SceneManager::loadSceneAsync(*name);
    return SceneManager::loadSceneAsync(std::get<int>(target));
}
}  // namespace loading

// Arguments are taken by value because the coroutine outlives the caller's temporaries.
Co loadWithBar(SceneTarget target, Ref<GameObject> panel, Ref<Slider> bar) {
    if (panel) panel->setActive(true);
    std::shared_ptr<AsyncOperation> op = loading::start(target);
    while (!op->isDone()) {
        if (bar) bar->setValue(loading::barOnly(op->progress()));
        co_await NextFrame{};
    }
}

Co loadWithPercent(SceneTarget target, Ref<GameObject> panel, Ref<Slider> bar, Ref<Text> label,
                   std::shared_ptr<AsyncOperation>* operation) {
    if (panel) panel->setActive(true);
    std::shared_ptr<AsyncOperation> op = loading::start(target);
    // The pointer is written again when the load ends, so its target must outlive this coroutine.
    if (operation) *operation = op;
    while (!op->isDone()) {
        const float p = op->progress();
        if (bar) bar->setValue(loading::withPercent(p));
        if (label) label->text = loading::percentLabel(p);
        co_await NextFrame{};
    }
    if (operation) operation->reset();
}

}  // namespace dd
