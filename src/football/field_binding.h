// FieldBinding: how scene data hands things that only exist once the scene is awake — the
// materials, renderers and posable points of figures and meshes built from primitives — to
// the components that want them. An entry names a target object, the registered type of one
// of its components, a field path ("armLeft.bone1" reaches into authored structs) and the
// part to hand over; a reference field takes the part, a list field gets it appended.
// Depends on core reflection.
#pragma once
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/core/reflection.h"

namespace dd {

struct FieldBinding {
    DD_STRUCT(FieldBinding)
    Ref<GameObject> target;
    /// Registered type name of the component on target.
    std::string component;
    /// Field of that component, dots stepping into struct fields.
    std::string field;
    /// Which part of the builder to hand over (the builder says which names it knows).
    std::string part;
};

/// Writes obj into the binding's field (reference: set; list of references: append).
/// A target, component, field or kind that does not fit logs one error naming `who` and returns false.
bool applyBinding(const FieldBinding& b, Object* obj, const std::string& who);

}  // namespace dd
