/*
 * Builds names and texture paths for countries and prints floats compactly; a value outside the
 * enumeration yields an empty name, leaving just the path prefix.
 */
#include "football/football_types.h"

#include <cstdio>

#include "platform/core/math.h"

namespace dd {

std::string countryName(Country c) {
    const char* n = EnumNames<Country>::info().nameOf(static_cast<int>(c));
    return n ? n : "";
}

std::string uniformTexturePath(Country c) { return "Uniform/UniformFootball_" + countryName(c); }

std::string formatNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

}  // namespace dd
