/*
 * Registers the story tests' helper types, exposing Hit by name to event entries.
 */
#include "story_fixture.h"

namespace dd {

DD_REGISTER(StoryProbe) {
    t.field("label", &StoryProbe::label);
    t.op("Hit", &StoryProbe::Hit);
}

DD_REGISTER(TestActivity) {}

}  // namespace dd
