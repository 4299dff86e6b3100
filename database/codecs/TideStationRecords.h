#pragma once
// Codecs of the tide station records of ATT node items: the simplified admiralty record
// (sub-block 244, 376 bytes) and the full harmonics record (sub-block 245, 1608 bytes),
// which share one 168-byte header and differ in the length of their arrays. Read takes the
// named fields; WriteTo writes them into an existing record and leaves every other byte as
// it is (FieldTable.h). Texts are in the legacy code page, as stored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "foundation/text/LatLonFormat.h"

namespace Zel::Codecs {

struct TideStationHeader {
    static constexpr std::size_t kSize = 168;
    static constexpr std::size_t kNameCapacity = 17;     // 16 characters and the terminator
    static constexpr std::size_t kCommentCapacity = 63;  // 62 and the terminator

    std::int32_t formatFlag = 0;      // simplified record: above 0 when the letter is valid
    std::int32_t referenceLevel = 0;  // 1: chart datum
    std::int32_t fixedNodeId = 0;
    std::int32_t stationRecordId = 0;
    std::string name, comment;
    DmsRecord latitude{}, longitude{};
    std::int32_t year = 0, month = 0, day = 0;
    std::int32_t timeZone = 0;  // hours
    std::int32_t unit = 0;
    std::int32_t number = 0;
    char letter = 0;
    double meanLevel = 0;  // Z0

    static TideStationHeader Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Four constituents (M2, S2, K1, O1), the 1/4 and 1/6 rows, fourteen corrections.
// A station record: the header, then the phases and amplitudes of the constituents, the two
// values of each shallow-water row and the seasonal corrections, each array filling its part
// of the record.
template <std::int32_t Id, std::size_t Size, std::size_t Constituents, std::size_t ShallowRows>
struct TideStationRecord {
    static constexpr std::int32_t kId = Id;
    static constexpr std::size_t kSize = Size;

    TideStationHeader header;
    std::array<double, Constituents> phase{}, amplitude{};
    std::array<double, ShallowRows> shallowFirst{}, shallowSecond{};
    std::array<double, 14> seasonal{};

    static TideStationRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Four constituents (M2, S2, K1, O1) and the 1/4 and 1/6 rows.
using SimplifiedAttStationRecord = TideStationRecord<244, 376, 4, 2>;
// 57 constituent slots and 26 shallow-water rows.
using FullHarmonicsStationRecord = TideStationRecord<245, 1608, 57, 26>;

}  // namespace Zel::Codecs
