#include "flow/skins.h"

#include "flow/flow_util.h"
#include "flow/prefs_manager.h"
#include "flow/primitive_figure.h"
#include "platform/core/type_builder.h"

namespace dd {

void Skins::Start() { SkinChange(); }

void Skins::SkinChange() {
    // A stored skin outside the list (edited by hand) falls back to skin 0.
    Skin = storedIndex(keys::Skin, NinjaSkins.count());
    modelMaterial(*NinjaSkin)->setMainTexture(NinjaSkins[Skin]);
}

DD_REGISTER(Skins) {
    t.field("NinjaSkin", &Skins::NinjaSkin);
    t.field("NinjaSkins", &Skins::NinjaSkins);
    t.field("Skin", &Skins::Skin);
    t.field("Name", &Skins::Name);
    t.op("SkinChange", &Skins::SkinChange);
}

}  // namespace dd
