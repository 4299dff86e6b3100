#pragma once
// The pages of the system wizard: their ids and captions, and which pages a
// system shows for its type and its driver's settings.
#include <cstdint>
#include <string>
#include <vector>

namespace Zel::Controls {

// One id per page class of the system sheet, in the order the sheet builds them.
enum class SystemPage : int {
    Definition = 1,
    AdvancedSettings,
    ParamPOS,
    ParamSBE,
    ParamSBETD,
    ParamMBE,
    ParamMBECor,
    ParamMTX,
    ParamMTXBendingCor,
    ParamSSSGen,
    ParamSSSChan,
    ParamDredgeMain,
    ParamDredgePos,
    ParamDredgeTrig,
    ParamDredgeProduction,
    ParamDredgeTDS,
    ParamESSD,
    ParamPRH,
    ParamPRHSD,
    ParamUSBL,
    ParamUSBLSD,
    Targets,
    ObsGyro,
    ObsPseudoRange,
    ObsTide,
    ObsDefinition,
    ObsParam,
    ObsManLayback,
    ObsGeneric,
    ParamClosure,
    ParamMagneto,
    ParamARPA,
    ParamBundle,
    ParamPPS,
    ParamSBP,
    ParamADCP,
    // The driver's own settings page, made on demand for "CUSTOM" settings.
    AdvancedCustom,
};
constexpr int kSystemPageCount = 37;

// The page's class name ("CSystemPageObsGyro") and its dialog caption
// ("Gyro Observation Parameters"; empty for the targets page).
std::string SystemPageClassName(SystemPage page);
std::string SystemPageCaption(SystemPage page);

// What the sheet shows for a system.
struct SystemPageList {
    std::vector<SystemPage> pages;  // the definition page first
    int bundleMode = -1;            // 0, 1 or 2 for the bundle page of types 37 to 39
    // The driver has no settings text: its driver settings (block 256) are dropped.
    bool dropDriverSettings = false;
};

// The pages of a system of `systemType` whose driver has the settings text
// `driverSettings`: the definition page, the driver settings page (the
// custom one for a text beginning with "CUSTOM"), then the type's pages.
SystemPageList PagesFor(std::int32_t systemType, const std::string& driverSettings);

}  // namespace Zel::Controls
