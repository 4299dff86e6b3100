/*
 * Reads the distribution's name from the os-release files and the kernel's name and release from
 * uname, afresh on each call.
 */
#include "platform/SystemInfo.h"

#include <fstream>
#include <sys/utsname.h>

namespace Zel {

std::string OsReleasePrettyName()
{
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("PRETTY_NAME=", 0) != 0)
                continue;
            std::string value = line.substr(12);
            // Strips one matching pair of quotes: "Debian" with its quotes has size 8, so
            // substr(1, 6) leaves Debian.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

std::string KernelName()
{
    utsname name{};
    return uname(&name) == 0 ? name.sysname : "Linux";
}

std::string KernelRelease()
{
    utsname name{};
    return uname(&name) == 0 ? name.release : "";
}

}  // namespace Zel
