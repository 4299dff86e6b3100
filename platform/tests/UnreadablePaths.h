#pragma once
// Paths whose status cannot be read, made in a test's folder: a loop of
// symbolic links, a name longer than a file name may be and, when the test
// does not run as root (root searches every folder), a file in a folder
// without the search right.
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace Zel::TestSupport {

struct UnreadablePath {
    std::string label;
    std::string path;
};

inline std::vector<UnreadablePath> MakeUnreadablePaths(const std::filesystem::path& folder)
{
    std::vector<UnreadablePath> out;
    std::error_code ec;
    const std::filesystem::path loop = folder / "loop.db";
    std::filesystem::create_symlink(loop.filename(), loop, ec);
    out.push_back({"symbolic-link loop", loop.string()});
    out.push_back({"name over 255 characters", (folder / (std::string(300, 'n') + ".db")).string()});
    if (::geteuid() != 0) {
        const std::filesystem::path locked = folder / "locked";
        std::filesystem::create_directories(locked, ec);
        ::chmod(locked.c_str(), 0);
        out.push_back({"folder without search right", (locked / "template.db").string()});
    }
    return out;
}

// Gives the folders back their rights, so that the test's folder can be removed.
inline void RestoreUnreadablePaths(const std::filesystem::path& folder) { ::chmod((folder / "locked").c_str(), 0700); }

}  // namespace Zel::TestSupport
