#pragma once
// The survey-unit context of the document: unit names and lists, number
// masks, the defaults given in survey units, and the change of the survey
// unit with the rescaling of every record it touches.
#include <cstdint>
#include <set>
#include <string>

#include "document/ComboFill.h"
#include "document/ItemQueries.h"

class UnitContext : public virtual TemplateModel, protected virtual ItemQueries {
public:
    std::string GetUnitName(bool perSecond) const;
    std::string GetUnitAbbreviation(bool perSecond) const;
    std::string GetUnitAbbreviationForFactor(double factorToMeters, bool perSecond) const;
    ComboList FillUnitNameCombo(int count) const;
    NameList BuildUnitList(std::int32_t observationType) const;
    ComboList FillUnitCombo(std::int32_t observationType) const;
    ComboList FillUnitComboFromCodes(const std::set<std::int32_t>& codes) const;
    int GetDecimalsForValueKind(std::int32_t unitCode) const;
    // Geographic positions shown with more than three decimals: the high-precision coordinate masks.
    bool HighCoordinatePrecision() const;
    static std::string MakeNumberMask(int integerDigits, int decimals);
    std::string GetNumberMask(std::int32_t observationType, int integerDigits, int multiplier) const;
    static std::string GetQualityIndicatorName(std::int32_t kind);
    static std::string GetAxisLetter(std::int32_t observationType);

    float GetDefaultOffsetSd(std::int32_t objectId) const;
    void SetDefaultOffsetSd(std::int32_t objectId, float value);
    float GetDefaultTideSd() const;
    void SetDefaultTideSd(float value);
    float GetNavLatencySeconds() const;
    void SetNavLatencySeconds(float seconds);

    // Both records are unit records (sub-block 153, 48 bytes); null skips.
    void ChangeSurveyUnit(const std::uint8_t* oldUnit, const std::uint8_t* newUnit);

private:
    void RescaleGeodeticRecords(double oldFactor, double newFactor);
    void RescaleObjectRecords(double oldFactor, double newFactor);
    void RescaleSystemRecords(double oldFactor, double newFactor);
    void RescaleObservationRecords(double oldFactor, double newFactor);
    int Resolution(int index) const;
    std::int32_t LengthUnitCode(double factor) const;
};
