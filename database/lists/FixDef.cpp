/*
 * Converts one set of fix settings between a packed file record, an archive stream, registry
 * values and display text. The file record is the narrowest form, with float values, a one-byte
 * port and five flag bits, while the archive keeps full integers and doubles. Flags read from a
 * file record or the registry pass through NormaliseFlags before use. The text methods only read
 * the settings.
 */
#include "database/lists/FixDef.h"

#include <algorithm>
#include <iterator>

#include "database/codecs/DefinitionRecords.h"
#include "database/codecs/ZelFile.h"
#include "foundation/settings/Registry.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextFormats.h"
#include "platform/units/SurveyUnits.h"

namespace {
// Indexed by mode number, so the order must match the cases in GetModeText.
const char* const kModeNames[CFixDef::kModeCount] = {
    "Manual (F9)", "Time", "Trigger", "Distance Sailed", "Distance Along", "Distance Seismic", "Distance Preload"};
// Only these five low bits are kept in the file record; both directions apply the mask.
constexpr std::int32_t kStoredFlags = 1 | 2 | 4 | 8 | 16;
}  // namespace

// Values are compared exactly. An interval such as 0.1 loses digits as a float in the file record,
// so a definition read back may not equal the one written.
bool CFixDef::operator==(const CFixDef& o) const
{
    return Mode == o.Mode && SOLFix == o.SOLFix && Increment == o.Increment && PortNumber == o.PortNumber &&
           Interval == o.Interval && PreloadTime == o.PreloadTime && TriggerTimeout == o.TriggerTimeout &&
           Flags == o.Flags;
}

void CFixDef::NormaliseFlags()
{
    // FlagResetUnique is always dropped, and FlagResetOnRecord can't stay set together with
    // FlagGenerateUnique.
    Flags &= ~FlagResetUnique;
    if (Flags & FlagGenerateUnique)
        Flags &= ~FlagResetOnRecord;
}

void CFixDef::ToRecord(std::uint8_t (&record)[kRecordSize]) const
{
    Zel::Codecs::FixDefRecord f;
    f.mode = Mode;
    f.preloadTime = static_cast<float>(PreloadTime);
    f.interval = static_cast<float>(Interval);
    f.triggerTimeout = static_cast<float>(TriggerTimeout);
    f.solFix = SOLFix;
    f.increment = Increment;
    // The port is stored in one byte, so only 0 to 255 survive: 300 would come back as 44.
    f.port = static_cast<std::uint8_t>(PortNumber);
    f.flags = static_cast<std::uint8_t>(Flags & kStoredFlags);
    // Clears the buffer first, so bytes that no field covers are written as 0 and not as leftover
    // stack contents.
    std::fill(std::begin(record), std::end(record), std::uint8_t{0});
    f.WriteTo(record);
}

void CFixDef::FromRecord(const std::uint8_t (&record)[kRecordSize])
{
    const auto f = Zel::Codecs::FixDefRecord::Read(record);
    Mode = f.mode;
    PreloadTime = f.preloadTime;
    Interval = f.interval;
    TriggerTimeout = f.triggerTimeout;
    SOLFix = f.solFix;
    Increment = f.increment;
    PortNumber = f.port;
    Flags = f.flags & kStoredFlags;
    NormaliseFlags();
}

bool CFixDef::ReadBlock(CZELFile& file, bool withVersion)
{
    // The version byte is read past but its value isn't compared. Data written by WriteBlock
    // starts with this byte and needs withVersion set.
    if (withVersion) {
        std::uint8_t v = 0;
        if (file.Read(&v, 1) != 1)
            return false;
    }
    std::uint8_t record[kRecordSize];
    if (file.Read(record, kRecordSize) != kRecordSize)
        return false;
    // Reached only after a complete read, so a short file leaves the current settings unchanged.
    FromRecord(record);
    return true;
}

void CFixDef::WriteBlock(CZELFile& file) const
{
    const std::uint8_t v = 1;
    file.Write(&v, 1);
    std::uint8_t record[kRecordSize];
    ToRecord(record);
    file.Write(record, kRecordSize);
}

void CFixDef::Store(Zel::MfcArchiveWriter& a) const
{
    // The leading 1 is the schema number that Load checks. The order and types of the values must
    // stay the same as in Load, since the stream has no field names.
    a.WriteI32(1);
    a.WriteI32(Mode);
    a.WriteI32(SOLFix);
    a.WriteI32(Increment);
    a.WriteI32(PortNumber);
    a.WriteDouble(Interval);
    a.WriteDouble(PreloadTime);
    a.WriteDouble(TriggerTimeout);
    a.WriteI32(Flags);
}

void CFixDef::Load(Zel::MfcArchiveReader& a)
{
    // Resets before the schema check, so the object holds defaults and not its old settings when
    // the exception is thrown.
    Reset();
    const std::int32_t v = a.ReadI32();
    if (v != 1)
        throw Zel::CArchiveException(Zel::CArchiveException::badSchema,
                                     FormatString("File %s: (CFixDef class)", a.FileName().c_str()));
    Mode = a.ReadI32();
    SOLFix = a.ReadI32();
    Increment = a.ReadI32();
    PortNumber = a.ReadI32();
    Interval = a.ReadDouble();
    PreloadTime = a.ReadDouble();
    TriggerTimeout = a.ReadDouble();
    Flags = a.ReadI32();
}

bool CFixDef::LoadFromRegistry(const std::string& keyPath)
{
    // When the key can't be opened, the method returns false with the defaults in place.
    Reset();
    CZELRegistry reg{CZELRegistry::NoKey{}};
    if (!reg.OpenKeyPath(HKEY_CURRENT_USER, keyPath, false))
        return false;
    // The results of the single reads aren't checked; the method returns true once the key is
    // open.
    reg.Read("Mode", Mode);
    reg.Read("SOLFix", SOLFix);
    reg.Read("Increment", Increment);
    reg.Read("PortNumber", PortNumber);
    reg.Read("Flags", Flags);
    reg.Read("Interval", Interval);
    reg.Read("PreloadTime", PreloadTime);
    reg.Read("TriggerTimeout", TriggerTimeout);
    NormaliseFlags();
    return true;
}

bool CFixDef::SaveToRegistry(const std::string& keyPath) const
{
    // The old key is removed first, so values left from an earlier save don't mix with the new
    // ones.
    DeleteRegistryKeyTree(HKEY_CURRENT_USER, keyPath);
    CZELRegistry reg{CZELRegistry::NoKey{}};
    if (!reg.OpenKeyPath(HKEY_CURRENT_USER, keyPath, true))
        return false;
    bool ok = reg.Write("Mode", Mode);
    // The write stands before "&& ok" so that it runs even after an earlier failure; the other way
    // round, the first failure would skip all later values.
    ok = reg.Write("SOLFix", SOLFix) && ok;
    ok = reg.Write("Increment", Increment) && ok;
    ok = reg.Write("PortNumber", PortNumber) && ok;
    ok = reg.Write("Flags", Flags) && ok;
    ok = reg.Write("Interval", Interval) && ok;
    ok = reg.Write("PreloadTime", PreloadTime) && ok;
    ok = reg.Write("TriggerTimeout", TriggerTimeout) && ok;
    return ok;
}

std::string CFixDef::GetModeName(std::int32_t mode) const
{
    // -1 stands for the object's own mode. The range check follows, because Mode itself may hold a
    // number outside the table.
    if (mode == -1)
        mode = Mode;
    if (mode < 0 || mode >= kModeCount)
        return "Unknown";
    return kModeNames[mode];
}

std::string CFixDef::GetModeText(std::int32_t mode, const Zel::SurveyUnits* units) const
{
    if (mode == -1)
        mode = Mode;
    std::string interval = FormatString("%.10lf", Interval);
    TrimTrailingZeros(interval, 3);
    std::string text;
    switch (mode) {
    case 0: text = "Manual"; break;
    case 1: text = FormatString("Every %s seconds", interval.c_str()); break;
    case 2: text = "Every incoming trigger"; break;
    case 3:
    case 4:
    case 5:
    // The four distance modes share one text. The units object supplies only the abbreviation; the
    // interval is printed as stored, without conversion.
    case 6: {
        const Zel::SurveyUnits metres;
        const std::string abbr = (units ? *units : metres).GetUnitAbbr();
        text = FormatString("Every %s %s", interval.c_str(), abbr.c_str());
        break;
    }
    default: break;
    }
    // The suffix comes from this object's flags even when another mode is passed in, and it's
    // added to the empty text of an unknown mode too.
    if (Flags & FlagGenerateOnRecord)
        text += " (When recording)";
    return text;
}

std::string CFixDef::GetSummaryText(const std::string& location) const
{
    auto yesNo = [this](std::int32_t bit) { return (Flags & bit) ? "Yes" : "No"; };
    std::string s;
    s += FormatString("Location  :         %s\n", location.c_str());
    s += FormatString("Fix mode  :         %s\n", GetModeName().c_str());
    // The number is printed next to the name, so a mode shown as "Unknown" can still be
    // identified.
    s += FormatString("Fix mode  :         %d\n", Mode);
    s += FormatString("SOL fix   :         %d\n", SOLFix);
    s += FormatString("Increment :         %d\n", Increment);
    s += FormatString("COM Port  :         %d\n", PortNumber);
    s += FormatString("Interval  :         %.2lf\n", Interval);
    s += FormatString("Preload ms:         %.3lf\n", PreloadTime);
    s += FormatString("Timeout ms:         %.3lf\n", TriggerTimeout);
    s += FormatString("Reset on record:    %s\n", yesNo(FlagResetOnRecord));
    s += FormatString("Reset unique:       %s\n", yesNo(FlagResetUnique));
    s += FormatString("Generate on record: %s\n", yesNo(FlagGenerateOnRecord));
    s += FormatString("Generate unique:    %s\n", yesNo(FlagGenerateUnique));
    s += FormatString("Beep on fix:        %s\n", yesNo(FlagBeepOnFix));
    return s;
}
