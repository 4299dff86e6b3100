/*
 * Keeps a gyro bearing as one observation item with a definition block and a parameters block, and
 * moves it to and from the plain values that a page edits. The item is found or created first,
 * then read into values; unit changes and number checks work on those values alone, and writing
 * puts them back into the same two blocks. The values hold corrections as typed, while the stored
 * record holds them divided by the scale when the scale is applied first. Reading and writing must
 * therefore mirror each other, or a correction would change with each round trip.
 */
#include "system-editors/core/ObsGyroPageRules.h"

#include <array>
#include <cctype>

#include "controls/core/SheetFields.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/Units.h"
#include "database/codecs/ObservationRecords.h"
#include "database/items/ItemData.h"
#include "document/BlockRecords.h"
#include "foundation/charset/Charset.h"
#include "system-editors/core/FieldLimits.h"
#include "system-editors/core/ObsParamRules.h"
#include "system-editors/core/RecordText.h"

namespace Zel::SystemEditors {

namespace {

using Zel::Codecs::ObservationDefinitionRecord;
using Zel::Codecs::ObservationParametersRecord;

constexpr std::int32_t kDefinition = ObservationDefinitionRecord::kId;
constexpr std::int32_t kParameters = ObservationParametersRecord::kId;
constexpr std::size_t kGyroDefinitionSize = ObservationDefinitionRecord::kSize;
constexpr std::size_t kGyroParametersSize = ObservationParametersRecord::kSize;

// The length comes from the caller and not from the block, so the block must hold at least `size`
// bytes. WriteGyroObservation changes the item through this span, although the item is const here.
// A missing block gives an empty span, which callers test for.
std::span<std::uint8_t> GyroBlock(const CItemData& item, std::int32_t type, std::size_t size)
{
    std::uint8_t* b = item.GetBlock(type, 1);
    return b ? std::span<std::uint8_t>(b, size) : std::span<std::uint8_t>();
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // Equal lengths keep b[i] in range in the loop below. The casts there matter because
    // std::tolower is undefined for a negative char, which a byte above 127 can be.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

int FindGyroObservation(const std::vector<std::unique_ptr<CItemData>>& items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CItemData* item = items[i].get();
        if (!item || item->Record().type != typeObservation)
            continue;
        // Both blocks are required, because for an item that lacks one ReadGyroObservation returns
        // plain defaults and WriteGyroObservation does nothing.
        const std::uint8_t* def = item->GetBlock(kDefinition, 1);
        if (!def || !item->GetBlock(kParameters, 1))
            continue;
        const std::int32_t type =
            ObservationDefinitionRecord::Read(std::span<const std::uint8_t>(def, kGyroDefinitionSize)).type;
        if (type == 11 || type == 13)
            return static_cast<int>(i);
    }
    return -1;
}

std::unique_ptr<CItemData> NewGyroObservation(std::int32_t observationId, std::int32_t systemId,
                                              const std::string& systemName, const Zel::SurveyUnits& units)
{
    // The record and its default SD must be in the same unit, so the unit is looked up once and
    // used for both.
    const std::int32_t unit = GetObservationUnitKind(11);
    std::array<std::uint8_t, kGyroDefinitionSize> def{};
    ObservationDefinitionRecord d;
    d.type = 11;
    d.id = observationId;
    d.name = LegacyText(GetObservationTypeName(11), ObservationDefinitionRecord::kNameSize);
    d.link = -1;
    d.unit = unit;
    d.systemId = systemId;
    d.systemName = LegacyText(systemName, ObservationDefinitionRecord::kSystemNameCapacity - 1);
    subblockfields::Put(def, d);
    std::array<std::uint8_t, kGyroParametersSize> param{};
    ObservationParametersRecord p;
    p.type = 11;
    p.id = observationId;
    p.scale = 1.0;
    p.sd = GetDefaultObservationSdInUnits(11, unit, 0.0, units);
    subblockfields::Put(param, p);
    auto item = std::make_unique<CItemData>(typeObservation);
    item->AddBlock(kDefinition, def.data(), static_cast<std::int32_t>(def.size()));
    item->AddBlock(kParameters, param.data(), static_cast<std::int32_t>(param.size()));
    return item;
}

GyroValues ReadGyroObservation(const CItemData& observation)
{
    GyroValues v;
    const auto def = GyroBlock(observation, kDefinition, kGyroDefinitionSize);
    const auto param = GyroBlock(observation, kParameters, kGyroParametersSize);
    // One missing block is enough to return the GyroValues defaults, such as type 11, scale 1 and
    // SD 0.5.
    if (def.empty() || param.empty())
        return v;
    const auto d = ObservationDefinitionRecord::Read(def);
    const auto p = ObservationParametersRecord::Read(param);
    v.type = d.type;
    v.unit = d.unit;
    v.nodeId = d.node;
    v.name = AnsiToUtf8(d.name);
    v.slot1 = AnsiToUtf8(d.slot1);
    v.slot2 = AnsiToUtf8(d.slot2);
    v.scale = p.scale;
    v.fixed = p.fixedCorrection;
    v.variable = p.variableCorrection;
    const std::uint8_t order = p.order;
    v.order = order == ObservationParametersRecord::kCorrectionsFirst ? 0 : 1;
    // Symmetric with the store: corrections were divided by a scale that is not 0.
    if (order == ObservationParametersRecord::kScaleFirst && v.scale != 0.0) {
        // A stored correction of 1.5 with scale 2 is shown as 3, the number that was typed.
        v.fixed *= v.scale;
        v.variable *= v.scale;
    }
    v.sd = p.sd;
    // The negated test also replaces a NaN, which `v.sd <= 0.0f` would let through.
    if (!(v.sd > 0.0f))
        v.sd = GetDefaultObservationSd(11);
    return v;
}

void WriteGyroObservation(CItemData& observation, const GyroValues& values, const std::string& systemName,
                          const std::optional<std::string>& slot1, const std::optional<std::string>& slot2)
{
    const auto def = GyroBlock(observation, kDefinition, kGyroDefinitionSize);
    const auto param = GyroBlock(observation, kParameters, kGyroParametersSize);
    if (def.empty() || param.empty())
        return;
    // Both records are read before they are changed, so fields that are not set below, such as the
    // ids and the link, go back with their stored values.
    auto d = ObservationDefinitionRecord::Read(def);
    auto p = ObservationParametersRecord::Read(param);
    d.systemName = LegacyText(systemName, ObservationDefinitionRecord::kSystemNameCapacity - 1);
    // The name may fill its whole field, while the system name and the slot texts stop one short
    // of their capacity.
    d.name = LegacyText(values.name, ObservationDefinitionRecord::kNameSize);
    d.type = values.type;
    d.unit = values.unit;
    d.node = values.nodeId;
    p.type = values.type;
    if (slot1)
        d.slot1 = LegacyText(*slot1, ObservationDefinitionRecord::kSlotCapacity - 1);
    if (slot2)
        d.slot2 = LegacyText(*slot2, ObservationDefinitionRecord::kSlotCapacity - 1);
    double fixed = values.fixed, variable = values.variable;
    // The record's form is scale * (RAW + correction), so a correction to be added after scaling
    // is divided first. With scale 2 and a typed 3 it stores 1.5, and 2 * (RAW + 1.5) equals 2 *
    // RAW + 3. A scale of 0 cannot divide, so the correction is then stored as typed.
    if (values.order == 1 && values.scale != 0.0) {
        fixed /= values.scale;
        variable /= values.scale;
    }
    p.order =
        values.order == 1 ? ObservationParametersRecord::kScaleFirst : ObservationParametersRecord::kCorrectionsFirst;
    p.scale = values.scale;
    p.fixedCorrection = fixed;
    p.variableCorrection = variable;
    p.sd = values.sd;
    subblockfields::Put(def, d);
    subblockfields::Put(param, p);
}

std::vector<std::string> SlotQuestions(std::int32_t slotCount, bool listWithoutSelection,
                                       const std::vector<std::string>& edits)
{
    std::vector<std::string> questions;
    if (slotCount > 0 && listWithoutSelection)
        questions.push_back(kNoSlotQuestion);
    if (slotCount == 1 && edits.size() == 1 && edits[0].empty())
        questions.push_back(kNoSlotQuestion);
    // The test for empty texts comes first: two empty edits are also equal, but ask only about the
    // missing value. "a1" and "A1" count as the same id.
    if (slotCount == 2 && edits.size() == 2) {
        if (edits[0].empty() || edits[1].empty())
            questions.push_back(kNoSlotQuestion);
        else if (SameIgnoringCase(edits[0], edits[1]))
            questions.push_back(kSameSlotQuestion);
    }
    return questions;
}

void ChangeGyroUnit(GyroValues& values, std::int32_t unit, const Zel::SurveyUnits& units)
{
    // Choosing the current unit must leave the numbers alone, even when that unit has no display
    // factor and the conversion would give 0.
    if (unit == values.unit)
        return;
    // The factor is taken while values.unit still holds the old unit, so the new unit is assigned
    // last.
    const double f = UnitChangeFactor(values.unit, unit, units);
    values.sd = static_cast<float>(values.sd * f);
    values.fixed *= f;
    values.variable *= f;
    values.unit = unit;
}

std::optional<GyroRefusal> CheckGyroNumbers(const GyroValues& values, const Zel::SurveyUnits& units)
{
    const double degrees = GetDisplayUnitFactor(values.unit, units);
    // The order here is the field number that GyroRefusal reports. All four are worked out, but
    // the first refusal wins: an SD of 0 together with a scale of 0 reports field 0. A NaN SD
    // fails both comparisons and is refused.
    const std::string refusals[] = {values.sd > 0.0f && values.sd <= 9999.0f ? std::string() : kGyroSdMessage,
                                    ScaledLimitsRefusal(values.fixed, degrees, Limits::kHeading),
                                    ScaledLimitsRefusal(values.variable, degrees, Limits::kHeading),
                                    RealLimitsRefusal(values.scale, Limits::kPositive)};
    for (int i = 0; i < 4; ++i)
        if (!refusals[i].empty())
            return GyroRefusal{i, refusals[i]};
    return std::nullopt;
}

}  // namespace Zel::SystemEditors
