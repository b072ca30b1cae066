#include "flow/save_manager.h"

#include "flow/prefs_manager.h"
#include "platform/core/type_builder.h"
#include "platform/store/prefs.h"

namespace dd {

Ref<SaveManager> SaveManager::instance_;

// The instance is taken when the component is created, not when it wakes, so a
// SaveManager on an inactive object still registers.
SaveManager::SaveManager() {
    if (!instance_) instance_ = Ref<SaveManager>(this);
}

Ref<SaveManager> SaveManager::Instance() { return instance_; }

int SaveManager::Activity() const { return Prefs::getInt(keys::Activity, 0); }
void SaveManager::setActivity(int v) { Prefs::setInt(keys::Activity, v); }
int SaveManager::Cash() const { return Prefs::getInt(keys::Cash, 0); }
void SaveManager::setCash(int v) { Prefs::addInt(keys::Cash, v); }

DD_REGISTER(SaveManager) {
    t.staticProperty<Ref<SaveManager>>("Instance", &SaveManager::Instance, nullptr);
    t.property("Activity", &SaveManager::Activity, &SaveManager::setActivity);
    t.property("Cash", &SaveManager::Cash, &SaveManager::setCash);
    t.op("Init", &SaveManager::Init);
}

}  // namespace dd
