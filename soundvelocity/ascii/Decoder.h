#pragma once
// Reads a text file line by line through a user-defined layout and decodes each
// line into one typed value per field, keyed by the field's ID.
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "soundvelocity/ascii/Layout.h"

namespace Zel::Format::ASCII {

using FieldValue = std::variant<std::monostate, int32_t, double, std::string, std::vector<double>>;
using DecodedRecord = std::map<int, FieldValue>;

// A calendar date, for the time patterns that take today's date.
struct CalendarDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};
// Today's date on the local clock.
CalendarDate LocalToday();

class CDecoder {
public:
    CDecoder(const std::string& path, const CLayout* layout);
    virtual ~CDecoder();
    CDecoder(const CDecoder&) = delete;
    CDecoder& operator=(const CDecoder&) = delete;

    // Reads and decodes the next line into the record; false when reading is
    // over. A line that fails to decode empties the record; a skipped line
    // leaves it untouched. A UTF-8 byte-order mark before the first line is
    // not part of it.
    bool ReadRecord(DecodedRecord& record);
    // Decodes a line in the layout's mode, without the row window.
    bool DecodeLine(const std::string& line, DecodedRecord& record);

    int64_t GetFileLength();
    int64_t GetPosition();
    double GetProgress();
    const std::string& GetCurrentLine() const { return m_currentLine; }
    // The number (from 1) of the line the last ReadRecord read; 0 before the first.
    int LineNumber() const { return m_lineNumber + 1; }
    // The date that time patterns combine with; the local date by default.
    void SetToday(const CalendarDate& today) { m_today = today; }

private:
    bool DecodeDelimited(const std::string& line, DecodedRecord& record);
    bool DecodeFixedColumns(const std::string& line, DecodedRecord& record);
    bool DecodeField(const std::string& token, const CField& field, DecodedRecord& record);
    bool DecodeValueList(const std::vector<std::string>& tokens, const CField& field, DecodedRecord& record);

    const CLayout* m_layout;
    std::string m_separator;
    std::string m_currentLine;
    std::ifstream m_input;
    int m_lineNumber = -1;
    int64_t m_fileLength = 0;
    CalendarDate m_today;
};

// The whole token as a decimal whole number of 32 bits.
bool ParseInteger(const std::string& token, int32_t& value);
// The leading number of the token (classic notation); false without one, and for
// "nan" and "inf".
// Throws std::out_of_range for a magnitude beyond the double range.
bool ParseReal(const std::string& token, double& value);
// Time of day by a pattern such as "%H:%M:%S" on the given date, as seconds
// since 1970; false for a pattern without pieces or with more than three.
bool ParseTimeByPattern(const std::string& token, const std::string& pattern, const CalendarDate& today, double& value);
// Date by a pattern such as "%d/%m/%Y", as seconds since 1970.
bool ParseDateByPattern(const std::string& token, const std::string& pattern, double& value);
// Date by one of the fixed codes 50 to 58.
bool ParseDate(const std::string& token, int32_t formatType, double& value);
// Angle in decimal degrees (south and west negative) by format code.
bool ParseAngle(const std::string& token, int32_t formatType, double& value);
// Packs red, green, blue and alpha (0 to 1) as 0xAARRGGBB.
int32_t PackArgb(double red, double green, double blue, double alpha);

struct PaletteColour {
    double red, green, blue, alpha;
};
// The 16-colour EGA palette; std::out_of_range outside 0 to 15.
PaletteColour ega_color(int32_t index);
// The 256-colour VGA palette; std::out_of_range outside 0 to 255.
PaletteColour vga_color(int32_t index);

}  // namespace Zel::Format::ASCII
