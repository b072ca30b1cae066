// The family story's people: Dad (the player), Mum, their son (about ten) and daughter (about
// seven) in their school jumpers, Granny, the teacher, Dad's boss and the shopkeeper. Each has
// one look (a FigureDef); FamilyMember puts one in a scene: it builds the person under its
// object when it wakes and rebinds the Animator beside it, so the family controller's poses
// (walking, sitting, eating, talking, the happy and cross idles) reach the new body.
// Part of dd_cast; depends on core, render (the figures), anim (rebinding).
#pragma once
#include "cast/figures.h"
#include "platform/core/game_object.h"

namespace dd {

enum class FamilyPerson { Dad, Mum, Son, Daughter, Granny, Teacher, Boss, Shopkeeper };
DD_ENUM(FamilyPerson, {"Dad", 0}, {"Mum", 1}, {"Son", 2}, {"Daughter", 3}, {"Granny", 4}, {"Teacher", 5},
        {"Boss", 6}, {"Shopkeeper", 7})

/// How one of the family's people looks.
FigureDef familyLook(FamilyPerson who);

class FamilyMember : public Behaviour {
    DD_OBJECT(FamilyMember, Behaviour)
public:
    FamilyPerson who = FamilyPerson::Dad;

    void Awake() override;
    /// The parts of the built person (empty before it woke).
    const Figure& figure() const { return figure_; }

private:
    Figure figure_;
};

}  // namespace dd
