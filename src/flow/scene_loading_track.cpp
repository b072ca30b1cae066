/*
 * Registers the marker's type by name, with nothing to expose.
 */
#include "flow/scene_loading_track.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(SceneLoadingTrack) {}

}  // namespace dd
