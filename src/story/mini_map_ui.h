// MiniMapUI: the top-down minimap and the zoomable big map. Two map cameras look straight
// down on the town's map geometry and on the map icons, which are real objects a fixed
// height above the map plane; every frame the player's icon and the minimap camera follow
// the player, the minimap turned with the main camera's heading. The big map zooms through
// MapSize (its orthographic size is negative, which turns the picture north up under a
// camera turned 180 degrees). Depends on dd_core, dd_render.
#pragma once
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace dd {

struct Panels {
    DD_STRUCT(Panels)
    Ref<GameObject> miniMap;
    Ref<GameObject> bigMap;
};

struct MapUI {
    DD_STRUCT(MapUI)
    /// Template of the player's map icon.
    Ref<GameObject> playerIcon;
    Ref<Camera> miniMapView;
    /// The big map's camera; orthographic, zoomed through its (negative) size.
    Ref<Camera> bigMapView;
    /// Its height is the map's ground level.
    Ref<Transform> mapPlane;
    /// World units around the player within which markers sit at their true place.
    int minimapScale = 175;
};

class MiniMapUI : public Behaviour {
    DD_OBJECT(MiniMapUI, Behaviour)
public:
    /// The clone of the player's icon.
    static Ref<GameObject> instPlayerIcon;
    Panels panels;
    MapUI mapUI;
    /// Found by the tags "Player" and "MainCamera".
    Ref<Transform> player;
    Ref<Transform> mainCamera;
    /// Authored, not read.
    Ref<Transform> camera;
    /// The big map camera's position when the map was enabled.
    Vector3 curPosBigMap;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Places the player's icon and the minimap camera.
    void ShowMiniMapUI();
    /// Adds value to the big map camera's orthographic size (the zoom buttons).
    void MapSize(float value);
    /// Kept for scene bindings; does nothing.
    void ShowBigMap(bool active);

    /// The big map's orthographic size stays within these (negative) bounds while it shows.
    static constexpr float kBigMapMin = -1200, kBigMapMax = -200;
    /// Height of the icons above the map plane, and of the minimap camera.
    static constexpr float kIconHeight = 5, kCameraHeight = 10;

    /// The map record of the last enabled minimap, for markers authored without one.
    static const MapUI* liveMap();

private:
    void findTargets();
};

}  // namespace dd
