#include "views/core/PropertySheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "document/DocBlockAccess.h"
#include "document/TamsoraDoc.h"
#include "views/core/DocumentCommands.h"

namespace Zel::Views {
namespace {

std::string Trim(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return s.substr(a, b - a);
}

// printf "%W.Dlf %s" under the C locale's decimal point, trimmed.
std::string FormatNumber(double v, int width, int decimals, const std::string& unit)
{
    decimals = std::clamp(decimals, 0, 20);
    width = std::clamp(width, 0, 40);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%*.*f %s", width, decimals, v, unit.c_str());
    return Trim(buf);
}

std::string Int(std::int32_t v) { return std::to_string(v); }

const sP2Block* OwnBlock(const sItemData& item, ItemBlockType type) { return docblock::Block(item, type); }

struct Builder {
    const CTamsoraDoc& doc;
    const sItemData& item;
    const PaneContext& ctx;
    PaneFormats f;
    PropertySheet& s;
    std::string unit;  // survey unit abbreviation

    void Date(const sP2Block* b, std::size_t at, const std::string& label)
    {
        const auto y = docblock::Get<std::int32_t>(b, at, 0);
        if (y == 0)
            return;
        s.AddRow(StoredDateText(y, docblock::Get<std::int32_t>(b, at + 4, 0), docblock::Get<std::int32_t>(b, at + 8, 0)),
                 label);
    }

    void GeneralRows()
    {
        if (const sP2Block* b = OwnBlock(item, 176)) {
            s.AddRow(docblock::Text(b, 0), "Line name");
            s.AddRow(Int(docblock::Get<std::int32_t>(b, 84, 0)), "Line sequence number");
            s.AddRow(docblock::Text(b, 88), "Line description");
        }
        if (const sP2Block* b = OwnBlock(item, 2)) {
            s.AddSeparator();
            s.AddRow(docblock::Text(b, 0, 9), "Project identifier");
            s.AddRow(docblock::Text(b, 9, 27), "Project name");
            Date(b, 36, "Start date of survey");
            Date(b, 48, "End date of survey");
        }
        if (const sP2Block* b = OwnBlock(item, 3)) {
            s.AddSeparator();
            s.AddRow(docblock::Text(b, 0), "Survey type, location");
        }
        static const std::pair<ItemBlockType, const char*> kParties[] = {
            {5, "Client"}, {6, "Geophysical contractor"}, {7, "Positioning contractor"}, {8, "Processing contractor"}};
        bool separated = false;
        for (const auto& [type, label] : kParties)
            if (const sP2Block* b = OwnBlock(item, type)) {
                if (!separated)
                    s.AddSeparator();
                separated = true;
                s.AddRow(docblock::Text(b, 0), label);
            }
        if (const sP2Block* b = OwnBlock(item, 4)) {
            s.AddSeparator();
            Date(b, 0, "Date of issue");
            s.AddRow(docblock::Text(b, 12, 11), "Media label");
            s.AddRow(docblock::Text(b, 23, 17), "Prepared by");
            s.AddRow(docblock::Text(b, 40, 12), "Format name");
            char buf[64];
            std::snprintf(buf, sizeof buf, "%4.1f", static_cast<double>(docblock::Get<float>(b, 52, 0.0f)));
            s.AddRow(buf, "Format revision code");
        }
        s.AddSeparator();
        if (ctx.advancedUserSupport) {
            if (const sP2Block* v = docblock::FirstOfType(doc.items, 151)) {
                const auto a = docblock::Word(v, 0);
                const auto b = docblock::Word(v, 1);
                s.AddRow(Int(a), "Velmo Version");
                s.AddRow(Int(b), "Database Version");
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.2f.%04d",
                              static_cast<double>(static_cast<float>(static_cast<std::uint32_t>(a)) / 100.0f), b);
                s.AddRow(buf, "Db Version");
            } else {
                s.AddRow("< 6.20.0000", "Db Version");
            }
            s.AddSeparator();
        }
    }

    void PredefinedRows()
    {
        const sP2Block* b = docblock::FirstOfType(doc.items, 228);
        if (!b)
            return;
        const auto kind = docblock::Word(b, 1);
        const auto number = docblock::Word(b, 2);
        if (kind == 0) {
            s.AddRow("Not Defined", "Predefined system");
        } else if (kind == 1 || kind == 2) {
            s.AddRow(kind == 1 ? "U.S. State Plane Coordinate System" : "Predefined Coordinate System",
                     "Predefined system type");
            if (ctx.predefined)
                if (auto entry = ctx.predefined->Find(kind, number)) {
                    s.AddRow(entry->name, "Predefined system name");
                    if (entry->zone > 0)
                        s.AddRow(Int(entry->zone), "Predefined system zone");
                }
        }
        s.AddSeparator();
    }

    void UnitRows()
    {
        if (!docblock::FirstOfType(doc.items, 153))
            return;
        s.AddRow(doc.units.GetUnitName(), "Survey unit name");
        s.AddRow(f.Decimals15(doc.units.GetConvToMeters()), "Conversion factor to metres");
        s.AddSeparator();
    }

    void WktRows()
    {
        const sP2Block* b = docblock::FirstOfType(doc.items, 272);
        s.AddRow(Int(b ? docblock::Word(b, 0) : -1), "WKT blob");
        std::string text;
        std::int32_t id = -1;
        doc.BuildGeodeticHeaderList(text, id);
        s.AddRow(LayoutWkt(text), "WKT string");
    }

    const sP2Block* Node(ItemBlockType type, std::int32_t id)
    {
        if (id == -1)
            return OwnBlock(item, type);
        return docblock::FindByKeys(doc.items, type, id, -1, -1);
    }

    void NodeRows(std::int32_t id, const std::string& text)
    {
        const sP2Block* n = Node(201, id);
        if (!n)
            return;
        s.AddRow(doc.GetOwnerObjectName(docblock::Word(n, 7)), "Object location");
        std::string name = docblock::Text(n, 8, 20);
        if (!text.empty())
            name += " - " + text;
        s.AddRow(name, "Node name");
        s.AddRow(f.Length(docblock::Get<float>(n, 32, 0.0f), unit), "X  (Stbd = Positive):");
        s.AddRow(f.Length(docblock::Get<float>(n, 36, 0.0f), unit), "Y  (Bow = Positive):");
        s.AddRow(f.Length(docblock::Get<float>(n, 40, 0.0f), unit), "Z  (Up = Positive):");
        s.AddRow(f.Length(docblock::Get<float>(n, 52, 0.0f), unit), "A-priori SD");
        if (id == -1)
            s.AddSeparator();
    }

    void LinkRows()
    {
        const sP2Block* l = OwnBlock(item, 230);
        if (!l)
            return;
        for (int k = 0; k < 2; ++k)
            if (const sP2Block* n = docblock::FindByKeys(doc.items, 201, docblock::Word(l, k), -1, -1)) {
                s.AddRow(doc.GetOwnerObjectName(docblock::Word(n, 7)), k == 0 ? "Object 1" : "Object 2");
                s.AddRow(docblock::Text(n, 8, 20), k == 0 ? "Node 1" : "Node 2");
            }
        s.AddSeparator();
    }

    void UtcToGpsRows()
    {
        if (const sP2Block* b = OwnBlock(item, 139)) {
            s.AddRow(f.Seconds(docblock::Get<float>(b, 0, 0.0f), "s"), "UTC to GPS time correction");
            s.AddSeparator();
        }
    }

    void SubBottomRows()
    {
        const sP2Block* b = OwnBlock(item, 266);
        if (!b)
            return;
        s.AddRow(docblock::Text(b, 12, 32), "Slot ID");
        s.AddSeparator();
        if (const sP2Block* n = docblock::FindByKeys(doc.items, 201, docblock::Word(b, 0), -1, -1)) {
            s.AddRow(docblock::Text(n, 8, 20), "Node name");
            s.AddSeparator();
        }
    }

    void MtxNodeRows()
    {
        const sP2Block* b = OwnBlock(item, 171);
        if (!b)
            return;
        const std::int32_t nodeId = docblock::Get<std::int32_t>(b, 4, -1);
        if (docblock::FindByKeys(doc.items, 204, nodeId, -1, -1))
            FixedNodeRows(nodeId);
        else if (docblock::FindByKeys(doc.items, 201, nodeId, -1, -1))
            NodeRows(nodeId, {});
        const std::string slot = docblock::Text(b, 16, 32);
        if (!slot.empty()) {
            s.AddSeparator();
            s.AddRow(slot, "Slot 1");
        }
        s.AddSeparator();
    }

    void FixedNodeRows(std::int32_t id)
    {
        const sP2Block* n = Node(204, id);
        if (!n)
            return;
        s.AddRow(docblock::Text(n, 4, 20), "Node name");
        const auto kind = docblock::Word(n, 6);
        const bool grid = kind == 1 || kind == 9;
        s.AddRow(grid ? "Projection Grid Coordinates" : "Geographical Coordinates", "Coordinate type");
        std::string projection = "Not Applicable";
        const sP2Block* p236 = docblock::FirstOfType(doc.items, 236);
        const sP2Block* p16 = docblock::FirstOfType(doc.items, 16);
        if (kind == 1 && p236 && docblock::Word(p236, 0) != 0)
            projection = docblock::Text(p236, 16);
        else if (grid && p16)
            projection = docblock::Text(p16, 16);
        s.AddRow(projection, "Projection name");
        if (grid) {
            s.AddRow(f.Coordinate(docblock::DoubleAt(n, 648), unit), "Easting");
            s.AddRow(f.Coordinate(docblock::DoubleAt(n, 640), unit), "Northing");
        }
        s.AddRow(f.Coordinate(docblock::DoubleAt(n, 656), unit), "Height");
        const auto datum = docblock::Word(n, 8);
        s.AddRow(doc.GetDatumText(datum, 204, 0), "Node datum");
        s.AddSeparator();
        s.AddRow(doc.GetDatumText(datum, 204, 0), "Horizontal datum");
        s.AddRow(f.Coordinate(docblock::DoubleAt(n, 664), unit), "Station height");
        s.AddRow(f.Coordinate(docblock::DoubleAt(n, 672), unit), "Instrument height");
        s.AddRow(doc.GetHeightReferenceText(docblock::Word(n, 10), datum, 204), "Vertical datum");
        const std::string geoidFile = docblock::Text(n, 44, 268);
        s.AddRow(doc.GetGeoidModelFileText(docblock::Word(n, 10), &geoidFile), "Height file");
        const auto level = docblock::Get<std::int32_t>(n, 312, 0);
        s.AddRow(doc.GetLevelModelName(level), "Height level");
        const std::string levelFile = docblock::Text(n, 316, 268);
        s.AddRow(doc.GetLevelModelFileText(level, &levelFile), "Height file");
        s.AddRow(f.Coordinate(docblock::DoubleAt(n, 584), unit), "Height offset");
        s.AddSeparator();
        if (id == -1)
            s.AddSeparator();
    }

    void Dispatch(std::int32_t type)
    {
        switch (type) {
        case typeGeneral: s.heading = "Information"; GeneralRows(); break;
        case 6: PredefinedRows(); UnitRows(); WktRows(); break;
        case 7: s.heading = "Predefined"; PredefinedRows(); break;
        case 19: s.heading = "Unit Conversion"; UnitRows(); break;
        case 21: UtcToGpsRows(); break;
        case 29: s.heading = "Target"; MtxNodeRows(); break;
        case 31: s.heading = "Sub Bottom Profile channel"; SubBottomRows(); break;
        case 33: s.heading = "Node"; NodeRows(-1, {}); break;
        case 35: s.heading = "Link"; LinkRows(); break;
        case 41: s.heading = "Fixed Node"; FixedNodeRows(-1); break;
        default: break;
        }
    }
};

}  // namespace

PaneFormats PaneFormats::FromDocument(const CTamsoraDoc& doc)
{
    auto res = [&](int i) { return doc.resolutions[static_cast<std::size_t>(i)] < 0 ? 3 : doc.resolutions[static_cast<std::size_t>(i)]; };
    PaneFormats f;
    f.geoDecimals = std::min(res(0), 6);
    f.fineGeographic = res(0) > 3;
    f.angleDecimals = res(1);
    f.lengthDecimals = res(2);
    f.speedDecimals = res(3);
    f.fieldWidth = std::min(doc.units.GetMaxUnitResolution() + 3, 20);
    return f;
}

std::string PaneFormats::Length(double v, const std::string& u) const { return FormatNumber(v, 0, lengthDecimals, u); }
std::string PaneFormats::Speed(double v, const std::string& u) const { return FormatNumber(v, 0, speedDecimals, u); }
std::string PaneFormats::Angle(double v, const std::string& u) const { return FormatNumber(v, 0, angleDecimals, u); }
std::string PaneFormats::Seconds(double v, const std::string& u) const { return FormatNumber(v, 0, 3, u); }
std::string PaneFormats::Coordinate(double v, const std::string& u) const { return FormatNumber(v, fieldWidth, geoDecimals, u); }
std::string PaneFormats::FineCoordinate(double v, const std::string& u) const
{
    return FormatNumber(v, fieldWidth, 2 * geoDecimals, u);
}
std::string PaneFormats::Decimals12(double v, const std::string& u) const { return FormatNumber(v, fieldWidth, 12, u); }
std::string PaneFormats::Decimals15(double v, const std::string& u) const { return FormatNumber(v, fieldWidth, 15, u); }

void PropertySheet::AddRow(const std::string& value, const std::string& extra, const std::string& label)
{
    PropertyRow row{Trim(label), Trim(value), Trim(extra)};
    if (!row.label.empty())
        row.label += ": ";
    if (row.value.empty())
        row.value = "N/A";
    rows.push_back(std::move(row));
}

std::string PropertySheet::HeadingLine() const { return heading.empty() ? itemText : heading + ": " + itemText; }

std::string PropertySheet::Dump() const
{
    std::string out = HeadingLine() + "\n";
    for (const PropertyRow& r : rows) {
        if (r.IsSeparator()) {
            out += "----\n";
            continue;
        }
        out += r.label + r.value;
        if (!r.extra.empty())
            out += " | " + r.extra;
        out += "\n";
    }
    for (std::size_t c = 0; c < tables.size(); ++c) {
        out += "[column " + std::to_string(c + 1) + "]";
        for (const std::string& cell : tables[c])
            out += " " + cell;
        out += "\n";
    }
    return out;
}

PropertySheet BuildPropertySheet(const CTamsoraDoc& doc, int index, const PaneContext& context)
{
    PropertySheet sheet;
    if (index < 0 || static_cast<std::size_t>(index) >= doc.items.size())
        return sheet;
    const sItemData& item = doc.items[static_cast<std::size_t>(index)];
    Builder b{doc, item, context, PaneFormats::FromDocument(doc), sheet, doc.GetUnitAbbreviation(false)};
    b.Dispatch(item.type);
    if (sheet.Empty()) {
        sheet.heading.clear();
        return sheet;
    }
    int image = 0;
    doc.GetItemText(item, &sheet.itemText, &image);
    return sheet;
}

bool IsCalendarDate(std::int32_t year, std::int32_t month, std::int32_t day)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string StoredDateText(std::int32_t year, std::int32_t month, std::int32_t day)
{
    if (year == 0)
        return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    std::string text = buf;
    if (!IsCalendarDate(year, month, day))
        text += " (invalid)";
    return text;
}

}  // namespace Zel::Views
