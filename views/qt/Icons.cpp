#include "views/qt/Icons.h"

#include <string>
#include <unordered_map>

#include "database/codesets/TypeCodes.h"
#include "database/records/ItemRecord.h"
#include "views/core/Commands.h"

static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace Zel::Views {

namespace {

QIcon Load(const std::string& name)
{
    static const bool ready = (InitIconResources(), true);
    (void)ready;
    if (name.empty())
        return {};
    // Read once per name: a tree of many items would parse the same picture for each.
    static std::unordered_map<std::string, QIcon> loaded;
    const auto found = loaded.find(name);
    if (found != loaded.end())
        return found->second;
    return loaded.emplace(name, QIcon(QString::fromStdString(":/icons/" + name + ".svg"))).first->second;
}

std::string SystemIconName(int systemType)
{
    switch (systemType) {
    case stSurfaceNavigation: case stSatelliteNavigation: case stPositionNavigation: case stDifferentialCorrections:
    case stAis: case stArpa:
        return "satellite";
    case stGyroCompass: case stStreamerCompass: case stBundleGyroCompass: return "compass";
    case stPitchRollHeave: case stRotationAngleSensor: case stComputedAttitude: case stAccelerationVelocity:
        return "motion";
    case stSinglebeamEchosounder: case stUsbl: case stMultibeamEchosounder: case stSidescanSonarOld:
    case stMultiTransducer: case stSidescanSonar: case stSoundVelocityProfile: case stSubBottomProfiling: case stAdcp:
        return "sonar";
    case stTideGauge: return "tide";
    default: return "system";
    }
}

}  // namespace

std::string ItemIconName(std::int32_t type, int image)
{
    switch (type) {
    case typeSurveyParent: return "survey";
    case typeGeneral: return "general";
    case typeGeodeticParent: case typePredefined: return "geodetic";
    case typeDatumParent: case typeDatum: return "datum";
    case typeDatumShiftParent: case typeDatumShift: return "shift";
    case typeHeightParent: case typeHeightDatum: return "height";
    case typeMslModel: return "water";
    case typeDtmMode: return "terrain";
    case typeProjectionParent: case typeProjection: return "projection";
    case typeLocalGrid: return "grid";
    case typeUnitConvention: case typeOffsetConvention: return "units";
    case typeUTCtoGPSCorrection: return "clock";
    case typeVelocityProfile: return "profile";
    case typeObjectParent: return "objects";
    case typeObject: return image == 17 ? "vessel" : "rov";
    case typeObjectSystemParent: case typeSystemParent: return "systems";
    case typeObjectSystem: case typeSystem: return SystemIconName(image - 40);
    case typeObservation: case typeTideObservation: return "observation";
    case typeUSBLTarget: return "target";
    case typeMTXNode: case typeVariableNode: return "node";
    case typeSSSChannel: case typeSBPChannel: return "channel";
    case typeObjectNodeParent: case typeFixedNodeParent: return "folder";
    case typeObjectLinkParent: case typeObjectLink: return "link";
    case typeDCS: return "station";
    case typeFixedNode: return "fixed";
    case typeAttNode: return "tide";
    default: return "item";
    }
}

std::string CommandIconName(int id)
{
    switch (id) {
    case cmdGeneralInformation: return "general";
    case cmdGeodeticConfiguration: return "geodetic";
    case cmdUtcToGps: return "clock";
    case cmdNewObject: return "new-object";
    case cmdNewSystemMenu: return "new-system";
    case cmdNewFixedNode: return "new-fixed";
    case cmdNewVariableNode: return "new-node";
    case cmdNewLink: return "new-link";
    case cmdExportXml: return "xml";
    case cmdTestGeodetic: return "test";
    case cmdRotationAngles: return "rotation";
    case cmdReferenceEpoch: return "clock";
    case cmdIoParameters: return "io";
    case cmdIoPorts: return "ports";
    case cmdResolution: return "resolution";
    case cmdPrint: case cmdPrintDirect: return "print";
    case cmdPrintPreview: return "preview";
    case cmdPrintSetup: return "printsetup";
    case cmdDriversManual: return "manual";
    case cmdAbout: return "about";
    case cmdHelpIndex: case cmdHelpFinder: return "help";
    case cmdFileSave: return "save";
    case cmdEdit: return "edit";
    case cmdDelete: return "delete";
    default: return {};
    }
}

QIcon ItemIcon(std::int32_t itemType, int image) { return Load(ItemIconName(itemType, image)); }
QIcon CommandIcon(int commandId) { return Load(CommandIconName(commandId)); }

}  // namespace Zel::Views
