#include "system-editors/core/MbeRules.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "database/codecs/MultibeamRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/items/ItemData.h"
#include "document/BlockRecords.h"
#include "foundation/charset/Charset.h"
#include "system-editors/core/RecordText.h"
#include "system-editors/core/SensorPageRules.h"
#include "systems/drivers/MultibeamDevices.h"

namespace Zel::SystemEditors {

namespace {

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;
using Zel::Codecs::MultibeamRangeRecord;
using Zel::Codecs::MultibeamRecord;
using Zel::Codecs::ObservationDefinitionRecord;

std::uint8_t* BlockOf(const CItemData& item, std::int32_t type, std::size_t size)
{
    const sP2Block* entry = GetItemRecordBlockEntry(item.Record(), type, 1);
    return entry && entry->length >= static_cast<std::int32_t>(size) ? entry->Data() : nullptr;
}

}  // namespace

std::vector<std::uint8_t> NewMbeBlock(std::int32_t systemId, std::int32_t maxBeams, double metresPerUnit)
{
    MultibeamRecord r;
    r.created = 1;
    r.systemId = systemId;
    r.maxBeams = static_cast<std::uint16_t>(maxBeams);
    r.setup = MultibeamRecord::kOneAcousticCentre;
    r.velocity = StartVelocity(metresPerUnit);
    r.headingObservation = r.rollObservation = r.pitchObservation = -1;
    std::vector<std::uint8_t> b = subblockfields::NewRecord(r, kMbeSize);
    return b;
}

MbeValues ReadMbe(std::span<const std::uint8_t> block)
{
    const auto r = MultibeamRecord::Read(block);
    MbeValues v;
    v.maxBeams = r.maxBeams;
    v.slot = r.slot;
    v.setup = r.setup;
    v.txNode = r.txNode;
    v.rxNode = r.rxNode;
    v.txHeading = r.txHeading;
    v.rxHeading = r.rxHeading;
    v.txRoll = r.txRoll;
    v.rxRoll = r.rxRoll;
    v.txPitch = r.txPitch;
    v.rxPitch = r.rxPitch;
    v.pitchStab = r.pitchStabilised != 0;
    v.rollStab = r.rollStabilised != 0;
    v.heave = r.heaveCompensated != 0;
    v.svSource = r.velocitySource;
    v.velocity = r.velocity;
    v.manufacturer = r.manufacturer;
    v.model = r.model;
    return v;
}

void CopyTxToRx(MbeValues& v)
{
    v.rxNode = v.txNode;
    v.rxHeading = v.txHeading;
    v.rxRoll = v.txRoll;
    v.rxPitch = v.txPitch;
}

void WriteMbe(std::span<std::uint8_t> b, MbeValues v)
{
    if (v.setup == 1)
        CopyTxToRx(v);
    subblockfields::Rewrite<MultibeamRecord>(b, [&](MultibeamRecord& r) {
        r.maxBeams = static_cast<std::uint16_t>(std::clamp(v.maxBeams, 0, 65535));
        r.slot = LegacyText(v.slot, MultibeamRecord::kSlotCapacity - 1);
        r.setup = v.setup;
        r.txNode = v.txNode;
        r.rxNode = v.rxNode;
        r.txHeading = v.txHeading;
        r.rxHeading = v.rxHeading;
        r.txRoll = v.txRoll;
        r.rxRoll = v.rxRoll;
        r.txPitch = v.txPitch;
        r.rxPitch = v.rxPitch;
        r.pitchStabilised = v.pitchStab ? 1 : 0;
        r.rollStabilised = v.rollStab ? 1 : 0;
        r.heaveCompensated = v.heave ? 1 : 0;
        r.velocitySource = v.svSource;
        r.velocity = v.velocity;
        r.manufacturer = v.manufacturer;
        r.model = v.model;
    });
}

std::int32_t NormaliseSetup(std::int32_t setup) { return setup <= 0 ? 1 : (setup >= 3 ? 2 : setup); }

std::vector<int> MbeRowKinds(std::int32_t setup)
{
    std::vector<int> kinds{kRowObject, kRowSetup, kRowSeparator};
    if (setup < 2)
        kinds.insert(kinds.end(), {kRowNode, kRowRoll, kRowPitch, kRowHeading});
    else
        kinds.insert(kinds.end(), {kRowTxNode, kRowTxRoll, kRowTxPitch, kRowTxHeading, kRowSeparator, kRowRxNode,
                                   kRowRxRoll, kRowRxPitch, kRowRxHeading});
    return kinds;
}

std::string MbeRowLabel(int kind)
{
    switch (kind) {
    case kRowObject: return "Object";
    case kRowSetup: return "Transducer Setup";
    case kRowNode: return "Transducer Node";
    case kRowRoll: return "Roll offset";
    case kRowPitch: return "Pitch offset";
    case kRowHeading: return "Heading offset";
    case kRowTxNode: return "Transducer node TX";
    case kRowTxRoll: return "TX - Roll offset";
    case kRowTxPitch: return "TX - Pitch offset";
    case kRowTxHeading: return "TX - Heading offset";
    case kRowRxNode: return "Transducer node RX";
    case kRowRxRoll: return "RX - Roll offset";
    case kRowRxPitch: return "RX - Pitch offset";
    case kRowRxHeading: return "RX - Heading offset";
    default: return "";
    }
}

bool IsMbeOffsetRow(int kind)
{
    return (kind >= kRowRoll && kind <= kRowHeading) || (kind >= kRowTxRoll && kind <= kRowTxHeading) ||
           (kind >= kRowRxRoll && kind <= kRowRxHeading);
}

bool IsMbeNodeRow(int kind) { return kind == kRowNode || kind == kRowTxNode || kind == kRowRxNode; }

float& MbeAngle(MbeValues& v, int kind)
{
    switch (kind) {
    case kRowRoll:
    case kRowTxRoll: return v.txRoll;
    case kRowPitch:
    case kRowTxPitch: return v.txPitch;
    case kRowRxRoll: return v.rxRoll;
    case kRowRxPitch: return v.rxPitch;
    case kRowRxHeading: return v.rxHeading;
    default: return v.txHeading;
    }
}

std::int32_t& MbeNode(MbeValues& v, int kind) { return kind == kRowRxNode ? v.rxNode : v.txNode; }

namespace {

// As a decimal conversion that allows leading blanks and ignores trailing text.
std::optional<std::int32_t> LeadingInteger(const std::string& text, std::string& error)
{
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos) {
        error = "invalid stoi argument";
        return std::nullopt;
    }
    if (text[i] == '+' && i + 1 < text.size() && text[i + 1] != '-')
        ++i;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (ec == std::errc::invalid_argument) {
        error = "invalid stoi argument";
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range) {
        error = "stoi argument out of range";
        return std::nullopt;
    }
    (void)end;
    return value;
}

}  // namespace

MbeModelCodes ParseMbeModel(const std::string& manufacturer, const std::string& model)
{
    MbeModelCodes codes;
    if (manufacturer.empty() || model.empty())
        return codes;
    std::string error;
    const std::optional<std::int32_t> m = LeadingInteger(manufacturer, error);
    const std::optional<std::int32_t> n = m ? LeadingInteger(model, error) : std::nullopt;
    if (!m || !n) {
        codes.error = "Error occurred when trying to process MBES manufacturer or model: " + error;
        return codes;
    }
    codes.manufacturer = *m;
    codes.model = *n;
    return codes;
}

std::optional<std::int32_t> ForcedMbeSetup(std::int32_t manufacturer, std::int32_t model)
{
    bool reference = false;
    if (!GetKongsbergModelOptions(manufacturer, model, reference))
        return std::nullopt;
    return reference ? 1 : 2;
}

ComboList MbeSetupChoices(std::optional<std::int32_t> forced)
{
    if (!forced)
        return {{"Assume Common Acoustic Center", 1}, {"Separate transmit (TX) and receive (RX) elements", 2}};
    if (*forced == 1)
        return {{"Transducer reference position", 1}};
    return {{"Separate transmit (TX) and receive (RX) elements", 2}};
}

MbeSlotRule MbeSlotFor(std::int32_t head, std::int32_t stored)
{
    switch (head) {
    case 1: return {2, false};
    case 2: return {stored, true};
    default: return {1, false};
    }
}

std::int32_t SlotNumber(const std::string& text)
{
    std::string ignored;
    return LeadingInteger(text, ignored).value_or(0);
}

MbeObservationLists CollectMbeObservations(const std::vector<sItemData>& items, bool velocityAllowed,
                                           std::int32_t txNode, std::int32_t rxNode)
{
    MbeObservationLists lists;
    lists.velocity.push_back({velocityAllowed ? "Not Used" : "Not Available", 0});
    for (const sItemData& item : items) {
        if (item.type != typeObservation)
            continue;
        const sP2Block* entry = GetItemRecordBlockEntry(item, ObservationDefinitionRecord::kId, 1);
        if (!entry || entry->length < static_cast<std::int32_t>(ObservationDefinitionRecord::kSize))
            continue;
        const auto d = ObservationDefinitionRecord::Read(ConstBytes(entry->Data(), ObservationDefinitionRecord::kSize));
        const std::int32_t type = d.type;
        const std::int32_t id = d.id;
        const std::int32_t node = d.node;
        const std::string name = AnsiToUtf8(d.name);
        const bool atTransducer = node == txNode || node == rxNode;
        if (type == 81 && velocityAllowed) {
            lists.velocity.push_back({name, id});
            lists.velocityPresent = true;
        } else if (type == 8 && atTransducer) {
            lists.angle.push_back({name, id});
            lists.anglePresent = true;
        } else if (type == 1 && atTransducer) {
            lists.range.push_back({name, id});
            lists.rangePresent = true;
        }
    }
    for (ComboList* list : {&lists.angle, &lists.range}) {
        std::stable_sort(list->begin(), list->end(),
                         [](const ComboItem& a, const ComboItem& b) { return a.text < b.text; });
        if (list->empty())
            list->push_back({"Not Available", 0});
    }
    return lists;
}

MbeCorrections ReadMbeCorrections(const CItemData& item)
{
    MbeCorrections c;
    if (const std::uint8_t* p = BlockOf(item, kMbeBlock, kMbeSize)) {
        const auto r = MultibeamRecord::Read(ConstBytes(p, kMbeSize));
        c.rangeObs = r.rangeObservation;
        c.headingObs = r.headingObservation;
        c.rollObs = r.rollObservation;
        c.pitchObs = r.pitchObservation;
        c.velocityObs = r.velocityObservation;
        c.beam = r.beamCorrection;
        c.tilt = r.tiltCorrection;
        c.rangeMode = r.rangeCorrectionMode;
    }
    if (const std::uint8_t* p = BlockOf(item, kMbeRangeBlock, kMbeRangeSize)) {
        const auto r = MultibeamRangeRecord::Read(ConstBytes(p, kMbeRangeSize));
        c.rangeCorrection = r.rangeCorrection;
        c.scale = r.scale;
    }
    return c;
}

void WriteMbeCorrections(CItemData& item, const MbeCorrections& c, std::int32_t systemId)
{
    if (std::uint8_t* p = BlockOf(item, kMbeBlock, kMbeSize)) {
        const Bytes b(p, kMbeSize);
        subblockfields::Rewrite<MultibeamRecord>(b, [&](MultibeamRecord& r) {
            r.rangeObservation = c.rangeObs;
            r.headingObservation = c.headingObs;
            r.rollObservation = c.rollObs;
            r.pitchObservation = c.pitchObs;
            r.velocityObservation = c.velocityObs;
            r.beamCorrection = c.beam;
            r.tiltCorrection = c.tilt;
            r.rangeCorrectionMode = c.rangeMode;
        });
    }
    if (!GetItemRecordBlockEntry(item.Record(), kMbeRangeBlock, 1)) {
        const std::vector<std::uint8_t> zeros(kMbeRangeSize, 0);
        item.AddBlock(kMbeRangeBlock, zeros.data(), static_cast<std::int32_t>(zeros.size()));
    }
    if (std::uint8_t* p = BlockOf(item, kMbeRangeBlock, kMbeRangeSize)) {
        const Bytes b(p, kMbeRangeSize);
        subblockfields::Rewrite<MultibeamRangeRecord>(b, [&](MultibeamRangeRecord& r) {
            r.systemId = systemId;
            r.scale = c.scale;
            r.rangeCorrection = c.rangeCorrection;
        });
    }
}

}  // namespace Zel::SystemEditors
