// SaveManagerNew: mission progress (level, highest unlocked level) and the coin balance.
// The UnlockLevel write is guarded by the live mission hub, reached through MissionHubLink.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/live_service.h"

namespace dd {

/// What the guarded UnlockLevel write needs from the live mission hub. The hub registers
/// itself while it lives; with none registered the write stores the value directly.
class MissionHubLink {
public:
    virtual ~MissionHubLink() = default;
    /// Number of mission level scenes the hub knows.
    virtual int levelSceneCount() const = 0;
    /// Hides the Next Level button of the hub's interface.
    virtual void hideNextLevelButton() = 0;

    /// The live hub (LiveService<MissionHubLink>), or nullptr.
    static MissionHubLink* live() { return LiveService<MissionHubLink>::get(); }
};

class SaveManagerNew : public Behaviour {
    DD_OBJECT(SaveManagerNew, Behaviour)
public:
    int Level() const;
    void setLevel(int v);
    int UnlockLevel() const;
    /// Stores v unless the live mission hub says the current level is not the highest
    /// unlocked one, or the last level is already unlocked.
    void setUnlockLevel(int v);
    int Coins() const;
    /// Adds v to the stored coin balance; a negative v spends, 0 only refreshes.
    void setCoins(int v);
};

}  // namespace dd
