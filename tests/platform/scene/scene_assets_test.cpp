// The game's own assets: every scene and template under assets/ loads against the registry
// of the whole game (this test links every module), and the build list names real files.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/scene/validator.h"

namespace dd {
namespace {

TEST(GameAssets, EverySceneAndTemplateLoads) {
    log::setEcho(false);
    AssetReport r = validateAssets(DD_SOURCE_ASSETS);
    std::string all;
    for (const std::string& e : r.errors) all += "\n  " + e;
    EXPECT_TRUE(r.ok()) << r.errors.size() << " broken asset file(s):" << all;
}

}  // namespace
}  // namespace dd
