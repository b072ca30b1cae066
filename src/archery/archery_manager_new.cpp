#include "archery/archery_manager_new.h"

#include "platform/core/type_builder.h"

namespace dd {

// Registered when created as well as before the first tick, so that an archer starting in
// the same frame finds it whatever the order of the two starts.
void ArcheryManagerNew::Awake() { instance = Ref<ArcheryManagerNew>(this); }

void ArcheryManagerNew::Start() { instance = Ref<ArcheryManagerNew>(this); }

void ArcheryManagerNew::OnDestroy() {
    if (instance.get() == this) instance = {};
}

DD_REGISTER(ArcheryManagerNew) {
    t.staticProperty<Ref<ArcheryManagerNew>>("instance", [] { return ArcheryManagerNew::instance; }, nullptr);
    t.field("ShootButton", &ArcheryManagerNew::ShootButton);
    t.field("ShootButtonEventTrigger", &ArcheryManagerNew::ShootButtonEventTrigger);
}

}  // namespace dd
