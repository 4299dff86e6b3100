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
#include "views/records/DredgeRows.h"
#include "views/records/GeodeticRows.h"
#include "views/records/RecordTexts.h"
#include "views/records/ShiftCatalogue.h"
#include "views/records/SystemTexts.h"

class CTamsoraDoc;
class ItemQueries;
struct TemplateModel;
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
    bool advancedUserSupport = false;                // the program setting "Advanced User Support"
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
    int geoDecimals = 3;  // g = min("Resolution Geo", 6)
    int fieldWidth = 15;  // min(maximum unit resolution + 3, 20)
    bool fineGeographic = false;

    static PaneFormats FromDocument(const TemplateModel& model);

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
    std::string heading;   // the per-type heading word, possibly empty
    std::string itemText;  // the item's display text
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

// The outline shapes of an object item for the pane's preview, from its own
// outline sub-blocks: the current form (267 with 268, 269 and 270) when it
// has one, else the old form (166); empty without either.
std::vector<ObjectOutline> LoadObjectOutline(const sItemData& item);
// The variable nodes of an object item (by the id of its 267, else 166), for the preview.
std::vector<ObjectNodeEntry> ObjectPreviewNodes(const ItemQueries& queries, const sItemData& item);

}  // namespace Zel::Views
