#pragma once
// The line reader shared by the classic catalogue files: a header line
// ("V" and a version number), comment lines starting with "#", empty lines,
// and records of fields split at one separator character.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ClassicCatalogue {

struct Record {
    std::vector<std::string> fields;
    int lineNumber = 0;  // 1-based line of the file
    int ordinal = 0;     // 1-based position among the records
};

struct Contents {
    bool opened = false;
    std::string error;  // why a file that is there was not read, naming it; empty otherwise
    int version = 0;
    std::vector<Record> records;
};

enum class Header {
    FirstLine,           // the first line is the header
    FirstAfterComments,  // comment lines may stand before the header
};

// Reads `path`. The header line gives the version when it is "V<n>"; any
// other header line gives version 0 and is not a record. A missing file
// gives `opened` false and no records; a folder, an unreadable file or one
// of more than kMaxFileBytes gives `opened` false and the cause in `error`.
inline constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
Contents ReadFile(const std::string& path, char separator, Header header = Header::FirstLine);

// Field parsers: blanks around the number are allowed, anything else is not.
std::optional<std::int32_t> ParseInt(std::string_view field);
std::optional<double> ParseReal(std::string_view field);

std::string Trim(std::string_view text);
bool EqualsTrimmedNoCase(std::string_view a, std::string_view b);

// "<file> line <n>: <problem>".
std::string LineError(const std::string& fileName, int lineNumber, const std::string& problem);

}  // namespace ClassicCatalogue
