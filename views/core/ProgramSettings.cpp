#include "views/core/ProgramSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "database/codecs/GeodeticRecords.h"
#include "document/TemplateModel.h"
#include "foundation/settings/Registry.h"

namespace Zel::Views {

ProgramKeyValues ReadProgramKey(ISettingsProvider& key, DocumentSettings& doc)
{
    ProgramKeyValues v;
    key.ReadOrDefault("Advanced User Support", v.advancedUserSupport, 0);
    key.ReadOrDefault("Suppress Message Boxes", v.suppressMessageBoxes, 0);
    std::string ext;
    if (key.Read("ProjectGeoidFileExt", ext) && !ext.empty())
        doc.geoidFileExt = ext;
    return v;
}

namespace {

void ReadAngle(ISettingsProvider& s, const char* name, DmsAngle& angle)
{
    std::vector<std::uint8_t> bytes;
    if (s.Read(name, bytes))
        DecodeAngleRecord(bytes.data(), bytes.size(), angle);
}

void ReadResolution(ISettingsProvider& s, const char* name, std::int32_t& value)
{
    std::int32_t v = -1;
    s.ReadOrDefault(name, v, -1);
    value = v == -1 ? 3 : v;
}

}  // namespace

void LoadDocumentSettings(CZELRegistry& s, DocumentSettings& d)
{
    std::int32_t version = 0;
    s.Read("Version", version);
    if (s.Read("UTC2GPS [s]", d.utc2gpsSeconds) && d.utc2gpsSeconds < 18)
        d.utc2gpsSeconds = 18;
    s.Read("NavLatency [ms]", d.navLatency);
    s.Read("DefaultTideSD [m]", d.defaultTideSD);
    s.Read("DefaultOffsetSD [m]", d.defaultOffsetSD);
    s.Read("ScaleBundleSD", d.scaleBundleSD);
    s.Read("ScaleHeightSD", d.scaleHeightSD);
    s.Read("DefaultBeamSBE", d.defaultBeamSBE);
    s.Read("DefaultBeamMBE", d.defaultBeamMBE);
    s.Read("DepthInterval", d.depthInterval);
    s.Read("nSVPFormatInx", d.svpFormatIndex);
    double epoch = 0.0;
    if (s.Read("DatumEpoch", epoch) && epoch >= 1900.0)
        d.datumEpoch = epoch;
    ReadAngle(s, "SourceLat", d.sourceLat);
    ReadAngle(s, "SourceLon", d.sourceLon);
    s.Read("SourceHeight", d.sourceHeight);
    s.Read("SourceEast", d.sourceEast);
    s.Read("SourceNorth", d.sourceNorth);
    s.Read("SourceCartX", d.sourceCartX);
    s.Read("SourceCartY", d.sourceCartY);
    s.Read("SourceCartZ", d.sourceCartZ);
    s.Read("InputType", d.inputType);
    s.Read("OutputType", d.outputType);
    s.Read("InputRoll", d.inputRoll);
    s.Read("InputPitch", d.inputPitch);
    s.Read("InputHeading", d.inputHeading);
    s.Read("CrdFormat", d.crdFormat);
    s.Read("GeoFormat", d.geoFormat);
    s.Read("RotationUnit", d.rotationUnit);
    s.Read("RotationType", d.rotationType);
    s.Read("AutoApplyObsProp", d.autoApplyObsProp);
    s.Read("CheckCommProp", d.checkCommProp);
    s.Read("MixedPosHeight", d.mixedPosHeight);
    s.Read("TreeControlFlags", d.treeFlags);
    s.Read("TreeControlIds", d.treeIds);
    s.Read("SelItem 0", d.selItem[0]);
    s.Read("SelItem 1", d.selItem[1]);
    s.Read("SelItem 2", d.selItem[2]);
    s.Read("SelItem 3", d.selItem[3]);
    s.Read("TestFileName", d.testFileName);
    ReadResolution(s, "Resolution Geo", d.resolutions[0]);
    ReadResolution(s, "Resolution Angle", d.resolutions[1]);
    ReadResolution(s, "Resolution Length", d.resolutions[2]);
    ReadResolution(s, "Resolution Speed", d.resolutions[3]);
    s.Read("ExportWktFormatted", d.exportWktFormatted);
    s.Read("Geodetics.UI.UseLegacyGeodeticWizard", d.legacyGeodeticWizard);
    s.Read("Geodetics.UI.UseLegacyTestPointDialog", d.legacyTestPointDialog);

    s.DeleteValue("ShowVarNodesPreviewShape");
    s.DeleteValue("ShowPointsPreviewShape");
    s.DeleteValue("Suppress Message Boxes");
}

std::int32_t ReadToolbarButtonSize(ISettingsProvider& s)
{
    std::int32_t size = 1;
    s.ReadOrDefault("Toolbar Button Size", size, 1);
    return size >= 0 && size <= 3 ? size : 1;
}

void SaveDocumentSettings(ISettingsProvider& s, const DocumentSettings& d, std::int32_t buttonSize)
{
    auto angle = [&](const char* name, const DmsAngle& a) {
        const auto rec = EncodeAngleRecord(a);
        s.Write(name, std::vector<std::uint8_t>(rec.begin(), rec.end()));
    };
    s.Write("Version", kSettingsVersion);
    s.Write("UTC2GPS [s]", d.utc2gpsSeconds);
    s.Write("NavLatency [ms]", d.navLatency);
    s.Write("DefaultTideSD [m]", d.defaultTideSD);
    s.Write("DefaultOffsetSD [m]", d.defaultOffsetSD);
    s.Write("ScaleBundleSD", d.scaleBundleSD);
    s.Write("ScaleHeightSD", d.scaleHeightSD);
    s.Write("DefaultBeamSBE", d.defaultBeamSBE);
    s.Write("DefaultBeamMBE", d.defaultBeamMBE);
    s.Write("DepthInterval", d.depthInterval);
    s.Write("nSVPFormatInx", d.svpFormatIndex);
    s.Write("DatumEpoch", d.datumEpoch);
    angle("SourceLat", d.sourceLat);
    angle("SourceLon", d.sourceLon);
    s.Write("SourceHeight", d.sourceHeight);
    s.Write("SourceEast", d.sourceEast);
    s.Write("SourceNorth", d.sourceNorth);
    s.Write("SourceCartX", d.sourceCartX);
    s.Write("SourceCartY", d.sourceCartY);
    s.Write("SourceCartZ", d.sourceCartZ);
    s.Write("InputType", d.inputType);
    s.Write("OutputType", d.outputType);
    s.Write("InputRoll", d.inputRoll);
    s.Write("InputPitch", d.inputPitch);
    s.Write("InputHeading", d.inputHeading);
    s.Write("CrdFormat", d.crdFormat);
    s.Write("GeoFormat", d.geoFormat);
    s.Write("RotationUnit", d.rotationUnit);
    s.Write("RotationType", d.rotationType);
    s.Write("AutoApplyObsProp", d.autoApplyObsProp);
    s.Write("CheckCommProp", d.checkCommProp);
    s.Write("MixedPosHeight", d.mixedPosHeight);
    s.Write("TreeControlFlags", d.treeFlags);
    s.Write("TreeControlIds", d.treeIds);
    s.Write("SelItem 0", d.selItem[0]);
    s.Write("SelItem 1", d.selItem[1]);
    s.Write("SelItem 2", d.selItem[2]);
    s.Write("SelItem 3", d.selItem[3]);
    s.Write("TestFileName", d.testFileName);
    s.Write("Resolution Geo", d.resolutions[0] == -1 ? 3 : d.resolutions[0]);
    s.Write("Resolution Angle", d.resolutions[1] == -1 ? 3 : d.resolutions[1]);
    s.Write("Resolution Length", d.resolutions[2] == -1 ? 3 : d.resolutions[2]);
    s.Write("Resolution Speed", d.resolutions[3] == -1 ? 3 : d.resolutions[3]);
    s.Write("ExportWktFormatted", d.exportWktFormatted);
    s.Write("Geodetics.UI.UseLegacyGeodeticWizard", d.legacyGeodeticWizard);
    s.Write("Geodetics.UI.UseLegacyTestPointDialog", d.legacyTestPointDialog);
    s.Write("Toolbar Button Size", buttonSize);
}

std::array<std::uint8_t, 16> EncodeAngleRecord(const DmsAngle& a)
{
    std::array<std::uint8_t, 16> out{};
    geo2::codecs::WriteDms(out, 0, DmsRecord{a.degrees, a.minutes, a.seconds, a.hemisphere});
    return out;
}

bool DecodeAngleRecord(const std::uint8_t* bytes, std::size_t size, DmsAngle& a)
{
    // The 13 bytes up to the hemisphere letter; the padding behind it may be missing.
    if (!bytes || size < 13)
        return false;
    std::array<std::uint8_t, geo2::codecs::kDmsSize> padded{};
    std::copy_n(bytes, std::min(size, padded.size()), padded.begin());
    const DmsRecord r = geo2::codecs::ReadDms(padded, 0);
    a.degrees = r.degrees;
    a.minutes = r.minutes;
    a.seconds = r.seconds;
    a.hemisphere = r.hemisphere;
    return true;
}

DmsAngle AngleFromDegrees(double degrees, bool latitude)
{
    DmsAngle a;
    a.hemisphere = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
    const double v = std::fabs(degrees);
    a.degrees = static_cast<std::int32_t>(v);
    const double minutes = (v - a.degrees) * 60.0;
    a.minutes = static_cast<std::int32_t>(minutes);
    double seconds = (minutes - a.minutes) * 60.0;
    if (seconds >= 59.999996) {
        seconds = 0.0;
        ++a.minutes;
    }
    if (a.minutes >= 60) {
        a.minutes = 0;
        ++a.degrees;
    }
    a.seconds = static_cast<float>(seconds);
    return a;
}

}  // namespace Zel::Views
