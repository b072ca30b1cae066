/*
 * Registers the fields of Arrow and Bow under their names. A Bow holds an Arrow by value in
 * m_CurrentArrow, so the two registrations together describe its complete data.
 */
#include "archery/bow.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(Arrow) {
    t.field("sprite", &Arrow::sprite);
    t.field("tar", &Arrow::tar);
}

DD_REGISTER(Bow) {
    t.field("ArrowPrefab", &Bow::ArrowPrefab);
    t.field("GrapThreshold", &Bow::GrapThreshold);
    t.field("m_Start", &Bow::m_Start);
    t.field("m_End", &Bow::m_End);
    t.field("m_Socket", &Bow::m_Socket);
    t.field("m_PullingHand", &Bow::m_PullingHand);
    t.field("m_CurrentArrow", &Bow::m_CurrentArrow);
    t.field("m_Animator", &Bow::m_Animator);
    t.field("m_PullValue", &Bow::m_PullValue);
}

}  // namespace dd
