// InternetChecker: shows its panel exactly while the device reports no network, checked
// every frame; the panel's exit button quits. Depends on core, app.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class InternetChecker : public Behaviour {
    DD_OBJECT(InternetChecker, Behaviour)
public:
    Ref<GameObject> internetCheckerPanel;

    void Update() override;
    void ExitGame();
};

}  // namespace dd
