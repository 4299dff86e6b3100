/*
 * Reports a data file's problem the first time its name comes up, joining the details into one
 * text that goes to the log and then to the receiver or a message box.
 */
#include "platform/DataFileProblems.h"

#include <mutex>
#include <set>

#include "platform/Error.h"
#include "platform/Prompt.h"

namespace Zel {

namespace {

std::mutex g_saidMutex;
std::set<std::string> g_said;

}  // namespace

std::function<void(const std::string& text)> g_dataFileProblem;

bool SayDataFileProblem(const std::string& file, const std::string& what, const std::string& reason,
                        const std::string& consequence)
{
    {
        // Insertion and test are one step under the lock, so of two threads reporting the same
        // file only one goes on. The lock ends with this block, before the receiver or message box
        // runs.
        std::lock_guard lock(g_saidMutex);
        if (!g_said.insert(file).second)
            return false;
    }
    std::string text = what + ": " + file;
    if (!reason.empty())
        text += "\n" + reason;
    if (!consequence.empty())
        text += "\n\n" + consequence;
    LogHandledError(LogLevel::warning, text);
    if (g_dataFileProblem)
        g_dataFileProblem(text);
    else
        ShowMessage(text, "Tamsora", MB_OK | MB_ICONWARNING);
    return true;
}

void ForgetSaidDataFileProblems()
{
    std::lock_guard lock(g_saidMutex);
    g_said.clear();
}

}  // namespace Zel
