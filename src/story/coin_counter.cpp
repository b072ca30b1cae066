/*
 * Polls the stored coin balance into a label, on enabling and then whenever at least 0.2 s has
 * passed. Refresh resets the timer itself, so a direct call also puts off the next poll.
 */
#include "story/coin_counter.h"

#include <string>

#include "platform/core/type_builder.h"
#include "flow/prefs_manager.h"
#include "platform/store/prefs.h"

namespace dd {

DD_REGISTER(CoinCounter) {
    t.field("label", &CoinCounter::label);
    t.op("Refresh", &CoinCounter::Refresh);
}

void CoinCounter::OnEnable() { Refresh(); }

void CoinCounter::Update() {
    sinceRefresh_ += Time::unscaledDeltaTime();
    if (sinceRefresh_ >= 0.2f) Refresh();
}

void CoinCounter::Refresh() {
    sinceRefresh_ = 0;
    if (!label) label = getComponent<Text>();
    if (label) label->setText(std::to_string(Prefs::getInt(keys::Coins, 0)));
}

}  // namespace dd
