/*
 * Requests an interstitial each time the component is enabled, ignoring any failure.
 */
#include "ads/native_adds_controller.h"

#include "ads/ads_manager.h"
#include "platform/core/type_builder.h"

namespace dd {

void NativeAddsController::OnEnable() { AdsManager::requestInterstitial(); }

DD_REGISTER(NativeAddsController) {}

}  // namespace dd
