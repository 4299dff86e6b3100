#include "platform/Desktop.h"

#include <cstdlib>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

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

bool DesktopHasBrowser()
{
    if (const char* browser = std::getenv("BROWSER"); browser && *browser)
        return true;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    SpawnOptions options;
    options.program = "xdg-mime";
    options.arguments = {"query", "default", "text/html"};
    options.stdoutFd = pipeFds[1];
    const pid_t pid = SpawnProcess(options);
    ::close(pipeFds[1]);
    std::string answer;
    if (pid > 0) {
        // The answer is one line; a query that hangs is given two seconds.
        char buffer[256];
        pollfd p{pipeFds[0], POLLIN, 0};
        while (answer.size() < 4096 && ::poll(&p, 1, 2000) > 0) {
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            answer.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(pipeFds[0]);
    if (pid > 0 && !WaitForProcess(pid, 2000)) {
        // Reaped once it ends, without waiting for it here.
        std::thread([pid] { WaitForProcess(pid, -1); }).detach();
    }
    return answer.find(".desktop") != std::string::npos;
}

}  // namespace Zel
