// Fixture of the archery tests: the character world with the real mission hub in place of the
// stand-in — hub, interface manager, hit effects, save data and indicator on one object, the
// interface pieces they point at, a player and the arrow template.
#pragma once
#include "archery/archery_manager_updated.h"
#include "archery/arrows.h"
#include "characters/character_fixture.h"  // IWYU pragma: export

namespace dd::test {

class ArcheryTest : public CharacterTest {
public:
    ArcheryTest();
    ~ArcheryTest() override;

    /// The hub object with its companions, an interface and (optionally) players.
    ArcheryManagerUpdated& missionHub(int players = 1);
    /// An arrow template under an inactive holder (solid body on the arrow layer, a trigger on
    /// the sensing layer, the Arrows behaviour).
    GameObject& arrowTemplate();
    /// A clone of the template flying from `from` along `dir`.
    Arrows& shoot(Vector3 from, Vector3 dir, float speed = 40);

    ArcheryManagerUpdated* manager = nullptr;
    UIManager* ui = nullptr;
    GameObject* arrowPrefab = nullptr;
};

}  // namespace dd::test
