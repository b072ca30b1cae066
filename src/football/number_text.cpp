#include "football/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace dd {

std::string numberText(float v) {
    if (v == 0) return "0";  // also turns -0 into "0"
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string fixedText(float v, int intDigits, int decimals) {
    char buf[64];
    const double scale = std::pow(10.0, decimals);
    // Halves round away from zero, as the labels have always shown them.
    double rounded = std::round(std::fabs(static_cast<double>(v)) * scale) / scale;
    std::snprintf(buf, sizeof buf, "%0*.*f", intDigits + (decimals > 0 ? decimals + 1 : 0), decimals, rounded);
    std::string s(buf);
    if (v < 0 && rounded != 0) s = "-" + s;
    return s;
}

}  // namespace dd
