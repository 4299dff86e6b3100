/*
 * Turns a bundle system's type into a mode and derives from it the texts, observation type,
 * default names and grid rows of the sensor page. New sensors start as ObservationValues, while
 * existing ones are found through their definition block and ordered along the object. Edited
 * cells come back through CopyBundleCells, which checks the number cells before it writes to
 * either of the sensor's two blocks. The functions keep no state between calls, so the caller
 * holds the mode and the item list.
 */
#include "system-editors/core/BundleRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <span>

#include "controls/core/SheetFields.h"
#include "database/codesets/ObservationTypes.h"
#include "database/items/ItemData.h"
#include "document/BlockRecords.h"
#include "system-editors/core/FieldLimits.h"
#include "system-editors/core/RecordText.h"

namespace Zel::SystemEditors {

using Zel::Codecs::ObservationDefinitionRecord;
using Zel::Codecs::ObservationParametersRecord;

namespace {

std::string Lower(std::string s)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 would give where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

const char* NameFormat(int mode) { return mode == 0 ? "Compass " : mode == 1 ? "Depth " : "Generic "; }

}  // namespace

// Types 37, 38 and 39 become 0, 1 and 2 by subtraction. Callers have to rule out -1 themselves,
// because the title, name and observation type functions take whatever is not 0 or 1 as auxiliary.
int BundleMode(std::int32_t systemType) { return systemType >= 37 && systemType <= 39 ? systemType - 37 : -1; }

std::string BundleTitle(int mode)
{
    return mode == 0   ? "Bundle Compass Definitions"
           : mode == 1 ? "Bundle Depth Sensor Definitions"
                       : "Bundle Auxiliary Sensor Definitions";
}

std::int32_t BundleObservationType(int mode) { return mode == 0 ? 11 : mode == 1 ? 51 : 61; }

std::string DefaultSensorName(int mode, const std::vector<std::string>& names)
{
    std::vector<std::string> lower;
    for (const std::string& n : names)
        lower.push_back(Lower(n));
    // The loop has no upper bound but ends, since n names can block at most n numbers. With
    // "compass 1" and "Compass 3" taken, the result is "Compass 2".
    for (int k = 1;; ++k) {
        const std::string name = NameFormat(mode) + std::to_string(k);
        if (std::find(lower.begin(), lower.end(), Lower(name)) == lower.end())
            return name;
    }
}

ObservationValues BundleSensor(int mode, std::int32_t id, const std::string& name, std::int32_t referenceNode)
{
    ObservationValues v;
    v.type = BundleObservationType(mode);
    v.id = id;
    v.name = name;
    v.atNode = referenceNode;
    v.toNode = 0;
    v.toNode2 = 0;
    // Derived from the type, so the type has to be set first.
    v.unit = GetObservationUnitKind(v.type);
    return v;
}

std::vector<int> BundleSensorOrder(const std::vector<std::unique_ptr<CItemData>>& items, std::int32_t systemId,
                                   const std::function<std::optional<float>(std::int32_t)>& nodeY)
{
    std::vector<std::pair<int, std::optional<float>>> listed;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ObsRecordBytes d = items[i] ? DefinitionOf(*items[i]) : ObsRecordBytes();
        if (d.empty() || ObservationDefinitionRecord::Read(d).systemId != systemId)
            continue;
        const std::optional<float> y = nodeY(ObsAtNode(d));
        auto at = listed.end();
        if (y) {
            // The comparison is strict, so sensors at equal offsets keep their item order, and the
            // test for a missing offset keeps those sensors at the end. Offsets 2, 5, none, 5 for
            // items 0 to 3 give the order 1, 3, 0, 2.
            at = std::find_if(listed.begin(), listed.end(), [&](const auto& e) { return !e.second || *e.second < *y; });
        }
        listed.insert(at, {static_cast<int>(i), y});
    }
    std::vector<int> order;
    for (const auto& e : listed)
        order.push_back(e.first);
    return order;
}

std::vector<BundleRow> BundleRows(int mode, std::int32_t slotCount)
{
    // Mode 2 shows the scale factor in the place where the other modes show the SD; a page has one
    // of the two rows, not both.
    std::vector<BundleRow> rows{BundleRow::Name, BundleRow::Node, BundleRow::Type,
                                BundleRow::Unit, BundleRow::Co,   mode == 2 ? BundleRow::Scale : BundleRow::Sd};
    if (slotCount > 0)
        rows.push_back(BundleRow::Slot1);
    if (slotCount >= 2)
        rows.push_back(BundleRow::Slot2);
    return rows;
}

const char* BundleRowLabel(BundleRow row)
{
    switch (row) {
    case BundleRow::Name: return "Name";
    case BundleRow::Node: return "Node";
    case BundleRow::Type: return "Type";
    case BundleRow::Unit: return "Unit";
    case BundleRow::Co: return "(C-O)";
    case BundleRow::Scale: return "Scale Factor";
    case BundleRow::Sd: return "A priori SD";
    case BundleRow::Slot1: return "Slot 1";
    case BundleRow::Slot2: return "Slot 2";
    }
    return "";
}

std::optional<double> LeadingNumber(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    // An unmoved end pointer means no number was found. The finite test also turns away "inf",
    // "nan" and values too large for a double, such as "1e999".
    if (end == start || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string CopyBundleCells(CItemData& sensor, const BundleCells& c)
{
    std::uint8_t* d = sensor.GetBlock(kObsDefinitionBlock, 1);
    std::uint8_t* p = sensor.GetBlock(kObsParametersBlock, 1);
    if (!d || !p)
        return {};
    // Every number cell is read before anything is written.
    struct Number {
        const std::optional<std::string>& cell;
        BundleRow row;
        RealLimits limits;
        // The order of this array is fixed: the writes below use index 0 for the correction, 1 for
        // the scale and 2 for the SD. A value stays empty when its cell is absent, and its
        // parameter is then left alone.
        std::optional<double> value;
    } numbers[] = {{c.co, BundleRow::Co, {-kUnboundedHigh, kUnboundedHigh}, {}},
                   {c.scale, BundleRow::Scale, Limits::kPositive, {}},
                   {c.sd, BundleRow::Sd, Limits::kNotNegative, {}}};
    for (Number& n : numbers) {
        if (!n.cell)
            continue;
        n.value = LeadingNumber(*n.cell);
        const std::string refusal = n.value ? RealLimitsRefusal(*n.value, n.limits) : Zel::Controls::RealFieldMessage();
        if (!refusal.empty())
            return Zel::Controls::NamedFieldMessage(BundleRowLabel(n.row), refusal);
    }
    const std::span<std::uint8_t> def(d, ObservationDefinitionRecord::kSize),
        param(p, ObservationParametersRecord::kSize);
    // Both records are decoded in full, so fields without a cell are written back with the values
    // they had.
    ObservationDefinitionRecord definition = ObservationDefinitionRecord::Read(def);
    ObservationParametersRecord parameters = ObservationParametersRecord::Read(param);
    if (c.name)
        definition.name = LegacyText(*c.name, ObservationDefinitionRecord::kNameSize);
    if (c.node)
        definition.node = *c.node;
    // The type is stored in both blocks and has to change in both, or the definition and its
    // parameters would disagree.
    if (c.type) {
        definition.type = *c.type;
        parameters.type = *c.type;
    }
    if (c.unit)
        definition.unit = *c.unit;
    if (numbers[0].value)
        parameters.fixedCorrection = *numbers[0].value;
    if (numbers[1].value)
        parameters.scale = *numbers[1].value;
    if (numbers[2].value)
        parameters.sd = static_cast<float>(*numbers[2].value);
    if (c.slot1)
        definition.slot1 = LegacyText(*c.slot1, kObsSlotMax);
    if (c.slot2)
        definition.slot2 = LegacyText(*c.slot2, kObsSlotMax);
    subblockfields::Put(def, definition);
    subblockfields::Put(param, parameters);
    return {};
}

}  // namespace Zel::SystemEditors
