/*
 * Logging, balance text and checked index reads for the flow screens, built on the log and the
 * stored preferences.
 */
#include "flow/flow_util.h"

#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace dd {

void googleAnalytic(const std::string& msg) {
    try {
        log::info(msg);
    } catch (...) {
        log::info("Analytic Error");
    }
}

std::string balanceLabel(int balance) { return std::to_string(balance < 0 ? 0 : balance); }

// A missing key reads as 0. With count 5, a stored 4 passes and 5 gives fallback, itself
// unchecked.
int storedIndex(const std::string& key, int count, int fallback) {
    const int v = Prefs::getInt(key, 0);
    if (v >= 0 && v < count) return v;
    log::error("Stored \"" + key + "\" = " + std::to_string(v) + " is outside 0.." + std::to_string(count - 1) +
               "; using " + std::to_string(fallback));
    return fallback;
}

}  // namespace dd
