/*
 * Maps a multibeam echo sounder's parameter block and its range correction block to structs, each
 * through one offset table used for both reading and writing. The two records are independent
 * here: both carry the system identifier, and matching them is left to the caller. Codes, angles
 * and factors pass through as stored.
 */
#include "database/codecs/MultibeamRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

// Widths follow the member types, so changing a type changes the layout: maxBeams is 16 bits and
// fills bytes 8 and 9 only, and velocity is a float of four bytes, where the multi-transducer
// block holds a double. pitchObservation and velocityObservation end at 112 and 116; the accuracy
// record starts at that same 116 (kAccuracyOffset), and the table resumes at 200, so WriteTo
// leaves the bytes between as they are.
const auto kMultibeamFields = std::tuple{
    Fields::Number{0, &MultibeamRecord::created},
    Fields::Number{4, &MultibeamRecord::systemId},
    Fields::Number{8, &MultibeamRecord::maxBeams},
    Fields::Text{16, MultibeamRecord::kSlotCapacity, &MultibeamRecord::slot},
    Fields::Number{28, &MultibeamRecord::setup},
    Fields::Number{32, &MultibeamRecord::txNode},
    Fields::Number{36, &MultibeamRecord::rxNode},
    Fields::Number{40, &MultibeamRecord::txHeading},
    Fields::Number{44, &MultibeamRecord::rxHeading},
    Fields::Number{48, &MultibeamRecord::txRoll},
    Fields::Number{52, &MultibeamRecord::rxRoll},
    Fields::Number{56, &MultibeamRecord::txPitch},
    Fields::Number{60, &MultibeamRecord::rxPitch},
    Fields::Number{64, &MultibeamRecord::pitchStabilised},
    Fields::Number{68, &MultibeamRecord::rollStabilised},
    Fields::Number{72, &MultibeamRecord::heaveCompensated},
    Fields::Number{76, &MultibeamRecord::velocitySource},
    Fields::Number{80, &MultibeamRecord::velocity},
    Fields::Number{84, &MultibeamRecord::beamAlong},
    Fields::Number{88, &MultibeamRecord::beamAcross},
    Fields::Number{92, &MultibeamRecord::minSteering},
    Fields::Number{96, &MultibeamRecord::rangeObservation},
    Fields::Number{100, &MultibeamRecord::headingObservation},
    Fields::Number{104, &MultibeamRecord::rollObservation},
    Fields::Number{108, &MultibeamRecord::pitchObservation},
    Fields::Number{112, &MultibeamRecord::velocityObservation},
    Fields::Number{200, &MultibeamRecord::beamCorrection},
    Fields::Number{204, &MultibeamRecord::tiltCorrection},
    Fields::Number{208, &MultibeamRecord::rangeCorrectionMode},
    Fields::Number{212, &MultibeamRecord::manufacturer},
    Fields::Number{216, &MultibeamRecord::model},
};

// Bytes 4 to 15 and those from 32 to kSize (72) have no entry. A write into an existing block
// keeps them, so a caller that changes a correction should start from the stored block and not
// from a zeroed one.
const auto kRangeFields = std::tuple{
    Fields::Number{0, &MultibeamRangeRecord::systemId},
    Fields::Number{16, &MultibeamRangeRecord::rangeCorrection},
    Fields::Number{24, &MultibeamRangeRecord::scale},
};

}  // namespace

MultibeamRecord MultibeamRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<MultibeamRecord>(b, kMultibeamFields);
}
void MultibeamRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kMultibeamFields); }
MultibeamRangeRecord MultibeamRangeRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<MultibeamRangeRecord>(b, kRangeFields);
}
void MultibeamRangeRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kRangeFields); }

}  // namespace Zel::Codecs
