// ArcheryManagerNew: hands the archers of its scene their on-screen shoot button and the
// button's pointer-trigger list. Depends on core, ui.
#pragma once
#include "platform/core/game_object.h"
#include "platform/ui/pointer_trigger.h"
#include "platform/ui/selectable.h"

namespace dd {

class ArcheryManagerNew : public Behaviour {
    DD_OBJECT(ArcheryManagerNew, Behaviour)
public:
    /// The live manager.
    static inline Ref<ArcheryManagerNew> instance;
    Ref<Button> ShootButton;
    Ref<PointerTrigger> ShootButtonEventTrigger;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace dd
