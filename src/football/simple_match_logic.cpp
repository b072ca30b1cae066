/*
 * Runs the duel from one counter, _count: even values are the player's shots, odd ones the
 * computer's, and _count / 2 is the round. NextTurn prepares the scene through Reset and, on odd
 * counts, schedules DoShootAI. The decision event then reaches EventShootFinish, which scores by
 * the same parity, raises the counter and schedules NextTurn again, until the rounds run out and
 * Finalize shows the result. Delayed steps are tied to this game object, which lets a restart
 * cancel them.
 */
#include "football/simple_match_logic.h"

#include <algorithm>

#include "football/camera_manager.h"
#include "football/goal_determine.h"
#include "football/goal_keeper.h"
#include "football/goal_keeper_horizontal_fly.h"
#include "football/goal_keeper_level.h"
#include "football/run_after.h"
#include "football/shoot_ai.h"
#include "football/slow_motion.h"
#include "football/switch_camera.h"
#include "football/wall.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace dd {

// Score changes go through this setter to keep the label in step with the number; a scene without
// the label still counts.
void SimpleMatchLogic::setCountGoalMe(int v) {
    _countGoalMe = v;
    if (textCountGoalMe) textCountGoalMe->text = std::to_string(v);
}

void SimpleMatchLogic::setCountGoalAi(int v) {
    _countGoalAI = v;
    if (textCountGoalAI) textCountGoalAI->text = std::to_string(v);
}

// The first turn begins at the end of this method, so the event connection, keeper level and shot
// levels are set before it. The other components' shared instances must exist by now.
void SimpleMatchLogic::Start() {
    _curveLevel = _curveLevels[0];
    _difficultyShootLevel = _difficultyShootLevels[0];
    finish_ = GoalDetermine::EventFinishShoot.connect([this](bool g, Area a) { EventShootFinish(g, a); });
    GoalKeeperLevel::share->setLevel(13);
    OnChange_ShootAILevel(0);
    OnClick_RestartGame();
}

void SimpleMatchLogic::OnDestroy() { finish_.disconnect(); }

void SimpleMatchLogic::OnChange_ShootAILevel(float value) {
    // The cast truncates, so the top level needs the slider at its very end: 0.5 gives 1.5, index
    // 1 and level 0.4; 0.99 gives 2.97, index 2; only 1 gives index 3. The inner clamp keeps
    // values outside the slider's range from indexing past the tables.
    const int index = std::clamp(static_cast<int>(3 * std::clamp(value, 0.0f, 1.0f)), 0, 3);
    if (textLevelShootAI) textLevelShootAI->text = std::to_string(index);
    _curveLevel = _curveLevels[index];
    _difficultyShootLevel = _difficultyShootLevels[index];
}

void SimpleMatchLogic::OnClick_RestartGame() {
    _count = 0;
    setCountGoalMe(0);
    setCountGoalAi(0);
    if (panelResult) panelResult->setActive(false);
    // A turn or computer shot still waiting from the old match would otherwise fire inside the new
    // one.
    RunAfter::removeTasks(gameObject());
    NextTurn();
}

void SimpleMatchLogic::NextTurn() {
    // Two shots make a round. With maxTurn 5, counts 0 to 9 are played as rounds 0 to 4, and count
    // 10 gives 5 and ends the match. The label shows the round plus one.
    const int turn = _count / 2;
    if (turn >= maxTurn) {
        Finalize();
        return;
    }
    if (textCountTurn) textCountTurn->text = std::to_string(turn + 1);
    Reset();
    if (_count % 2 == 1) {
        // On the computer's shot the player takes over the keeper and the camera changes sides;
        // the other branch puts both back.
        GoalKeeperHorizontalFly::share->setIsAIControl(false);
        SwitchCamera::share->setIsFront(false);
        // The component may be destroyed during the delay, so the task holds a Ref and tests it
        // before the call.
        Ref<SimpleMatchLogic> self = this;
        RunAfter::runAfter(gameObject(), [self] {
            if (self) self->DoShootAI();
        }, 2);
    } else {
        GoalKeeperHorizontalFly::share->setIsAIControl(true);
        SwitchCamera::share->setIsFront(true);
    }
}

void SimpleMatchLogic::Reset() {
    const int turn = _count / 2;
    Shoot& shot = *Shoot::share;
    // The computer shoots from the coordinates the ball object already holds, which gives both
    // sides of a round the same spot; the player's shot uses the reset without coordinates.
    if (_count % 2 == 1) shot.reset(shot.BallPositionX(), shot.BallPositionZ());
    else shot.reset();
    if (Wall* wall = Wall::share.get()) {
        // Rounds count from 0, so odd values are the second and fourth. The wall is placed from
        // the ball's position, hence after the ball's own reset.
        wall->setIsWall(turn % 2 == 1);
        if (wall->IsWall()) wall->setWall(shot.transform().position());
    }
    GoalKeeperHorizontalFly::share->reset();
    GoalKeeper::share->reset();
    GoalDetermine::share->reset();
    CameraManager::share->reset();
    if (SlowMotion* slow = SlowMotion::share.get()) {
        slow->_slowMotionActive = false;
        slow->setEnabled(true);
    }
    // Set even when the scene has no SlowMotion, so a turn starts at normal speed either way.
    Time::setTimeScale(1);
}

void SimpleMatchLogic::DoShootAI() {
    ShootAI::shareAI->shoot(Direction::Both, _curveLevel, _difficultyShootLevel);
}

// The scorer is read from _count before it is raised: a goal at count 3 belongs to the computer. A
// miss also uses up the shot, so the turn order relies on one decision event per shot.
void SimpleMatchLogic::EventShootFinish(bool isGoal, Area) {
    if (isGoal) {
        if (_count % 2 == 1) setCountGoalAi(CountGoalAi() + 1);
        else setCountGoalMe(CountGoalMe() + 1);
    }
    _count += 1;
    Ref<SimpleMatchLogic> self = this;
    RunAfter::runAfter(gameObject(), [self] {
        if (self) self->NextTurn();
    }, 2);
}

void SimpleMatchLogic::Finalize() {
    if (Text* r = textResult.get()) {
        // A win is assumed first, then overwritten for a lower or an equal score: 2 : 3 ends as
        // "You Lose", 3 : 3 as "Duel".
        r->text = "You Won";
        if (_countGoalMe < _countGoalAI) r->text = "You Lose";
        if (_countGoalMe == _countGoalAI) r->text = "Duel";
        r->setEnabled(true);
    }
    if (Text* s = textFinalScore.get())
        s->text = "YOU  " + std::to_string(_countGoalMe) + " : " + std::to_string(_countGoalAI) + "  CPU";
    if (panelResult) panelResult->setActive(true);
}

DD_REGISTER(SimpleMatchLogic) {
    // These two properties write the bare numbers; CountGoalMe and CountGoalAi below use the
    // setters, which also refresh the labels.
    t.property("_countGoalMe", [](SimpleMatchLogic& m) { return m._countGoalMe; },
               [](SimpleMatchLogic& m, int v) { m._countGoalMe = v; });
    t.property("_countGoalAI", [](SimpleMatchLogic& m) { return m._countGoalAI; },
               [](SimpleMatchLogic& m, int v) { m._countGoalAI = v; });
    t.property("_curveLevels", [](SimpleMatchLogic& m) { return List<float>(std::begin(m._curveLevels), std::end(m._curveLevels)); }, nullptr);
    t.property("_difficultyShootLevels", [](SimpleMatchLogic& m) {
        return List<float>(std::begin(m._difficultyShootLevels), std::end(m._difficultyShootLevels));
    }, nullptr);
    t.field("textCountGoalMe", &SimpleMatchLogic::textCountGoalMe);
    t.field("textCountGoalAI", &SimpleMatchLogic::textCountGoalAI);
    t.field("textLevelShootAI", &SimpleMatchLogic::textLevelShootAI);
    t.field("textCountTurn", &SimpleMatchLogic::textCountTurn);
    t.field("textResult", &SimpleMatchLogic::textResult);
    t.field("textFinalScore", &SimpleMatchLogic::textFinalScore);
    t.field("panelResult", &SimpleMatchLogic::panelResult);
    t.field("maxTurn", &SimpleMatchLogic::maxTurn);
    t.field("_count", &SimpleMatchLogic::_count, false);
    t.field("_curveLevel", &SimpleMatchLogic::_curveLevel, false);
    t.field("_difficultyShootLevel", &SimpleMatchLogic::_difficultyShootLevel, false);
    t.property("CountGoalMe", &SimpleMatchLogic::CountGoalMe, &SimpleMatchLogic::setCountGoalMe);
    t.property("CountGoalAi", &SimpleMatchLogic::CountGoalAi, &SimpleMatchLogic::setCountGoalAi);
    t.op("OnChange_ShootAILevel", &SimpleMatchLogic::OnChange_ShootAILevel);
    t.op("OnClick_RestartGame", &SimpleMatchLogic::OnClick_RestartGame);
    t.op("NextTurn", &SimpleMatchLogic::NextTurn);
    t.op("Reset", &SimpleMatchLogic::Reset);
    t.op("DoShootAI", &SimpleMatchLogic::DoShootAI);
    t.op("Finalize", &SimpleMatchLogic::Finalize);
}

}  // namespace dd
