#include "platform/CrashHandler.h"

#ifdef TAMSORA_WITH_GUI
#include "app/gui/TamsoraApp.h"
#else
#include <clocale>
#include <cstdio>
#endif

int main(int argc, char** argv)
{
    CCrashHandler::Install();
#ifdef TAMSORA_WITH_GUI
    return Zel::App::RunTamsora(argc, argv);
#else
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    std::fputs("tamsora was built without its user interface (TAMSORA_GUI=OFF)\n", stderr);
    return 1;
#endif
}
