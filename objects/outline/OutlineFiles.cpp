/*
 * Stores outlines as binary point records or as CSV text and reads them back. Both formats pass
 * through a flat run of OutlinePoint: the writers flatten the shapes with FileRecords, and the
 * readers rebuild them with AppendRecord, where a nonzero `first` opens a new shape and later
 * points join it. The functions that take bytes or text hand back a reason for a failure, while
 * those that take a path also check the size, ask the caller's questions and show errors through
 * the prompt. A failed read returns no value, not a partial outline.
 */
#include "objects/outline/OutlineFiles.h"
#include "platform/PathStatus.h"

#include "foundation/bytes/LittleEndian.h"
#include "foundation/text/StringFunctions.h"
#include "platform/FileReplace.h"
#include "platform/Prompt.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace Zel::Objects::OutlineFiles {

namespace {

enum Field { FX, FY, FZ, FPen, FFill, FColour, FStyle };

// The one table that both FormatCsvLine and ParseCsvLine follow, so the order of each row must
// agree with the text in CsvLayoutText. A layout outside 0 to 5 gives an empty list: nothing is
// formatted but the line end, and no line parses.
const std::vector<Field>& LayoutFields(int layout)
{
    static const std::vector<Field> layouts[6] = {
        {FX, FY, FPen},     {FX, FY, FPen, FColour},     {FX, FY, FPen, FFill, FColour, FStyle},
        {FX, FY, FZ, FPen}, {FX, FY, FZ, FPen, FColour}, {FX, FY, FZ, FPen, FFill, FColour, FStyle},
    };
    static const std::vector<Field> none;
    return layout >= 0 && layout < 6 ? layouts[layout] : none;
}

std::string Message(const char* format, const std::string& path)
{
    // The first call only measures and the second writes. The format must hold exactly one %s, for
    // the path; percent signs within the path itself are printed as they are.
    const int n = std::snprintf(nullptr, 0, format, path.c_str());
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(s.data(), s.size() + 1, format, path.c_str());
    return s;
}

// The reason, when given, follows on a line of its own.
void ShowError(IPrompt& prompt, const char* format, const std::string& path, const std::string& reason = {})
{
    prompt.Show(Message(format, path) + (reason.empty() ? "" : "\n" + reason), "", MB_OK | MB_ICONERROR);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The longest leading decimal number after blanks; none gives 0 and clears `found`.
// `used`, when given, is where the number ends.
double ToDouble(std::string_view s, bool& found, std::size_t* used = nullptr)
{
    found = false;
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    const std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers while "-" and "." are
    // not.
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0;
    found = true;
    // The exponent is taken only if a digit follows it. In "12em" the number ends after 12 and
    // `used` points at the "e", which lets the caller refuse the rest.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j]))
                ++j;
            i = j;
        }
    }
    // strtod needs a terminated string, which a view does not promise. Copying just the scanned
    // part also keeps strtod from accepting forms such as "inf" or "0x10"; the latter ends after
    // its first 0.
    const std::string number(s.substr(start, i - start));
    if (used)
        *used = i;
    return std::strtod(number.c_str(), nullptr);
}

// No value together with `tooLarge` means the limit was passed; no value without it means the file
// could not be read. An empty file is a success with an empty string.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit, bool& tooLarge)
{
    tooLarge = false;
    if (!Zel::IsRegularFileToRead(path))
        return std::nullopt;  // a pipe or device is never read
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, which must be caught before the cast to unsigned below would make
    // it a huge size.
    if (size < 0)
        return std::nullopt;
    if (static_cast<std::uint64_t>(size) > limit) {
        tooLarge = true;
        return std::nullopt;
    }
    in.seekg(0, std::ios::beg);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), size))
        return std::nullopt;
    return bytes;
}

// The shapes given a view of their own by the flag, kept in it once read whole.
using OwnViews = std::vector<std::pair<CShape*, int>>;

// `current` carries the open shape from one call to the next and must start as null. Points that
// come before the first shape start are dropped. Pen, style and fill come from the starting record
// alone, and its one colour serves both pen and fill. The pointers put into `pendingViews` are
// used after later AddNew calls, so they depend on shapes keeping their address while the list
// grows.
void AppendRecord(CShapeList& list, CShape*& current, const OutlinePoint& p, OwnViews& pendingViews)
{
    if (p.first != 0) {
        current = &list.AddNew();
        current->m_crPen = p.colour;
        current->m_nPenStyle = p.penStyle;
        current->m_bClosed = false;
        // A point file of the last release may carry a shape's own view in the flag.
        if (const int view = OwnViewOfFlag(p.first); view != ViewNone)
            pendingViews.emplace_back(current, view);
        if (p.filled != 0) {
            current->m_bFilled = true;
            current->m_crFill = p.colour;
        }
    }
    if (current)
        current->AddVertex(p.x, p.y, p.z);
}

// Without a callback every count is accepted.
bool Accept(const ReadQuestions& q, int count) { return !q.acceptPointCount || q.acceptPointCount(count); }

}  // namespace

const char* CsvLayoutText(int layout)
{
    static const char* texts[6] = {"X, Y, pen",    "X, Y, pen, color",    "X, Y, pen, fill, color, style",
                                   "X, Y, Z, pen", "X, Y, Z, pen, color", "X, Y, Z, pen, fill, color, style"};
    return layout >= 0 && layout < 6 ? texts[layout] : "";
}

const char* PenModeText(int mode)
{
    return mode == PenDownZero ? "pen down = 0; pen up = 1" : "pen up = 0; pen down = 1";
}

std::string FormatCsvLine(const OutlinePoint& p, int layout, int penMode)
{
    std::string line;
    // Room for the longest value: the largest float has 39 digits before the point, so with sign,
    // point and three decimals it takes 44 characters.
    char buffer[64];
    for (Field f : LayoutFields(layout)) {
        if (!line.empty())
            line += ',';
        switch (f) {
        case FX: std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(p.x)); break;
        case FY: std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(p.y)); break;
        case FZ: std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(p.z)); break;
        case FPen:
            // The first point of a shape is the move with the pen up, the others are drawn with it
            // down. With PenDownZero the first point writes 1 and the rest 0; the other mode swaps
            // them. ParseCsvLine reverses this with its own comparison, so the two must change
            // together.
            std::snprintf(buffer, sizeof buffer, "%d", (p.first != 0) == (penMode == PenDownZero) ? 1 : 0);
            break;
        case FFill: std::snprintf(buffer, sizeof buffer, "%d", p.filled); break;
        case FColour: std::snprintf(buffer, sizeof buffer, "%d", static_cast<std::int32_t>(p.colour)); break;
        case FStyle: std::snprintf(buffer, sizeof buffer, "%d", p.penStyle); break;
        }
        line += buffer;
    }
    line += '\n';
    return line;
}

bool ParseCsvLine(std::string_view text, OutlinePoint& p, int layout, int penMode, std::string* problem)
{
    // There are two kinds of false. A line without a comma fails with `problem` untouched, as does
    // any line under an unknown layout, while a bad field fails with a reason. Fields before the
    // bad one have by then been written to `p`, so a caller that goes on must restore it.
    const auto& fields = LayoutFields(layout);
    const auto blanksOnly = [](std::string_view rest) {
        return std::all_of(rest.begin(), rest.end(), [](char c) { return c == ' ' || c == '\t'; });
    };
    // `repeated`: the line ended before this field, which sees its last field again.
    const auto refuse = [&](const char* name, std::string_view field, const std::string& why, bool repeated) {
        if (problem)
            *problem = std::string(name) + " \"" + std::string(field) + "\" is " + why +
                       (repeated ? " (the line ends before this field)" : "");
        return false;
    };
    // A coordinate must be a number, written whole, that single precision holds.
    auto coordinate = [&](std::string_view field, const char* name, float& out, bool repeated) {
        // The range is checked as a double because converting a value beyond float's range is
        // undefined. "1e999" becomes infinity in strtod and fails the same test, so it is reported
        // as out of range and not as text.
        bool found = false;
        std::size_t used = 0;
        const double v = ToDouble(field, found, &used);
        if (found && blanksOnly(field.substr(used)) && std::fabs(v) <= std::numeric_limits<float>::max()) {
            out = static_cast<float>(v);
            return true;
        }
        return refuse(name, field,
                      found && blanksOnly(field.substr(used)) ? "not within the range of an outline coordinate"
                                                              : "not a number",
                      repeated);
    };
    // Fill, colour and style: whole numbers within their ranges, empty for 0.
    auto whole = [&](std::string_view field, const char* name, std::int64_t low, std::int64_t high, std::int64_t& out,
                     bool repeated) {
        std::size_t i = 0;
        while (i < field.size() && (field[i] == ' ' || field[i] == '\t'))
            ++i;
        const std::size_t start = i;
        // An empty field (the remainder behind a final comma) is 0.
        if (i == field.size()) {
            out = 0;
            return true;
        }
        if (i < field.size() && (field[i] == '+' || field[i] == '-'))
            ++i;
        const std::size_t digits = i;
        while (i < field.size() && IsDigit(field[i]))
            ++i;
        // Only blanks may follow the digits: "12 " passes, "1.5" does not.
        if (i == digits || !blanksOnly(field.substr(i)))
            return refuse(name, field, "not a whole number", repeated);
        const std::string number(field.substr(start, i - start));
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // refuse a good number.
        errno = 0;
        const long long v = std::strtoll(number.c_str(), nullptr, 10);
        if (errno == ERANGE || v < low || v > high)
            return refuse(name, field, "outside " + std::to_string(low) + " to " + std::to_string(high), repeated);
        out = v;
        return true;
    };
    std::string_view rest = text;
    int assigned = 0;
    bool ended = false;  // the line's last field was taken
    // Seven is the length of the longest layout. For shorter ones the remaining rounds do nothing,
    // so extra columns at the end of a line are ignored.
    for (std::size_t j = 0; j < 7; ++j) {
        std::string_view field;
        bool repeated = false;
        const std::size_t comma = rest.find(',');
        if (comma != std::string_view::npos) {
            field = rest.substr(0, comma);
            rest = rest.substr(comma + 1);
            // A label in front of the value is cut off in fields that a comma ends: "X=12.5," and
            // "X:12.5," both give 12.5.
            if (const std::size_t eq = field.rfind('='); eq != std::string_view::npos)
                field = field.substr(eq + 1);
            if (const std::size_t colon = field.rfind(':'); colon != std::string_view::npos)
                field = field.substr(colon + 1);
        } else {
            if (assigned == 0)
                return false;
            // `rest` is not used up here, so each field still missing sees the line's last text
            // again. In layout 0, "5,6" gives X 5, Y 6 and the pen field "6", which starts no
            // shape. `repeated` changes only the wording of an error.
            field = rest;
            repeated = ended;
            ended = true;
        }
        if (j >= fields.size())
            continue;
        std::int64_t v = 0;
        switch (fields[j]) {
        case FX:
            if (!coordinate(field, "X", p.x, repeated))
                return false;
            break;
        case FY:
            if (!coordinate(field, "Y", p.y, repeated))
                return false;
            break;
        case FZ:
            if (!coordinate(field, "Z", p.z, repeated))
                return false;
            break;
        // The text must match exactly. Anything else, an empty or blank-padded field included,
        // makes a point that continues the shape, so this field does not refuse a line.
        case FPen: p.first = field == (penMode == PenDownZero ? "1" : "0") ? 1 : 0; break;
        case FFill:
            if (!whole(field, "Fill", 0, 1, v, repeated))
                return false;
            p.filled = static_cast<std::int32_t>(v);
            break;
        case FColour:
            // A colour is 0x00BBGGRR.
            if (!whole(field, "Colour", 0, 0xFFFFFF, v, repeated))
                return false;
            p.colour = static_cast<ColorRef>(v);
            break;
        case FStyle:
            // The pen styles solid to inside-frame.
            if (!whole(field, "Style", 0, 6, v, repeated))
                return false;
            p.penStyle = static_cast<std::int32_t>(v);
            break;
        }
        ++assigned;
    }
    // A known layout has at least three fields and has filled them all by now; an unknown one has
    // filled none.
    return assigned >= 2;
}

// Files carry pen style 0 for every point, whatever the shapes hold, so the style column of
// layouts 2 and 5 is written as 0.
std::vector<OutlinePoint> FileRecords(const CShapeList& shapes)
{
    std::vector<OutlinePoint> points = shapes.ToOutlinePoints();
    for (OutlinePoint& p : points)
        p.penStyle = 0;
    return points;
}

bool WritePointFile(const std::string& path, const CShapeList& shapes, IPrompt& prompt)
{
    // The bytes are complete before the file is touched, so encoding cannot leave a half-written
    // file behind.
    const std::vector<std::uint8_t> bytes = EncodeOutlinePoints(FileRecords(shapes));
    try {
        ReplaceFileContent(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const FileException& e) {
        ShowError(prompt, "Could not create file %s", path, e.what());
        return false;
    }
    return true;
}

std::optional<CShapeList> ShapesFromPointFileBytes(std::string_view bytes, std::string* why)
{
    auto refuse = [&](const char* text) -> std::optional<CShapeList> {
        if (why)
            *why = text;
        return std::nullopt;
    };
    // The point file has no count of its own; it follows from the size. A tail shorter than one
    // record is ignored.
    const std::size_t n = bytes.size() / OutlinePoint::kSize;
    if (n == 0)
        return refuse("no outline point");
    // An ESRI shapefile begins with the big-endian file code 9994.
    if (bytes.size() >= 100 && static_cast<unsigned char>(bytes[0]) == 0 && static_cast<unsigned char>(bytes[1]) == 0 &&
        static_cast<unsigned char>(bytes[2]) == 0x27 && static_cast<unsigned char>(bytes[3]) == 0x0A)
        return refuse("an ESRI shapefile");
    if (n > kMaxPointRecords)
        return refuse("too many points");
    const auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), n * OutlinePoint::kSize);
    CShapeList list;
    CShape* current = nullptr;
    OwnViews views;
    for (std::size_t i = 0; i < n; ++i) {
        const OutlinePoint p = OutlinePoint::Read(data.subspan(i * OutlinePoint::kSize, OutlinePoint::kSize));
        // Infinite values are caught here too, under the same message. Records are counted from 1
        // and bytes from 0, so the first record is reported as starting at byte 0.
        const char* field = !std::isfinite(p.x) ? "X" : !std::isfinite(p.y) ? "Y" : !std::isfinite(p.z) ? "Z" : nullptr;
        if (field) {
            if (why)
                *why = FormatString("Record %zu (bytes %zu to %zu): %s is not a number", i + 1, i * OutlinePoint::kSize,
                                    (i + 1) * OutlinePoint::kSize - 1, field);
            return std::nullopt;
        }
        AppendRecord(list, current, p, views);
    }
    // Reached when no record has its start flag set, since AppendRecord then drops every point.
    if (list.IsEmpty())
        return refuse("no shape");
    // Views are applied only now, when each shape has all its vertices.
    for (auto& [shape, view] : views)
        shape->KeepInView(view);
    return list;
}

std::optional<CShapeList> ReadPointFile(const std::string& path, double surveyUnitMeters,
                                        const ReadQuestions& questions, IPrompt& prompt)
{
    bool tooLarge = false;
    // Opened once just to tell a file that cannot be opened from one that fails while being read,
    // as the two have different messages.
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
        ShowError(prompt, "Unable to open file: %s", path);
        return std::nullopt;
    }
    probe.close();
    // The limit leaves room for an incomplete last record: one byte more would make a whole record
    // beyond the maximum.
    const auto bytes = ReadWholeFile(path, kMaxPointRecords * OutlinePoint::kSize + OutlinePoint::kSize - 1, tooLarge);
    if (tooLarge) {
        ShowError(prompt, "The file %s holds more outline points than an outline can have.", path);
        return std::nullopt;
    }
    if (!bytes) {
        ShowError(prompt, "Unable to read from file: %s", path);
        return std::nullopt;
    }
    // The size alone gives the count, so the caller can decline before any point is decoded, and
    // no error is shown then. An empty file skips the question and goes on to the "no outline
    // point" message.
    const int n = static_cast<int>(bytes->size() / OutlinePoint::kSize);
    if (n > 0 && !Accept(questions, n))
        return std::nullopt;
    std::string why;
    std::optional<CShapeList> list = ShapesFromPointFileBytes(*bytes, &why);
    if (!list) {
        ShowError(prompt, "Unable to read from file: %s", path, why);
        return std::nullopt;
    }
    prompt.Show("Select the survey unit in which this file was saved", "", MB_OK);
    if (questions.fileUnit) {
        if (const std::optional<double> fileUnit = questions.fileUnit();
            fileUnit && *fileUnit > 0 && surveyUnitMeters > 0) {
            // Converts from the file's unit to the survey unit. A file in feet (0.3048) read into
            // a survey in metres (1) has the factor 0.3048, so 100 becomes 30.48. Without a
            // positive answer the coordinates stay as read.
            const float f = static_cast<float>(*fileUnit / surveyUnitMeters);
            for (std::size_t i = 0; i < list->GetCount(); ++i)
                list->At(i).ScaleBy(f, f, f);
        }
    }
    return list;
}

bool WriteCsvFile(const std::string& path, const CShapeList& shapes, int layout, int penMode, IPrompt& prompt)
{
    std::string text;
    for (const OutlinePoint& p : FileRecords(shapes))
        text += FormatCsvLine(p, layout, penMode);
    try {
        ReplaceFileContent(path, text);
    } catch (const FileException& e) {
        ShowError(prompt, "Could not create file %s", path, e.what());
        return false;
    }
    return true;
}

CShapeList ShapesFromCsvText(std::string_view text, int layout, int penMode, std::string* problem)
{
    CShapeList list;
    CShape* current = nullptr;
    OwnViews views;
    // Lives outside the loop, so a value the layout does not name, such as Z in layouts 0 to 2,
    // keeps its default in every point.
    OutlinePoint p;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // A carriage return left on the line would become part of its last field: a pen field
        // "1\r" no longer equals "1", and a colour would be refused.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string why;
        const OutlinePoint before = p;
        // A line that fails without a reason, such as a blank one, is skipped anywhere in the
        // text. One with a reason is skipped only until the first shape has started; after that it
        // ends the reading, and the shapes gathered so far are discarded.
        if (ParseCsvLine(line, p, layout, penMode, &why)) {
            AppendRecord(list, current, p, views);
        } else if (!why.empty() && !current) {
            // Text before the first shape is a header, not data.
            p = before;
        } else if (!why.empty()) {
            if (problem)
                *problem = FormatString("Line %d: ", number) + why + ".";
            return {};
        }
    }
    return list;
}

// Unlike ReadPointFile this asks for no unit and does not scale: the numbers are taken as they
// stand.
std::optional<CShapeList> ReadCsvFile(const std::string& path, int layout, int penMode, const ReadQuestions& questions,
                                      IPrompt& prompt)
{
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
        ShowError(prompt, "Unable to open file: %s", path);
        return std::nullopt;
    }
    probe.close();
    bool tooLarge = false;
    const auto text = ReadWholeFile(path, kMaxCsvBytes, tooLarge);
    if (tooLarge) {
        ShowError(prompt, "The file %s holds more outline points than an outline can have.", path);
        return std::nullopt;
    }
    if (!text) {
        ShowError(prompt, "Unable to read from file: %s", path);
        return std::nullopt;
    }
    std::string problem;
    CShapeList list = ShapesFromCsvText(*text, layout, penMode, &problem);
    // An empty list alone does not tell a bad line from a text without shapes, so the reason is
    // checked first. An empty file passes this test and ends at the next one.
    if (!problem.empty()) {
        ShowError(prompt, "Unable to read from file: %s", path, problem);
        return std::nullopt;
    }
    if (list.IsEmpty()) {
        ShowError(prompt, "No shape in %s", path,
                  FormatString("No line starts a shape: the pen field of a shape's first point is \"%s\" (%s) in "
                               "the chosen layout %s.",
                               penMode == PenDownZero ? "1" : "0", PenModeText(penMode), CsvLayoutText(layout)));
        return std::nullopt;
    }
    // The number of points is known only after parsing, so the question comes last here, and
    // declining shows no error.
    if (!Accept(questions, list.GetVertexCount()))
        return std::nullopt;
    return list;
}

}  // namespace Zel::Objects::OutlineFiles
