/*
 * Registers two operations under their method names; each one writes a fixed line to the log and
 * changes no state.
 */
#include "story/workshop_activity.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(WorkshopActivity) {
    t.op("ActivityComplete", &WorkshopActivity::ActivityComplete);
    t.op("ActivityFailed", &WorkshopActivity::ActivityFailed);
}

void WorkshopActivity::ActivityComplete() { log::info("Activity Complete"); }
void WorkshopActivity::ActivityFailed() { log::info("Activity Failed"); }

}  // namespace dd
