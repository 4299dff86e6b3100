#include "system-editors/core/SensorPageRules.h"

#include <span>

#include "database/items/ItemData.h"
#include "database/items/ItemSearch.h"
#include "document/BlockRecords.h"
#include "system-editors/core/RecordFields.h"
#include "system-editors/core/RecordText.h"

namespace Zel::SystemEditors {

namespace {

using Zel::Codecs::AdcpRecord;
using Zel::Codecs::TransducerRecord;

}  // namespace

std::span<std::uint8_t> FirstTransducerBlock(const CItemData& item)
{
    return BlockImage(GetItemRecordBlockEntry(item.Record(), kTransducerBlock, 1), kTransducerSize);
}

std::span<std::uint8_t> AdcpBlock(const CItemData& item)
{
    return BlockImage(GetItemRecordBlockEntry(item.Record(), kAdcpBlock, 1), kAdcpSize);
}

float StartVelocity(double metresPerUnit)
{
    return static_cast<float>(metresPerUnit > 0.0 ? 1485.0 / metresPerUnit : 1485.0);
}

std::int32_t FreeTransducerChannel(const CItemDataArray& items, std::int32_t objectId)
{
    std::int32_t n = 1;
    while (items.FindBlockByKeys(kTransducerBlock, objectId, n, -1))
        ++n;
    return n;
}

std::string NameWithoutChannelLabel(const std::string& name)
{
    std::string out = name.substr(0, name.find('['));
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t'))
        out.pop_back();
    return out;
}

SbeValues ReadSbe(std::span<const std::uint8_t> transducer, float startVelocity)
{
    const auto r = TransducerRecord::Read(transducer);
    SbeValues v;
    v.usedVelocity = r.usedVelocity;
    v.calibratedVelocity = r.calibratedVelocity;
    if (v.usedVelocity == 0.0f)
        v.usedVelocity = startVelocity;
    if (v.calibratedVelocity == 0.0f)
        v.calibratedVelocity = startVelocity;
    v.unit = r.unit;
    v.draftCorrected = r.draftCorrection != TransducerRecord::kNotDraftCorrected;
    v.manualDraftChosen = r.draftCorrection == TransducerRecord::kDraftManual;
    v.manualDraft = r.manualDraft;
    v.noReprocessing = r.reprocessing != 0;
    v.squat = r.reprocessing == TransducerRecord::kNoReprocessingSquat;
    const bool below = r.footprintBelow != 0 || r.footprintBelowCopy != 0;
    const bool exception = r.footprintException != 0;
    v.exception = below ? false : exception;
    v.footprint = below || exception ? 1 : 0;
    v.heaveCompensated = r.heaveCompensated != 0;
    return v;
}

void ApplySbeOptions(SbeValues& v)
{
    if (!(v.draftCorrected && v.heaveCompensated))
        v.squat = v.noReprocessing = false;
    if (v.noReprocessing) {
        v.footprint = 1;
        v.exception = false;
    } else {
        v.squat = false;
        if (v.footprint == 0)
            v.exception = false;
    }
}

bool ConvertSbeUnit(SbeValues& v, double oldMetres, double newMetres)
{
    const double d = oldMetres > 0.0 ? newMetres / oldMetres : 0.0;
    if (!(d > 0.0))
        return false;
    v.calibratedVelocity = static_cast<float>(v.calibratedVelocity / d);
    v.usedVelocity = static_cast<float>(v.usedVelocity / d);
    v.manualDraft = static_cast<float>(v.manualDraft / d);
    return true;
}

void WriteSbe(CItemData& item, const SbeValues& v)
{
    for (int i = 1; const sP2Block* entry = GetItemRecordBlockEntry(item.Record(), kTransducerBlock, i); ++i) {
        const auto b = BlockImage(entry, kTransducerSize);
        if (b.empty())
            continue;
        subblockfields::Rewrite<TransducerRecord>(b, [&](TransducerRecord& r) {
            r.usedVelocity = v.usedVelocity;
            r.calibratedVelocity = v.calibratedVelocity;
            r.manualDraft = v.manualDraft;
            r.draftCorrection = !v.draftCorrected     ? TransducerRecord::kNotDraftCorrected
                                : v.manualDraftChosen ? TransducerRecord::kDraftManual
                                                      : TransducerRecord::kDraftFromNodes;
            r.reprocessing = !v.noReprocessing ? 0
                             : v.squat         ? TransducerRecord::kNoReprocessingSquat
                                               : TransducerRecord::kNoReprocessing;
            r.footprintException = v.exception ? 1 : 0;
            r.footprintBelow = r.footprintBelowCopy = !v.exception && v.footprint == 1 ? 1 : 0;
            r.heaveCompensated = v.heaveCompensated ? 1 : 0;
            r.unit = v.unit;
        });
    }
}

HeaveChoice HeaveChoiceFor(std::optional<std::int32_t> heaveCorrected)
{
    if (!heaveCorrected)
        return {};
    switch (*heaveCorrected) {
    case 0: return {false, 1};
    case 1: return {false, 0};
    default: return {};
    }
}

std::vector<std::uint8_t> NewMagnetometerBlock(double surveyMetresPerUnit)
{
    TransducerRecord r;
    r.created = 1;
    r.usedVelocity = r.calibratedVelocity = StartVelocity(surveyMetresPerUnit);
    std::vector<std::uint8_t> data = subblockfields::NewRecord(r, kTransducerSize);
    return data;
}

MagnetometerValues ReadMagnetometer(std::span<const std::uint8_t> block)
{
    const auto r = TransducerRecord::Read(block);
    MagnetometerValues v;
    v.objectId = r.objectId;
    v.channel = r.channel;
    v.nodeId = r.nodeId;
    v.slot = AnsiToUtf8(r.slot);
    return v;
}

void WriteMagnetometer(std::span<std::uint8_t> b, const MagnetometerValues& v)
{
    subblockfields::Rewrite<TransducerRecord>(b, [&](TransducerRecord& r) {
        r.objectId = v.objectId;
        r.channel = v.channel;
        r.nodeId = v.nodeId;
        r.slot = LegacyText(v.slot, kTransducerSlotChars);
    });
}

void WriteTransducerName(std::span<std::uint8_t> b, const std::string& utf8Name)
{
    subblockfields::Rewrite<TransducerRecord>(
        b, [&](TransducerRecord& r) { r.name = LegacyText(utf8Name, TransducerRecord::kNameCapacity - 1); });
}

AdcpValues ReadAdcp(std::span<const std::uint8_t> block)
{
    const auto r = AdcpRecord::Read(block);
    AdcpValues v;
    v.objectId = r.objectId;
    v.nodeId = r.nodeId;
    v.heading = r.heading;
    v.pitch = r.pitch;
    v.roll = r.roll;
    v.maxCells = r.maxCells;
    return v;
}

void WriteAdcp(std::span<std::uint8_t> b, const AdcpValues& v, std::int32_t systemId)
{
    subblockfields::Rewrite<AdcpRecord>(b, [&](AdcpRecord& r) {
        r.systemId = systemId;
        r.objectId = v.objectId;
        r.nodeId = v.nodeId;
        r.heading = v.heading;
        r.pitch = v.pitch;
        r.roll = v.roll;
        r.maxCells = v.maxCells;
        r.cleared = 0;
    });
}

}  // namespace Zel::SystemEditors
