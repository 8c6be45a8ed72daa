/*
 * Builds the path of the settings file from environment variables. The platforms differ in how
 * they choose the base folder; InDataHome appends the folder and file names for both. The path is
 * just put together here, with no folder created or checked on disk.
 */
#include "platform/store/StorePath.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace tt {

namespace {

// An empty variable counts as unset, so an empty HOME gives no path instead of a relative one.
bool IsSet(const char* p_pValue) { return p_pValue != nullptr && p_pValue[0] != '\0'; }

std::string InDataHome(const fs::path& p_oDataHome) {
    return (p_oDataHome / STORE_FOLDER_NAME / STORE_FILE_NAME).string();
}

}  // namespace

std::string StorePathFor(const char* p_pXdgDataHome, const char* p_pHome) {
    // A relative XDG_DATA_HOME is invalid and ignored, as for any XDG-aware program.
    if (IsSet(p_pXdgDataHome) && fs::path(p_pXdgDataHome).is_absolute()) return InDataHome(p_pXdgDataHome);
    if (IsSet(p_pHome)) return InDataHome(fs::path(p_pHome) / ".local" / "share");
    return "";
}

std::string DefaultStorePath() {
#ifdef _WIN32
    const char* pAppData = std::getenv("APPDATA");
    return IsSet(pAppData) ? InDataHome(pAppData) : "";
#else
    return StorePathFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
#endif
}

}  // namespace tt
