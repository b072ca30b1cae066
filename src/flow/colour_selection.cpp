/*
 * Saves the picked colour before starting the load, so the preference is already set when the
 * level screen opens, and shows progress on the panel and bar meanwhile.
 */
#include "flow/colour_selection.h"

#include "flow/loading_sequence.h"
#include "flow/prefs_manager.h"
#include "platform/core/type_builder.h"
#include "platform/store/prefs.h"

namespace dd {

void ColourSelection::SelectColour(int colour) {
    Prefs::setInt(keys::CurrentColour, colour);
    StartCoroutine(loadWithBar(std::string("LevelSelection"), loading, sliderBar));
}

DD_REGISTER(ColourSelection) {
    t.field("loading", &ColourSelection::loading);
    t.field("sliderBar", &ColourSelection::sliderBar);
    t.op("SelectColour", &ColourSelection::SelectColour);
}

}  // namespace dd
