/*
 * Registers both weapon types' fields; the "weopon" spellings are the registered names, so
 * renaming one breaks data that uses it.
 */
#include "characters/weapons.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(Weapons) {
    t.field("weaponName", &Weapons::weaponName);
    t.field("weoponOriginPoint", &Weapons::weoponOriginPoint);
    t.field("weoponHitRadius", &Weapons::weoponHitRadius);
}

DD_REGISTER(WeaponState) {
    t.field("name", &WeaponState::name);
    t.field("weapons", &WeaponState::weapons);
}

}  // namespace dd
