/*
 * Gives each enabled marker one icon clone: OnEnable creates it, Update moves and turns it,
 * OnDisable destroys it. Update looks up the map and a lost player again, so a marker may be
 * enabled before either exists.
 */
#include "story/map_marker2.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(MapMarker2) {
    t.field("targetIcon", &MapMarker2::targetIcon);
    t.field("instTargetIcon", &MapMarker2::instTargetIcon, false);
    t.field("mapUi", &MapMarker2::mapUi);
    t.field("player", &MapMarker2::player, false);
    t.field("isStandingObj", &MapMarker2::isStandingObj);
    t.op("DestroyMarker", &MapMarker2::DestroyMarker);
}

namespace {
Ref<Transform> taggedPlayer() {
    GameObject* p = GameObject::findWithTag("Player");
    return p ? Ref<Transform>(&p->transform()) : Ref<Transform>();
}
}  // namespace

Vector3 MapMarker2::iconPlace(Vector3 player, Vector3 object, float radius) {
    const float d = Vector3::distance(player, object);
    // Shortens the offset to the radius: with radius 175, an object 350 units away along x gets
    // its icon 175 along x.
    if (d > radius) return player + (object - player) * (radius / d);
    return object;
}

void MapMarker2::OnEnable() {
    GameObject& icon = instantiate(*targetIcon, Vector3::zero(), Quaternion::identity());
    icon.setActive(true);
    instTargetIcon = Ref<GameObject>(&icon);
    player = taggedPlayer();
}

void MapMarker2::OnDisable() { DestroyMarker(); }

void MapMarker2::DestroyMarker() {
    if (instTargetIcon) destroy(instTargetIcon.get());
    // Clearing the reference makes a second call harmless, as when OnDisable follows a direct
    // DestroyMarker.
    instTargetIcon = {};
}

void MapMarker2::Update() {
    if (!player || !player->gameObject().activeInHierarchy()) player = taggedPlayer();
    if (!player || !instTargetIcon) return;
    const MapUI* map = mapUi.mapPlane ? &mapUi : MiniMapUI::liveMap();
    if (!map || !map->mapPlane) return;  // no map in the scene yet
    Vector3 at = iconPlace(player->position(), transform().position(), static_cast<float>(map->minimapScale));
    // Replaces the height that iconPlace carried over from the world positions.
    at.y = map->mapPlane->position().y + MiniMapUI::kIconHeight;
    Transform& icon = instTargetIcon->transform();
    icon.setPosition(at);
    const float yaw = (isStandingObj ? player->eulerAngles() : transform().eulerAngles()).y;
    icon.setRotation(Quaternion::euler(90, yaw, 0));
}

}  // namespace dd
