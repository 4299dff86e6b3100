#pragma once
// A home of the fuzz process's own: HOME, the XDG folders and the machine
// settings file point into the process's input folder (removed at exit), so
// that no target reads or writes the user's settings, logs or locks.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzTarget.h"

namespace TamsoraFuzz {

// Sets the environment up once, at the first call; returns the home folder.
inline const std::string& UsePrivateHome()
{
    static const std::string home = [] {
        const std::string folder = InputFile::Folder() + "/home";
        const std::pair<const char*, const char*> variables[] = {
            {"XDG_CONFIG_HOME", "/config"}, {"XDG_DATA_HOME", "/data"},   {"XDG_STATE_HOME", "/state"},
            {"XDG_CACHE_HOME", "/cache"},   {"XDG_RUNTIME_DIR", "/run"},
        };
        std::filesystem::create_directories(folder);
        ::setenv("HOME", folder.c_str(), 1);
        for (const auto& [name, sub] : variables) {
            std::filesystem::create_directories(folder + sub);
            ::setenv(name, (folder + sub).c_str(), 1);
        }
        ::setenv("ZEL_MACHINE_SETTINGS", (folder + "/machine-registry.txt").c_str(), 1);
        ::unsetenv("LOCALAPPDATA");
        return folder;
    }();
    return home;
}

}  // namespace TamsoraFuzz
