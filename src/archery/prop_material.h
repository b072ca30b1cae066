// The archery props' material: one white lit material, shared by every prop built with the
// render module's MeshBuilder, that shows their vertex colours. Depends on render (Material).
#pragma once
#include "platform/render/material.h"

namespace dd {

/// The shared white material that shows vertex colours, lit.
Ref<Material> propMaterial();

}  // namespace dd
