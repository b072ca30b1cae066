/*
 * Turns the trigger events of one volume into paired Hide and UnHide calls on the hub. The
 * occupied flag links the two handlers: entering sets it once the hub is found, and leaving acts
 * only if it is set.
 */
#include "archery/hiding_spot.h"

#include "archery/archery_manager_updated.h"
#include "characters/player.h"
#include "platform/core/content_error.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"

namespace dd {

DD_REGISTER(HidingSpot) { t.field("occupied", &HidingSpot::occupied, false); }

namespace {
// The player is known by his fighter, not his tag: hiding takes the tag away.
bool isPlayer(Collider& c) { return static_cast<bool>(c.getComponentInParent<Player>()); }
}  // namespace

void HidingSpot::OnTriggerEnter(Collider& other) {
    // While occupied, further player colliders entering are ignored, so Hide is called once per
    // stay.
    if (occupied || !isPlayer(other)) return;
    Ref<ArcheryManagerUpdated> hub = ArcheryManagerUpdated::Instance;
    if (!hub) {
        contentError(*this, "hub", "no mission hub to hide the player from");
        return;
    }
    // Set only after the hub check, so an entry that hid nobody is not followed by an UnHide.
    occupied = true;
    hub->Hide();
    if (hub->Player) hub->popText("Hidden", Ref<Transform>(hub->Player->transform()), Color(0.6f, 0.9f, 1, 1), nullptr);
}

void HidingSpot::OnTriggerExit(Collider& other) {
    if (!occupied || !isPlayer(other)) return;
    occupied = false;
    if (Ref<ArcheryManagerUpdated> hub = ArcheryManagerUpdated::Instance) hub->UnHide();
}

}  // namespace dd
