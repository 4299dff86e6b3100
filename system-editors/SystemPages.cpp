#include "system-editors/SystemPages.h"

#include "system-editors/SystemPageAdvancedCustomSeabat.h"
#include "system-editors/SystemPageAdvancedSettings.h"
#include "system-editors/SystemPageDefinition.h"
#include "system-editors/SensorPages.h"
#include "system-editors/SystemPageObsGyro.h"
#include "system-editors/SystemPageObsLists.h"
#include "system-editors/SystemPageObsManLayback.h"
#include "system-editors/SystemPageObsParam.h"
#include "system-editors/SystemPageParamBundle.h"
#include "system-editors/SystemPageParamPOS.h"
#include "system-editors/SystemPageParamPRH.h"
#include "system-editors/SystemPageSmallParams.h"
#include "system-editors/SystemPageParamPRHSD.h"
#include "system-editors/SystemPageParamUSBL.h"
#include "system-editors/SystemPageParamUSBLSD.h"
#include "system-editors/SystemPageTargets.h"
#include "system-editors/SystemWizSheet.h"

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
                       [](CSystemWizSheet& s) { return new CSystemPageAdvancedCustomSeabat(s); });
    RegisterSystemPage(SystemPage::ObsGyro, [](CSystemWizSheet& s) { return new CSystemPageObsGyro(s); });
    RegisterSystemPage(SystemPage::ObsManLayback,
                       [](CSystemWizSheet& s) { return new CSystemPageObsManLayback(s); });
    RegisterSystemPage(SystemPage::ObsDefinition,
                       [](CSystemWizSheet& s) { return new CSystemPageObsDefinition(s); });
    RegisterSystemPage(SystemPage::ObsParam, [](CSystemWizSheet& s) { return new CSystemPageObsParam(s); });
    RegisterSystemPage(SystemPage::ObsGeneric, [](CSystemWizSheet& s) { return new CSystemPageObsGeneric(s); });
    RegisterSystemPage(SystemPage::ObsTide, [](CSystemWizSheet& s) { return new CSystemPageObsTide(s); });
    RegisterSystemPage(SystemPage::ObsPseudoRange,
                       [](CSystemWizSheet& s) { return new CSystemPageObsPseudoRange(s); });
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
