// A small fixture for the game-flow tests: a world, an in-memory store, a quiet log capture,
// a fake advertising service that records what the game asks of it, and the scene manager
// pointed at a three-scene build list (Start, Next, Third).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/memory_store.h"
#include "platform/store/prefs.h"

namespace dd {

/// Records every call; interstitials are "ready" when told so.
class FakeAdService final : public AdService {
public:
    std::vector<std::string> calls;
    bool interstitialReady = false;
    bool rewardedReady = false;
    AdBuildConfiguration config;

    void setConfiguration(const AdBuildConfiguration& c) override {
        config = c;
        calls.push_back("configure");
    }
    void setInitializationCallback(AdInitCallback) override { calls.push_back("callback"); }
    void initialize() override { calls.push_back("initialize"); }
    bool isInterstitialReady() override {
        calls.push_back("isInterstitialReady");
        return interstitialReady;
    }
    bool isRewardedVideoReady() override { return rewardedReady; }
    void showInterstitial() override {
        calls.push_back("showInterstitial");
        interstitialOpened();
    }
    void showRewardedVideo() override { calls.push_back("showRewarded"); }
    std::shared_ptr<BannerView> createBanner(BannerSize, unsigned position) override;
    int count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }
};

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        Prefs::setStore(&store);
        auto fake = std::make_unique<FakeAdService>();
        ads = fake.get();
        Ads::setService(std::move(fake));
        SceneManager::setAssetRoot(DD_FLOW_FIXTURES);
    }
    void TearDown() override {
        Ads::setService(nullptr);
        Prefs::setStore(nullptr);
        SceneManager::setAssetRoot(DD_SOURCE_ASSETS);
    }
    MemoryStore store;
    log::Capture capture;
    FakeAdService* ads = nullptr;
    World world;
};

}  // namespace dd
