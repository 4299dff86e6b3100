#pragma once
// Outline point files (".shp": headerless runs of 28-byte outline points, not
// ESRI shapefiles) and CSV outline files in six column layouts.
#include "objects/outline/Shape.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zel {
class IPrompt;
}

namespace Zel::Objects::OutlineFiles {

// CSV layouts ("Format:") and pen conventions ("Pen Mode:").
enum CsvLayout : int {
    CsvXYPen = 0,
    CsvXYPenColor = 1,
    CsvXYPenFillColorStyle = 2,
    CsvXYZPen = 3,
    CsvXYZPenColor = 4,
    CsvXYZPenFillColorStyle = 5,
};
enum PenMode : int {
    PenUpZero = 0,    // "pen up = 0; pen down = 1": "0" starts a shape
    PenDownZero = 1,  // "pen down = 0; pen up = 1": "1" starts a shape
};
const char* CsvLayoutText(int layout);
const char* PenModeText(int mode);

// Largest file the readers take: a wrong pick cannot exhaust memory.
inline constexpr std::size_t kMaxPointRecords = 1000000;
inline constexpr std::size_t kMaxCsvBytes = 64u * 1024u * 1024u;

// One line with its "\n": x, y, z as "%.3f", the rest as integers.
std::string FormatCsvLine(const OutlinePoint& point, int layout, int penMode);
// Parses one line into `point` (fields the line does not carry keep their values);
// false when the line is refused. A coordinate that holds no number or lies
// beyond single precision refuses the line with `problem` naming the field.
bool ParseCsvLine(std::string_view text, OutlinePoint& point, int layout, int penMode, std::string* problem = nullptr);

// The records a file gets: line style 0, colour the pen colour.
std::vector<OutlinePoint> FileRecords(const CShapeList& shapes);

// What the readers ask on the way.
struct ReadQuestions {
    // The point limit question with the number of points; false: nothing is read.
    std::function<bool(int count)> acceptPointCount;
    // Point files: the unit the file was saved in, as metres per unit; no value
    // (Cancel) keeps the coordinates as read.
    std::function<std::optional<double>()> fileUnit;
};

// Point files. Writers replace the file whole; a failure leaves the old file.
// Messages go to `prompt`; readers give no value when nothing changes.
bool WritePointFile(const std::string& path, const CShapeList& shapes, IPrompt& prompt);
// Coordinates are converted from the file's unit to the survey unit
// (`surveyUnitMeters`: metres per survey unit).
std::optional<CShapeList> ReadPointFile(const std::string& path, double surveyUnitMeters,
                                        const ReadQuestions& questions, IPrompt& prompt);
// The records of point-file bytes: shapes as the reader makes them (filled
// shapes are not closed). Empty when the bytes are not an outline.
std::optional<CShapeList> ShapesFromPointFileBytes(std::string_view bytes, std::string* why = nullptr);

bool WriteCsvFile(const std::string& path, const CShapeList& shapes, int layout, int penMode, IPrompt& prompt);
std::optional<CShapeList> ReadCsvFile(const std::string& path, int layout, int penMode, const ReadQuestions& questions,
                                      IPrompt& prompt);
// The shapes of CSV text, line by line; lines before the first shape that hold
// text (a header) are passed over; a later line with a coordinate that is not a
// number gives no shapes and `problem` "Line <n>: <field> ...".
CShapeList ShapesFromCsvText(std::string_view text, int layout, int penMode, std::string* problem = nullptr);

}  // namespace Zel::Objects::OutlineFiles
