#include "foundation/settings/Registry.h"
#include "foundation/text/Log.h"
#include "platform/Folders.h"
#include "tamsora/Version.h"

#include <clocale>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

// The editor's settings key: product 2 (Velmo 8.0), component 1 (Core).
constexpr int32_t kEditorProduct = 2;
constexpr int32_t kCoreComponent = 1;

// The log as the editor runs it: level 2, the console as the only output,
// console echo for every message, and a file name that is never opened.
void StartLog(const char* argv0)
{
    std::string program = Zel::ExecutablePath();
    if (program.empty() && argv0)
        program = argv0;
    const std::string logName = std::filesystem::path(program).stem().string() + ".log";
    ZLog::Init(2, ZLog::kOutputConsole, ZLog::kConsole, logName.c_str(), false, 0, true, true);

    int32_t suppress = 0;
    CZELRegistry settings(kEditorProduct, kCoreComponent);
    settings.ReadOrDefault("Suppress Message Boxes", suppress, 0);
    ZLog::EnableMessageBoxes(suppress == 0);
}

}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");

    StartLog(argc > 0 ? argv[0] : nullptr);
    ZLog::LogMessage(ZLog::Info, "%s %s started", TAMSORA_PRODUCT_NAME, TAMSORA_VERSION_STRING);
    return 0;
}
