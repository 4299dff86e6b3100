#include "system-editors/core/ManualLaybackRules.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string_view>

#include "controls/core/SheetFields.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codecs/ObservationRecords.h"
#include "database/items/ItemData.h"
#include "document/BlockRecords.h"
#include "foundation/charset/Charset.h"
#include "system-editors/core/RecordText.h"

namespace Zel::SystemEditors {

namespace {

using Zel::Codecs::ObservationDefinitionRecord;
using Zel::Codecs::ObservationParametersRecord;

constexpr std::size_t kDefinitionSize = ObservationDefinitionRecord::kSize;
constexpr std::size_t kParametersSize = ObservationParametersRecord::kSize;
static_assert(kLaybackNameBytes == ObservationDefinitionRecord::kNameSize);

}  // namespace

std::string LaybackName(const std::string& systemName, const std::string& toObjectName,
                        const std::vector<std::string>& taken)
{
    using Zel::Controls::CutToFieldBytes;
    constexpr std::string_view kTo = " to ";
    constexpr std::size_t kRoom = kLaybackNameBytes - kTo.size();
    // A few characters of the system stay so that the name still says where it starts.
    constexpr std::size_t kSystemAtLeast = 4;
    const auto bytes = [](const std::string& utf8) { return Utf8ToAnsi(utf8).size(); };  // as the record holds it
    const std::string object = CutToFieldBytes(toObjectName, kRoom);
    const std::size_t systemRoom =
        kRoom - std::min(bytes(object), kRoom - std::min(kSystemAtLeast, bytes(CutToFieldBytes(systemName, kRoom))));
    const std::string system = CutToFieldBytes(systemName, systemRoom);
    const std::string base = system + std::string(kTo) + CutToFieldBytes(object, kRoom - bytes(system));
    const auto isTaken = [&](const std::string& name) {
        return std::find(taken.begin(), taken.end(), name) != taken.end();
    };
    if (!isTaken(base))
        return base;
    for (int n = 2;; ++n) {
        const std::string suffix = " " + std::to_string(n);
        const std::string name = CutToFieldBytes(base, kLaybackNameBytes - suffix.size()) + suffix;
        if (!isTaken(name))
            return name;
    }
}

std::unique_ptr<CItemData> NewLaybackObservation(std::int32_t observationId, std::int32_t systemId,
                                                 const std::string& systemName, const std::string& toObjectName,
                                                 std::int32_t atNode, std::int32_t toNode, std::int32_t lengthUnit,
                                                 const Zel::SurveyUnits& units,
                                                 const std::vector<std::string>& takenNames)
{
    std::array<std::uint8_t, kDefinitionSize> def{};
    ObservationDefinitionRecord d;
    d.type = kLaybackObservation;
    d.id = observationId;
    d.name = LegacyText(LaybackName(systemName, toObjectName, takenNames), kLaybackNameBytes);
    d.node = atNode;
    d.toNode = toNode;
    d.link = -1;
    d.unit = lengthUnit;
    d.systemId = systemId;
    d.systemName = LegacyText(systemName, ObservationDefinitionRecord::kSystemNameCapacity - 1);
    subblockfields::Put(def, d);
    std::array<std::uint8_t, kParametersSize> param{};
    ObservationParametersRecord p;
    p.type = kLaybackObservation;
    p.id = observationId;
    p.speedUnit = lengthUnit;
    p.scale = 1.0;
    p.sd = GetDefaultObservationSdInUnits(kLaybackObservation, lengthUnit, 0.0, units);
    subblockfields::Put(param, p);
    auto item = std::make_unique<CItemData>(typeObservation);
    item->AddBlock(ObservationDefinitionRecord::kId, def.data(), static_cast<std::int32_t>(def.size()));
    item->AddBlock(ObservationParametersRecord::kId, param.data(), static_cast<std::int32_t>(param.size()));
    return item;
}

std::vector<LaybackRow> LaybackRows(const std::vector<std::unique_ptr<CItemData>>& items, std::int32_t atNode)
{
    std::vector<LaybackRow> rows;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::uint8_t* def = items[i] ? items[i]->GetBlock(ObservationDefinitionRecord::kId, 1) : nullptr;
        const std::uint8_t* param = items[i] ? items[i]->GetBlock(ObservationParametersRecord::kId, 1) : nullptr;
        if (!def || !param)
            continue;
        const auto d = ObservationDefinitionRecord::Read(std::span<const std::uint8_t>(def, kDefinitionSize));
        const auto p = ObservationParametersRecord::Read(std::span<const std::uint8_t>(param, kParametersSize));
        if (d.node != atNode)
            continue;
        LaybackRow row;
        row.index = static_cast<int>(i);
        row.toNode = d.toNode;
        row.name = AnsiToUtf8(d.name);
        row.sd = p.sd;
        row.scale = p.scale;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::int32_t FirstLaybackAtNode(const std::vector<std::unique_ptr<CItemData>>& items)
{
    for (const auto& item : items) {
        if (!item || item->Record().type != typeObservation)
            continue;
        const std::uint8_t* def = item->GetBlock(ObservationDefinitionRecord::kId, 1);
        if (!def)
            continue;
        const auto d = ObservationDefinitionRecord::Read(std::span<const std::uint8_t>(def, kDefinitionSize));
        if (d.type == kLaybackObservation)
            return d.node;
    }
    return -1;
}

void SetLaybackProperties(CItemData& observation, const std::string& name, float sd, double scale)
{
    std::uint8_t* def = observation.GetBlock(ObservationDefinitionRecord::kId, 1);
    std::uint8_t* param = observation.GetBlock(ObservationParametersRecord::kId, 1);
    if (!def || !param)
        return;
    const std::span<std::uint8_t> d(def, kDefinitionSize), p(param, kParametersSize);
    subblockfields::Rewrite<ObservationDefinitionRecord>(d, [&](ObservationDefinitionRecord& definition) {
        definition.name = LegacyText(name, ObservationDefinitionRecord::kNameSize);
    });
    subblockfields::Rewrite<ObservationParametersRecord>(p, [&](ObservationParametersRecord& parameters) {
        parameters.sd = sd;
        parameters.scale = scale;
    });
}

std::string FormatLaybackValue(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%6.3f", value);
    return text;
}

}  // namespace Zel::SystemEditors
