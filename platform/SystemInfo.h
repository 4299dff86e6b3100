#pragma once
// Facts about the running system.
#include <string>

namespace Zel {

// PRETTY_NAME of /etc/os-release (or /usr/lib/os-release); empty when neither
// names the system.
std::string OsReleasePrettyName();
// The kernel's name and release from uname ("Linux", "6.1.0-18-amd64").
std::string KernelName();
std::string KernelRelease();

}  // namespace Zel
