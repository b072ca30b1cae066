// What panelControls needs of the two game managers that own gameplay controls: the family
// game manager (its Controls, CarControls and minimap canvas groups) and the archery
// activity (its Controls object and MiniMap canvas group). Each manager registers itself
// as the live one when it wakes; with none registered, the step that needs it has nothing to do.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/live_service.h"
#include "platform/ui/canvas.h"

namespace dd {

class FamilyControlsLink {
public:
    virtual ~FamilyControlsLink() = default;
    virtual Ref<CanvasGroup> controlsGroup() const = 0;
    virtual Ref<CanvasGroup> carControlsGroup() const = 0;
    virtual Ref<CanvasGroup> minimapGroup() const = 0;

    /// The live family game manager (LiveService<FamilyControlsLink>), or nullptr.
    static FamilyControlsLink* live() { return LiveService<FamilyControlsLink>::get(); }
};

class ArcheryControlsLink {
public:
    virtual ~ArcheryControlsLink() = default;
    virtual Ref<GameObject> controlsObject() const = 0;
    virtual Ref<CanvasGroup> miniMapGroup() const = 0;

    /// The live archery activity (LiveService<ArcheryControlsLink>), or nullptr.
    static ArcheryControlsLink* live() { return LiveService<ArcheryControlsLink>::get(); }
};

}  // namespace dd
