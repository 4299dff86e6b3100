#pragma once
// Colour sets of the colour cells and combo boxes: the 24 named colours (in
// one of four palettes), the 16 VGA colours, the named colours of "Rgb.txt" and
// entries given by an owner. Colours are 0x00BBGGRR; a negative cell value is
// an extra item (such as "none") shown beside the colours.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ColourEntry {
    std::string name;
    uint32_t colour = 0;  // 0x00BBGGRR
    bool operator==(const ColourEntry&) const = default;
};

// One item of a colour list: its text and its item datum (an index, a colour
// or the negative value of an extra item).
struct ColourListItem {
    std::string name;
    int32_t data = 0;
    bool operator==(const ColourListItem&) const = default;
};

// An extra item shown at a list position, with a negative value.
struct ColourExtraItem {
    int position = 0;
    std::string name;
    int32_t value = -1;
};

// Whether red, green and blue of the two colours differ by at most 1 each.
bool ColoursWithinOne(uint32_t a, uint32_t b);

// The lines of an X Window System colour-name file: red, green and blue in
// columns 1-3, 5-7 and 9-11, the name from column 13 on (trimmed). Empty lines,
// lines beginning with "!", lines without a name and lines whose channels are
// not numbers 0-255 are skipped; entries keep file order, repeats included.
std::vector<ColourEntry> ParseRgbText(std::string_view text);
// The X list of some 750 names holds 18 KiB.
inline constexpr std::uintmax_t kMaxRgbFileBytes = 1u << 20;
// "Rgb.txt" from the data folders of kinds 16, 15, 14 (in that order); empty
// when there is none.
std::vector<ColourEntry> LoadRgbFile();
// The entries of a colour-name file; empty when it is missing, and also when it is a
// folder, cannot be read or is past kMaxRgbFileBytes, which is logged with its name
// and the cause.
std::vector<ColourEntry> LoadRgbFile(const std::string& path);

// VGA colour names by index 0 to 15; empty for others.
std::string VgaColourName(int index);

class ColourSet {
public:
    enum class Kind { S52, Vga, Rgb, RgbCustom };

    // S52 with its palette (0 to 3); the RGB kinds start with no entries.
    static ColourSet S52(unsigned palette = 1);
    static ColourSet Vga();
    static ColourSet Rgb(std::vector<ColourEntry> entries);
    static ColourSet RgbCustom(std::vector<ColourEntry> entries);

    Kind kind() const { return m_kind; }
    unsigned palette() const { return m_palette; }
    const std::vector<ColourEntry>& entries() const { return m_entries; }

    // The colour of a value: the palette colour of an index, or the value itself.
    uint32_t ValueColor(int32_t value) const;
    // The name of a value; for the RGB kinds the first entry within one of the
    // colour, "?" when none.
    std::string ValueName(int32_t value) const;
    // The list of the set (names with indices or colours as item data) and the
    // index of the value in it: the equal index (0 when none), for the RGB
    // kinds the last entry within one of the colour (0 when none).
    std::vector<ColourListItem> FillList(int32_t value, int& index) const;
    // Names whose widths decide the width hint.
    std::vector<std::string> MeasureNames() const;

private:
    Kind m_kind = Kind::S52;
    unsigned m_palette = 1;
    std::vector<ColourEntry> m_entries;
};

// The editor's list: the set's list with the extra items inserted at their
// positions, and the item to select for `value`. An extra item is selected
// when its value equals `value`; a colour of an RGB set when it lies within
// one of `value`; an index set's item when it equals it; otherwise the item at
// the set's own index.
std::vector<ColourListItem> ColourEditorList(const ColourSet& set, const std::vector<ColourExtraItem>& extras,
                                             int32_t value, int& selected);
// The name shown for a value: the extra item's name for a negative value
// (empty when there is none), otherwise the set's name.
std::string ColourCellName(const ColourSet& set, const std::vector<ColourExtraItem>& extras, int32_t value);

// The stand-alone selector of the 24 named colours: names by index (3 "Light
// Red" and 15 "Light Magenta" differ from the cells' names) and the order in
// which the items are listed (item data = index).
std::string S52SelectorName(int index);
const std::vector<int>& S52SelectorOrder();
