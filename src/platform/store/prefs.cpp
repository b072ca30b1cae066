/*
 * Forwards reads and writes to the active store, or to a built-in MemoryStore while none is set.
 * Each call asks store() afresh, so setStore() and detach() take effect from the next call. Values
 * are not carried over when the store changes.
 */
#include "platform/store/prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/store/memory_store.h"

namespace dd {
namespace {

// A plain pointer with constant initialisation: safe to read from any static destructor.
KeyValueStore* g_active = nullptr;

// Never destroyed, so a store() call during shutdown still finds a live object.
KeyValueStore& fallbackStore() {
    static MemoryStore* store = new MemoryStore();
    return *store;
}

}  // namespace

int saturatingAdd(int a, int b) {
    // Summed in 64 bits, where two ints can't overflow: INT_MAX + 1 gives 2147483648, which is
    // then held at 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

int Prefs::addInt(const std::string& key, int amount) {
    // A missing or non-int key counts as 0, and the write then makes it an int. The result is the
    // computed sum, not a value read back.
    const int sum = saturatingAdd(getInt(key, 0), amount);
    setInt(key, sum);
    return sum;
}

KeyValueStore& Prefs::store() { return g_active ? *g_active : fallbackStore(); }

void Prefs::setStore(KeyValueStore* store) { g_active = store; }

void Prefs::detach(KeyValueStore* store) {
    // Only the active store is forgotten: after setStore(A) and setStore(B), destroying A leaves B
    // in place.
    if (g_active == store) g_active = nullptr;
}

int Prefs::getInt(const std::string& key, int def) { return store().getInt(key, def); }
void Prefs::setInt(const std::string& key, int value) { store().setInt(key, value); }
float Prefs::getFloat(const std::string& key, float def) { return store().getFloat(key, def); }
void Prefs::setFloat(const std::string& key, float value) { store().setFloat(key, value); }
std::string Prefs::getString(const std::string& key, const std::string& def) {
    return store().getString(key, def);
}
void Prefs::setString(const std::string& key, const std::string& value) {
    store().setString(key, value);
}
bool Prefs::hasKey(const std::string& key) { return store().hasKey(key); }
void Prefs::deleteKey(const std::string& key) { store().deleteKey(key); }
void Prefs::deleteAll() { store().deleteAll(); }

std::string defaultDataDir() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/dadsday";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        // Reached when HOME is unset or empty. Failing this too, the path becomes relative to the
        // working directory. The folder is only named here, not created.
        home = pw->pw_dir;
    } else {
        home = ".";
    }
    return home + "/.local/share/dadsday";
}

}  // namespace dd
