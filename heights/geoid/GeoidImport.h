#pragma once
// The grid imports of a model's source data: the header of each layout and its values,
// read into a CGeoidGrid held in memory. Text is read line by line; numbers are read
// with strtod, a comma right after a number is skipped and a line ends at the first text
// that is not a number.
#include <functional>
#include <string>
#include <vector>

#include "heights/geoid/GeoidData.h"
#include "heights/geoid/GeoidInfo.h"

struct GeoidImportLayout {
    int storageOrder = 0;
    int axisFlag = -1;  // -1: by the format class
    int sampleType = 0;
    int byteOrder = 0;
    std::int64_t dataOffset = 0;
    double noValue = 0.0;
    bool hasNoValue = false;
    bool swapColumns = false;  // point lists: longitude first
    int valueColumn = 2;
};

struct GeoidImportContext {
    // A data-error text: true (OK) continues with the next line, false fails the import.
    std::function<bool(const std::string&)> confirm;
    std::function<void(int percent)> progress;
    std::string workFolder;
};

// The numbers at the start of a line.
std::vector<double> ParseGeoidNumbers(const std::string& line);

struct AusGeoidRecord {
    double height = 0.0;
    double latitude = 0.0;
    double longitude = 0.0;
};
// A "GEO" line of at least 40 characters; false for any other line.
bool ParseAusGeoidLine(const std::string& line, AusGeoidRecord& record);

// Reads the header of the layout info.DataOption into the grid's limits; false with the
// message (without file name) in `error`.
bool ReadGeoidImportHeader(CGeoidGrid& grid, const CGeoidInfo& info, GeoidImportLayout& layout, std::string& error,
                           const GeoidImportContext* context = nullptr);
// Reads the values into the grid's array (allocated by the caller). OSTN02 rows also fill
// the two shift arrays. False when the user cancels a data error.
bool ReadGeoidImportValues(CGeoidGrid& grid, const CGeoidInfo& info, const GeoidImportLayout& layout,
                           const GeoidImportContext& context, std::vector<float>& eastShift,
                           std::vector<float>& northShift);
