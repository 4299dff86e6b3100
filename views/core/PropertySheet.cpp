/*
 * Turns a document item into the strings that the properties pane paints. BuildPropertySheet
 * derives the number formats from the document, hands them to Builder with the item and the sheet,
 * and lets Dispatch pick the content by item type; AddRow normalises labels and values on the way
 * in. Numbers are stored as finished text, so a changed resolution shows only in a newly built
 * sheet. The two object functions serve the preview and prefer the current outline header over the
 * old one.
 */
#include "views/core/PropertySheet.h"

#include "views/core/PaneBuilder.h"

namespace Zel::Views {

using pane::Builder;

PaneFormats PaneFormats::FromDocument(const TemplateModel& model)
{
    // A negative stored resolution counts as unset and gives 3 decimals; zero is a real setting
    // and stays 0.
    auto res = [&](int i) {
        return model.settings.formats.resolutions[static_cast<std::size_t>(i)] < 0
                   ? 3
                   : model.settings.formats.resolutions[static_cast<std::size_t>(i)];
    };
    PaneFormats f;
    // The cap applies to the decimals only: a stored 8 gives 6 decimals with fineGeographic on,
    // while a stored 3 or -1 gives 3 decimals with it off.
    f.geoDecimals = std::min(res(0), 6);
    f.fineGeographic = res(0) > 3;
    f.angleDecimals = res(1);
    f.lengthDecimals = res(2);
    f.speedDecimals = res(3);
    f.fieldWidth = std::min(model.units.GetMaxUnitResolution() + 3, 20);
    return f;
}

std::string PaneFormats::Length(double v, const std::string& u) const { return FormatNumber(v, 0, lengthDecimals, u); }
std::string PaneFormats::Speed(double v, const std::string& u) const { return FormatNumber(v, 0, speedDecimals, u); }
std::string PaneFormats::Angle(double v, const std::string& u) const { return FormatNumber(v, 0, angleDecimals, u); }
// Seconds keep 3 decimals whatever resolutions the document sets.
std::string PaneFormats::Seconds(double v, const std::string& u) const { return FormatNumber(v, 0, 3, u); }
std::string PaneFormats::Coordinate(double v, const std::string& u) const
{
    return FormatNumber(v, fieldWidth, geoDecimals, u);
}
std::string PaneFormats::FineCoordinate(double v, const std::string& u) const
{
    // With geoDecimals capped at 6 this asks for at most 12 decimals.
    return FormatNumber(v, fieldWidth, 2 * geoDecimals, u);
}
std::string PaneFormats::Decimals12(double v, const std::string& u) const { return FormatNumber(v, fieldWidth, 12, u); }
std::string PaneFormats::Decimals15(double v, const std::string& u) const { return FormatNumber(v, fieldWidth, 15, u); }

void PropertySheet::AddRow(const std::string& value, const std::string& extra, const std::string& label)
{
    PropertyRow row{Trim(label), Trim(value), Trim(extra)};
    // The trim inside the loop also catches colons parted by blanks: "Depth: :" becomes "Depth:",
    // then "Depth", and leaves as "Depth: ". A label of colons alone ends up empty, which makes
    // the row a separator.
    while (!row.label.empty() && row.label.back() == ':')  // a label's own colon is not doubled
        row.label = Trim(row.label.substr(0, row.label.size() - 1));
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
    // A type without content must give a blank pane, so a heading that was already set is dropped
    // and the item text is not fetched.
    if (sheet.Empty()) {
        sheet.heading.clear();
        return sheet;
    }
    int image = 0;
    doc.GetItemText(item, &sheet.itemText, &image);
    return sheet;
}

std::vector<ObjectOutline> LoadObjectOutline(const sItemData& item)
{
    std::vector<ObjectOutline> outlines;
    const sP2Block* current = subblockfields::Block(item, recObject);
    const sP2Block* old = subblockfields::Block(item, recObjectOld);
    if (!current && !old)
        return outlines;
    CHdrList list;
    std::int32_t objectId = -1;
    const auto add = [&](const sP2Block& b) { list.AddEntry(b.type, b.length, b.data.get()); };
    // The current form wins when the item holds both, as the object editor keeps it.
    if (current) {
        // The current header supplies only the id; the shapes come from the blocks added after it,
        // with the pieces in their stored order and those without data left out.
        objectId = ReadRecord<Codecs::OutlineHeader>(*current).objectId;
        if (const sP2Block* b = subblockfields::Block(item, recShape))
            add(*b);
        if (const sP2Block* b = subblockfields::Block(item, recBlobDirectory))
            add(*b);
        if (item.blocks)
            for (const sP2Block& b : *item.blocks)
                if (b.type == recBlobPiece && b.data)
                    add(b);
    } else {
        objectId = ReadRecord<Codecs::OutlineHeader>(*old).objectId;
        // The old block holds header and shapes together, so it goes into the list itself.
        add(*old);
    }
    ItemQueries::LoadObjectShapes(objectId, list, outlines);
    return outlines;
}

std::vector<ObjectNodeEntry> ObjectPreviewNodes(const ItemQueries& queries, const sItemData& item)
{
    std::vector<ObjectNodeEntry> nodes;
    // Only the object id is taken from the item; the nodes themselves come from the queries.
    const sP2Block* b = subblockfields::Block(item, recObject);
    if (!b)
        b = subblockfields::Block(item, recObjectOld);
    if (b)
        queries.CollectObjectNodes(ReadRecord<Codecs::OutlineHeader>(*b).objectId, nodes);
    return nodes;
}

}  // namespace Zel::Views
