/*
 * Maps three blocks of a multi-transducer echo sounder to plain structs, with one offset table per
 * block that its Read and WriteTo share. The transducer node's entry is also kept as a constant of
 * its own, so that ReadNode can fetch the node without needing the rest of the block. Bytes that
 * no table entry covers pass through a write unchanged.
 */
#include "database/codecs/MultiTransducerRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

// The gap between beamWidth, which ends at 88, and bendingMode at 176 takes in kAccuracyOffset
// (92), so writing these parameters does not disturb the accuracy record. An entry added in that
// gap would overwrite it. The slot's 11 bytes from 20 end at 31, one byte short of headingOffset
// at 32.
const auto kMtxFields = std::tuple{
    Fields::Number{0, &MultiTransducerRecord::created},
    Fields::Number{4, &MultiTransducerRecord::systemId},
    Fields::Number{8, &MultiTransducerRecord::objectId},
    Fields::Number{12, &MultiTransducerRecord::transducers},
    Fields::Text{20, MultiTransducerRecord::kSlotCapacity, &MultiTransducerRecord::slot},
    Fields::Number{32, &MultiTransducerRecord::headingOffset},
    Fields::Number{40, &MultiTransducerRecord::rollOffset},
    Fields::Number{48, &MultiTransducerRecord::pitchOffset},
    Fields::Number{56, &MultiTransducerRecord::pitchStabilised},
    Fields::Number{60, &MultiTransducerRecord::rollStabilised},
    Fields::Number{64, &MultiTransducerRecord::heaveCompensated},
    Fields::Number{68, &MultiTransducerRecord::velocitySource},
    Fields::Number{72, &MultiTransducerRecord::velocity},
    Fields::Number{80, &MultiTransducerRecord::draftCorrection},
    Fields::Number{84, &MultiTransducerRecord::beamWidth},
    Fields::Number{176, &MultiTransducerRecord::bendingMode},
    Fields::Number{180, &MultiTransducerRecord::bendingObservation1},
    Fields::Number{184, &MultiTransducerRecord::bendingObservation2},
    Fields::Number{188, &MultiTransducerRecord::bendingUnit},
};

const auto kPointFields = std::tuple{
    Fields::Number{0, &BendingPointRecord::systemId},    Fields::Number{4, &BendingPointRecord::node},
    Fields::Number{8, &BendingPointRecord::index},       Fields::Number{12, &BendingPointRecord::input},
    Fields::Number{16, &BendingPointRecord::correction},
};

// Named apart from the table so that the full read, ReadNode and the assertion below use one
// offset; constexpr is what lets the assertion evaluate it.
constexpr Fields::Number kNode{4, &TransducerNodeRecord::node};
const auto kTransducerNodeFields = std::tuple{
    Fields::Number{0, &TransducerNodeRecord::systemId},
    kNode,
    Fields::Text{16, TransducerNodeRecord::kSlotCapacity, &TransducerNodeRecord::slot},
};
// Ties the length promised to callers to the layout: offset 4 plus 4 bytes gives 8. Moving or
// widening the node stops the build until kNodeEnd follows.
static_assert(kNode.offset + sizeof(TransducerNodeRecord::node) == TransducerNodeRecord::kNodeEnd);

}  // namespace

MultiTransducerRecord MultiTransducerRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<MultiTransducerRecord>(b, kMtxFields);
}
void MultiTransducerRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kMtxFields); }
BendingPointRecord BendingPointRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<BendingPointRecord>(b, kPointFields);
}
void BendingPointRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kPointFields); }
TransducerNodeRecord TransducerNodeRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<TransducerNodeRecord>(b, kTransducerNodeFields);
}
void TransducerNodeRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kTransducerNodeFields); }
std::int32_t TransducerNodeRecord::ReadNode(std::span<const std::uint8_t> b)
{
    // The one-entry table touches bytes 4 to 7 only, so an 8-byte block is enough, whereas the
    // full table also needs the slot's bytes from 16 to 26. The other members of the temporary
    // record keep their defaults and are dropped.
    return Fields::Read<TransducerNodeRecord>(b, std::tuple{kNode}).node;
}

}  // namespace Zel::Codecs
