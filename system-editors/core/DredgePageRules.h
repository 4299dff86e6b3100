#pragma once
// The rules of the dredging positions, production and TDS pages, without
// widgets: which rows each page shows for the main block (207), the blocks
// the pages create, the fields their rows edit, the bays and the jumps
// between the pages.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controls/core/SystemWizardPages.h"
#include "database/codecs/DredgeSystemRecords.h"

class CItemData;

namespace Zel::SystemEditors {

inline constexpr std::int32_t kBayBlock = Zel::Codecs::DredgeBayRecord::kId;
inline constexpr std::int32_t kProductionBlock = Zel::Codecs::DredgeProductionRecord::kId;
inline constexpr std::int32_t kGaussianBlock = Zel::Codecs::DredgeGaussianRecord::kId;
inline constexpr std::int32_t kTdsBlock = Zel::Codecs::DredgeTdsRecord::kId;
inline constexpr std::size_t kBaySize = Zel::Codecs::DredgeBayRecord::kSize;
inline constexpr std::size_t kProductionSize = Zel::Codecs::DredgeProductionRecord::kSize;
inline constexpr std::size_t kGaussianSize = Zel::Codecs::DredgeGaussianRecord::kSize;
inline constexpr std::size_t kTdsSize = Zel::Codecs::DredgeTdsRecord::kSize;
inline constexpr int kMaxBays = 10;
inline constexpr int kMaxLevelSensors = static_cast<int>(Zel::Codecs::DredgeTdsRecord::kMaxLevelSensors);
inline constexpr int kMaxDraftSensors = static_cast<int>(Zel::Codecs::DredgeTdsRecord::kMaxDraftSensors);

// Main block fields the pages read.
std::int32_t DredgeType(std::span<const std::uint8_t> main);
bool DredgeDensityVelocityOn(std::span<const std::uint8_t> main);
bool DredgePmoOn(std::span<const std::uint8_t> main);
bool DredgeTdsOn(std::span<const std::uint8_t> main);

// ---- Positions ----------------------------------------------------------
// Row kinds; the bay rows are 100 (centre node) to 105 (dump shape).
enum PositionRow : int {
    RowHeadNode = 0,
    RowHead2Node,
    RowRollOffset,
    RowPitchOffset,
    RowHeadingOffset,
    RowSpudPole,
    RowFallPipe,
    RowBackfillObs,
    RowBackfillArea,
    RowGrabSwitch,
    RowCurrentVelocity,
    RowCurrentDirection,
    RowBayCount,
    RowSeparator,
    RowBayNode = 100,
    RowBayVolume,
    RowBayLength,
    RowBayWidth,
    RowBaySwitch,
    RowBayShape,
};
std::vector<int> DredgePositionRows(std::int32_t type, int bays);
bool DredgeUsesHeadOffsets(std::int32_t type);
bool DredgeUsesBays(std::int32_t type);
// Label of a row; `bay` numbers the bay rows. `angleUnit` ends the current direction label.
std::string DredgePositionLabel(int kind, std::int32_t type, int bay, const std::string& angleUnit);
// The field a row edits: in the main record (block 207), or in the bay record for
// the bay rows. One pointer is set; none for a row without a field.
struct PositionRowField {
    std::int32_t* integer = nullptr;
    float* single = nullptr;  // main record numbers
    double* real = nullptr;   // bay record numbers
    // The number of a number row.
    double Number() const { return real ? *real : single ? static_cast<double>(*single) : 0.0; }
    void SetNumber(double v) const
    {
        if (real)
            *real = v;
        else if (single)
            *single = static_cast<float>(v);
    }
};
PositionRowField DredgePositionValue(Zel::Codecs::DredgeMainRecord& main, Zel::Codecs::DredgeBayRecord& bay, int kind);
// Clears the fields the positions page stores (it writes back those its rows show).
void ClearDredgePositionFields(Zel::Codecs::DredgeMainRecord& main);
// Zeroes the dredge head's heading, pitch and roll offsets.
void ClearDredgeHeadOffsets(Zel::Codecs::DredgeMainRecord& main);
// The number of bays typed, kept within the type's range (at least one for hoppers and split barges, at most 10).
int ClampBayCount(std::int64_t typed, std::int32_t type);

using BayRecord = std::array<std::uint8_t, kBaySize>;
BayRecord NewBay(int number, std::int32_t systemId, bool defaults);
// The bay blocks of the edited system, in order (blocks of another system
// are skipped). Block 207's bay count follows them; without bays a type
// with bays starts with one default bay.
std::vector<BayRecord> LoadBays(const CItemData& item, std::span<std::uint8_t> main);
// Replaces the bay blocks of the system by `bays` (other systems' blocks stay).
void WriteBays(CItemData& item, std::int32_t systemId, const std::vector<BayRecord>& bays);

// ---- Production ---------------------------------------------------------
// Row kinds 0-7 (two sensor sets), 8-15 (Gaussian model).
std::vector<int> DredgeProductionRows(std::span<const std::uint8_t> main, bool gaussianBlock);
std::vector<std::uint8_t> NewProductionBlock(std::int32_t systemId);
std::vector<std::uint8_t> NewGaussianBlock(std::int32_t systemId);
// The field a row edits: in the production record (209), or in the Gaussian
// model record (264) for rows 8 to 15. One pointer is set.
struct ProductionRowField {
    std::int32_t block = 0;  // kProductionBlock or kGaussianBlock
    std::int32_t* integer = nullptr;
    float* single = nullptr;
    double* real = nullptr;
};
ProductionRowField DredgeProductionValue(Zel::Codecs::DredgeProductionRecord& production,
                                         Zel::Codecs::DredgeGaussianRecord& gaussian, int kind);
// The observation type of a list row (0 for a number row).
std::int32_t DredgeProductionObservationType(int kind);
std::string DredgeProductionMessage(int kind);

// ---- TDS ----------------------------------------------------------------
enum TdsRow : int {
    TdsMode = 0,
    TdsObservation,
    TdsSeparator,
    TdsVolumeMode,
    TdsVolumeObs,
    TdsLoadObs,
    TdsLevelCount,
    TdsLevelObs,
    TdsSeparator2,
    TdsDisplacementMode,
    TdsDisplacementObs,
    TdsDraftCount,
    TdsDraftObs,
};
std::vector<int> DredgeTdsRows(std::span<const std::uint8_t> main, std::span<const std::uint8_t> tds);
std::vector<std::uint8_t> NewTdsBlock(std::int32_t systemId);
// The field of the record a row edits; `sensor` numbers sensor rows from 1 (null
// beyond the stored places and for rows without a field).
std::int32_t* DredgeTdsValue(Zel::Codecs::DredgeTdsRecord& tds, int kind, int sensor);
std::string DredgeTdsMessage(int kind);

// ---- Jumps (the events page is passed over) -----------------------------
Zel::Controls::SystemPage DredgePositionsNext(std::span<const std::uint8_t> main);
Zel::Controls::SystemPage DredgeTdsBack(std::span<const std::uint8_t> main);
// Whether the positions page leads on (else it is the last one).
bool DredgePositionsHasNext(std::span<const std::uint8_t> main);

}  // namespace Zel::SystemEditors
