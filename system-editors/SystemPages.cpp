#include "system-editors/SystemPages.h"

#include "system-editors/SystemPageDefinition.h"
#include "system-editors/SystemWizSheet.h"

namespace Zel::SystemEditors {

void RegisterBuiltSystemPages()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    using Zel::Controls::SystemPage;
    RegisterSystemPage(SystemPage::Definition, [](CSystemWizSheet& s) { return new CSystemPageDefinition(s); });
}

}  // namespace Zel::SystemEditors
