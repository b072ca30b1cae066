#include "platform/core/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace dd {

bool createPrivateFolders(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    if (folder.empty()) return true;
    std::error_code ec;
    fs::path built;
    for (const fs::path& part : fs::path(folder)) {
        built /= part;
        if (part.empty()) continue;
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
