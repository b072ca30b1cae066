/*
 * Registers the two outcome operations by name; each call runs the derived activity's override.
 */
#include "story/activity_link.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(ActivityLink) {
    t.op("ActivityComplete", &ActivityLink::ActivityComplete);
    t.op("ActivityFailed", &ActivityLink::ActivityFailed);
}

}  // namespace dd
