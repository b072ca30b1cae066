/*
 * Hangs its object on a named point at Awake, climbing from the parent towards the root and
 * searching below each ancestor until a match turns up.
 */
#include "characters/attach_to_point.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(AttachToPoint) {
    t.field("point", &AttachToPoint::point);
    t.field("localPosition", &AttachToPoint::localPosition);
    t.field("localEulerAngles", &AttachToPoint::localEulerAngles);
    t.op("Attach", &AttachToPoint::Attach);
}

namespace {
// Depth-first search that leaves out the skip subtree, so the object cannot be hung on itself or
// on its own child.
Transform* findBelow(Transform& t, const std::string& name, const Transform* skip) {
    for (Transform* c : t.children()) {
        if (c == skip) continue;
        if (c->gameObject().name() == name) return c;
        if (Transform* f = findBelow(*c, name, skip)) return f;
    }
    return nullptr;
}
}  // namespace

void AttachToPoint::Awake() { Attach(); }

bool AttachToPoint::Attach() {
    Transform* parent = transform().parent();
    if (parent && parent->gameObject().name() == point) return true;  // a clone keeps its place
    Transform* figure = parent;
    Transform* found = nullptr;
    while (figure && !(found = findBelow(*figure, point, &transform()))) figure = figure->parent();
    if (!found) {
        log::error("AttachToPoint on '" + name() + "': no point '" + point + "' in its figure");
        return false;
    }
    // The parent comes first because both local values are relative to it.
    transform().setParent(found, false);
    transform().setLocalPosition(localPosition);
    transform().setLocalEulerAngles(localEulerAngles);
    return true;
}

}  // namespace dd
