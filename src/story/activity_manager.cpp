/*
 * Turns the stored activity index into one switched-on object among the children of a parent. Init
 * goes in a fixed order: the save manager, then the list, then the switch, which reads both.
 * Unlocking only writes the index; the scene changes when NextActivity next runs.
 */
#include "story/activity_manager.h"

#include <algorithm>
#include <vector>

#include <string>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

Ref<ActivityManager> ActivityManager::instance_;

DD_REGISTER(ActivityManager) {
    t.staticProperty<Ref<ActivityManager>>("Instance", &ActivityManager::Instance, nullptr);
    t.field("Activities", &ActivityManager::Activities);
    t.field("Activity", &ActivityManager::Activity);
    t.field("saveManager", &ActivityManager::saveManager);
    t.op("Init", &ActivityManager::Init);
    t.op("GetActivites", &ActivityManager::GetActivites);
    t.op("NextActivity", &ActivityManager::NextActivity);
    t.op("NexActivityUnlock", static_cast<void (ActivityManager::*)()>(&ActivityManager::NexActivityUnlock));
    t.op("NexActivityUnlock", static_cast<void (ActivityManager::*)(int)>(&ActivityManager::NexActivityUnlock));
    t.op("GetRefferences", &ActivityManager::GetRefferences);
}

// Taken when the component is created, so a manager on an inactive object still answers.
ActivityManager::ActivityManager() {
    // A later manager does not replace a live one; the reference is taken again only once it reads
    // as empty.
    if (!instance_) instance_ = Ref<ActivityManager>(this);
}

Ref<ActivityManager> ActivityManager::Instance() { return instance_; }

void ActivityManager::Awake() { registerLive<ActivityManagerLink>(*this); }

void ActivityManager::Init() {
    saveManager = SaveManager::Instance();
    GetActivites();
    NextActivity();
}

void ActivityManager::GetActivites() {
    // Emptied first so that a repeated Init does not list the children twice.
    Activity.clear();
    for (Transform* child : std::vector<Transform*>(Activities->transform().children()))
        Activity.push_back(Ref<GameObject>(child->gameObject()));
}

void ActivityManager::NextActivity() {
    // Entries whose object is gone are skipped. All go off before one goes on, so a single
    // activity of the chain is left active.
    for (auto& a : Activity)
        if (GameObject* go = a.get()) go->setActive(false);
    // The stored index comes from the device: one outside the chain plays the first activity
    // (logged) rather than leaving the scene with nothing switched on.
    int i = saveManager->Activity();
    // With ten activities, 0 to 9 pass; -1 and 10 both become 0. The stored value itself is not
    // corrected.
    if (i < 0 || i >= Activity.count()) {
        log::error("Stored \"Activity\" = " + std::to_string(i) + " is outside the " +
                   std::to_string(Activity.count()) + " activities; playing activity 0");
        i = 0;
    }
    Activity[i]->setActive(true);
}

void ActivityManager::NexActivityUnlock() { NexActivityUnlock(saveManager->Activity() + 1); }

// The upper bound is the constant, not the size of the list: with 9 stored, the next unlock asks
// for 10 and stores 9 again.
void ActivityManager::NexActivityUnlock(int i) { saveManager->setActivity(std::clamp(i, 0, kLastActivity)); }

void ActivityManager::GetRefferences() { saveManager = SaveManager::Instance(); }

}  // namespace dd
