/*
 * Finds the user's, the session's and the install folders from environment variables with
 * fallbacks, and creates folders on request. A variable counts only when it holds an absolute
 * path; an unset, empty or relative one gives way to the fallback. The config, data and state
 * lookups fall back to a place below the home folder, which itself comes from HOME, then the
 * password database, then /tmp. Nothing is cached, so each call reads the environment again.
 */
#include "platform/Folders.h"

#include "tamsora/Version.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Zel {
namespace {

// The value of `name` when it is an absolute path, else empty.
std::string AbsoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return {};
    return value;
}

std::string UnderHome(const char* variable, const char* fallback)
{
    std::string value = AbsoluteEnv(variable);
    if (!value.empty())
        return value;
    return HomeFolder() + fallback;
}

}  // namespace

std::string HomeFolder()
{
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty())
        return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system states no limit, hence the fixed size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr)
        return result->pw_dir;
    return "/tmp";
}

std::string ConfigHome() { return UnderHome("XDG_CONFIG_HOME", "/.config"); }
std::string DataHome() { return UnderHome("XDG_DATA_HOME", "/.local/share"); }
std::string StateHome() { return UnderHome("XDG_STATE_HOME", "/.local/state"); }

std::string RuntimeDir()
{
    std::string value = AbsoluteEnv("XDG_RUNTIME_DIR");
    if (!value.empty())
        return value;
    return "/tmp/zel-runtime-" + std::to_string(getuid());
}

std::string InstallPrefix()
{
    std::string value = AbsoluteEnv("ZEL_INSTALL_PREFIX");
    if (!value.empty())
        return value;
    return TAMSORA_INSTALL_PREFIX;
}

std::string ProjectSettingsFileOverride() { return AbsoluteEnv("ZEL_PROJECT_SETTINGS_FILE"); }

std::string ExecutablePath()
{
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        // readlink cuts a long path without an error, so a completely filled buffer may hold only
        // part of it and is doubled for another try.
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

bool MakeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // Starts at 1 to pass over a leading slash: "/a/b" makes "/a" at 2, then "/a/b" at 4, the end.
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/')
            continue;
        const std::string part = path.substr(0, pos);
        // EEXIST also covers a folder another process made meanwhile, and a plain file, which the
        // last stat turns into false.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace Zel
