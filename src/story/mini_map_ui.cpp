/*
 * Keeps the minimap's camera and the player's icon above the player, each at a fixed height over
 * the map plane. Enabling the component publishes it as the live map, finds the player and main
 * camera by tag and makes the icon; Update then moves icon and view every frame. Other code
 * reaches the map's settings through liveMap().
 */
#include "story/mini_map_ui.h"

#include <algorithm>

#include "platform/core/live_service.h"
#include "platform/core/type_builder.h"

namespace dd {

Ref<GameObject> MiniMapUI::instPlayerIcon;

DD_REGISTER(Panels) {
    t.field("miniMap", &Panels::miniMap);
    t.field("bigMap", &Panels::bigMap);
}

DD_REGISTER(MapUI) {
    t.field("playerIcon", &MapUI::playerIcon);
    t.field("miniMapView", &MapUI::miniMapView);
    t.field("bigMapView", &MapUI::bigMapView);
    t.field("mapPlane", &MapUI::mapPlane);
    t.field("minimapScale", &MapUI::minimapScale);
}

DD_REGISTER(MiniMapUI) {
    t.staticProperty<Ref<GameObject>>("instPlayerIcon", [] { return MiniMapUI::instPlayerIcon; }, nullptr);
    t.field("panels", &MiniMapUI::panels);
    t.field("mapUI", &MiniMapUI::mapUI);
    t.field("player", &MiniMapUI::player, false);
    t.field("mainCamera", &MiniMapUI::mainCamera, false);
    t.field("camera", &MiniMapUI::camera);
    t.field("curPosBigMap", &MiniMapUI::curPosBigMap, false);
    t.op("ShowMiniMapUI", &MiniMapUI::ShowMiniMapUI);
    t.op("MapSize", &MiniMapUI::MapSize);
    t.op("ShowBigMap", &MiniMapUI::ShowBigMap);
}

namespace {
float yaw(const Transform& t) { return t.eulerAngles().y; }
// An object that exists but is switched off counts as unusable too, so swapping characters
// triggers a new search by tag.
bool usable(const Ref<Transform>& t) { return t && t->gameObject().activeInHierarchy(); }
}  // namespace

// The pointer leads into the live component itself, so fetch it anew when needed and do not keep
// it beyond that component's life.
const MapUI* MiniMapUI::liveMap() {
    MiniMapUI* shown = LiveService<MiniMapUI>::get();
    return shown ? &shown->mapUI : nullptr;
}

void MiniMapUI::findTargets() {
    if (GameObject* p = GameObject::findWithTag("Player")) player = &p->transform();
    if (GameObject* c = GameObject::findWithTag("MainCamera")) mainCamera = &c->transform();
}

void MiniMapUI::OnEnable() {
    LiveService<MiniMapUI>::set(*this);
    if (mapUI.bigMapView) curPosBigMap = mapUI.bigMapView->transform().position();
    findTargets();
    // A map switched off and on again makes a fresh icon; the old one would stand still on the map.
    if (instPlayerIcon) destroy(instPlayerIcon.get());
    GameObject& icon = instantiate(*mapUI.playerIcon, Vector3::zero(), Quaternion::identity());
    icon.setActive(true);
    instPlayerIcon = Ref<GameObject>(&icon);
}

void MiniMapUI::OnDisable() {
    LiveService<MiniMapUI>::clear(*this);
}

void MiniMapUI::Update() {
    ShowMiniMapUI();
    if (panels.bigMap && panels.bigMap->activeInHierarchy()) {
        Camera& big = *mapUI.bigMapView;
        // MapSize adds to the size without a limit of its own; this brings the result back into
        // range on the next Update while the big map is open.
        big.orthographicSize = std::clamp(big.orthographicSize, kBigMapMin, kBigMapMax);
    }
}

void MiniMapUI::ShowMiniMapUI() {
    // The player may be chosen (or swapped) after the map woke up: follow whoever carries the tag now.
    if (!usable(player) || !usable(mainCamera)) findTargets();
    if (!player || !mainCamera) return;
    const Vector3 p = player->position();
    const float ground = mapUI.mapPlane->position().y;
    if (instPlayerIcon) {
        // The pitch of 90 degrees lays the icon flat, and the yaw turns it with the player's
        // heading.
        instPlayerIcon->transform().setRotation(Quaternion::euler(90, yaw(*player), 0));
        instPlayerIcon->transform().setPosition({p.x, ground + kIconHeight, p.z});
    }
    Transform& view = mapUI.miniMapView->transform();
    // The view looks straight down and turns with the main camera, not with the player, at half a
    // turn from the camera's heading: a camera yaw of 30 gives 210.
    view.setRotation(Quaternion::euler(90, yaw(*mainCamera) + 180, 0));
    view.setPosition({p.x, ground + kCameraHeight, p.z});
}

void MiniMapUI::MapSize(float value) { mapUI.bigMapView->orthographicSize += value; }

void MiniMapUI::ShowBigMap(bool) {}

}  // namespace dd
