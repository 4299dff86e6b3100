/*
 * Turns cell values into colours, names and selectable lists for indexed and RGB colour sets. Text
 * from a colour-name file is parsed into entries, which the RGB factories move into a ColourSet;
 * its kind then decides whether a value is read as an index or as a colour. ColourEditorList
 * builds on FillList and weaves in the extra items, while ColourCellName answers for a single
 * cell. RGB matching goes through ColoursWithinOne, so a colour that is slightly off still finds
 * its name.
 */
#include "controls/core/ColourTables.h"

#include "foundation/misc/ColorPalettes.h"
#include "foundation/settings/ProductFolders.h"
#include "foundation/text/TextFormats.h"
#include "foundation/text/WholeFile.h"
#include "platform/Error.h"

#include <array>
#include <filesystem>

namespace {

int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// A channel field: white space and up to three digits, 0 to 255.
bool ParseChannel(std::string_view field, int& value)
{
    // The view is pointed at the local trimmed copy, which must therefore outlive the loop below.
    const std::string trimmed = TrimWhiteSpace(std::string(field));
    field = trimmed;
    if (field.empty() || field.size() > 3)
        return false;
    // At most three digits get here, so the sum cannot pass 999 and needs no overflow check before
    // the final range test.
    value = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= 255;
}

const std::array<const char*, 16> kVgaNames = {
    "Black", "Dark blue", "Green",       "Light blue", "Dark red", "Magenta",       "Brown",  "Light gray",
    "Gray",  "Blue",      "Light green", "Light cyan", "Red",      "Light Magenta", "Yellow", "White"};

}  // namespace

bool ColoursWithinOne(uint32_t a, uint32_t b)
{
    // The top byte is not compared. 0x0000FF and 0x0100FE match, since red and blue each differ by
    // 1; 0x0000FD does not match 0x0000FF.
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > 1)
            return false;
    return true;
}

std::vector<ColourEntry> ParseRgbText(std::string_view text)
{
    std::vector<ColourEntry> entries;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line feed leaves an empty view, which ends the loop after that
        // line is handled.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Twelve columns of numbers and at least one character of name make 13. The check also
        // keeps the substr calls below from starting past the end of the line, which would throw.
        if (line.empty() || line.front() == '!' || line.size() < 13)
            continue;
        const std::string name = TrimWhiteSpace(std::string(line.substr(12)));
        int r = 0, g = 0, b = 0;
        if (name.empty() || !ParseChannel(line.substr(0, 3), r) || !ParseChannel(line.substr(4, 3), g) ||
            !ParseChannel(line.substr(8, 3), b))
            continue;
        // Red goes into the lowest byte: the channels 255, 128 and 0 give 0x0080FF.
        entries.push_back({std::string(name), static_cast<uint32_t>(r | g << 8 | b << 16)});
    }
    return entries;
}

std::vector<ColourEntry> LoadRgbFile(const std::string& path)
{
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined is treated like a
    // missing file and is not logged.
    if (!std::filesystem::exists(path, ec))
        return {};
    try {
        return ParseRgbText(Zel::ReadLimitedFile(path, kMaxRgbFileBytes, "a colour-name file"));
    } catch (const Zel::whole_file_error& e) {
        Zel::LogHandledError(Zel::LogLevel::warning, "The colour names are not read", e);
        return {};
    }
}

std::vector<ColourEntry> LoadRgbFile()
{
    std::string path;
    if (!FindSettingsFile(path, "Rgb.txt"))
        return {};
    return LoadRgbFile(path);
}

std::string VgaColourName(int index) { return index >= 0 && index < 16 ? kVgaNames[index] : ""; }

ColourSet ColourSet::S52(unsigned palette)
{
    ColourSet s;
    s.m_kind = Kind::S52;
    s.m_palette = palette;
    return s;
}

ColourSet ColourSet::Vga()
{
    ColourSet s;
    s.m_kind = Kind::Vga;
    return s;
}

ColourSet ColourSet::Rgb(std::vector<ColourEntry> entries)
{
    ColourSet s;
    s.m_kind = Kind::Rgb;
    s.m_entries = std::move(entries);
    return s;
}

ColourSet ColourSet::RgbCustom(std::vector<ColourEntry> entries)
{
    // Built through Rgb so that both kinds hold their entries alike; just the kind differs.
    ColourSet s = Rgb(std::move(entries));
    s.m_kind = Kind::RgbCustom;
    return s;
}

uint32_t ColourSet::ValueColor(int32_t value) const
{
    switch (m_kind) {
    // Negative values are caught before the cast, which would turn -1 into a huge index.
    case Kind::S52: return value < 0 ? 0 : GetDefaultObjectColor(static_cast<unsigned>(value), m_palette);
    case Kind::Vga: return GetVgaColor(value);
    default: return static_cast<uint32_t>(value);
    }
}

std::string ColourSet::ValueName(int32_t value) const
{
    switch (m_kind) {
    case Kind::S52: return value < 0 ? std::string() : GetColorName(static_cast<unsigned>(value));
    case Kind::Vga: return VgaColourName(value);
    default:
        // A negative value is an extra item and not a colour, so it is not compared with the
        // entries and ends up as "?".
        if (value >= 0)
            for (const ColourEntry& e : m_entries)
                if (ColoursWithinOne(e.colour, static_cast<uint32_t>(value)))
                    return e.name;
        return "?";
    }
}

std::vector<ColourListItem> ColourSet::FillList(int32_t value, int& index) const
{
    std::vector<ColourListItem> items;
    index = 0;
    if (m_kind == Kind::S52 || m_kind == Kind::Vga) {
        const int count = m_kind == Kind::S52 ? 24 : 16;
        for (int i = 0; i < count; ++i) {
            items.push_back({ValueName(i), i});
            if (i == value)
                index = i;
        }
        return items;
    }
    for (size_t i = 0; i < m_entries.size(); ++i) {
        items.push_back({m_entries[i].name, static_cast<int32_t>(m_entries[i].colour)});
        // There is no break here, so the last of several close entries sets the index, whereas
        // ValueName stops at the first.
        if (value >= 0 && ColoursWithinOne(m_entries[i].colour, static_cast<uint32_t>(value)))
            index = static_cast<int>(i);
    }
    return items;
}

std::vector<std::string> ColourSet::MeasureNames() const
{
    // Just the names are wanted, so the value passed to FillList and the index it returns do not
    // matter.
    int unused = 0;
    std::vector<std::string> names;
    for (const ColourListItem& i : FillList(0, unused))
        names.push_back(i.name);
    return names;
}

std::vector<ColourListItem> ColourEditorList(const ColourSet& set, const std::vector<ColourExtraItem>& extras,
                                             int32_t value, int& selected)
{
    int index = 0;
    std::vector<ColourListItem> items = set.FillList(value, index);
    const bool colours = set.kind() == ColourSet::Kind::Rgb || set.kind() == ColourSet::Kind::RgbCustom;
    for (const ColourExtraItem& x : extras) {
        // Positions outside the list are clamped to its ends. Extras go in one after another, so a
        // later position counts the extras already inserted.
        const size_t at = std::min<size_t>(static_cast<size_t>(std::max(x.position, 0)), items.size());
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), {x.name, x.value});
        // Keeps index on the same item of the set. With VGA value 5 and an extra at position 0,
        // index moves from 5 to 6.
        if (static_cast<int>(at) <= index && !items.empty())
            ++index;  // the set's own item moved down
    }
    selected = -1;
    for (size_t i = 0; i < items.size() && selected < 0; ++i) {
        const int32_t d = items[i].data;
        // Tolerance applies just between two real colours. Indices and negative values must be
        // equal, or index 4 would also match index 5.
        const bool match = (d < 0 || value < 0 || !colours)
                               ? d == value
                               : ColoursWithinOne(static_cast<uint32_t>(d), static_cast<uint32_t>(value));
        if (match)
            selected = static_cast<int>(i);
    }
    // Reached when nothing matches, as with VGA value 30: index 0 was moved past an extra at the
    // top, so "Black" is selected and not the extra. The limit matters for a set without entries,
    // where one extra raises index to 1 in a list of one item.
    if (selected < 0 && !items.empty())
        selected = std::min(index, static_cast<int>(items.size()) - 1);
    return items;
}

std::string ColourCellName(const ColourSet& set, const std::vector<ColourExtraItem>& extras, int32_t value)
{
    if (value < 0) {
        for (const ColourExtraItem& x : extras)
            if (x.value == value)
                return x.name;
        return {};
    }
    return set.ValueName(value);
}

std::string S52SelectorName(int index)
{
    if (index == 3)
        return "Light Red";
    if (index == 15)
        return "Light Magenta";
    return index >= 0 && index < 24 ? GetColorName(static_cast<unsigned>(index)) : std::string();
}

const std::vector<int>& S52SelectorOrder()
{
    // Each index from 0 to 23 stands here exactly once, the same range that S52SelectorName has
    // names for.
    static const std::vector<int> order = {0,  6,  4, 8,  2, 14, 23, 13, 12, 16, 10, 18,
                                           17, 19, 7, 20, 5, 9,  3,  22, 15, 11, 21, 1};
    return order;
}
