/*
 * Turns enumeration values into their registered names and numbers into log text; kit paths are
 * built from those names, so renaming a country changes the texture asked for.
 */
#include "football/football_types.h"

#include <cstdio>

#include "platform/core/math.h"

namespace dd {

std::string areaName(Area a) {
    const char* n = EnumNames<Area>::info().nameOf(static_cast<int>(a));
    // A std::string must not be built from a null pointer.
    return n ? n : "";
}

std::string countryName(Country c) {
    const char* n = EnumNames<Country>::info().nameOf(static_cast<int>(c));
    return n ? n : "";
}

std::string uniformTexturePath(Country c) { return "Uniform/UniformFootball_" + countryName(c); }


std::string formatNumber(float v) {
    char buf[32];
    // 2.50 prints as "2.5", and 10000000 as "1e+07".
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

std::string formatVector(const Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

}  // namespace dd
