// ObjectiveFruitRow: the fruit icons on the archery level card, one per fruit to smash. A
// short row shows every fruit; a long one shows a single fruit and the count ("× 25"), which
// reads at a glance where twenty icons would not fit. Depends on core, ui.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/ui/graphic.h"

namespace dd {

class ObjectiveFruitRow : public Behaviour {
    DD_OBJECT(ObjectiveFruitRow, Behaviour)
public:
    /// The icons, as many as the longest row that is drawn one icon a fruit.
    List<Ref<GameObject>> icons;
    /// "× N" beside the single icon of a long row (hidden otherwise).
    Ref<Text> countLabel;
    /// Canvas units from one icon's centre to the next.
    float spacing = 84;

    /// Lays the row out for a level with this many fruit to smash (none: an empty row).
    void Show(int targets);
    /// How many icons the row shows for that many fruit.
    int shownIcons(int targets) const;
};

}  // namespace dd
