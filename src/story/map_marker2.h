// MapMarker2: puts a world object on the map. While enabled it owns a clone of its icon a
// fixed height above the map plane, at the object's place, or on the rim of the minimap's
// radius around the player when the object lies farther out, turned with the object's
// heading (or the player's, for a standing object). Depends on dd_core, the minimap.
#pragma once
#include "story/mini_map_ui.h"

namespace dd {

class MapMarker2 : public Behaviour {
    DD_OBJECT(MapMarker2, Behaviour)
public:
    /// Template of the map icon.
    Ref<GameObject> targetIcon;
    /// The clone shown on the map.
    Ref<GameObject> instTargetIcon;
    /// The minimap's record (map plane, radius); empty, the live minimap's is used, so that
    /// markers of a mission level find the map of the shared gameplay scene.
    MapUI mapUi;
    /// Found by the tag "Player".
    Ref<Transform> player;
    /// The icon takes the player's heading instead of the object's.
    bool isStandingObj = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Destroys the icon clone.
    void DestroyMarker();

    /// Where an icon goes for an object at `object` seen from `player` (height not set).
    static Vector3 iconPlace(Vector3 player, Vector3 object, float radius);
};

}  // namespace dd
