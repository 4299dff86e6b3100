// One geodetic item record of any kind: the first byte picks the kind, the rest
// is the image. An image read and written back over itself must stay the same.
#include "FuzzTarget.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "database/codecs/GeodeticRecords.h"

using namespace Zel::geo2::codecs;

namespace {

template <typename Record>
void RoundTrip(std::vector<std::uint8_t> image)
{
    Record record;
    try {
        record = Record::Read(image);
    } catch (const std::out_of_range&) {
        return;
    }
    std::vector<std::uint8_t> again = image;
    record.WriteTo(again);
    const Record second = Record::Read(again);
    std::vector<std::uint8_t> third = again;
    second.WriteTo(third);
    if (third != again)
        std::abort();
}

}  // namespace

TAMSORA_FUZZ_TARGET(geodetic_item_records)
{
    if (size == 0)
        return 0;
    const std::vector<std::uint8_t> image(data + 1, data + size);
    switch (data[0] % 16) {
    case 0: RoundTrip<DatumRecord>(image); break;
    case 1: RoundTrip<DatumKeyRecord>(image); break;
    case 2: RoundTrip<UnitConventionRecord>(image); break;
    case 3: RoundTrip<HeightSettings>(image); break;
    case 4: RoundTrip<ProjectionHeader>(image); break;
    case 5: RoundTrip<TransverseMercatorParams>(image); break;
    case 6: RoundTrip<MercatorParams>(image); break;
    case 7: RoundTrip<ConicParams>(image); break;
    case 8: RoundTrip<ObliqueMercatorParams>(image); break;
    case 9: RoundTrip<TangentPlaneParams>(image); break;
    case 10: RoundTrip<StereographicParams>(image); break;
    case 11: RoundTrip<EquirectangularParams>(image); break;
    case 12: RoundTrip<LocalGridHeader>(image); break;
    case 13: RoundTrip<DatumShiftRecord>(image); break;
    case 14: RoundTrip<RotationPointRecord>(image); break;
    default: RoundTrip<ShiftEpochRecord>(image); break;
    }
    return 0;
}
