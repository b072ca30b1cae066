/*
 * Finds the props' material by name and creates it only when the lookup fails, so later calls can
 * share the first one.
 */
#include "archery/prop_material.h"

namespace dd {

Ref<Material> propMaterial() {
    static const char* kName = "Archery/VertexColour";
    if (Ref<Material> m = Material::find(kName)) return m;
    return Material::create(kName, "Diffuse");
}

}  // namespace dd
