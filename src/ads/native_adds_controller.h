// NativeAddsController: asks for an interstitial whenever the panel that carries it is
// switched on (through the same failure guard as every other caller). Depends on AdsManager.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class NativeAddsController : public Behaviour {
    DD_OBJECT(NativeAddsController, Behaviour)
public:
    void OnEnable() override;
};

}  // namespace dd
