// Bow: the authored parts of a bow (arrow template, grab threshold, the string's end points,
// the arrow socket, the pulling hand). Nothing reads or writes them while the game runs.
// Arrow: the record of an off-screen radar arrow of the interface (its sprite and target).
// Depends on core, anim.
#pragma once
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"

namespace dd {

struct Arrow {
    DD_STRUCT(Arrow)
    Ref<GameObject> sprite;
    Ref<GameObject> tar;
};

class Bow : public Behaviour {
    DD_OBJECT(Bow, Behaviour)
public:
    Ref<GameObject> ArrowPrefab;
    float GrapThreshold = 0.15f;
    Ref<Transform> m_Start, m_End, m_Socket, m_PullingHand;
    Arrow m_CurrentArrow;
    Ref<Animator> m_Animator;
    float m_PullValue = 0;
};

}  // namespace dd
