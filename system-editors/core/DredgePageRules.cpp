#include "system-editors/core/DredgePageRules.h"

#include <algorithm>
#include <span>

#include "database/codecs/DredgeSystemRecords.h"
#include "database/items/ItemData.h"
#include "document/BlockRecords.h"
#include "objects/dredging/DredgeTypes.h"

namespace Zel::SystemEditors {

namespace {

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;
namespace D = Zel::Dredging;

using Zel::Codecs::DredgeBayRecord;
using Zel::Codecs::DredgeGaussianRecord;
using Zel::Codecs::DredgeMainRecord;
using Zel::Codecs::DredgeProductionRecord;
using Zel::Codecs::DredgeTdsRecord;

DredgeMainRecord Main(std::span<const std::uint8_t> main) { return DredgeMainRecord::Read(main); }

}  // namespace

std::int32_t DredgeType(std::span<const std::uint8_t> main) { return Main(main).type; }
bool DredgeDensityVelocityOn(std::span<const std::uint8_t> main) { return Main(main).densityVelocity != 0; }
bool DredgeTdsOn(std::span<const std::uint8_t> main) { return Main(main).tds != 0; }
bool DredgePmoOn(std::span<const std::uint8_t> main) { return Main(main).pmo != 0; }

bool DredgeUsesHeadOffsets(std::int32_t type) { return D::HasDredgeHeadNode(type); }
bool DredgeUsesBays(std::int32_t type) { return D::IsHopperBargeOrDumper(type); }

std::vector<int> DredgePositionRows(std::int32_t type, int bays)
{
    std::vector<int> rows;
    if (D::HasDredgeHeadNode(type))
        rows.push_back(RowHeadNode);
    if (D::IsTwoHeadHopper(type))
        rows.push_back(RowHead2Node);
    if (DredgeUsesHeadOffsets(type))
        rows.insert(rows.end(), {RowRollOffset, RowPitchOffset, RowHeadingOffset});
    if (D::IsCutterOrBackhoe(type))
        rows.push_back(RowSpudPole);
    if (D::IsFallPipeRovDredge(type))
        rows.push_back(RowFallPipe);
    if (D::IsGrabOrBackhoe(type)) {
        rows.insert(rows.end(), {RowSeparator, RowBackfillObs, RowBackfillArea});
        if (type == D::DredgeGrab)
            rows.push_back(RowGrabSwitch);
    }
    if (DredgeUsesBays(type)) {
        rows.insert(rows.end(), {RowCurrentVelocity, RowCurrentDirection, RowSeparator, RowBayCount});
        for (int bay = 0; bay < bays; ++bay)
            rows.insert(rows.end(),
                        {RowSeparator, RowBayNode, RowBayVolume, RowBayLength, RowBayWidth, RowBaySwitch, RowBayShape});
    }
    return rows;
}

std::string DredgePositionLabel(int kind, std::int32_t type, int bay, const std::string& angleUnit)
{
    const std::string b = "Bay" + std::to_string(bay);
    switch (kind) {
    case RowHeadNode: return D::IsTwoHeadHopper(type) ? "Dredge Head1 Node" : "Dredge Head Node";
    case RowHead2Node: return "Dredge Head2 Node";
    case RowRollOffset: return "Dredge Head Roll Offset";
    case RowPitchOffset: return "Dredge Head Pitch Offset";
    case RowHeadingOffset: return "Dredge Head Heading Offset";
    case RowSpudPole: return "Spud Pole Node";
    case RowFallPipe: return "Fall Pipe Node";
    case RowBackfillObs: return "Back fill observation";
    case RowBackfillArea: return "Back fill Area Size";
    case RowGrabSwitch: return "Grab Open Switch";
    case RowCurrentVelocity: return "Current Velocity (m/s)";
    case RowCurrentDirection: return "Current True Direction (" + angleUnit + ")";
    case RowBayCount: return "Number of Bays";
    case RowBayNode: return b + " Center Node";
    case RowBayVolume: return b + " Volume";
    case RowBayLength: return b + " Length";
    case RowBayWidth: return b + " Width";
    case RowBaySwitch: return b + " Open/Close Switch";
    case RowBayShape: return b + " Dump Shape";
    default: return {};
    }
}

PositionRowField DredgePositionValue(DredgeMainRecord& m, DredgeBayRecord& b, int kind)
{
    switch (kind) {
    case RowHeadNode:
    case RowFallPipe: return {&m.headNode};
    case RowHead2Node: return {&m.head2Node};
    case RowRollOffset: return {nullptr, &m.headRoll};
    case RowPitchOffset: return {nullptr, &m.headPitch};
    case RowHeadingOffset: return {nullptr, &m.headHeading};
    case RowSpudPole: return {&m.spudPoleNode};
    case RowBackfillObs: return {&m.backfillObservation};
    case RowBackfillArea: return {nullptr, &m.backfillArea};
    case RowGrabSwitch: return {&m.grabSwitchObservation};
    case RowCurrentVelocity: return {&m.currentVelocityObservation};
    case RowCurrentDirection: return {&m.currentDirectionObservation};
    case RowBayCount: return {&m.bays};
    case RowBayNode: return {&b.centreNode};
    case RowBayVolume: return {nullptr, nullptr, &b.volume};
    case RowBayLength: return {nullptr, nullptr, &b.length};
    case RowBayWidth: return {nullptr, nullptr, &b.width};
    case RowBayShape: return {&b.dumpShape};
    case RowBaySwitch: return {&b.switchObservation};
    default: return {};
    }
}

void ClearDredgePositionFields(DredgeMainRecord& m)
{
    m.headNode = m.head2Node = m.spudPoleNode = m.backfillObservation = m.grabSwitchObservation = m.bays = 0;
    m.currentVelocityObservation = m.currentDirectionObservation = 0;
    ClearDredgeHeadOffsets(m);
    m.backfillArea = 0.0f;
}

void ClearDredgeHeadOffsets(DredgeMainRecord& m) { m.headHeading = m.headPitch = m.headRoll = 0.0f; }

int ClampBayCount(std::int64_t typed, std::int32_t type)
{
    return static_cast<int>(std::clamp<std::int64_t>(typed, D::IsHopperOrSplitBarge(type) ? 1 : 0, kMaxBays));
}

BayRecord NewBay(int number, std::int32_t systemId, bool defaults)
{
    BayRecord bay{};
    DredgeBayRecord r;
    r.number = number;
    r.systemId = systemId;
    if (defaults) {
        r.volume = 1000.0;
        r.length = 20.0;
        r.width = 10.0;
    }
    subblockfields::Put(bay, r);
    return bay;
}

std::vector<BayRecord> LoadBays(const CItemData& item, std::span<std::uint8_t> m)
{
    auto record = DredgeMainRecord::Read(m);
    const std::int32_t id = record.systemId;
    std::vector<BayRecord> bays;
    for (int n = 1;; ++n) {
        const sP2Block* entry = GetItemRecordBlockEntry(item.Record(), kBayBlock, n);
        if (!entry)
            break;
        if (entry->length < static_cast<std::int32_t>(kBaySize))
            continue;
        BayRecord bay;
        std::copy_n(entry->Data(), kBaySize, bay.begin());
        // A block of another system is left alone, not taken as a reason to drop the others.
        if (DredgeBayRecord::Read(bay).systemId == id)
            bays.push_back(bay);
    }
    record.bays = static_cast<std::int32_t>(bays.size());
    if (bays.empty() && DredgeUsesBays(record.type)) {
        record.bays = 1;
        bays.push_back(NewBay(1, id, true));
    }
    subblockfields::Put(m, record);
    return bays;
}

void WriteBays(CItemData& item, std::int32_t systemId, const std::vector<BayRecord>& bays)
{
    // Blocks of other systems stay, in front of the edited system's.
    std::vector<BayRecord> foreign;
    for (int n = 1;; ++n) {
        const sP2Block* entry = GetItemRecordBlockEntry(item.Record(), kBayBlock, n);
        if (!entry)
            break;
        if (entry->length < static_cast<std::int32_t>(kBaySize))
            continue;
        BayRecord b;
        std::copy_n(entry->Data(), kBaySize, b.begin());
        if (DredgeBayRecord::Read(b).systemId != systemId)
            foreign.push_back(b);
    }
    item.DeleteBlocksOfType(kBayBlock);
    foreign.insert(foreign.end(), bays.begin(), bays.end());
    for (const BayRecord& b : foreign)
        item.AddBlock(kBayBlock, b.data(), static_cast<std::int32_t>(kBaySize));
}

std::vector<int> DredgeProductionRows(std::span<const std::uint8_t> main, bool gaussianBlock)
{
    const std::int32_t type = DredgeType(main);
    const int sets = D::GetDredgeDensityVelocitySensorCount(type);
    std::vector<int> rows;
    for (int set = 0; set < sets && set < 2; ++set) {
        if (DredgeDensityVelocityOn(main))
            rows.insert(rows.end(), {set * 4, set * 4 + 1, set * 4 + 2});
        if (DredgePmoOn(main))
            rows.push_back(set * 4 + 3);
    }
    if (D::IsFallPipeRovDredge(type) && gaussianBlock)
        for (int kind = 8; kind <= 15; ++kind)
            rows.push_back(kind);
    return rows;
}

std::vector<std::uint8_t> NewProductionBlock(std::int32_t systemId)
{
    DredgeProductionRecord r;
    r.systemId = systemId;
    r.pipeDiameter1 = r.pipeDiameter2 = 1.0;
    std::vector<std::uint8_t> b = subblockfields::NewRecord(r, kProductionSize);
    return b;
}

std::vector<std::uint8_t> NewGaussianBlock(std::int32_t systemId)
{
    DredgeGaussianRecord r;
    r.created = 1;
    r.systemId = systemId;
    r.cellSize = 0.5f;
    std::vector<std::uint8_t> b = subblockfields::NewRecord(r, kGaussianSize);
    return b;
}

ProductionRowField DredgeProductionValue(DredgeProductionRecord& p, DredgeGaussianRecord& g, int kind)
{
    switch (kind) {
    case 0: return {kProductionBlock, &p.density1};
    case 1: return {kProductionBlock, &p.velocity1};
    case 2: return {kProductionBlock, nullptr, nullptr, &p.pipeDiameter1};
    case 3: return {kProductionBlock, &p.pmoValve1};
    case 4: return {kProductionBlock, &p.density2};
    case 5: return {kProductionBlock, &p.velocity2};
    case 6: return {kProductionBlock, nullptr, nullptr, &p.pipeDiameter2};
    case 7: return {kProductionBlock, &p.pmoValve2};
    case 15: return {kGaussianBlock, nullptr, &g.cellSize};
    default:
        if (kind >= 8 && kind < 15)
            return {kGaussianBlock, &g.observations[static_cast<std::size_t>(kind - 8)]};
        return {};
    }
}

std::int32_t DredgeProductionObservationType(int kind)
{
    if (kind >= 8 && kind <= 14)
        return 61;
    static constexpr std::int32_t kTypes[] = {82, 83, 0, 85};
    return kind >= 0 && kind < 8 ? kTypes[kind % 4] : 0;
}

std::string DredgeProductionMessage(int kind)
{
    if (kind >= 8)
        return "Please select a Gaussian parameter observation";
    switch (kind % 4) {
    case 0: return "Please select a mixture density observation";
    case 1: return "Please select a mixture velocity observation";
    default: return "Please select a Poor Mixture Overboard (PMO) observation";
    }
}

std::vector<int> DredgeTdsRows(std::span<const std::uint8_t> main, std::span<const std::uint8_t> tds)
{
    std::vector<int> rows;
    if (!DredgeTdsOn(main) || tds.empty())
        return rows;
    const auto t = DredgeTdsRecord::Read(tds);
    rows.push_back(TdsMode);
    if (t.mode == 1) {
        rows.push_back(TdsObservation);
        return rows;
    }
    rows.insert(rows.end(), {TdsSeparator, TdsVolumeMode});
    switch (t.volumeMode) {
    case 0: rows.push_back(TdsVolumeObs); break;
    case 2: rows.push_back(TdsLoadObs); break;
    default:
        rows.push_back(TdsLevelCount);
        rows.insert(rows.end(), static_cast<std::size_t>(std::clamp(t.levelSensors, 0, kMaxLevelSensors)), TdsLevelObs);
    }
    rows.insert(rows.end(), {TdsSeparator2, TdsDisplacementMode});
    switch (t.displacementMode) {
    case 1:
        rows.push_back(TdsDraftCount);
        rows.insert(rows.end(), static_cast<std::size_t>(std::clamp(t.draftSensors, 0, kMaxDraftSensors)), TdsDraftObs);
        break;
    case 2: rows.push_back(TdsDisplacementObs); break;
    default: break;
    }
    return rows;
}

std::vector<std::uint8_t> NewTdsBlock(std::int32_t systemId)
{
    DredgeTdsRecord r;
    r.systemId = systemId;
    std::vector<std::uint8_t> b = subblockfields::NewRecord(r, kTdsSize);
    return b;
}

std::int32_t* DredgeTdsValue(DredgeTdsRecord& t, int kind, int sensor)
{
    const auto element = [](auto& values, int n) -> std::int32_t* {
        return n >= 1 && static_cast<std::size_t>(n) <= values.size() ? &values[static_cast<std::size_t>(n - 1)]
                                                                      : nullptr;
    };
    switch (kind) {
    case TdsMode: return &t.mode;
    case TdsObservation: return &t.tdsObservation;
    case TdsVolumeMode: return &t.volumeMode;
    case TdsDisplacementMode: return &t.displacementMode;
    case TdsVolumeObs: return &t.volumeObservation;
    case TdsLoadObs: return &t.loadObservation;
    case TdsDisplacementObs: return &t.displacementObservation;
    case TdsLevelCount: return &t.levelSensors;
    case TdsDraftCount: return &t.draftSensors;
    case TdsLevelObs: return element(t.levelObservations, sensor);
    case TdsDraftObs: return element(t.draftObservations, sensor);
    default: return nullptr;
    }
}

std::string DredgeTdsMessage(int kind)
{
    switch (kind) {
    case TdsMode: return "Please select the TDS calculation mode";
    case TdsObservation: return "Please select a TDS observation";
    case TdsVolumeMode: return "Please select the volume mode";
    case TdsVolumeObs: return "Please select a volume observation";
    case TdsLoadObs: return "Please select a load observation";
    case TdsLevelObs: return "Please select a hopper level observation";
    case TdsDisplacementMode: return "Please select the displacement mode";
    case TdsDisplacementObs: return "Please select a displacement observation";
    case TdsDraftObs: return "Please select a draft observation";
    case TdsLevelCount: return "Number of hopper level sensors may not be zero";
    case TdsDraftCount: return "Number of draft sensors may not be zero";
    default: return {};
    }
}

bool DredgePositionsHasNext(std::span<const std::uint8_t> main)
{
    return DredgeTdsOn(main) || DredgePmoOn(main) || DredgeDensityVelocityOn(main) ||
           D::IsFallPipeRovDredge(DredgeType(main));
}

Zel::Controls::SystemPage DredgePositionsNext(std::span<const std::uint8_t> main)
{
    using Zel::Controls::SystemPage;
    return DredgeDensityVelocityOn(main) || DredgePmoOn(main) || D::IsFallPipeRovDredge(DredgeType(main))
               ? SystemPage::ParamDredgeProduction
               : SystemPage::ParamDredgeTDS;
}

Zel::Controls::SystemPage DredgeTdsBack(std::span<const std::uint8_t> main)
{
    using Zel::Controls::SystemPage;
    return DredgeDensityVelocityOn(main) || DredgePmoOn(main) ? SystemPage::ParamDredgeProduction
                                                              : SystemPage::ParamDredgePos;
}

}  // namespace Zel::SystemEditors
