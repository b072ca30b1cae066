/*
 * Leads the player round a looping course, using this object itself as the marker that moves from
 * stop to stop. Start runs a coroutine that waits for the hub and its player, then init places the
 * player, fills the interface and shows the first stop. From then on each arrival goes from
 * OnTriggerEnter to Reached, which pays, advances current and calls showDestination again.
 */
#include "archery/practice_level.h"

#include "archery/archery_manager_updated.h"
#include "characters/player.h"
#include "platform/core/content_error.h"
#include "platform/core/type_builder.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "story/objective_indicator.h"

namespace dd {

DD_REGISTER(PracticeLevel) {
    t.field("PlayerPosition", &PracticeLevel::PlayerPosition);
    t.field("Destinations", &PracticeLevel::Destinations);
    t.field("Missioninfo", &PracticeLevel::Missioninfo);
    t.field("MissioninfoNote", &PracticeLevel::MissioninfoNote);
    t.field("Reward", &PracticeLevel::Reward);
    t.field("current", &PracticeLevel::current);
    t.op("LoadGamePlay", &PracticeLevel::LoadGamePlay);
    t.op("init", &PracticeLevel::init);
    t.op("Reached", &PracticeLevel::Reached);
}

void PracticeLevel::Start() { LoadGamePlay(); }

void PracticeLevel::LoadGamePlay() { StartCoroutine(loadGamePlay()); }

Co PracticeLevel::loadGamePlay() {
    // Time scale is global and outlives a scene change, so a pause or slowdown left by an earlier
    // scene is undone here.
    Time::setTimeScale(1);
    // Loading is skipped when a hub is already there, so a second copy of the scene is not added.
    if (!ArcheryManagerUpdated::Instance) {
        operation = SceneManager::loadSceneAsync("GamePlay", LoadSceneMode::Additive);
        while (operation && !operation->isDone()) co_await NextFrame{};
    }
    while (!ArcheryManagerUpdated::Instance || !ArcheryManagerUpdated::Instance->Player) co_await NextFrame{};
    init();
}

void PracticeLevel::init() {
    Ref<ArcheryManagerUpdated> hub = ArcheryManagerUpdated::Instance;
    if (!hub) return;
    if (!PlayerPosition) contentError(*this, "PlayerPosition", "no start for the player");
    // Needs the hub's player, which is why loadGamePlay waits for both before calling init.
    if (hub->Player && PlayerPosition) hub->placePlayer(PlayerPosition->position(), PlayerPosition->rotation());
    if (Ref<UIManager> ui = hub->uiManager()) {
        if (ui->MissionInfoPanel && ui->MissionInfoTxt) ui->Missioninfo(Missioninfo);
        if (ui->MissionNotetxt) ui->MissionNotetxt->setText(MissioninfoNote);
    }
    showDestination();
}

void PracticeLevel::showDestination() {
    if (!Destinations.empty()) {
        // Wraps any index into the list, negative ones too. With 4 destinations, 4 becomes 0, and
        // -1 becomes (-1 + 4) % 4 = 3. The list must not be empty, or this would divide by zero.
        current = ((current % Destinations.count()) + Destinations.count()) % Destinations.count();
        if (Ref<Transform> d = Destinations[current]) transform().setPosition(d->position());
    }
    if (Destinations.empty()) contentError(*this, "Destinations", "no destinations to walk to");
    // The indicator follows this object's transform, which has just been moved, not the
    // destination itself.
    if (Ref<ObjectiveIndicator> marker = findObjectOfType<ObjectiveIndicator>(true)) marker->Target = Ref<Transform>(transform());
}

void PracticeLevel::OnTriggerEnter(Collider& other) {
    // Looks up the parents, so a collider on a child of the player counts as well.
    if (other.getComponentInParent<Player>()) Reached();
}

void PracticeLevel::Reached() {
    Ref<ArcheryManagerUpdated> hub = ArcheryManagerUpdated::Instance;
    if (hub) {
        hub->popText("Destination reached!", Ref<Transform>(transform()), Color(1, 0.86f, 0.25f, 1), nullptr);
        hub->Coins(Reward);
    }
    // May run past the end of the list; showDestination wraps it. The course moves on even without
    // a hub, just unpaid.
    ++current;
    showDestination();
}

}  // namespace dd
