/*
 * Asks fontconfig for the best match to a pattern and returns its file path, or an empty string on
 * failure.
 */
#include "platform/render/font_files.h"

#include <fontconfig/fontconfig.h>

#include <cstring>

namespace dd {

std::string findFontFile(const std::string& pattern, const std::string& family) {
    // fontconfig keeps its configuration for the whole run once loaded.
    FcConfig* config = FcConfigGetCurrent();
    if (!config) return "";
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!p) return "";
    // Both substitutions have to come before FcFontMatch, which expects a pattern already
    // completed by the configuration and the defaults.
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, p, &result);
    FcPatternDestroy(p);
    std::string file;
    if (match && result == FcResultMatch) {
        FcChar8* path = nullptr;
        FcChar8* fam = nullptr;
        // fontconfig offers the nearest font when the wanted one is missing, so a required family
        // is compared by exact name.
        const bool familyOk = family.empty() || (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch && fam &&
                                                 std::strcmp(reinterpret_cast<const char*>(fam), family.c_str()) == 0);
        if (familyOk && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
    }
    // The path belongs to match, so it is copied into file before this frees it.
    if (match) FcPatternDestroy(match);
    return file;
}

}  // namespace dd
