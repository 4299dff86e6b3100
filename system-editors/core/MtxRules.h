#pragma once
// The rules of the multi-transducer echo sounder page, without widgets: its
// parameter block (221).
#include <cstdint>
#include <span>
#include <vector>

#include "database/codecs/MultiTransducerRecords.h"

namespace Zel::SystemEditors {

inline constexpr std::int32_t kMtxBlock = Zel::Codecs::MultiTransducerRecord::kId;
inline constexpr std::size_t kMtxSize = Zel::Codecs::MultiTransducerRecord::kSize;

// A fresh block 221: created flag, system id, 1485 m/s in survey units
// (single precision, stored as a double).
std::vector<std::uint8_t> NewMtxBlock(std::int32_t systemId, double metresPerUnit);

struct MtxValues {
    std::int32_t objectId = -1;
    std::int32_t svSource = 0;  // -1 neither source chosen
    double velocity = 0;
    std::int32_t draft = 0;  // 0 not used, 1 from node offsets
    bool pitchStab = false, rollStab = false, heave = false;
};
// Draft corrections above 1 read as 1.
// The block holds at least kMtxSize bytes (std::out_of_range otherwise).
MtxValues ReadMtx(std::span<const std::uint8_t> block);
void WriteMtx(std::span<std::uint8_t> block, const MtxValues& values);

}  // namespace Zel::SystemEditors

#include <functional>
#include <memory>
#include <string>

class CItemData;

namespace Zel::SystemEditors {

// The transducers of the bending table: node ids of the items' transducer
// blocks (171), sorted by node name then id. Every node keeps its own column:
// names shared by several nodes get the node id appended.
struct BendingTransducer {
    std::string label;
    std::int32_t nodeId = 0;
};
std::vector<BendingTransducer> BendingTransducers(const std::vector<std::unique_ptr<CItemData>>& items,
                                                  const std::function<std::string(std::int32_t)>& nodeName);
// The table's row count from its cell text: not a number or below 2 gives 1, above 1000 gives 1000.
std::size_t BendingRowCount(const std::string& text);

}  // namespace Zel::SystemEditors
