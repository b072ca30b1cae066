// SceneLoader (registered under that name; the C++ class is FlowSceneLoader so that it
// stays apart from the platform's scene-file loader): pulls the shared "GamePlay" scene in
// additively when its scene starts. SceneLoadingTrack is a marker with no behaviour.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class FlowSceneLoader : public Behaviour {
    DD_OBJECT(FlowSceneLoader, Behaviour)
public:
    void Start() override;
};

}  // namespace dd
