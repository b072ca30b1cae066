/*
 * Holds the reference to the live hub component, hands it out as a MissionHub, and moves the
 * player object when the hub has one.
 */
#include "story/mission_hub.h"

namespace dd {
namespace {
Ref<Component> g_hub;
}

void MissionHub::placePlayer(Vector3 position, Quaternion rotation) {
    if (Ref<GameObject> p = playerObject()) {
        p->transform().setPosition(position);
        p->transform().setRotation(rotation);
    }
}

MissionHub* MissionHub::live() { return dynamic_cast<MissionHub*>(g_hub.get()); }

void MissionHub::setLive(Component* hub) { g_hub = Ref<Component>(hub); }

}  // namespace dd
