// RecordDebug: the replay control of the football test scenes. Replay puts the ball back on
// the spot of the last kick, prepares a fresh turn, and a second later replays the ball's
// flight and the keeper while the camera repeats its kick move. Depends on core, the
// recorders, the turn reset and the camera manager.
#pragma once
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"

namespace dd {

class RecordDebug : public Behaviour {
    DD_OBJECT(RecordDebug, Behaviour)
public:
    void Replay();
    void StopReplay();
    /// The replay's timed part: a second's wait, the camera's shot move, then both replays.
    Co _Replay();
};

}  // namespace dd
