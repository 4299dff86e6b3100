#pragma once
// The properties pane's content as data: the heading and the label/value rows
// and table columns of the selected item, built once per selection or
// document change. The pane widget only lays them out and paints them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/LatLonFormat.h"
#include "views/records/GeodeticRows.h"
#include "views/records/ShiftCatalogue.h"

class CTamsoraDoc;
struct sItemData;
struct sP2Block;
struct ObjectOutline;
struct ObjectNodeEntry;

namespace Zel::Tides {
struct AttStationEnvironment;
}
namespace Zel::geo2::codecs {
struct DatumShiftRecord;
}

namespace Zel::Views {

struct PropertyRow {
    std::string label;  // empty: a separator, drawn as a rule
    std::string value;
    std::string extra;
    bool IsSeparator() const { return label.empty(); }
};

// One table column: cells top to bottom; "=" is a double rule, "-" a single one.
using PropertyColumn = std::vector<std::string>;

// A catalogue entry of a predefined coordinate system (state plane or predefined list).
struct PredefinedSystemEntry {
    std::string name;
    std::int32_t zone = 0;
    std::int32_t epsgCode = 0;  // 0: the catalogue gives none
};

// The catalogues of predefined coordinate systems, kind 1 (state plane) and
// kind 2 (predefined list), looked up by the system's number.
class IPredefinedSystems {
public:
    virtual ~IPredefinedSystems() = default;
    virtual std::optional<PredefinedSystemEntry> Find(std::int32_t kind, std::int32_t number) const = 0;
};

// What the pane's formatters take besides the document.
struct PaneContext {
    bool advancedUserSupport = false;              // the program setting "Advanced User Support"
    const IPredefinedSystems* predefined = nullptr;  // null: no catalogue, the names stay unshown
    const IShiftCatalogue* shifts = nullptr;         // null: no shift names (Greenwich, no options)
    // Where the tide-station file is looked for; null: the product folders.
    const Tides::AttStationEnvironment* tideStations = nullptr;
};

// Number formats of the pane from the document's resolution settings.
struct PaneFormats {
    int lengthDecimals = 3;
    int speedDecimals = 3;
    int angleDecimals = 3;
    int geoDecimals = 3;   // g = min("Resolution Geo", 6)
    int fieldWidth = 15;   // min(maximum unit resolution + 3, 20)
    bool fineGeographic = false;

    static PaneFormats FromDocument(const CTamsoraDoc& doc);

    // "%.Dlf %s" forms, trimmed.
    std::string Length(double v, const std::string& unit = {}) const;
    std::string Speed(double v, const std::string& unit = {}) const;
    std::string Angle(double v, const std::string& unit = {}) const;
    std::string Seconds(double v, const std::string& unit = {}) const;
    // "%W.Dlf %s" forms, trimmed.
    std::string Coordinate(double v, const std::string& unit = {}) const;
    std::string FineCoordinate(double v, const std::string& unit = {}) const;
    std::string Decimals12(double v, const std::string& unit = {}) const;
    std::string Decimals15(double v, const std::string& unit = {}) const;
};

// The rows of one item. `AddRow` trims the texts, ends a non-empty label with
// ": " and shows an empty value as "N/A".
class PropertySheet {
public:
    std::string heading;      // the per-type heading word, possibly empty
    std::string itemText;     // the item's display text
    std::vector<PropertyRow> rows;
    std::vector<PropertyColumn> tables;

    void AddRow(const std::string& value, const std::string& label) { AddRow(value, {}, label); }
    void AddRow(const std::string& value, const std::string& extra, const std::string& label);
    void AddSeparator() { rows.push_back({}); }
    void AddColumn(PropertyColumn column) { tables.push_back(std::move(column)); }

    // Nothing to show: the pane stays blank, heading included.
    bool Empty() const { return rows.empty() && tables.empty(); }
    // "Heading: item text", or the item text alone when the heading is empty.
    std::string HeadingLine() const;
    // A text dump, one line per row ("label: value | extra", "----" for a
    // separator), then the table columns; for tests and diagnostics.
    std::string Dump() const;
};

// The sheet of the document's item at `index`; empty for an index outside
// the item list or a type without formatter.
PropertySheet BuildPropertySheet(const CTamsoraDoc& doc, int index, const PaneContext& context = {});

// The day exists in the (proleptic Gregorian) calendar.
bool IsCalendarDate(std::int32_t year, std::int32_t month, std::int32_t day);

// One line of the dredging section, for the pane (separators included) and the report (without them).
struct DredgeLine {
    std::string label;
    std::string value;
    std::string unit;
    bool separator = false;
};
// The dredging lines of a dredge record (sub-block 207).
std::vector<DredgeLine> DredgingLines(const CTamsoraDoc& doc, const sP2Block* dredge, int lengthDecimals,
                                      int angleDecimals, bool report);

// The outline shapes of an object item for the pane's preview, from its own
// outline sub-blocks: the current form (267 with 268, 269 and 270) when it
// has one, else the old form (166); empty without either.
std::vector<ObjectOutline> LoadObjectOutline(const CTamsoraDoc& doc, const sItemData& item);
// The variable nodes of an object item (by the id of its 267, else 166), for the preview.
std::vector<ObjectNodeEntry> ObjectPreviewNodes(const CTamsoraDoc& doc, const sItemData& item);

// An angle of a record as shown: 'N' for a hemisphere letter it lacks.
DmsRecord ShownDms(DmsRecord angle);

// A fixed node (record 204) in earth-centred coordinates on the computation
// datum, by the document's datum transformation; zeros when it cannot convert.
struct EcefPoint {
    std::int32_t datum = 0;
    double x = 0.0, y = 0.0, z = 0.0;
};
EcefPoint FixedNodeEcef(const CTamsoraDoc& doc, const sP2Block* node);

// The seasonal-change label of month 0 to 11 ("Jan. 1" to "Dec. 1"); "N/A" for any other value.
std::string TideMonthLabel(std::int32_t month);

// A station of the tide-station file, as the ATT node's pane and report show it.
struct TideStationFileEntry {
    std::string name;
    std::int32_t number = 0;
    double latitude = 0.0, longitude = 0.0;
};
// The station numbered `number` in the tide-station file located for the
// keeper kind (1 simplified, 2 full harmonics); nullopt when the file is
// missing, unreadable or damaged, or holds no such station.
std::optional<TideStationFileEntry> FindTideStationEntry(int kind, std::int32_t number,
                                                         const Tides::AttStationEnvironment* environment);

// The "Acquired by" text of a system's acquisition code; empty for an unknown code.
std::string AcquisitionText(std::int32_t code);
// The "Observation time from" text of a system's time source code; empty for an unknown code.
std::string TimeSourceText(std::int32_t code);

// The abbreviation of an observation's measurement unit code: codes 0 and 1
// are the survey-unit library's units 1 (metres) and 2 (feet), 19 and 25 the
// template's length unit per second and length unit, others the unit tables'.
std::string ObservationUnitAbbreviation(const CTamsoraDoc& doc, std::int32_t code);

// Serial and network settings as the pane and the report show them. A value
// that was never given (a negative port, slot count, baud rate or data bit
// count, or a baud rate of 0, as a 32-bit field read signed) is "not set".
inline constexpr const char* kNotSet = "not set";
// The number, or "not set" when it is negative.
std::string NumberOrNotSet(std::int32_t value);
// A baud rate or data bit count: the number, or "not set" when it is 0 or negative.
std::string PositiveOrNotSet(std::int32_t value);
// An IPv4 address stored as four bytes, first byte lowest: "192.168.1.50".
std::string IpAddressText(std::uint32_t stored);
// The serial byte frame: "10 bits (1.042 ms)" and the maximum transfer rate
// "960 bytes / second"; both "not set" while the baud rate or the data bits are.
struct SerialFrameTexts {
    std::string frame;
    std::string rate;
};
SerialFrameTexts SerialFrame(std::int32_t baud, std::int32_t dataBits, std::int32_t stopCode, std::int32_t parityCode);

// Bits one character occupies on a serial line: data bits, a start bit, the
// stop bits (code 1: 1.5, code 2: 2, else 1) and a parity bit for parity codes 1 to 4.
double SerialBitsPerCharacter(std::int32_t dataBits, std::int32_t stopCode, std::int32_t parityCode);

// The DTM mode of the geodetic settings record, one mapping for the pane and
// the report: 0 absolute, 1 relative, 2 absolute with each beam separately.
enum class DtmMode { Absolute, Relative, AbsoluteEachBeam, Other };
DtmMode DtmModeOf(std::int32_t stored);

// How many standard-parallel latitudes sub-block 19 of a projection type
// carries, for the pane and the report alike: two for types 6, 19, 21, 22,
// one for types 5 and 20, none otherwise.
int StandardParallelCount(std::int32_t projectionType);

// A stored date as "YYYY-MM-DD" exactly as stored (no calendar roll-over);
// empty when the year is 0. A month or day out of range is shown with " (invalid)".
std::string StoredDateText(std::int32_t year, std::int32_t month, std::int32_t day);

}  // namespace Zel::Views
