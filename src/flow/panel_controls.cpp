#include "flow/panel_controls.h"

#include "flow/control_links.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace dd {

void panelControls::stopControls() {
    // Either manager may be missing from the scene (the football game has neither); that
    // step then does nothing and nothing is reported.
    try {
        if (FamilyControlsLink* g = FamilyControlsLink::live()) {
            g->controlsGroup()->alpha = 0;
            g->carControlsGroup()->alpha = 0;
            g->minimapGroup()->alpha = 0;
        }
    } catch (...) {
    }
    try {
        if (ArcheryControlsLink* a = ArcheryControlsLink::live()) {
            a->controlsObject()->setActive(false);
            a->miniMapGroup()->alpha = 0;
        }
    } catch (...) {
    }
}

void panelControls::stopTime() { Time::setTimeScale(1e-4f); }

DD_REGISTER(panelControls) {
    t.op("stopControls", &panelControls::stopControls);
    t.op("stopTime", &panelControls::stopTime);
}

}  // namespace dd
