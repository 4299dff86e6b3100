/*
 * Chooses the wizard pages for a system from its type number and driver settings text, and
 * translates page ids into class names and captions. PagesFor builds its list front to back: the
 * definition page, at most one driver settings page, then the pages of the type. Both name
 * functions go through Find, which indexes one constant table by the enum value, so the table and
 * the SystemPage enum must keep the same order. Nothing is stored between calls.
 */
#include "controls/core/SystemWizardPages.h"

namespace Zel::Controls {

namespace {

// Both strings must be non-null, since the lookups build a std::string from them; a page without a
// caption has an empty one.
struct PageName {
    const char* className;
    const char* caption;
};

// Row n belongs to the enum value n + 1, so a page added to or moved in SystemPage needs the same
// change here and in kSystemPageCount. Surplus rows do not compile, but missing ones do: they
// leave null pointers at the end of the table. Captions repeat between pages (both motion sensor
// pages share one), so use the class name to tell pages apart.
constexpr PageName kPages[kSystemPageCount] = {
    {"CSystemPageDefinition", "System Definition"},
    {"CSystemPageAdvancedSettings", "Driver Specific Parameters"},
    {"CSystemPageParamPOS", "Position System Parameters"},
    {"CSystemPageParamSBE", "Singlebeam Echosounder Parameters"},
    {"CSystemPageParamSBETD", "Singlebeam Echosounder Transducers"},
    {"CSystemPageParamMBE", "Multibeam Echosounder Parameters"},
    {"CSystemPageParamMBECor", "Multibeam Echosounder Corrections"},
    {"CSystemPageParamMTX", "Multi-Transducer Echosounder Parameters"},
    {"CSystemPageParamMTXBendingCor", "Multi-Transducer Arm Bending Correction"},
    {"CSystemPageParamSSSGen", "Sidescan Sonar General Parameters"},
    {"CSystemPageParamSSSChan", "Sidescan Sonar Channel Setup"},
    {"CSystemPageParamDredgeMain", "Dredging Parameters - Main"},
    {"CSystemPageParamDredgePos", "Dredging Parameters - Positioning"},
    {"CSystemPageParamDredgeTrig", "Dredging Parameters - Events"},
    {"CSystemPageParamDredgeProduction", "Dredging Parameters - Production"},
    {"CSystemPageParamDredgeTDS", "Dredging Parameters - TDS"},
    {"CSystemPageParamESSD", "Echosounder Accuracy Parameters"},
    {"CSystemPageParamPRH", "Motion Sensor Parameters"},
    {"CSystemPageParamPRHSD", "Motion Sensor Parameters"},
    {"CSystemPageParamUSBL", "USBL System Parameters"},
    {"CSystemPageParamUSBLSD", "USBL System Parameters"},
    {"CSystemPageTargets", ""},
    {"CSystemPageObsGyro", "Gyro Observation Parameters"},
    {"CSystemPageObsPseudoRange", "GNSS Pseudo Range Observation Parameters"},
    {"CSystemPageObsTide", "Tide Gauge Observation Parameters"},
    {"CSystemPageObsDefinition", "Observation Definition"},
    {"CSystemPageObsParam", "Observation Parameters"},
    {"CSystemPageObsManLayback", "Manual Layback Observation Parameters"},
    {"CSystemPageObsGeneric", "Generic Observation Definition"},
    {"CSystemPageParamClosure", "Trigger Box Parameters"},
    {"CSystemPageParamMagneto", "Magnetometer Parameters"},
    {"CSystemPageParamARPA", "ARPA Target System Parameters"},
    {"CSystemPageParamBundle", "Bundle ??? Definitions"},
    {"CSystemPageParamPPS", "PPS System Options"},
    {"CSystemPageParamSBP", "Sub Bottom Profiler System Parameters"},
    {"CSystemPageParamADCP", "ADCP System Parameters"},
    {"CSystemPageAdvancedCustomSeabat", "Driver Specific Parameters"},
};

const PageName* Find(SystemPage page)
{
    // The enum starts at 1: Definition (1) is row 0 and AdvancedCustom (37) is row 36. A number
    // cast from outside that range, such as 0 or 38, gives nullptr.
    const int i = static_cast<int>(page) - 1;
    return i >= 0 && i < kSystemPageCount ? &kPages[i] : nullptr;
}

}  // namespace

std::string SystemPageClassName(SystemPage page)
{
    const PageName* p = Find(page);
    return p ? p->className : "";
}

std::string SystemPageCaption(SystemPage page)
{
    // An empty result is ambiguous here: an unknown page gives it, and so does the targets page.
    // An empty class name means an unknown page.
    const PageName* p = Find(page);
    return p ? p->caption : "";
}

SystemPageList PagesFor(std::int32_t systemType, const std::string& driverSettings)
{
    using P = SystemPage;
    SystemPageList list;
    list.pages.push_back(P::Definition);
    // The three branches exclude each other, so a system never shows both settings pages. The
    // search for "CUSTOM" is anchored at position 0 and is case-sensitive: "CUSTOM1" selects the
    // custom page, "custom" the general one.
    if (driverSettings.empty())
        list.dropDriverSettings = true;
    else if (driverSettings.rfind("CUSTOM", 0) == 0)
        list.pages.push_back(P::AdvancedCustom);
    else
        list.pages.push_back(P::AdvancedSettings);

    // Appends behind the pages already chosen, so the order inside each braced list below is the
    // order of the pages in the result.
    auto add = [&](std::initializer_list<P> pages) { list.pages.insert(list.pages.end(), pages); };
    switch (systemType) {
    case 1: add({P::ParamSBETD, P::ParamSBE, P::ParamESSD}); break;
    case 2: add({P::ParamUSBL, P::ParamUSBLSD, P::Targets}); break;
    case 3: add({P::ParamPRH, P::ParamPRHSD}); break;
    case 5: add({P::ObsGyro}); break;
    case 10:
    case 24:
    case 30:
    case 31:
    case 36:
    case 40:
    case 42: add({P::ObsDefinition, P::ObsParam}); break;
    case 11: add({P::ObsPseudoRange}); break;
    case 12: add({P::ParamPOS}); break;
    case 13: add({P::Targets}); break;
    case 17: add({P::ParamClosure}); break;
    case 18: add({P::ParamPPS}); break;
    case 20: add({P::ParamMBE, P::ParamESSD, P::ParamMBECor}); break;
    case 22: add({P::ObsTide, P::ObsParam}); break;
    case 23: add({P::ObsGeneric, P::ObsParam}); break;
    case 26: add({P::ParamMTX, P::ParamESSD, P::Targets, P::ParamMTXBendingCor}); break;
    case 27: add({P::ParamSSSGen, P::ParamSSSChan}); break;
    case 29:
        add({P::ParamDredgeMain, P::ParamDredgePos, P::ParamDredgeTrig, P::ParamDredgeProduction, P::ParamDredgeTDS});
        break;
    case 33: add({P::ParamARPA}); break;
    case 35: add({P::ParamMagneto}); break;
    case 37:
    case 38:
    case 39:
        // Maps 37, 38 and 39 to modes 0, 1 and 2; the other types leave the mode at -1.
        list.bundleMode = systemType - 37;
        add({P::ParamBundle});
        break;
    case 44: add({P::ParamSBP}); break;
    case 45: add({P::ParamADCP}); break;
    // A type not listed, such as 4 or 41, keeps the definition page and any driver settings page.
    default: break;
    }
    return list;
}

}  // namespace Zel::Controls
