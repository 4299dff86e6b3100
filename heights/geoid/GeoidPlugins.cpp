#include "heights/geoid/GeoidPlugins.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <mutex>

#ifndef TAMSORA_GEOID_PLUGIN_DIR
#define TAMSORA_GEOID_PLUGIN_DIR "/usr/local/lib/tamsora/geoid-plugins"
#endif

namespace {

std::mutex& FolderLock()
{
    static std::mutex lock;
    return lock;
}

std::string& Folder()
{
    static std::string folder = TAMSORA_GEOID_PLUGIN_DIR;
    return folder;
}

bool SafeName(const std::string& name)
{
    if (name.empty() || name[0] == '.')
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    return true;
}

std::string LowerExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// A regular file that only its owner (the user or root) may write.
bool Trustworthy(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return false;
    return st.st_uid == 0 || st.st_uid == ::getuid();
}

void Set(std::string* message, std::string text)
{
    if (message)
        *message = std::move(text);
}

}  // namespace

std::string GeoidPluginFolder()
{
    std::lock_guard<std::mutex> guard(FolderLock());
    return Folder();
}

void SetGeoidPluginFolder(std::string folder)
{
    std::lock_guard<std::mutex> guard(FolderLock());
    Folder() = folder.empty() ? std::string(TAMSORA_GEOID_PLUGIN_DIR) : std::move(folder);
}

std::string GeoidPluginPath(const std::string& name, std::string* message)
{
    namespace fs = std::filesystem;
    const std::string folder = GeoidPluginFolder();
    const std::size_t slash = name.find_last_of("/\\");
    std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    if (slash != std::string::npos) {
        std::error_code ec;
        const fs::path given = fs::weakly_canonical(fs::path(name.substr(0, slash)), ec);
        const fs::path trusted = fs::weakly_canonical(fs::path(folder), ec);
        if (given != trusted) {
            Set(message, "Plug-in " + name + " is not in the trusted plug-in folder " + folder);
            return {};
        }
    }
    if (!SafeName(file)) {
        Set(message, "Plug-in name " + name + " is not allowed");
        return {};
    }
    const std::string ext = LowerExtension(file);
    std::string stem = file;
    if (ext == "dll" || ext == "so")
        stem = file.substr(0, file.size() - ext.size() - 1);
    for (const std::string& candidate : {stem + ".so", "lib" + stem + ".so"}) {
        const std::string path = (fs::path(folder) / candidate).string();
        if (Trustworthy(path))
            return path;
    }
    Set(message, "Plug-in " + name + " was not found in the trusted plug-in folder " + folder);
    return {};
}

std::unique_ptr<GeoidPlugin> GeoidPlugin::Open(const std::string& name, const std::string& heightFunction,
                                               std::string* message)
{
    const std::string path = GeoidPluginPath(name, message);
    if (path.empty())
        return nullptr;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        Set(message, "Unable to open DLL: " + path + (why ? std::string(" (") + why + ")" : std::string()));
        return nullptr;
    }
    std::unique_ptr<GeoidPlugin> plugin(new GeoidPlugin());
    plugin->m_handle = handle;
    plugin->m_path = path;
    if (!heightFunction.empty()) {
        plugin->m_height = reinterpret_cast<HeightFunction>(::dlsym(handle, heightFunction.c_str()));
        if (!plugin->m_height) {
            Set(message, "Function " + heightFunction + " not found in " + path);
            return nullptr;
        }
    }
    return plugin;
}

GeoidPlugin::~GeoidPlugin()
{
    if (m_handle)
        ::dlclose(m_handle);
}

double GeoidPlugin::Height(double first, double second) const
{
    return m_height ? m_height(first, second, 0.0) : -999.0;
}

bool GeoidPlugin::Limits(const std::string& function, std::array<double, 6>& limits) const
{
    if (function.empty())
        return false;
    auto f = reinterpret_cast<LimitsFunction>(::dlsym(m_handle, function.c_str()));
    if (!f)
        return false;
    f(&limits[0], &limits[1], &limits[2], &limits[3], &limits[4], &limits[5]);
    return true;
}
