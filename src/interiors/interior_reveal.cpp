/*
 * Tests the followed player's position against two boxes and passes the answer to show(), which
 * swaps the active states of building and interior when it changes. Start, physics steps and
 * frames share this check.
 */
#include "interiors/interior_reveal.h"

#include <cmath>

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(InteriorReveal) {
    t.field("building", &InteriorReveal::building);
    t.field("interior", &InteriorReveal::interior);
    t.field("footprintCenter", &InteriorReveal::footprintCenter);
    t.field("footprintSize", &InteriorReveal::footprintSize);
    t.field("porchCenter", &InteriorReveal::porchCenter);
    t.field("porchSize", &InteriorReveal::porchSize);
    t.property("open", &InteriorReveal::open, nullptr);
}

namespace {
bool inBox(const Vector3& p, const Vector3& c, const Vector3& s) {
    return std::fabs(p.x - c.x) <= s.x / 2 && std::fabs(p.y - c.y) <= s.y / 2 && std::fabs(p.z - c.z) <= s.z / 2;
}
}  // namespace

bool InteriorReveal::contains(const Vector3& p) const {
    // A porch of zero width is skipped, as its box would still match its exact centre.
    return inBox(p, footprintCenter, footprintSize) || (porchSize.x > 0 && inBox(p, porchCenter, porchSize));
}

void InteriorReveal::show(bool inside) {
    // shown_ lets the first call through: open_ starts false, so a player starting outside would
    // otherwise look like no change.
    if (shown_ && inside == open_) return;
    open_ = inside;
    shown_ = true;
    if (GameObject* b = building.get()) b->setActive(!inside);
    if (GameObject* i = interior.get()) i->setActive(inside);
}

void InteriorReveal::Start() { Update(); }

void InteriorReveal::FixedUpdate() { Update(); }

void InteriorReveal::Update() {
    // The player is found once, while he is about; after that he is followed hidden or not.
    if (!subject_)
        if (GameObject* p = GameObject::findWithTag("Player")) subject_ = Ref<Transform>(p->transform());
    if (!subject_) {
        if (!shown_) show(false);
        return;
    }
    show(contains(subject_->position()));
}

}  // namespace dd
