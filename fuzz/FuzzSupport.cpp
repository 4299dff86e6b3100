// Shared by every fuzz target: the registry of fuzz_replay and the input files.
#include "FuzzTarget.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <utility>
#include <unistd.h>

namespace TamsoraFuzz {

// Targets register from static initializers in their own source files. A local static is built on
// the first call, so the map exists whichever initializer runs first.
std::map<std::string, Entry>& Registry()
{
    static std::map<std::string, Entry> targets;
    return targets;
}

bool Register(const char* name, Entry entry)
{
    // A second registration under the same name replaces the first.
    Registry()[name] = entry;
    // The constant result lets TAMSORA_FUZZ_TARGET register as the initializer of a static bool.
    return true;
}

namespace {
const std::string kPrefix = "tamsora-fuzz-";

// A fuzzer that died on a finding left its folder behind: remove those whose process is gone.
void RemoveFoldersOfDeadProcesses(const std::filesystem::path& base)
{
    // With an error code, a base folder that cannot be opened gives an empty walk instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0)
            continue;
        const std::string digits = name.substr(kPrefix.size());
        // Only a pure number of at most nine digits counts as a process id, so stol cannot
        // overflow; "tamsora-fuzz-12x" is left alone.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 sends nothing and only checks the process. Failure with another errno, such as
        // EPERM, means the process exists, so its folder stays.
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), ec);
    }
}

// The folder of this process's input files, removed at exit.
struct InputFolder {
    InputFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::filesystem::path base = tmp && *tmp ? tmp : "/tmp";
        RemoveFoldersOfDeadProcesses(base);
        // The process id in the name is what a later run reads to decide whether the folder is
        // stale.
        base /= kPrefix + std::to_string(::getpid());
        std::filesystem::create_directories(base);
        path = base.string();
    }
    ~InputFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};
}  // namespace

const std::string& InputFile::Folder()
{
    // Built on first use and destroyed at normal exit, which removes the folder with everything in
    // it.
    static const InputFolder folder;
    return folder.path;
}

const std::string& UsePrivateHome()
{
    // The static's initializer sets the environment once; later calls only return the path.
    static const std::string home = [] {
        const std::string folder = InputFile::Folder() + "/home";
        const std::pair<const char*, const char*> variables[] = {
            {"XDG_CONFIG_HOME", "/config"}, {"XDG_DATA_HOME", "/data"},  {"XDG_STATE_HOME", "/state"},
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

InputFile::InputFile(const std::uint8_t* data, std::size_t size, std::string_view suffix)
{
    // Gives each input its own name, such as input0.xml and then input1.xml; being atomic, it does
    // so across threads too.
    static std::atomic<unsigned> counter{0};
    m_path = Folder() + "/input" + std::to_string(counter++) + std::string(suffix);
    // The stream closes when the constructor ends, before a reader can open Path().
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        throw std::runtime_error("cannot write the fuzz input to " + m_path);
}

InputFile::~InputFile() { std::remove(m_path.c_str()); }

}  // namespace TamsoraFuzz
