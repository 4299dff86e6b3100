#pragma once
// Rules of the datum, output and construction-grid pages that change the
// wizard's copies: adding a datum, the survey-unit change and the conversion
// of every length it implies, the stores of both height references, and the
// local grid's type change, checks and store.
#include <array>
#include <cstdint>
#include <string>

#include "database/codecs/GeodeticRecords.h"
#include "geodetic-editors/core/GeodeticWizardModel.h"

namespace Zel::GeodeticEditors {

// A datum as the datum dialog hands it over.
struct NewDatum {
    std::string name;
    std::string ellipsoidName;
    std::int16_t shiftId = -1;
    std::int16_t shiftMethod = -1;
    double semiMajorAxis = 0.0;  // in the dialog's unit
    double dialogMetresPerUnit = 1.0;
    double inverseFlattening = 0.0;
    bool survey = false;
};
// Appends the datum with the next id and a zeroed shift from it to every
// existing datum; makes it the survey datum when asked. Returns its index.
std::size_t AddDatum(GeodeticWizardModel& sheet, const NewDatum& datum);
// Writes the dialog's values into an existing datum (after the change warning).
void EditDatum(GeodeticWizardModel& sheet, std::size_t index, const NewDatum& datum);
// True when `now` is another datum than `old`: another name, or another ellipsoid (the
// axes compared in metres, each by its record's factor).
bool IsOtherDatum(const Zel::geo2::codecs::DatumRecord& old, const Zel::geo2::codecs::DatumRecord& now);
// Clears the parameters of every shift from or to datum `id` but the one at `keep` (-1: none):
// values typed or picked for the datum that stood there before.
void ClearShiftsOfDatum(GeodeticWizardModel& sheet, std::int32_t id, int keep = -1);

// Multiplies the lengths of the copies by old / new. kind 0: everything; 1:
// datums with id > 1 and the shifts; 2: datums with id > 2 and the shifts
// that do not start at datum 1 or 2. `pageOffset` is the datum page's height
// offset (kinds 0 and 1).
void ConvertSurveyUnit(GeodeticWizardModel& sheet, double oldFactor, double newFactor, int kind,
                       double* pageOffset = nullptr);

// The survey unit dialog's result: asks the two questions when the factor
// changed and converts on two Yes; the name and factor are taken together
// or not at all. True when the unit record changed.
// The two questions of a survey-unit change; true when both are answered yes.
bool ConfirmSurveyUnitChange();
bool ChangeSurveyUnit(GeodeticWizardModel& sheet, const std::string& name, double factor, double* pageOffset);

// Height references: the model ids the pages chose (999 and 1999 already read
// as 900 and 1900), files, offset.
struct HeightChoice {
    std::int32_t geoidModel = 0;
    std::string geoidFile;
    std::int32_t levelModel = 1000;
    std::string levelFile;
    double offset = 0.0;
};
// The datum page's store into the input reference; copies the equal parts
// into the output reference when the input has a model above 1.
void StoreInputHeightReference(GeodeticWizardModel& sheet, const HeightChoice& choice);
// The output page's store; the input accuracy is computed from the models
// each time, not from its stored value. `dtmMode` 0, 1 or 2.
void StoreOutputHeightReference(GeodeticWizardModel& sheet, const HeightChoice& choice, std::int32_t dtmMode);
// Checks of the output page: a survey datum must exist.
bool CheckOutputPage(const GeodeticWizardModel& sheet);

// The construction grid page.
struct LocalGridState {
    std::int32_t type = 0;
    std::string description = "Undefined";
    std::array<double, 12> values{};  // construction column, then projection column
    int failedField = -1;             // -1 none, 0 description, 1.. the value index + 1
};
// Loads the page from the sheet (type of the stored grid).
void LoadLocalGrid(GeodeticWizardModel& sheet, LocalGridState& state);
// The grid type chosen on the page.
void ChangeLocalGridType(GeodeticWizardModel& sheet, LocalGridState& state, std::int32_t type);
// Stores the page; with `finishing`, checks first.
bool StoreLocalGrid(GeodeticWizardModel& sheet, LocalGridState& state, bool finishing);

}  // namespace Zel::GeodeticEditors
