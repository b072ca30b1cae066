/*
 * Starts a separate delayed failure for each entry by a collider tagged Player. Entries at 0 s and
 * 1 s therefore report failure at 3 s and 4 s.
 */
#include "story/camera_detection.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(CameraDetection) { t.field("act", &CameraDetection::act); }

void CameraDetection::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    log::info(other.name());
    StartCoroutine(fail());
}

Co CameraDetection::fail() {
    co_await Seconds{3};
    log::info("LevelFailed");
    act->ActivityFailed();
}

}  // namespace dd
