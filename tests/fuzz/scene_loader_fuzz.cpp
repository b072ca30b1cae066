// libFuzzer target: arbitrary bytes as a scene file. The loader must turn every input into
// either a loaded scene or one error line, and never crash, leak or touch freed memory.
// Templates come from the test fixtures, so instances, overrides and cycles get exercised.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/test_components.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dd;
    static const bool ready = [] {
        log::setEcho(false);
        SceneLoader::setAssetRoot(DD_SCENE_FIXTURES);
        return true;
    }();
    (void)ready;
    static World world;
    const int scene = world.createScene("fuzz", -1);
    LoadResult r = SceneLoader::loadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", scene);
    // Loaded event lists must be safe to run whatever they name.
    for (auto& root : r.roots)
        if (root)
            for (auto& p : root->getComponentsInChildren<ScProbe>(true))
                if (p) {
                    p->onDone.invoke();
                    p->onValue.invoke(1.5f);
                }
    world.stepFrames(1);  // Start runs and the world's queues drain, as in the game
    world.unloadScene(scene);
    return 0;
}
