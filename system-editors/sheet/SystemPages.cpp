#include "system-editors/sheet/SystemPages.h"

#include "system-editors/definition/SystemPageAdvancedCustomSeabat.h"
#include "system-editors/definition/SystemPageAdvancedSettings.h"
#include "system-editors/definition/SystemPageDefinition.h"
#include "system-editors/sheet/SensorPages.h"
#include "system-editors/observations/SystemPageObsGyro.h"
#include "system-editors/observations/SystemPageObsLists.h"
#include "system-editors/observations/SystemPageObsManLayback.h"
#include "system-editors/observations/SystemPageObsParam.h"
#include "system-editors/observations/SystemPageParamBundle.h"
#include "system-editors/positioning/SystemPageParamPOS.h"
#include "system-editors/motion/SystemPageParamPRH.h"
#include "system-editors/definition/SystemPageSmallParams.h"
#include "system-editors/motion/SystemPageParamPRHSD.h"
#include "system-editors/positioning/SystemPageParamUSBL.h"
#include "system-editors/positioning/SystemPageParamUSBLSD.h"
#include "system-editors/definition/SystemPageTargets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

void RegisterBuiltSystemPages()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RestoreBuiltSystemPages();
}

void RestoreBuiltSystemPages()
{
    using Zel::Controls::SystemPage;
    RegisterSystemPage(SystemPage::Definition, [](CSystemWizSheet& s) { return new CSystemPageDefinition(s); });
    RegisterSystemPage(SystemPage::AdvancedSettings,
                       [](CSystemWizSheet& s) { return new CSystemPageAdvancedSettings(s); });
    RegisterSystemPage(SystemPage::AdvancedCustom,
                       [](CSystemWizSheet& s) { return new CSystemPageAdvancedCustomSeabat(s.model()); });
    RegisterSystemPage(SystemPage::ObsGyro, [](CSystemWizSheet& s) { return new CSystemPageObsGyro(s); });
    RegisterSystemPage(SystemPage::ObsManLayback, [](CSystemWizSheet& s) { return new CSystemPageObsManLayback(s); });
    RegisterSystemPage(SystemPage::ObsDefinition, [](CSystemWizSheet& s) { return new CSystemPageObsDefinition(s); });
    RegisterSystemPage(SystemPage::ObsParam, [](CSystemWizSheet& s) { return new CSystemPageObsParam(s); });
    RegisterSystemPage(SystemPage::ObsGeneric, [](CSystemWizSheet& s) { return new CSystemPageObsGeneric(s); });
    RegisterSystemPage(SystemPage::ObsTide, [](CSystemWizSheet& s) { return new CSystemPageObsTide(s); });
    RegisterSystemPage(SystemPage::ObsPseudoRange, [](CSystemWizSheet& s) { return new CSystemPageObsPseudoRange(s); });
    RegisterSystemPage(SystemPage::ParamARPA, [](CSystemWizSheet& s) { return new CSystemPageParamARPA(s); });
    RegisterSystemPage(SystemPage::ParamClosure, [](CSystemWizSheet& s) { return new CSystemPageParamClosure(s); });
    RegisterSystemPage(SystemPage::ParamBundle, [](CSystemWizSheet& s) { return new CSystemPageParamBundle(s); });
    RegisterSystemPage(SystemPage::ParamPOS, [](CSystemWizSheet& s) { return new CSystemPageParamPOS(s); });
    RegisterSystemPage(SystemPage::ParamPRH, [](CSystemWizSheet& s) { return new CSystemPageParamPRH(s); });
    RegisterSystemPage(SystemPage::ParamPRHSD, [](CSystemWizSheet& s) { return new CSystemPageParamPRHSD(s); });
    RegisterSystemPage(SystemPage::ParamUSBL, [](CSystemWizSheet& s) { return new CSystemPageParamUSBL(s); });
    RegisterSystemPage(SystemPage::ParamUSBLSD, [](CSystemWizSheet& s) { return new CSystemPageParamUSBLSD(s); });
    RegisterSystemPage(SystemPage::Targets, [](CSystemWizSheet& s) { return new CSystemPageTargets(s); });
    RegisterSensorPages();
}

}  // namespace Zel::SystemEditors
