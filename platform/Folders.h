#pragma once
// The folders the program keeps its files in. Every root follows its XDG
// variable (or, for the install prefix, ZEL_INSTALL_PREFIX), so that tests and
// portable set-ups can move each of them; a variable that is unset, empty or
// not an absolute path is ignored, as the XDG rules ask.
#include <string>

namespace Zel {

// The maker's folder name below each root.
inline constexpr const char* kMakerFolder = "ZEL";

// $XDG_CONFIG_HOME, else $HOME/.config.
std::string ConfigHome();
// $XDG_DATA_HOME, else $HOME/.local/share.
std::string DataHome();
// $XDG_STATE_HOME, else $HOME/.local/state.
std::string StateHome();
// $XDG_RUNTIME_DIR, else a per-user folder under /tmp.
std::string RuntimeDir();
// $ZEL_INSTALL_PREFIX, else the prefix the program was configured with.
std::string InstallPrefix();
// The user's home folder ($HOME, else the password database).
std::string HomeFolder();
// $ZEL_PROJECT_SETTINGS_FILE: the project settings file this process and the programs it
// starts work in, in place of the current project the settings name (the program's
// --project switch sets it); empty when unset.
std::string ProjectSettingsFileOverride();

// The running program's full path (empty when it cannot be read).
std::string ExecutablePath();

// Creates `path` with all missing parents (mode 0700 for new folders);
// true when the folder exists afterwards.
bool MakeFolders(const std::string& path);

}  // namespace Zel
