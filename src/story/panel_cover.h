// PanelCover: a full-screen panel (the big map) that takes the controls under it out of the
// way while it shows — their canvas group goes invisible and lets touches through — and puts
// them back as they were when it hides. Depends on dd_ui.
#pragma once
#include "platform/ui/canvas.h"

namespace dd {

class PanelCover : public Behaviour {
    DD_OBJECT(PanelCover, Behaviour)
public:
    Ref<CanvasGroup> covered;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool hidden_ = false;
    float alpha_ = 1;
    bool blocks_ = true;
};

}  // namespace dd
