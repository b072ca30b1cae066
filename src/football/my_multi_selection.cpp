/*
 * Registers both fields by name; nothing here ties count to the list's size.
 */
#include "football/my_multi_selection.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(MyMultiSelection) {
    t.field("_gos", &MyMultiSelection::_gos);
    t.field("count", &MyMultiSelection::count);
}

}  // namespace dd
