/*
 * Start keeps the display awake and queues the menu load by method name, so renaming loadingMain
 * means changing the string in Start too.
 */
#include "flow/splash.h"

#include "platform/app/application.h"
#include "platform/core/type_builder.h"
#include "platform/scene/scene_manager.h"

namespace dd {

void Splash::Start() {
    Application::setSleepTimeout(SleepTimeout::NeverSleep);
    Invoke("loadingMain", 3.0f);
}

void Splash::loadingMain() { SceneManager::loadScene("MainMenu"); }

DD_REGISTER(Splash) { t.op("loadingMain", &Splash::loadingMain); }

}  // namespace dd
