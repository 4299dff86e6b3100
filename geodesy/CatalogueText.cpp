/*
 * Turns a catalogue file into numbered records of raw text fields. ReadFile loads the whole text,
 * takes one header line for the version, skips comments and blank lines, and splits the rest.
 * Fields keep their blanks; the parsers trim them and return no value for bad input, and LineError
 * words the message from a record's line number.
 */
#include "geodesy/CatalogueText.h"

#include <charconv>
#include <filesystem>

#include "foundation/text/TextFormats.h"
#include "foundation/text/WholeFile.h"

namespace ClassicCatalogue {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::vector<std::string> Split(const std::string& line, char separator)
{
    // N separators give N + 1 fields, so empty fields keep their place: "a;;b" gives "a", "" and
    // "b", and a trailing separator adds an empty last field.
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(separator, start);
        if (at == std::string::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, at - start));
        start = at + 1;
    }
}

int HeaderVersion(const std::string& line)
{
    if (line.empty() || line[0] != 'V')
        return 0;
    const std::string rest = Trim(std::string_view(line).substr(1));
    int version = 0;
    // Text after the digits is ignored, so "V 12b" gives 12; without digits the version stays 0.
    std::from_chars(rest.data(), rest.data() + rest.size(), version);
    return version;
}

}  // namespace

std::string Trim(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    return std::string(text.substr(b, e - b));
}

bool EqualsTrimmedNoCase(std::string_view a, std::string_view b) { return CompareNoCaseFolded(Trim(a), Trim(b)) == 0; }

std::optional<std::int32_t> ParseInt(std::string_view field)
{
    std::string t = Trim(field);
    // from_chars doesn't accept a leading plus sign, so it is removed first.
    if (!t.empty() && t[0] == '+')
        t.erase(0, 1);
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The end test refuses trailing text such as "12x"; a number out of range for the type is
    // refused through ec.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    return v;
}

std::optional<double> ParseReal(std::string_view field)
{
    std::string t = Trim(field);
    if (!t.empty() && t[0] == '+')
        t.erase(0, 1);
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    return v;
}

std::string LineError(const std::string& fileName, int lineNumber, const std::string& problem)
{
    return fileName + " line " + std::to_string(lineNumber) + ": " + problem;
}

Contents ReadFile(const std::string& path, char separator, Header header)
{
    Contents contents;
    std::error_code ec;
    // A missing file is no error: `error` stays empty, which tells it apart from a file that could
    // not be read.
    if (!std::filesystem::exists(path, ec))
        return contents;
    std::string text;
    try {
        text = Zel::ReadLimitedFile(path, kMaxFileBytes, "a geodesy catalogue");
    } catch (const Zel::whole_file_error& e) {
        contents.error = e.what();
        return contents;
    }
    contents.opened = true;
    int lineNumber = 0;
    int ordinal = 0;
    bool headerSeen = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Counted before any line is skipped, so the number matches the file, while ordinal counts
        // records only.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!headerSeen) {
            if (header == Header::FirstAfterComments && !line.empty() && line[0] == '#')
                continue;
            headerSeen = true;
            contents.version = HeaderVersion(line);
            continue;
        }
        // A comment needs "#" in the first column; after leading blanks it is a record like any
        // other.
        if (Trim(line).empty() || line[0] == '#')
            continue;
        contents.records.push_back(Record{Split(line, separator), lineNumber, ++ordinal});
    }
    return contents;
}

}  // namespace ClassicCatalogue
