#pragma once
// The pen colours of project drawings: 64 colour values (red in the low byte, 0x00BBGGRR),
// at first the 16 EGA colours repeated four times, and the colour map of "tmodwin.ini" that
// can replace them. Layer and record colours index this table.
#include <array>
#include <cstdint>
#include <string>

namespace Zel::terrain {

inline constexpr int kPenCount = 64;
inline constexpr const char* kColourMapFileName = "tmodwin.ini";
// The settings of a few colour maps and palettes: a few KiB.
inline constexpr std::uintmax_t kMaxColourMapFileBytes = 256u << 10;

// Indices 0..15 the EGA colour, larger ones index mod 16, negative ones black.
std::uint32_t EgaColour(std::int32_t index);

class PenTable {
public:
    PenTable();
    // The entry of `index` taken as unsigned 16-bit and limited to 63.
    std::uint32_t Colour(std::int32_t index) const;
    std::uint32_t& operator[](int i) { return m_colours[static_cast<std::size_t>(i)]; }
    // Applies the current colour map of an INI text; false when the text names none. Map
    // entries that are not palette indices leave their pen unchanged.
    bool ApplyColourMap(const std::string& iniText);
    // Reads "tmodwin.ini" of the folder; a missing file changes nothing. A folder, an
    // unreadable file or one past kMaxColourMapFileBytes changes nothing either and leaves
    // its name and the cause in Error().
    bool LoadColourMap(const std::string& folder);
    // Why the last LoadColourMap did not read its file; empty when it did or there was none.
    const std::string& Error() const { return m_error; }

private:
    std::array<std::uint32_t, kPenCount> m_colours{};
    std::string m_error;
};

// The text of a colour map file; empty when it is missing. Throws whole_file_error, naming the
// file and the cause, for a folder, an unreadable file or one past kMaxColourMapFileBytes.
std::string ReadColourMapFile(const std::string& path);

// One value of an INI text ("[section]" lines, "key=value" lines; names ignore case).
bool ReadIniValue(const std::string& text, const std::string& section, const std::string& key, std::string& value);

}  // namespace Zel::terrain
