#include "platform/Desktop.h"

#include <thread>

#include "platform/Process.h"

namespace Zel {

bool OpenWithDesktop(const std::string& pathOrUrl)
{
    SpawnOptions options;
    options.program = "xdg-open";
    options.arguments = {pathOrUrl};
    options.newSession = true;
    const pid_t pid = SpawnProcess(options);
    if (pid <= 0)
        return false;
    // Reap the opener without waiting for it.
    std::thread([pid] { WaitForProcess(pid, -1); }).detach();
    return true;
}

}  // namespace Zel
