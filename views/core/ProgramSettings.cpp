/*
 * Moves the user's settings between a named-value store and DocumentSettings, and converts angles
 * between decimal degrees, degree-minute-second form and a 16-byte record. LoadDocumentSettings
 * and SaveDocumentSettings mirror each other through the value names, so a name changed in one
 * must be changed in the other. Angles pass through the encode and decode functions on the way.
 * The toolbar button size travels separately, since it is not part of DocumentSettings.
 */
#include "views/core/ProgramSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "database/codecs/GeodeticRecords.h"
#include "document/TemplateModel.h"
#include "foundation/settings/Registry.h"

namespace Zel::Views {

// The two flags are returned, while the geoid extension is written straight into doc. A missing or
// empty extension leaves the one already in doc.
ProgramKeyValues ReadProgramKey(ISettingsProvider& key, DocumentSettings& doc)
{
    ProgramKeyValues v;
    key.ReadOrDefault("Advanced User Support", v.advancedUserSupport, 0);
    key.ReadOrDefault("Suppress Message Boxes", v.suppressMessageBoxes, 0);
    std::string ext;
    if (key.Read("ProjectGeoidFileExt", ext) && !ext.empty())
        doc.options.geoidFileExt = ext;
    return v;
}

namespace {

// A missing value or a record that is too short leaves the angle as it was.
void ReadAngle(ISettingsProvider& s, const char* name, DmsAngle& angle)
{
    std::vector<std::uint8_t> bytes;
    if (s.Read(name, bytes))
        DecodeAngleRecord(bytes.data(), bytes.size(), angle);
}

// Here -1 stands for "not set", whether the value is missing or was stored as -1, and becomes 3. A
// stored 2 stays 2. SaveDocumentSettings applies the same replacement.
void ReadResolution(ISettingsProvider& s, const char* name, std::int32_t& value)
{
    std::int32_t v = -1;
    s.ReadOrDefault(name, v, -1);
    value = v == -1 ? 3 : v;
}

}  // namespace

// Fills d value by value. Most values are taken as stored; the time offset, datum epoch, angles
// and resolutions are checked or converted first.
void LoadDocumentSettings(CZELRegistry& s, DocumentSettings& d)
{
    std::int32_t version = 0;
    s.Read("Version", version);
    // A stored offset below 18 s is raised to 18: 17 becomes 18, 19 stays. The test applies only
    // when a value was read.
    if (s.Read("UTC2GPS [s]", d.timing.utc2gpsSeconds) && d.timing.utc2gpsSeconds < 18)
        d.timing.utc2gpsSeconds = 18;
    s.Read("NavLatency [ms]", d.timing.navLatency);
    s.Read("DefaultTideSD [m]", d.quality.tideSD);
    s.Read("DefaultOffsetSD [m]", d.quality.offsetSD);
    s.Read("ScaleBundleSD", d.quality.scaleBundleSD);
    s.Read("ScaleHeightSD", d.quality.scaleHeightSD);
    s.Read("DefaultBeamSBE", d.quality.beamSBE);
    s.Read("DefaultBeamMBE", d.quality.beamMBE);
    s.Read("DepthInterval", d.profileImport.depthInterval);
    s.Read("nSVPFormatInx", d.profileImport.svpFormatIndex);
    // Read into a local first, so that an epoch before 1900 never reaches d. A stored 1850 is
    // ignored and the earlier value stays.
    double epoch = 0.0;
    if (s.Read("DatumEpoch", epoch) && epoch >= 1900.0)
        d.formats.datumEpoch = epoch;
    ReadAngle(s, "SourceLat", d.testPoint.latitude);
    ReadAngle(s, "SourceLon", d.testPoint.longitude);
    s.Read("SourceHeight", d.testPoint.height);
    s.Read("SourceEast", d.testPoint.east);
    s.Read("SourceNorth", d.testPoint.north);
    s.Read("SourceCartX", d.testPoint.cartX);
    s.Read("SourceCartY", d.testPoint.cartY);
    s.Read("SourceCartZ", d.testPoint.cartZ);
    s.Read("InputType", d.rotationConverter.inputOrder);
    s.Read("OutputType", d.rotationConverter.outputOrder);
    s.Read("InputRoll", d.rotationConverter.roll);
    s.Read("InputPitch", d.rotationConverter.pitch);
    s.Read("InputHeading", d.rotationConverter.heading);
    s.Read("CrdFormat", d.formats.crdFormat);
    s.Read("GeoFormat", d.formats.geoFormat);
    s.Read("RotationUnit", d.formats.rotationUnit);
    s.Read("RotationType", d.formats.rotationType);
    s.Read("AutoApplyObsProp", d.options.autoApplyObsProp);
    s.Read("CheckCommProp", d.options.checkCommProp);
    s.Read("MixedPosHeight", d.options.mixedPosHeight);
    s.Read("TreeControlFlags", d.tree.flags);
    s.Read("TreeControlIds", d.tree.ids);
    s.Read("SelItem 0", d.tree.selection[0]);
    s.Read("SelItem 1", d.tree.selection[1]);
    s.Read("SelItem 2", d.tree.selection[2]);
    s.Read("SelItem 3", d.tree.selection[3]);
    s.Read("TestFileName", d.options.testFileName);
    ReadResolution(s, "Resolution Geo", d.formats.resolutions[0]);
    ReadResolution(s, "Resolution Angle", d.formats.resolutions[1]);
    ReadResolution(s, "Resolution Length", d.formats.resolutions[2]);
    ReadResolution(s, "Resolution Speed", d.formats.resolutions[3]);
    s.Read("ExportWktFormatted", d.options.exportWktFormatted);
    s.Read("Geodetics.UI.UseLegacyGeodeticWizard", d.options.legacyGeodeticWizard);
    s.Read("Geodetics.UI.UseLegacyTestPointDialog", d.options.legacyTestPointDialog);

    // Loading also changes the store, as these three values are removed each time. ReadProgramKey
    // reads a value named "Suppress Message Boxes" too; on the same key it would have to run
    // before this point to find it.
    s.DeleteValue("ShowVarNodesPreviewShape");
    s.DeleteValue("ShowPointsPreviewShape");
    s.DeleteValue("Suppress Message Boxes");
}

// Accepts sizes 0 to 3; a missing value or one outside, such as 7, gives 1.
std::int32_t ReadToolbarButtonSize(ISettingsProvider& s)
{
    std::int32_t size = 1;
    s.ReadOrDefault("Toolbar Button Size", size, 1);
    return size >= 0 && size <= 3 ? size : 1;
}

// The counterpart of LoadDocumentSettings. The button size is written unchecked, because
// ReadToolbarButtonSize tests the range when it is read back.
void SaveDocumentSettings(ISettingsProvider& s, const DocumentSettings& d, std::int32_t buttonSize)
{
    // The record is copied into a vector, the same byte form that ReadAngle reads.
    auto angle = [&](const char* name, const DmsAngle& a) {
        const auto rec = EncodeAngleRecord(a);
        s.Write(name, std::vector<std::uint8_t>(rec.begin(), rec.end()));
    };
    // Writes the constant of this program, not the version that was found when loading.
    s.Write("Version", kSettingsVersion);
    s.Write("UTC2GPS [s]", d.timing.utc2gpsSeconds);
    s.Write("NavLatency [ms]", d.timing.navLatency);
    s.Write("DefaultTideSD [m]", d.quality.tideSD);
    s.Write("DefaultOffsetSD [m]", d.quality.offsetSD);
    s.Write("ScaleBundleSD", d.quality.scaleBundleSD);
    s.Write("ScaleHeightSD", d.quality.scaleHeightSD);
    s.Write("DefaultBeamSBE", d.quality.beamSBE);
    s.Write("DefaultBeamMBE", d.quality.beamMBE);
    s.Write("DepthInterval", d.profileImport.depthInterval);
    s.Write("nSVPFormatInx", d.profileImport.svpFormatIndex);
    s.Write("DatumEpoch", d.formats.datumEpoch);
    angle("SourceLat", d.testPoint.latitude);
    angle("SourceLon", d.testPoint.longitude);
    s.Write("SourceHeight", d.testPoint.height);
    s.Write("SourceEast", d.testPoint.east);
    s.Write("SourceNorth", d.testPoint.north);
    s.Write("SourceCartX", d.testPoint.cartX);
    s.Write("SourceCartY", d.testPoint.cartY);
    s.Write("SourceCartZ", d.testPoint.cartZ);
    s.Write("InputType", d.rotationConverter.inputOrder);
    s.Write("OutputType", d.rotationConverter.outputOrder);
    s.Write("InputRoll", d.rotationConverter.roll);
    s.Write("InputPitch", d.rotationConverter.pitch);
    s.Write("InputHeading", d.rotationConverter.heading);
    s.Write("CrdFormat", d.formats.crdFormat);
    s.Write("GeoFormat", d.formats.geoFormat);
    s.Write("RotationUnit", d.formats.rotationUnit);
    s.Write("RotationType", d.formats.rotationType);
    s.Write("AutoApplyObsProp", d.options.autoApplyObsProp);
    s.Write("CheckCommProp", d.options.checkCommProp);
    s.Write("MixedPosHeight", d.options.mixedPosHeight);
    s.Write("TreeControlFlags", d.tree.flags);
    s.Write("TreeControlIds", d.tree.ids);
    s.Write("SelItem 0", d.tree.selection[0]);
    s.Write("SelItem 1", d.tree.selection[1]);
    s.Write("SelItem 2", d.tree.selection[2]);
    s.Write("SelItem 3", d.tree.selection[3]);
    s.Write("TestFileName", d.options.testFileName);
    // A resolution still at -1 is stored as 3, so the marker for "not set" does not get into the
    // store.
    s.Write("Resolution Geo", d.formats.resolutions[0] == -1 ? 3 : d.formats.resolutions[0]);
    s.Write("Resolution Angle", d.formats.resolutions[1] == -1 ? 3 : d.formats.resolutions[1]);
    s.Write("Resolution Length", d.formats.resolutions[2] == -1 ? 3 : d.formats.resolutions[2]);
    s.Write("Resolution Speed", d.formats.resolutions[3] == -1 ? 3 : d.formats.resolutions[3]);
    s.Write("ExportWktFormatted", d.options.exportWktFormatted);
    s.Write("Geodetics.UI.UseLegacyGeodeticWizard", d.options.legacyGeodeticWizard);
    s.Write("Geodetics.UI.UseLegacyTestPointDialog", d.options.legacyTestPointDialog);
    s.Write("Toolbar Button Size", buttonSize);
}

// The array starts zeroed, so bytes that WriteDms does not touch are 0 and equal angles give equal
// records.
std::array<std::uint8_t, 16> EncodeAngleRecord(const DmsAngle& a)
{
    std::array<std::uint8_t, 16> out{};
    geo2::codecs::WriteDms(out, 0, DmsRecord{a.degrees, a.minutes, a.seconds, a.hemisphere});
    return out;
}

// On false the angle is untouched, which ReadAngle relies on to keep the earlier value.
bool DecodeAngleRecord(const std::uint8_t* bytes, std::size_t size, DmsAngle& a)
{
    // The 13 bytes up to the hemisphere letter; the padding behind it may be missing.
    if (!bytes || size < 13)
        return false;
    std::array<std::uint8_t, geo2::codecs::kDmsSize> padded{};
    // Copies what is there into a zeroed buffer of full size. A record of 13 bytes is filled up
    // with zeros, and a longer one is cut at kDmsSize.
    std::copy_n(bytes, std::min(size, padded.size()), padded.begin());
    const DmsRecord r = geo2::codecs::ReadDms(padded, 0);
    a.degrees = r.degrees;
    a.minutes = r.minutes;
    a.seconds = r.seconds;
    a.hemisphere = r.hemisphere;
    return true;
}

// The sign goes into the hemisphere letter and the other fields come from the magnitude. Latitude
// -33.5 gives S, 33 degrees, 30 minutes, 0 seconds; zero counts as N or E. The whole degrees must
// fit in 32 bits.
DmsAngle AngleFromDegrees(double degrees, bool latitude)
{
    DmsAngle a;
    a.hemisphere = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
    const double v = std::fabs(degrees);
    a.degrees = static_cast<std::int32_t>(v);
    const double minutes = (v - a.degrees) * 60.0;
    a.minutes = static_cast<std::int32_t>(minutes);
    double seconds = (minutes - a.minutes) * 60.0;
    // Seconds this close to 60 could round up to 60 when narrowed to float below, so they are
    // carried into the minutes first. For 9.99999999999 the parts are 9, 59 and about 59.99999996;
    // the carry makes that 9, 60, 0.
    if (seconds >= 59.999996) {
        seconds = 0.0;
        ++a.minutes;
    }
    // Has to follow the carry from the seconds, which can raise 59 minutes to 60. The example then
    // ends as 10 degrees, 0 minutes, 0 seconds.
    if (a.minutes >= 60) {
        a.minutes = 0;
        ++a.degrees;
    }
    a.seconds = static_cast<float>(seconds);
    return a;
}

}  // namespace Zel::Views
