/*
 * Translates record ids into what callers need to know about them: display names and codes, the
 * data record id that goes with a header record, the size of a data record, and the position and
 * value of its time stamps. An observation type passes through GetObservationHeaderRecordId to a
 * header id, and GetDataRecordId turns that id plus a value into a data record id. The size and
 * time functions then look up a RecordedLayout by that data record id and work on the raw bytes
 * through spans owned by the caller. Nothing here keeps state between calls, so the functions need
 * no particular order.
 */
#include "database/codesets/RecordIds.h"

#include <algorithm>

#include "database/codecs/DefinitionRecords.h"
#include "database/codecs/HistoryRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/PpsRecords.h"
#include "database/codecs/RecordedLayouts.h"
#include "database/codecs/RecordedRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/codesets/ObservationTypes.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/ZelTime.h"

using Zel::Codecs::DayTime;
using Zel::Codecs::RecordedLayout;
using Zel::Codecs::RecordedLayoutOf;
using Zel::Codecs::SystemTimeRecord;

namespace {

// One row of the name table. Both pointers refer to string literals, so rows are never freed and
// stay valid for the whole run.
struct RecordName {
    // Not unique: "Contractor" stands in rows 6, 7 and 8, so a name cannot be turned back into an
    // id.
    const char* name;
    // The record code with its leading "i", as in "iH52nn". GetDataRecordCodeText writes its codes
    // without that letter.
    const char* code;
};

// The position of a row is its record id: row 0 is "Undefined", row 65 is "iH52nn" and row 94 is
// "iE52nn". New rows belong at the end, because a row inserted or removed in the middle would
// shift the names of all later ids while the numbers in the switches below stayed as they are.
constexpr RecordName kRecordNames[] = {
    {"Undefined", "undef"},
    {"Line Name", "iHxxxx"},
    {"Project Name", "iH0001"},
    {"Project Data", "iH0002"},
    {"Media Format", "iH0003"},
    {"Client", "iH0004"},
    {"Contractor", "iH0005"},
    {"Contractor", "iH0006"},
    {"Contractor", "iH0007"},
    {"Line Data", "iH00n8"},
    {"Waypoint Data", "iH00n9"},
    {"Magnetic Variation", "iH0100"},
    {"Magnetic Variation", "iH0101"},
    {"Datum Ellipsoid", "iH011n"},
    {"Datum Shift", "iHx12x"},
    {"Datum Shift", "iH0130"},
    {"Projection", "iH0140"},
    {"Transverse Mercator", "iH0150"},
    {"Mercator", "iH0160"},
    {"Lambert", "iH0170"},
    {"Oblique Mercator", "iH0180"},
    {"Tangent Plane", "iH0181"},
    {"Stereographic", "iH0190"},
    {"Projection", "iH0199"},
    {"Summary", "iH0200"},
    {"Object", "iH021x"},
    {"Streamer", "iH022x"},
    {"Gun Array", "iH023x"},
    {"Towed Buoy", "iH024x"},
    {"Reference Point", "iH10xx"},
    {"Steered Point", "iH11n0"},
    {"Navigation", "iH12n0"},
    {"Quality", "iH12n1"},
    {"Vessel Time", "iH13n0"},
    {"Singlebeam", "iH14xx"},
    {"Sound Velocity", "iH15x0"},
    {"Sound Velocity", "iH15x1"},
    {"USBL System", "iH16x0"},
    {"USBL System", "iH16x1"},
    {"USBL System", "iH16n2"},
    {"PRH Sensor", "iH17xx"},
    {"PRH Sensor", "iH17x1"},
    {"Streamer Geometry", "iH21n0"},
    {"Streamer Geometry", "iH21n1"},
    {"Streamer Compass", "iH21n2"},
    {"Streamer Depth", "iH21n3"},
    {"Compass Location", "iH22n0"},
    {"Compass Correction", "iH2300"},
    {"Compass Correction", "iH23n0"},
    {"Compass Correction", "iH2301"},
    {"Compass Correction", "iH23n1"},
    {"Seismic Receiver", "iH24n0"},
    {"Auxiliary Channel", "iH24n1"},
    {"Streamer Depth", "iH25n0"},
    {"Gun Array Geometry", "iH31n0"},
    {"Gun Definition", "iH31n1"},
    {"Gun Array Depth", "iH32n0"},
    {"Gun Array Depth", "iH32n1"},
    {"Gun Array Depth", "iH32n2"},
    {"Gun Firing Sequence", "iH33n0"},
    {"Gun Array Pressure", "iH34n0"},
    {"Gun Array Pressure", "iH34n1"},
    {"Towed Buoy", "iH41n0"},
    {"Fixed Node", "iH5066"},
    {"Variable Node", "iH5166"},
    {"Observation", "iH52nn"},
    {"Observation", "iH5306"},
    {"Composite Range", "iH5307"},
    {"Observation", "iH54nn"},
    {"Quality", "iH5500"},
    {"Corrections", "iH56n0"},
    {"GNSS System", "iH600n"},
    {"DGPS Station", "iH610n"},
    {"GNSS Position", "iH620n"},
    {"GNSS Strategy", "iH6300"},
    {"DGPS Strategy", "iH6301"},
    {"GNSS Data", "iH65nx"},
    {"DGPS Source", "iH66nn"},
    {"GNSS Height", "iH67n0"},
    {"User Defined", "iH7000"},
    {"User Defined", "iH7010"},
    {"User Defined", "iH7020"},
    {"User Defined", "iH7021"},
    {"Fix", "iE1xxx"},
    {"Navigation", "iE12n0"},
    {"Singlebeam", "iE14n0"},
    {"USBL", "iE16n0"},
    {"PRH Sensor", "iE17n0"},
    {"Compass Data", "iE22n0"},
    {"Auxiliary Data", "iE24n1"},
    {"Streamer Data", "iE25n0"},
    {"Gun Array Depth", "iE32n0"},
    {"Gun Firing Sequence", "iE33n0"},
    {"Gun Array Pressure", "iE34n0"},
    {"Observation", "iE52nn"},
    {"Observation", "iE54nn"},
    {"Quality", "iE55nn"},
    {"Corrections", "iE55nn"},
    {"GNSS Position", "iE620n"},
    {"GNSS Position", "iE621n"},
    {"GNSS Data", "iE6303"},
    {"GNSS Data", "iE640n"},
    {"DGPS Source", "iE65nn"},
    {"User Defined", "iE7010"},
    {"Cycle", "iT1001"},
    {"Singlebeam", "iT14n0"},
    {"USBL", "iT16n0"},
    {"PRH Sensor", "iT17n0"},
    {"Observation", "iT52nn"},
    {"Observation", "iT54nn"},
    {"Quality", "iT55nn"},
    {"Corrections", "iT56nn"},
    {"GNSS Position", "iT620n"},
    {"GNSS Position", "iT621n"},
    {"GNSS Data", "iT6303"},
    {"GNSS Ephemeris", "iT631x"},
    {"GNSS UTC Iono", "iT632x"},
    {"GNSS Meteo", "iT6330"},
    {"GNSS Data", "iT640n"},
    {"DGPS Source", "iT65nn"},
    {"GNSS Height", "iT67n0"},
    {"User Defined", "iT7010"},
    {"Comment", "iC0001"},
    {"Comment", "iC0002"},
    {"Comment", "iC0003"},
    {"Fix", "iZ1xxx"},
    {"Cycle", "iZ1001"},
    {"Navigation", "iZ12n0"},
    {"USBL", "iZ16n0"},
    {"Quality", "iZ55nn"},
    {"GNSS Position", "iZ621n"},
    {"GNSS Ephemeris", "iZ631x"},
    {"GNSS UTC Iono", "iZ632x"},
    {"GNSS Meteo", "iZ6330"},
    {"DGPS Source", "iZ65nn"},
    {"Survey Comment", "iZ0001"},
    {"Line Comment", "iZ0002"},
    {"Event Comment", "iZ0003"},
    {"Closure", "iH8000"},
    {"UTC to GPS", "iH0020"},
    {"Corrections", "iH8100"},
    {"Corrections", "iH81n0"},
    {"Fixed Node", "iZ5066"},
    {"P5/94", "iZ8600"},
    {"Multibeam", "iH85x0"},
    {"Multibeam", "iE8500"},
    {"P5/94", "iE8600"},
    {"Gun Controller", "iZ8700"},
    {"Gun Controller", "iE8700"},
    {"Heartbeat", "iZ1002"},
    {"Heartbeat", "iT1002"},
    {"Version", "iZ1003"},
    {"Manual Layback", "iE8800"},
    {"Survey Unit", "iH0021"},
    {"PRH Sensor", "iH17x2"},
    {"Side Scan Sonar", "iZ8900"},
    {"Side Scan Sonar", "iE8900"},
    {"Raw Data", "iZ9000"},
    {"Raw Data", "iE9000"},
    {"Last ID", "iZ1004"},
    {"Chart Datum", "iZ1466"},
    {"Last ID", "iZ1005"},
    {"Squat Model", "iZ10x1"},
    {"Squat Model", "iZ10x2"},
    {"GNSS Position", "iH6266"},
    {"GNSS Position", "iE62nn"},
    {"Object", "iH021n"},
    {"Streamer", "iH022n"},
    {"Gun Array", "iH023n"},
    {"Towed Buoy", "iH024n"},
    {"Multitransducer", "iH91x1"},
    {"Multitransducer", "iH9102"},
    {"Multitransducer", "iE9101"},
    {"Side Scan Sonar", "iH9201"},
    {"Side Scan Sonar", "iH920n"},
    {"Side Scan Sonar", "iE9201"},
    {"Line Name", "iH0000"},
    {"Eventing OLD", "iZ8601"},
    {"Eventing OLD", "iE8601"},
    {"Chart Datum", "iZ1470"},
    {"Fixed Node", "iH5070"},
    {"GNSS Position", "iH6270"},
    {"Reference Point", "iH10x0"},
    {"Singlebeam", "iH14nn"},
    {"Chart Datum", "iZ1471"},
    {"Target", "iZ9300"},
    {"Target", "iE9300"},
    {"SVP", "iZ9400"},
    {"Datum Shift", "iZ0120"},
    {"Output", "iH8200"},
    {"Singlebeam", "iH14nx"},
    {"Multibeam", "iH8500"},
    {"Multitransducer", "iH9101"},
    {"Sound Velocity", "iH1500"},
    {"Sound Velocity", "iH1501"},
    {"USBL System", "iH16n1"},
    {"PRH Sensor", "iH17x0"},
    {"Reference Point", "iH10n0"},
    {"Chart Datum", "iZ1472"},
    {"GNSS Position", "iH6272"},
    {"DGPS Source", "iH65nn"},
    {"Variable Node", "iH51n0"},
    {"USBL System", "iH16n0"},
    {"Chart Datum", "iZ1474"},
    {"Fixed Node", "iH5000"},
    {"GNSS Position", "iH62nn"},
    {"Datum Shift", "iH0120"},
    {"Dredging", "iH9500"},
    {"Dredging", "iH9510"},
    {"Dredging", "iH9511"},
    {"Dredging", "iH951n"},
    {"Dredging", "iE9500"},
    {"Trigger", "iH9600"},
    {"Squat Model", "iZ10n1"},
    {"Squat Model", "iZ10n2"},
    {"Fix", "iZ1000"},
    {"Fix", "iE1000"},
    {"Dredging", "iH9501"},
    {"PRH Sensor", "iH17n0"},
    {"Singlebeam", "iH1475"},
    {"Multibeam", "iH8575"},
    {"Multitransducer", "iH9175"},
    {"Singlebeam", "iE1475"},
    {"Multibeam", "iE8575"},
    {"Multitransducer", "iE9175"},
    {"Dredging", "iH9512"},
    {"PRH Sensor", "iH1775"},
    {"PRH Sensor", "iE1775"},
    {"Chart Datum", "iZ0140"},
    {"Pipe Bundle", "iH025n"},
    {"Node Link", "iH4200"},
    {"Control", "iH9700"},
    {"Event", "iT1003"},
    {"Meta Data", "iH0010"},
    {"Raw Data", "iH9800"},
    {"Raw Data", "iE9800"},
    {"Local Grid", "iH0141"},
    {"Rectangular", "iH0191"},
    {"Raw Data", "iZ9001"},
    {"Raw Data", "iE9001"},
    {"Water Column", "iZ9002"},
    {"PPS", "iZ1006"},
    {"PPS", "iE1006"},
    {"Snippets", "iZ9003"},
    {"Simplified ATT", "iH5900"},
    {"Full Harmonics ATT", "iH59nn"},
    {"Datum Epoch", "iH0121"},
    {"Datum Epoch", "iZ0121"},
    {"Multibeam", "iH8400"},
    {"PPS Timetag", "iZ1007"},
    {"PPS Timetag", "iE1007"},
    {"PPS Pulse", "iZ1008"},
    {"PPS Pulse", "iE1008"},
    {"Bending Model", "iH9103"},
    {"Eventing", "iZ8602"},
    {"Eventing", "iE8602"},
    {"Driver Setting", "iZ0300"},
    {"Sub Bottom Profiling", "iZ9004"},
    {"GNSS Position", "iH6282"},
    {"GNSS Position", "iE6282"},
    {"USBL", "iZ1682"},
    {"USBL", "iE1682"},
    {"ADCP", "iH9900"},
    {"ADCP", "iE9900"},
    {"Dumping", "iH9520"},
    {"Sub Bottom Profiling", "iZ9005"},
    {"Sub Bottom Profiling", "iZ9005n"},
    {"Object", "iH021m"},
    {"Shape", "iH021s"},
    {"BLOB", "iH0400"},
    {"BLOB", "iH0401"},
    {"Last ID", "iZ1009"},
    {"WKT1", "iH0110"},
};
// Also the first id without a name, since ids start at 0: the last valid one is 272, "WKT1".
constexpr std::int32_t kRecordNameCount = static_cast<std::int32_t>(sizeof(kRecordNames) / sizeof(kRecordNames[0]));
// Stops the build when a row is added or lost by accident, and has to be raised along with a
// deliberate addition. It checks the count only, so two swapped rows would still compile.
static_assert(kRecordNameCount == 273);

// The header records of the geodetic set-up.
constexpr HeaderRecordId kGeodeticRecords[] = {
    recMagneticVariation,
    recMagneticVariationRates,
    recDatum,
    recDatumShiftH0130,
    recProjection,
    recTransverseMercator,
    recMercator,
    recLambert,
    recObliqueMercator,
    recTangentPlane,
    recStereographic,
    recProjectionH0199,
    recUtcToGps,
    recSurveyUnit,
    recDatumShiftParameters,
    recDatumShift,
    recHeightLevel,
    recLocalGrid,
    recRectangular,
    recDatumEpoch,
    recDatumEpochPair,
    recWkt,
};

// Linear search, so the order of the group does not matter and a duplicate entry would be
// harmless. An empty group gives false.
bool IsOneOf(HeaderRecordId id, std::span<const HeaderRecordId> group)
{
    return std::find(group.begin(), group.end(), id) != group.end();
}

// True when `width` bytes starting at `offset` lie inside the data. It guards the subspan calls
// below, which have undefined behaviour outside the range.
bool Fits(std::span<const std::uint8_t> data, std::size_t offset, std::size_t width)
{
    // The offset is tested first because the subtraction is unsigned: with 10 bytes and offset 12,
    // 10 - 12 would wrap to a huge number and pass. Adding offset and width instead could
    // overflow. With 10 bytes, offset 4 and width 4, the tests are 4 <= 10 and 4 <= 6, so it fits.
    return offset <= data.size() && width <= data.size() - offset;
}

}  // namespace

// Gives the code when `code` is set, otherwise the readable name. The result is never empty, even
// for an id outside the table.
std::string GetHeaderRecordName(std::int32_t id, bool code)
{
    // Covers negative ids as well as those past the end, since the id indexes the array directly
    // below. Id 273 gives "Unsupported (273)".
    if (id < 0 || id >= kRecordNameCount)
        return FormatString("Unsupported (%d)", id);
    return code ? kRecordNames[id].code : kRecordNames[id].name;
}

// Ids outside the list, including negative or unknown ones, simply give false.
bool IsGeodeticHeaderRecordId(std::int32_t id) { return IsOneOf(id, kGeodeticRecords); }

// Groups the records by the second field of their head and collects the first field of each. Heads
// (65, 3), (34, 1), (73, 3) give 1: [34] and 3: [65, 73]. Keys come out ascending because of the
// map, while the values in a group keep the input order and any duplicates.
std::map<std::int32_t, std::vector<std::int32_t>>
BuildOrderedSet(const std::vector<std::span<const std::uint8_t>>& records)
{
    std::map<std::int32_t, std::vector<std::int32_t>> set;
    for (const std::span<const std::uint8_t> record : records) {
        // A record too short to hold a head is skipped without notice, so the lists can hold fewer
        // entries than there were records.
        if (record.size() < Zel::Codecs::RecordHead::kSize)
            continue;
        const auto head = Zel::Codecs::RecordHead::Read(record);
        // Indexing creates the empty list the first time a key is seen, so no separate insert is
        // needed.
        set[head.second].push_back(head.first);
    }
    return set;
}

// Finds the data record id belonging to a header record; both are row numbers of kRecordNames. For
// example, header 34 (iH14xx) gives 85 (iE14n0). `value` matters only for the headers that have
// more than one data record, and 0 means that none is assigned. The choices here must stay in step
// with the codes shown by GetDataRecordCodeText.
std::int32_t GetDataRecordId(std::int32_t headerId, std::int32_t value)
{
    switch (headerId) {
    case 34:
    case 183:
    case 190: return 85;
    case 40:
    case 196:
    case 218: return 87;
    // Value 60 selects row 152, "iE8800"; any other value gives row 94, "iE52nn".
    case 65: return value == 60 ? 152 : 94;
    case 73: return 98;
    case 125: return 83;
    case 126: return 104;
    case 128: return 86;
    case 129: return 96;
    case 131: return 115;
    case 132: return 116;
    case 133: return 117;
    case 134: return 102;
    case 143: return 146;
    case 144:
    case 191: return 145;
    case 147: return 148;
    case 149: return 150;
    case 151: return 232;
    case 155: return 156;
    case 157: return 158;
    case 170:
    case 192: return 172;
    case 173: return 175;
    case 177: return 178;
    case 185: return 186;
    case 205: return 165;
    case 207: return 211;
    case 215: return 216;
    // Here and in the similar cases below, only a positive value selects the second record: value
    // 1 gives 222 (iE1475), while 0 and negative values give 85 (iE14n0).
    case 219: return value > 0 ? 222 : 85;
    case 220: return value > 0 ? 223 : 145;
    case 221: return value > 0 ? 224 : 172;
    case 226: return value > 0 ? 227 : 87;
    case 234: return 235;
    case 238: return value > 0 ? 239 : 158;
    case 240:
    case 243:
    case 257:
    // These four headers share one data record whatever the value, although GetDataRecordCodeText
    // distinguishes values for 257 and 265.
    case 265: return 239;
    case 241: return 242;
    case 249: return 250;
    case 251: return 252;
    case 254: return value > 0 ? 255 : 178;
    // The one three-way choice: a positive value gives 259 (iE6282), zero gives 165 (iE62nn) and a
    // negative value gives 98 (iE620n).
    case 258: return value > 0 ? 259 : (value == 0 ? 165 : 98);
    case 260: return value > 0 ? 261 : 86;
    case 262: return 263;
    default: return 0;
    }
}

// Puts the value of a header record into words, either as the code of the data record it selects
// or as a state such as "Current". Format 1 puts the number first, -1 puts the text first, and any
// other format leaves the number out. Header 219 with value 2 gives "2 (E1475)", "E1475 (2)" or
// "E1475".
std::string GetDataRecordCodeText(std::int32_t headerId, std::int32_t value, int format)
{
    const char* text = nullptr;
    const bool positive = value > 0;
    switch (headerId) {
    case 65: text = value == 60 ? "E8800" : "E52nn"; break;
    case 207: text = positive ? "Current" : "Initial"; break;
    case 219: text = positive ? "E1475" : "E14n0"; break;
    case 220: text = positive ? "E8575" : "E8500"; break;
    case 221: text = positive ? "E9175" : "E9101"; break;
    case 226: text = positive ? "E1775" : "E17n0"; break;
    case 238: text = positive ? "E9001" : "E9000"; break;
    case 240:
    case 243: text = "E9001"; break;
    case 242: text = positive ? "Current" : "Old"; break;
    case 244: text = positive ? "Suffix" : "Initial"; break;
    // Zero counts as "Suffix" here, whereas for header 244 zero is "Initial".
    case 245: text = value < 0 ? "Initial" : "Suffix"; break;
    case 254: text = positive ? "E8602" : "E8601"; break;
    case 257:
    case 265: text = positive ? "Z9005 E9001" : "Z9004 E9001"; break;
    case 258: text = positive ? "E6282" : (value == 0 ? "E62nn" : "E620n"); break;
    case 260: text = positive ? "E1682" : "E16n0"; break;
    case 262: text = "E9900"; break;
    case 264: text = "Initial"; break;
    // Returns at once, so `format` has no effect for headers without a text. It also ensures that
    // `text` is set whenever the formatting below is reached.
    default: return FormatString("%d", value);
    }
    if (format == 1)
        return FormatString("%d (%s)", value, text);
    if (format == -1)
        return FormatString("%s (%d)", text, value);
    return text;
}

// Both outputs are written in either case: an unknown id gives false with size 0 and not variable,
// so no old values remain in the caller's variables.
bool GetDataRecordLayout(std::int32_t id, std::int32_t& size, bool& variable)
{
    const RecordedLayout* layout = RecordedLayoutOf(id);
    size = layout ? layout->size : 0;
    variable = layout && layout->variable;
    return layout != nullptr;
}

// Takes the size from the layout without looking at data. For a record with a variable layout, use
// GetDataRecordSize, which lets the layout work out the length from the bytes.
std::int32_t GetDataRecordFixedSize(std::int32_t id)
{
    const RecordedLayout* layout = RecordedLayoutOf(id);
    return layout ? layout->size : 0;
}

// An id without a layout gives 0, and the data is then not looked at.
std::int64_t GetDataRecordSize(std::int32_t id, std::span<const std::uint8_t> data)
{
    const RecordedLayout* layout = RecordedLayoutOf(id);
    return layout ? layout->LengthOf(data) : 0;
}

// Uses -1 for an id without a layout, because 0 could be read as a stamp at the very start of the
// record.
int GetDataRecordTimeOffset(std::int32_t id)
{
    const RecordedLayout* layout = RecordedLayoutOf(id);
    return layout ? static_cast<int>(layout->timeAt) : -1;
}

// Reads the main stamp of a data record. On false, for an unknown id or a record too short for the
// stamp, `time` is left unchanged.
bool GetDataRecordTime(std::int32_t id, std::span<const std::uint8_t> record, CZELTime& time)
{
    const RecordedLayout* layout = RecordedLayoutOf(id);
    if (!layout || !Fits(record, layout->timeAt, DayTime::kSize))
        return false;
    const auto stamp = record.subspan(layout->timeAt, DayTime::kSize);
    using Zel::Codecs::PpsEventRecord;
    // The time kind decides how the stamp bytes are read: kind 0 holds a calendar time, which is
    // converted, and other kinds hold a day and seconds like the rest of the records. The size
    // test comes first because the kind can only be read from a whole record; a shorter one that
    // still holds the stamp is read as day and seconds.
    if (id == PpsEventRecord::kId && record.size() >= PpsEventRecord::kSize &&
        PpsEventRecord::Read(record).timeKind == 0) {
        time.SetValue(SystemTimeToDateTime(SystemTimeRecord::Read(stamp).time));
        return true;
    }
    const DayTime t = DayTime::Read(stamp);
    DayAndSeconds value;
    value.day = t.day;
    value.seconds = t.seconds;
    time.SetValue(value);
    return true;
}

// Writes the time at the main stamp and, where the layout has one, also at the calendar stamp, so
// that both forms carry the same moment.
bool SetDataRecordTime(std::int32_t id, std::span<std::uint8_t> record, const CZELTime& time)
{
    const RecordedLayout* layout = RecordedLayoutOf(id);
    if (!layout || !Fits(record, layout->timeAt, DayTime::kSize))
        return false;
    // Checked before the first write, so a record with no room for the calendar stamp is rejected
    // untouched and never ends up with only one of the two updated.
    if (layout->calendarAt && !Fits(record, *layout->calendarAt, SystemTimeRecord::kSize))
        return false;
    const DayAndSeconds value = time.GetValue();
    DayTime stamp;
    stamp.day = value.day;
    stamp.seconds = value.seconds;
    stamp.WriteTo(record.subspan(layout->timeAt, DayTime::kSize));
    if (layout->calendarAt)
        SystemTimeRecord{TimeToSystemTime(time)}.WriteTo(record.subspan(*layout->calendarAt, SystemTimeRecord::kSize));
    return true;
}

// Zeroes only the secondary stamp; the main one at `timeAt` keeps its value. False means nothing
// was changed, either because the layout has no secondary stamp or because the record is too short
// for it.
bool ClearDataRecordTimes(std::int32_t id, std::span<std::uint8_t> record)
{
    const RecordedLayout* layout = RecordedLayoutOf(id);
    if (!layout || !layout->secondaryAt || !Fits(record, *layout->secondaryAt, DayTime::kSize))
        return false;
    const auto stamp = record.subspan(*layout->secondaryAt, DayTime::kSize);
    std::fill(stamp.begin(), stamp.end(), std::uint8_t{0});
    return true;
}

// Builds one line of text for a record: its own text if the id has a text position, then a fixed
// caption or a number from the data, and otherwise the record code.
std::string GetDataRecordDisplayText(std::int32_t id, std::span<const std::uint8_t> data)
{
    // Comes before the switch, so a case added below has no effect for an id that has a text
    // position.
    if (const auto at = Zel::Codecs::HeaderRecordTextAt(id))
        return Zel::Codecs::RecordTextFrom(data, *at);
    switch (id) {
    case 195:
    case 202: return "-";
    case 126: return "--- Cycle Record";
    case 149: return "--- Heartbeat";
    case 151: return "--- Version Info";
    case 159: return "--- Last Used ID's";
    case 161: return "--- Last Used ID's (extension)";
    case 215: return "--- Fix Info";
    case 241: return "--- PPS";
    case 249:
        // Needs at least 8 bytes of data. A shorter record shows 0, which looks the same as a
        // stored id of 0.
        return FormatString("PPS timetag %d", Fits(data, 4, 4) ? Zel::Codecs::PpsOptionsRecord::ReadSystemId(data) : 0);
    case 251:
        return FormatString("PPS pulse %d",
                            Fits(data, 4, 4) ? Zel::Codecs::PpsAdapterLinkRecord::ReadAdapterId(data) : 0);
    case 271: return "--- Last Used ID's (extension 2)";
    default: return GetHeaderRecordName(id, true);
    }
}

// Finds the header record id for an observation type; the result can be passed on to
// GetDataRecordId. Type 43 gives 226, which leads to 227 for a positive value and to 87 otherwise.
// Types without a header record, such as 0, 13 or 89, give 0, which is also the row "Undefined".
std::int32_t GetObservationHeaderRecordId(std::int32_t t)
{
    // The types that share the general observation header iH52nn. Type 60 is among them, and 60 is
    // also the value for which GetDataRecordId picks a different data record under this header.
    if ((t >= 1 && t <= 12) || t == 49 || t == 51 || t == 52 || t == 56 || t == 59 || t == 61 || t == 70 || t == 77 ||
        (t >= 81 && t <= 88) || (t >= 91 && t <= 95) || (t >= 99 && t <= 109) || t == 60 || t == 97)
        return 65;
    if (t >= 20 && t <= 23)
        return 129;
    switch (t) {
    case 33: return 134;
    case 30:
    case 31:
    case 32:
    case 68:
    case 69: return 258;
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
    case 48: return 226;
    case 50: return 219;
    case 53: return 143;
    case 54: return 220;
    case 55: return 147;
    case 62: return 155;
    case 63: return 238;
    case 73: return 221;
    case 74: return 173;
    case 75: return 254;
    case 76: return 207;
    case 78:
    case 79: return 185;
    case 90: return 234;
    case 96: return 240;
    case 98: return 243;
    case 110: return 249;
    case 111: return 251;
    case 112: return 257;
    case 113: return 262;
    default: return 0;
    }
}
