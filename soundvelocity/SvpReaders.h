#pragma once
// Readers of sound-velocity profile files: the built-in instrument layouts by
// format code and the layouts users define (see ascii/). The caller names the
// format; a reader fills what it recognises and skips the rest.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "soundvelocity/VelocityProfile.h"

#include "soundvelocity/ascii/Decoder.h"

namespace Zel::Svp {

enum eSvpFormat : int {
    SvpFormatAscii = 1,
    SvpFormatAscii2 = 2,
    SvpFormatSeaCast = 3,
    SvpFormatSeaBird = 4,
    SvpFormatMarimatech = 5,
    SvpFormatAscii6 = 6,
    SvpFormatSeaCast7 = 7,
    SvpFormatSmartView = 8,
    SvpFormatDatalog = 9,
    SvpFormatCommaSeparated = 10,
    SvpFormatSpeedDepth = 11,
    SvpFormatNone12 = 12,
    SvpFormatCsv = 13,
    SvpFormatNone14 = 14,
    SvpFormatValeport000 = 15,
    SvpFormatMiniSvp = 16,
    SvpFormatSmartTalk = 17,
    SvpFormatXbt = 18,
    SvpFormatBaseX = 19,
    SvpFormatValeportBinary = 20,
    SvpFormatFirstUserDefined = 21,
};

// Categories of the fields of a user-defined layout.
enum eSvpCategory : int {
    SvpCategoryDate = 0,
    SvpCategoryTime = 1,
    SvpCategoryDepth = 2,
    SvpCategoryVelocity = 3,
    SvpCategoryTemperature = 4,
    SvpCategorySalinity = 5,
    SvpCategoryConductivity = 6,
    SvpCategoryDensity = 7,
    SvpCategoryPressure = 8,
    SvpCategoryCount = 9,
};

// The display name of a built-in format; empty for the codes not offered.
std::string SvpFormatName(int format);

// A profile file that is no file, is too large or fails while being read; the
// message names the file and the cause.
class ProfileFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A line of a profile file that gave no sample: its number (from 1; the record
// number in a binary file) and why.
struct SvpSkippedLine {
    int line = 0;
    std::string reason;
    bool operator==(const SvpSkippedLine&) const = default;
};

// What a read left out: the line of each sample, in the profile's order, and
// every line that looked like data but gave no sample. Header and comment lines
// of a layout, "Date Time" and unit lines are not listed.
struct SvpReadReport {
    std::vector<int> sampleLines;
    std::vector<SvpSkippedLine> skipped;
};

// The largest profile file read: far more lines than any cast holds.
inline constexpr std::uintmax_t kMaxProfileFileBytes = 64u << 20;

// Reads a file in the named format. The profile is reset first; source and
// name are set to the path and its last component unless the read failed.
// False when the reader met a damaged file (the profile is then left empty);
// a file that cannot be opened or holds nothing of the format reads as an
// empty profile and true. Throws ProfileFileError for a folder, a file larger
// than kMaxProfileFileBytes and a read that fails part way.
// A UTF-8 byte-order mark before the first line is not part of it. The report,
// when given, lists the line of each sample and the lines skipped.
bool ReadProfileFile(CVelocityProfile& profile, const std::string& path, int format, SvpReadReport* report = nullptr);
// The same over a file's content in memory (source and name untouched).
bool ReadProfileContent(CVelocityProfile& profile, std::string_view content, int format,
                        SvpReadReport* report = nullptr);

// One line of a line-reader format; `unit` becomes 1 or 2 for a unit header
// (format 13), else 0. True when the item was filled.
// Pressures are decibars in the files (stored in bar): format 10's last column and
// format 17's, which takes "date, time, pressure, speed" with or without a text
// column before the pressure. A line holding a NUL character, "nan", "inf" or
// another text where a number belongs is refused; `reason`, when given, says why.
bool ParseProfileLine(int format, const std::string& line, CVelocityProfileItem& item, int& unit,
                      std::string* reason = nullptr);
// Every ",," becomes ",0,", runs included.
void FillEmptyCsvFields(std::string& line);
// The number right after the first occurrence of the key; the fallback when
// the key is absent. Throws std::invalid_argument when no number follows it.
double ReadKeyValue(const std::string& key, const std::string& line, double fallback);
// Reads a file through a user-defined layout whose fields carry the categories
// above. Each line gives one sample, built from that line alone. A time of day
// without a date falls on `today`. True when at least one sample was added;
// false, and an empty profile, when a category field holds no number.
// The report, when given, lists the line of each sample and the lines in the row
// window that do not decode through the layout.
bool ReadUserDefinedProfile(CVelocityProfile& profile, const std::string& path,
                            const Zel::Format::ASCII::CLayout& layout, const Zel::Format::ASCII::CalendarDate& today,
                            SvpReadReport* report = nullptr);
bool ReadUserDefinedProfile(CVelocityProfile& profile, const std::string& path,
                            const Zel::Format::ASCII::CLayout& layout, SvpReadReport* report = nullptr);

// Validity of a user-defined layout for profiles: a Depth or Pressure field,
// and a Velocity field or Temperature with Salinity or Conductivity.
bool IsValidSvpLayout(const Zel::Format::ASCII::CLayout& layout);

}  // namespace Zel::Svp
