/*
 * Unhooks a store from Prefs as it is destroyed.
 */
#include "platform/store/key_value_store.h"

#include "platform/store/prefs.h"

namespace dd {

KeyValueStore::~KeyValueStore() { Prefs::detach(this); }

}  // namespace dd
