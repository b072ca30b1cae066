// GameManagerLink: what story helpers need of the family game manager (the hub of the family
// activities): its player camera. The game manager registers itself while it lives; with none
// registered, helpers that need it have nothing to follow. Depends on dd_core.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/live_service.h"

namespace dd {

class GameManagerLink {
public:
    virtual ~GameManagerLink() = default;
    /// The camera object that follows the family player, or null.
    virtual Ref<GameObject> PlayerCamera() const = 0;

    /// The live family game manager (LiveService<GameManagerLink>), or nullptr.
    static GameManagerLink* live() { return LiveService<GameManagerLink>::get(); }
};

}  // namespace dd
