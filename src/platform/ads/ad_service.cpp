/*
 * Keeps one advertising service for the whole game, built at the first request; setService
 * destroys the current one, so references taken before a swap become invalid.
 */
#include "platform/ads/ad_service.h"

#include "platform/ads/simulated_mediation.h"

namespace dd {

std::string AdError::toString() const { return "code " + std::to_string(code) + ": " + description; }

namespace {
std::unique_ptr<AdService>& slot() {
    static std::unique_ptr<AdService> s;
    return s;
}
}  // namespace

AdService& Ads::service() {
    auto& s = slot();
    if (!s) s = std::make_unique<SimulatedMediation>(MediationSettings::fromAppSettings());
    return *s;
}

void Ads::setService(std::unique_ptr<AdService> service) { slot() = std::move(service); }

}  // namespace dd
