/*
 * Counts hits upward in count, while maxCountText separately counts down for the label. CountText
 * must be set before SetMaxCount or CountCheck runs, and CurrentActivity before count reaches
 * maxCount.
 */
#include "story/level_count_manager.h"

#include <string>

#include "platform/core/type_builder.h"

namespace dd {

Ref<LevelCountManager> LevelCountManager::instance_;

DD_REGISTER(LevelCountManager) {
    t.staticProperty<Ref<LevelCountManager>>("instance", &LevelCountManager::instance, nullptr);
    t.field("count", &LevelCountManager::count);
    t.field("maxCount", &LevelCountManager::maxCount);
    t.field("CurrentActivity", &LevelCountManager::CurrentActivity);
    t.field("CountText", &LevelCountManager::CountText);
    t.field("maxCountText", &LevelCountManager::maxCountText);
    t.op("SetMaxCount", &LevelCountManager::SetMaxCount);
    t.op("CountCheck", &LevelCountManager::CountCheck);
    t.op("IncrementHitEvent", &LevelCountManager::IncrementHitEvent);
    t.op("setCountText", &LevelCountManager::setCountText);
    t.op("setCurrentActivity", &LevelCountManager::setCurrentActivity);
}

// Registering in the constructor makes the counter reachable before its Awake; a newer one takes
// its place.
LevelCountManager::LevelCountManager() { instance_ = Ref<LevelCountManager>(this); }

Ref<LevelCountManager> LevelCountManager::instance() { return instance_; }

void LevelCountManager::SetMaxCount(int count) {
    maxCount = count;
    CountText->setText(std::to_string(count));
    maxCountText = count;
}

void LevelCountManager::completeIfReached() {
    // Tests for equality, so with maxCount 3 the third hit completes the activity and a fourth
    // does not complete it again.
    if (count == maxCount) CurrentActivity->ActivityComplete();
}

void LevelCountManager::CountCheck() {
    count += 1;
    setCountText();
    completeIfReached();
}

void LevelCountManager::IncrementHitEvent() {
    count += 1;
    completeIfReached();
}

void LevelCountManager::setCountText() {
    maxCountText -= 1;
    CountText->setText(std::to_string(maxCountText));
}

}  // namespace dd
