#pragma once
// The squat page's rules: the fields of the parameter record (213) and the
// speed/squat table (214) in display units (survey unit, knots), their
// checks and storage, and the points of the squat curve.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "object-editors/core/ObjectSheetModel.h"

namespace Zel {
class SurveyUnits;
}

namespace Zel::ObjectEditors {

struct SquatRow {
    double speedKnots = 0;
    double squat = 0;  // survey unit, positive downwards
};

struct SquatFields {
    std::int32_t method = 0;  // as stored (101, 102 with a revolution table)
    std::int32_t objectId = 0;
    float b0 = 0, l0 = 0, draught = 0;
    float factor1 = 1.0f, factor2 = 1.0f;
    float conversion = 0.01f;
    int conversionChoice = 0;  // 0 factor, 1 revolution table
    std::vector<SquatRow> table;
    // Table rows whose speed text equals the previous row's.
    std::vector<bool> DuplicateRows() const;
    void SortTable();
};

SquatFields LoadSquat(const CItemData& item, const Zel::SurveyUnits& units);
StoreResult StoreSquat(CItemData& item, const Zel::SurveyUnits& units, const SquatFields& fields, bool validate);

// The squat curve of the polynomial and table methods: (knots, squat) from
// `minKnots` to `maxKnots`; empty for other methods.
std::vector<std::pair<double, double>> SquatCurve(const SquatFields& fields, double minKnots = 0, double maxKnots = 20,
                                                  int steps = 20);
// The squat axis maximum: the largest squat raised to 0.25, 0.5, 0.75 or 1.0
// when below it, else kept; 0.5 when there is nothing to show.
double SquatAxisMaximum(const std::vector<std::pair<double, double>>& curve);
// The squat axis minimum: 0 when no squat is negative, else the smallest
// squat lowered to -0.25 or -0.5 when above it.
double SquatAxisMinimum(const std::vector<std::pair<double, double>>& curve);

// The revolution table: the type-214 entries of kind 1, listed by
// revolution (ties in entry order), speed in the survey unit per second.
struct RevolutionRow {
    int ordinal = 0;  // position among the type-214 blocks, from 1
    double revolution = 0;
    double speed = 0;
    std::string revolutionText, speedText;  // "%.2f"
};
std::vector<RevolutionRow> RevolutionRows(const CItemData& item, const Zel::SurveyUnits& units);
void AddRevolution(CItemData& item, std::int32_t objectId, double revolution, double speed,
                   const Zel::SurveyUnits& units);
void EditRevolution(CItemData& item, int ordinal, double revolution, double speed, const Zel::SurveyUnits& units);
// Removes the entries at the ordinals (any order).
void RemoveRevolutions(CItemData& item, std::vector<int> ordinals);

// The squat table report of a polynomial (factors X1 and X2), speeds 0 to 20 knots.
std::string SquatReportText(std::int32_t method, double x1, double x2);
// Appends the report to `path` (created when missing) through Zel::AppendFileContent; false
// when it cannot be written, and then nothing is added.
bool AppendSquatReport(const std::string& path, const std::string& text);

}  // namespace Zel::ObjectEditors
