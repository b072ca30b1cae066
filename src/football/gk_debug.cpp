/*
 * Links two debug sliders to the keeper's prediction factor and level. Slider positions run from 0
 * to 1 and are scaled to whole values by the two handlers, while OnChangeGKLevel goes the other
 * way and shows a level changed elsewhere. startUp connects that listener first and then sets the
 * opening values.
 */
#include "football/gk_debug.h"

#include <cmath>

#include "football/goal_keeper.h"
#include "football/number_text.h"
#include "platform/core/type_builder.h"

namespace dd {

namespace {
// Does not limit t: a position of 1.5 on 0..13 would give 19.5.
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

int GKDebug::levelCount() const {
    GoalKeeperLevel* l = GoalKeeperLevel::share.get();
    // Without a level component the count falls back to 14, so the slider spans levels 0 to 13.
    return l ? l->_levels.count() : 14;
}

void GKDebug::Start() { StartCoroutine(startUp()); }

void GKDebug::OnDestroy() { level_.disconnect(); }

Co GKDebug::startUp() {
    co_await EndOfFrame{};
    level_ = GoalKeeperLevel::EventChangeLevel.connect([this](LevelGK d, int l) { OnChangeGKLevel(d, l); });
    const int n = levelCount();
    if (Slider* s = _sliderPredictFactor.get()) s->setValue(0);
    if (Slider* s = _sliderLevelGK.get()) {
        s->setValue(2.0f / static_cast<float>(n - 1));
        s->setValue(1);
    }
    if (GoalKeeperLevel* l = GoalKeeperLevel::share.get()) {
        l->setLevel(13);
        // At position 1 this is the highest index, 13 when there are 14 levels.
        const int top = static_cast<int>(lerpUnclamped(0, static_cast<float>(n - 1), 1));
        l->setLevel(top);
        if (Text* label = _labelLevelGK.get()) label->text = std::to_string(top);
    }
}

void GKDebug::onValueChange_PredictFactor(float t) {
    GoalKeeper& gk = *GoalKeeper::share;
    // Truncated to a whole number from 1 to 20: at t = 0.5, 1 + 19 * 0.5 = 10.5 becomes 10.
    gk._predictFactor = std::trunc(lerpUnclamped(1, 20, t));
    if (Text* l = _labelPredictFactor.get()) l->text = numberText(gk._predictFactor);
}

void GKDebug::onValueChanged_LevelGK(float t) {
    GoalKeeperLevel* levels = GoalKeeperLevel::share.get();
    if (!levels) return;
    // The cast drops the fraction, so with 14 levels t = 0.5 gives 6.5 and level 6. The top level
    // is reached only at the slider's far end.
    const int level = static_cast<int>(lerpUnclamped(0, static_cast<float>(levelCount() - 1), t));
    levels->setLevel(level);
    if (Text* l = _labelLevelGK.get()) l->text = std::to_string(level);
}

void GKDebug::OnChangeGKLevel(LevelGK, int level) {
    // An echo: writing back through the slider's handler would apply the level again.
    if (Slider* s = _sliderLevelGK.get()) s->setValueWithoutNotify(static_cast<float>(level) / static_cast<float>(levelCount() - 1));
    // The label is written here because the silent slider update does not run the handler that
    // would do it.
    if (Text* l = _labelLevelGK.get()) l->text = std::to_string(level);
}

DD_REGISTER(GKDebug) {
    t.op("OnChangeGKLevel", &GKDebug::OnChangeGKLevel);
    t.field("_labelPredictFactor", &GKDebug::_labelPredictFactor);
    t.field("_sliderPredictFactor", &GKDebug::_sliderPredictFactor);
    t.field("_labelLevelGK", &GKDebug::_labelLevelGK);
    t.field("_sliderLevelGK", &GKDebug::_sliderLevelGK);
    t.op("onValueChange_PredictFactor", &GKDebug::onValueChange_PredictFactor);
    t.op("onValueChanged_LevelGK", &GKDebug::onValueChanged_LevelGK);
}

}  // namespace dd
