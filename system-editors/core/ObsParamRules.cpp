/*
 * Merges the selected observations into one set of shown values, tracks edits to them as bits, and
 * writes just the marked values back to the records. ReadSelection fills the values, the choice
 * lists and the editable bits; ChangeUnit, SetOrder and Modify then add to the modified bits, and
 * Apply consumes and clears them. Reading may itself set bits, when a stored choice is not in its
 * list and another takes its place. Corrections are shown as typed but stored divided by the scale
 * when the scale is applied first, so the order, the scale and both corrections have to be written
 * together.
 */
#include "system-editors/core/ObsParamRules.h"

#include <algorithm>
#include <span>

#include "database/codesets/ObservationTypes.h"
#include "database/codesets/Units.h"
#include "database/items/ItemData.h"
#include "document/BlockRecords.h"
#include "foundation/charset/Charset.h"
#include "system-editors/core/FieldLimits.h"
#include "system-editors/core/ObservationItems.h"
#include "system-editors/core/RecordText.h"

namespace Zel::SystemEditors {

// A source factor of 1 and a target factor of 0.5 give 2, so an SD of 0.5 becomes 1. The test on
// `b` also prevents a division by zero.
double UnitChangeFactor(std::int32_t from, std::int32_t to, const Zel::SurveyUnits& units)
{
    const double a = GetDisplayUnitFactor(from, units);
    const double b = GetDisplayUnitFactor(to, units);
    return a > 0.0 && b > 0.0 ? a / b : 0.0;
}

std::string ObsParamValueRefusal(std::uint32_t bit, double value)
{
    switch (bit) {
    case ObsBits::Scale:
    // An SD of 0 is the record's "not given", which reads back as the type's default: refused.
    case ObsBits::Sd:
    case ObsBits::Speed: return RealLimitsRefusal(value, Limits::kPositive);
    case ObsBits::Frequency: return RealLimitsRefusal(value, Limits::kNotNegative);
    // The other bits take any number, so a negative correction or squared term passes.
    default: return {};
    }
}

using Zel::Codecs::ObservationDefinitionRecord;
using Zel::Codecs::ObservationParametersRecord;

namespace {

bool HasData(const ComboList& list, std::int32_t data)
{
    return std::any_of(list.begin(), list.end(), [&](const ComboItem& c) { return c.data == data; });
}

// Both spans are set or both are empty, so callers need to test `def` only.
struct Records {
    std::span<std::uint8_t> def, param;
};

Records Both(const std::vector<std::unique_ptr<CItemData>>& items, int index)
{
    // The negative test must come before the cast, which would turn -1 into a huge index. A bad
    // index, an empty slot in the list and an item without both blocks all give empty records,
    // which callers skip.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size() || !items[static_cast<std::size_t>(index)])
        return {};
    const CItemData& item = *items[static_cast<std::size_t>(index)];
    std::uint8_t* d = item.GetBlock(kObsDefinitionBlock, 1);
    std::uint8_t* p = item.GetBlock(kObsParametersBlock, 1);
    if (!d || !p)
        return {};
    return {{d, ObservationDefinitionRecord::kSize}, {p, ObservationParametersRecord::kSize}};
}

bool IsGpsPhaseType(std::int32_t t) { return t == 20 || t == 22 || t == 23; }

}  // namespace

// Squared term and speed are exact opposites, so one of the two shows for any unit and type. For
// example, unit 8 with type 20 shows speed and frequency but no speed unit, because the GPS phase
// test rules that out.
ObsParamVisibility ObsParamVisible(std::int32_t u, std::int32_t t)
{
    ObsParamVisibility v;
    const bool timeOrLanes = u == 2 || u == 8 || u == 9;
    v.squared = !timeOrLanes && !IsGpsPhaseType(t);
    v.speed = timeOrLanes || IsGpsPhaseType(t);
    v.frequency = u == 2 || IsGpsPhaseType(t);
    v.speedUnit = (u == 8 || u == 9) && t != 51 && !IsGpsPhaseType(t);
    v.referenceLevel = t == 51 && u != 2;
    return v;
}

// The list has one entry for any type, which lets ReadSelection take front() without a test. The
// same holds for ReferenceLevelChoices.
ComboList SpeedUnitChoices(std::int32_t type, const Zel::SurveyUnits& units)
{
    if (type == 20)
        return {{GetUnitKindName(0) + " / Second", 0}};
    return {{units.GetUnitName() + " / Second", LengthUnitFromFactor(units.GetConvToMeters(), units)}};
}

ComboList ReferenceLevelChoices(std::int32_t type)
{
    if (type == 51)
        return {{"Water Level", 1}, {"Tide Corrected", 2}};
    if (type == 52)
        return {{"Sea Bottom", 0}};
    return {{"Undefined", 0}};
}

// The model keeps a reference to `units`, so that object must outlive it. `allowedUnits` may be an
// empty function; the unit list is then empty.
ObsParamModel::ObsParamModel(const Zel::SurveyUnits& units, std::function<ComboList(std::int32_t)> allowedUnits)
    : m_units(units), m_allowedUnits(std::move(allowedUnits))
{
}

// With several items selected, the shown values are those of the last readable one. Bits already
// in m_modified stay set, as this method only adds to them.
void ObsParamModel::ReadSelection(const std::vector<std::unique_ptr<CItemData>>& items,
                                  const std::vector<int>& selected, bool driverDefined)
{
    m_editable = 0;
    m_unitsDiffer = false;
    if (selected.empty())
        return;
    m_editable = ObsBits::All;
    int rows = 0;
    std::int32_t previousUnit = 0;
    for (int index : selected) {
        const Records r = Both(items, index);
        if (r.def.empty())
            continue;
        const ObservationDefinitionRecord d = ObservationDefinitionRecord::Read(r.def);
        const ObservationParametersRecord p = ObservationParametersRecord::Read(r.param);
        const std::int32_t unit = d.unit;
        if (rows > 0) {
            m_editable &= ~ObsBits::Name;
            // Comparing neighbours is enough to find any difference, and the flag is never reset
            // within the loop: units 3, 5, 5 still count as different.
            if (unit != previousUnit)
                m_unitsDiffer = true;
        }
        previousUnit = unit;
        ++rows;
        ObsParamValues& v = values;
        v.name = AnsiToUtf8(d.name);
        v.type = d.type;
        v.unit = unit;
        v.sd = p.sd;
        v.speed = p.speed;
        v.speedUnit = p.speedUnit;
        v.referenceLevel = p.referenceLevel;
        const double extra = p.extra;
        const std::int32_t kind = p.extraKind;
        // The record has one `extra` number whose meaning depends on `extraKind`, so at most one
        // of these three is filled and the others show 0.
        v.laneWidth = kind == 0 ? extra : 0.0;
        v.frequency = kind == 1 ? extra : 0.0;
        v.squared = kind == 2 ? extra : 0.0;
        // The stored scale is shown as it is: reading never writes a record.
        const double scale = p.scale;
        const double fixed = p.fixedCorrection;
        const double variable = p.variableCorrection;
        const std::uint8_t order = p.order;
        v.scale = scale;
        v.order = order == 0 ? 0 : 1;
        // Undoes the division made in Apply: a stored 1.5 with scale 2 shows as 3.
        v.fixed = order == 1 ? fixed * scale : fixed;
        v.variable = order == 1 ? variable * scale : variable;
    }
    if (rows == 0) {
        m_editable = 0;
        return;
    }
    m_unitChoices = m_allowedUnits ? m_allowedUnits(values.type) : ComboList{};
    if (m_unitsDiffer) {
        // One shown number would mean a different amount in each record's unit, so the values that
        // depend on the unit are locked along with it.
        m_editable &= ~(ObsBits::Unit | ObsBits::Sd | ObsBits::Fixed | ObsBits::Variable | ObsBits::Scale);
    } else if (!HasData(m_unitChoices, values.unit)) {
        // Reading writes no record, so the bit is what makes the next Apply store the replacement
        // unit. With an empty list the unit stays as read.
        m_modified |= ObsBits::Unit;
        if (!m_unitChoices.empty())
            values.unit = m_unitChoices.front().data;
    }
    if (values.type == kGenericObservation) {
        values.unit = kOtherUnit;
        values.sd = 0.0f;
        m_editable &= ~(ObsBits::Unit | ObsBits::Sd);
    } else if (values.sd <= 0.0f) {
        // This runs after the unit may have been replaced, so the default is given in the unit
        // that is shown.
        values.sd = GetDefaultObservationSdInUnits(values.type, values.unit, values.speed, m_units);
    }
    if (driverDefined)
        m_editable &= ~ObsBits::Name;
    m_speedUnitChoices = SpeedUnitChoices(values.type, m_units);
    if (!HasData(m_speedUnitChoices, values.speedUnit)) {
        m_modified |= ObsBits::SpeedUnit;
        values.speedUnit = m_speedUnitChoices.front().data;
    }
    m_levelChoices = ReferenceLevelChoices(values.type);
    if (!HasData(m_levelChoices, values.referenceLevel)) {
        m_modified |= ObsBits::ReferenceLevel;
        values.referenceLevel = m_levelChoices.front().data;
    }
}

void ObsParamModel::ChangeUnit(std::int32_t unit)
{
    // The bit is set even when the unit equals the shown one, so that Apply writes it to all
    // selected records, which may hold other units.
    m_modified |= ObsBits::Unit;
    if (unit == values.unit)
        return;
    const double f = UnitChangeFactor(values.unit, unit, m_units);
    values.sd = static_cast<float>(values.sd * f);
    values.fixed *= f;
    values.variable *= f;
    values.unit = unit;
    // Scale joins the set although its value stays, because the stored corrections are divided by
    // it and must match it.
    m_modified |= ObsBits::Sd | ObsBits::Fixed | ObsBits::Variable | ObsBits::Scale;
}

void ObsParamModel::SetOrder(int order)
{
    values.order = order;
    // The shown numbers stay the same, but their stored form depends on the order. With scale 2, a
    // fixed correction of 3 is stored as 3 when offsets come first and as 1.5 when the scale does,
    // so all three are written again.
    m_modified |= ObsBits::Fixed | ObsBits::Variable | ObsBits::Scale;
}

std::string ObsParamModel::Apply(std::vector<std::unique_ptr<CItemData>>& items, const std::vector<int>& selected,
                                 bool finishCheck)
{
    // This pass covers all items, not just the selected ones, and runs before the test for
    // modified bits. A generic observation thus gets its unit even when nothing was edited. A
    // refusal returns before any edited value is written, but also clears the bits.
    if (finishCheck) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Records r = Both(items, static_cast<int>(i));
            if (r.def.empty())
                continue;
            ObservationDefinitionRecord d = ObservationDefinitionRecord::Read(r.def);
            if (d.type == kGenericObservation) {
                d.unit = kOtherUnit;
                subblockfields::Put(r.def, d);
            } else if (d.unit == -1) {
                m_modified = 0;
                return kNoUnitMessage;
            }
        }
    }
    if (m_modified == 0)
        return {};
    const std::uint32_t m = m_modified;
    const ObsParamValues& v = values;
    for (int index : selected) {
        const Records r = Both(items, index);
        if (r.def.empty())
            continue;
        ObservationDefinitionRecord d = ObservationDefinitionRecord::Read(r.def);
        ObservationParametersRecord p = ObservationParametersRecord::Read(r.param);
        if (m & ObsBits::Name)
            d.name = LegacyText(v.name, ObservationDefinitionRecord::kNameSize);
        if (m & ObsBits::Unit)
            d.unit = v.unit;
        if (m & ObsBits::Sd)
            p.sd = v.sd;
        if (m & ObsBits::Speed)
            p.speed = v.speed;
        if (m & ObsBits::SpeedUnit)
            p.speedUnit = v.speedUnit;
        // The position in this array is the value stored in `extraKind`, so the order must not
        // change. If several of these bits are set, the last one wins, since the record has room
        // for one number.
        const std::pair<std::uint32_t, double> extras[] = {
            {ObsBits::LaneWidth, v.laneWidth}, {ObsBits::Frequency, v.frequency}, {ObsBits::Squared, v.squared}};
        for (std::int32_t kind = 0; kind < 3; ++kind) {
            if (m & extras[kind].first) {
                p.extra = extras[kind].second;
                p.extraKind = kind;
            }
        }
        if (m & ObsBits::ReferenceLevel)
            p.referenceLevel = static_cast<std::uint8_t>(v.referenceLevel);
        const bool scaleFirst = v.order == 1;
        p.order =
            scaleFirst ? ObservationParametersRecord::kScaleFirst : ObservationParametersRecord::kCorrectionsFirst;
        // A typed 10 with scale 4 is stored as 2.5. With offsets first, or with a scale of 0, the
        // divisor of 1 stores the correction as typed.
        const double divisor = scaleFirst && v.scale != 0.0 ? v.scale : 1.0;
        if (m & ObsBits::Scale)
            p.scale = v.scale;
        if (m & ObsBits::Fixed)
            p.fixedCorrection = v.fixed / divisor;
        if (m & ObsBits::Variable)
            p.variableCorrection = v.variable / divisor;
        // Lanes: the scale is the lane width from speed and comparison frequency.
        if (v.unit == 2 && v.frequency > 0.0 && d.unit == 2) {
            // This comes last so that it replaces the scale set above and uses the speed just
            // written. A speed of 300000000 and a frequency of 1500000 give a scale of 100. The
            // test on d.unit keeps records in other units out of it.
            p.extraKind = 1;
            p.extra = v.frequency;
            p.scale = p.speed / (2.0 * v.frequency);
        }
        subblockfields::Put(r.def, d);
        subblockfields::Put(r.param, p);
    }
    m_modified = 0;
    return {};
}

}  // namespace Zel::SystemEditors
