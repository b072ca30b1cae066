// SimpleMatchLogic: the penalty duel. Five turns, each the player's shot at the computer
// keeper then the computer's shot from the same spot at the player's keeper, the second and
// fourth as free kicks with a wall; both scores, the turn number and the result. The next
// turn starts 2 s after each decision. Depends on core, ui and every football part.
#pragma once
#include "football/football_types.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"

namespace dd {

class SimpleMatchLogic : public Behaviour {
    DD_OBJECT(SimpleMatchLogic, Behaviour)
public:
    Ref<Text> textCountGoalMe, textCountGoalAI, textLevelShootAI, textCountTurn, textResult;
    Ref<GameObject> panelResult;
    /// The full-time score on the result card ("YOU 3 : 2 CPU"), where the scene has one.
    Ref<Text> textFinalScore;
    int maxTurn = 5;
    int _count = 0;
    float _curveLevel = 0;
    float _difficultyShootLevel = 0;
    float _curveLevels[4] = {0, 0.4f, 0.8f, 1};
    float _difficultyShootLevels[4] = {0, 0.4f, 0.8f, 1};
    int _countGoalMe = 0;
    int _countGoalAI = 0;

    int CountGoalMe() const { return _countGoalMe; }
    void setCountGoalMe(int v);
    int CountGoalAi() const { return _countGoalAI; }
    void setCountGoalAi(int v);

    void Start() override;
    void OnDestroy() override;

    /// AI-level slider in [0, 1]: picks one of four curve / difficulty pairs.
    void OnChange_ShootAILevel(float value);
    /// New match: scores 0, result hidden, pending turns cancelled, first turn.
    void OnClick_RestartGame();
    void NextTurn();
    void Reset();
    void DoShootAI();
    void EventShootFinish(bool isGoal, Area area);
    void Finalize();

private:
    Connection finish_;
};

}  // namespace dd
