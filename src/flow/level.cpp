/*
 * Registers the marker type, with no fields or operations.
 */
#include "flow/level.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(Level) {}

}  // namespace dd
