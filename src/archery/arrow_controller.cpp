/*
 * Registers ArrowController with an empty body, as it has no fields.
 */
#include "archery/arrow_controller.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(ArrowController) {}

}  // namespace dd
