/*
 * Picks a per-user folder from the environment and creates folder chains with owner-only modes,
 * reporting failure through the result and a message.
 */
#include "platform/core/files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace dd {

std::string userFolder(const char* var, const char* fallback) {
    const char* xdg = std::getenv(var);
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/dadsday";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        // HOME is unset or empty here, so the user database supplies the folder.
        home = pw->pw_dir;
    } else {
        home = ".";
    }
    return home + "/" + fallback + "/dadsday";
}

bool createPrivateFolders(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    if (folder.empty()) return true;
    std::error_code ec;
    fs::path built;
    for (const fs::path& part : fs::path(folder)) {
        built /= part;
        // A trailing slash gives an empty last part.
        if (part.empty()) continue;
        // Creating first and sorting out EEXIST afterwards lets a folder made meanwhile by another
        // process count as success; "/a/b" tries "/", "/a", "/a/b".
        if (::mkdir(built.c_str(), 0700) == 0) continue;
        const int e = errno;
        if (e == EEXIST && fs::is_directory(built, ec)) continue;
        error = e == EEXIST ? "cannot create folder " + folder + ": " + built.string() + " is not a folder"
                            : "cannot create folder " + folder + ": " + std::strerror(e);
        return false;
    }
    return true;
}

}  // namespace dd
