// Number texts of the football labels: a number's plain text ("5", "2.35") and the fixed
// forms of the tuning panels ("00.00", "0.0000"). Depends on nothing.
#pragma once
#include <string>

namespace dd {

/// Shortest text that reads back as the same float: 5 → "5", 2.35 → "2.35".
std::string numberText(float v);
/// At least `intDigits` integer digits and exactly `decimals` decimals: (5, 2, 2) → "05.00".
std::string fixedText(float v, int intDigits, int decimals);

}  // namespace dd
