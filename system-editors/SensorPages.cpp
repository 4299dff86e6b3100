#include "system-editors/SensorPages.h"

#include "system-editors/SystemPageParamADCP.h"
#include "system-editors/DredgeGridPage.h"
#include "system-editors/SystemPageParamDredgeMain.h"
#include "system-editors/SystemPageParamDredgePos.h"
#include "system-editors/SystemPageParamDredgeProduction.h"
#include "system-editors/SystemPageParamDredgeTDS.h"
#include "system-editors/SystemPageParamESSD.h"
#include "system-editors/SystemPageParamMBE.h"
#include "system-editors/SystemPageParamMBECor.h"
#include "system-editors/SystemPageParamMTX.h"
#include "system-editors/SystemPageParamMTXBendingCor.h"
#include "system-editors/SystemPageParamMagneto.h"
#include "system-editors/SystemPageParamPPS.h"
#include "system-editors/SystemPageParamSBE.h"
#include "system-editors/SystemPageParamSBETD.h"
#include "system-editors/SystemPageParamSBP.h"
#include "system-editors/SystemPageParamSSSChan.h"
#include "system-editors/SystemPageParamSSSGen.h"
#include "system-editors/SystemWizSheet.h"

namespace Zel::SystemEditors {

void RegisterSensorPages()
{
    using Zel::Controls::SystemPage;
    RegisterSystemPage(SystemPage::ParamMagneto, [](CSystemWizSheet& s) { return new CSystemPageParamMagneto(s); });
    RegisterSystemPage(SystemPage::ParamADCP, [](CSystemWizSheet& s) { return new CSystemPageParamADCP(s); });
    RegisterSystemPage(SystemPage::ParamSBE, [](CSystemWizSheet& s) { return new CSystemPageParamSBE(s); });
    RegisterSystemPage(SystemPage::ParamSBETD, [](CSystemWizSheet& s) { return new CSystemPageParamSBETD(s); });
    RegisterSystemPage(SystemPage::ParamESSD, [](CSystemWizSheet& s) { return new CSystemPageParamESSD(s); });
    RegisterSystemPage(SystemPage::ParamSBP, [](CSystemWizSheet& s) { return new CSystemPageParamSBP(s); });
    RegisterSystemPage(SystemPage::ParamMBE, [](CSystemWizSheet& s) { return new CSystemPageParamMBE(s); });
    RegisterSystemPage(SystemPage::ParamMBECor, [](CSystemWizSheet& s) { return new CSystemPageParamMBECor(s); });
    RegisterSystemPage(SystemPage::ParamSSSGen, [](CSystemWizSheet& s) { return new CSystemPageParamSSSGen(s); });
    RegisterSystemPage(SystemPage::ParamSSSChan, [](CSystemWizSheet& s) { return new CSystemPageParamSSSChan(s); });
    RegisterSystemPage(SystemPage::ParamMTX, [](CSystemWizSheet& s) { return new CSystemPageParamMTX(s); });
    RegisterSystemPage(SystemPage::ParamMTXBendingCor,
                       [](CSystemWizSheet& s) { return new CSystemPageParamMTXBendingCor(s); });
    RegisterSystemPage(SystemPage::ParamDredgeMain,
                       [](CSystemWizSheet& s) { return new CSystemPageParamDredgeMain(s); });
    RegisterSystemPage(SystemPage::ParamDredgePos, [](CSystemWizSheet& s) { return new CSystemPageParamDredgePos(s); });
    RegisterSystemPage(SystemPage::ParamDredgeTrig,
                       [](CSystemWizSheet& s) { return new CSystemPageParamDredgeTrig(s); });
    RegisterSystemPage(SystemPage::ParamDredgeProduction,
                       [](CSystemWizSheet& s) { return new CSystemPageParamDredgeProduction(s); });
    RegisterSystemPage(SystemPage::ParamDredgeTDS, [](CSystemWizSheet& s) { return new CSystemPageParamDredgeTDS(s); });
    RegisterSystemPage(SystemPage::ParamPPS, [](CSystemWizSheet& s) { return new CSystemPageParamPPS(s); });
}

}  // namespace Zel::SystemEditors
