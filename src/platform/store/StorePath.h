#pragma once
#include <string>

namespace tt {

// Name of the game's folder inside the user's data folder, and of the store file in it.
inline constexpr const char* STORE_FOLDER_NAME = "twoturn";
inline constexpr const char* STORE_FILE_NAME = "settings.db";

// Where the settings file lives for the current user: "<data home>/twoturn/settings.db", where the
// data home is $XDG_DATA_HOME when it is set to an absolute path, else "$HOME/.local/share"
// (on Windows: %APPDATA%). Empty when the environment names no such folder.
std::string DefaultStorePath();

// The same rule applied to given values of XDG_DATA_HOME and HOME (null or empty when unset).
std::string StorePathFor(const char* p_pXdgDataHome, const char* p_pHome);

}  // namespace tt
