// CoinCounter: keeps the coin counter of the mission interface showing the stored coin
// balance (it reads the store a few times a second, in unscaled time, so it also counts up
// behind the mission-complete panel). Depends on dd_core, dd_ui, dd_store.
#pragma once
#include "platform/ui/graphic.h"

namespace dd {

class CoinCounter : public Behaviour {
    DD_OBJECT(CoinCounter, Behaviour)
public:
    /// The label; its own Text when empty.
    Ref<Text> label;
    void OnEnable() override;
    void Update() override;
    /// Shows the stored balance now.
    void Refresh();

private:
    float sinceRefresh_ = 0;
};

}  // namespace dd
