// Whether the template's datums include WGS 84 (or an ITRF realisation) or a
// datum on the GRS 80 ellipsoid.
#include <algorithm>
#include <span>

#include "document/SubBlockFields.h"
#include "document/ItemQueries.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/codesets/Conversions.h"

using namespace subblockfields;

namespace {

using Zel::geo2::codecs::DatumRecord;

// The datum record of a datum item, empty when it has none or it is short.
std::span<const std::uint8_t> DatumOf(const sItemData& item)
{
    const sP2Block* b = Block(item, recDatum);
    return b && Fits(b, 0, DatumRecord::kSize) ? b->Bytes() : std::span<const std::uint8_t>();
}

// Passes when the best rating reaches requiredLevel, but with exactly two rated datums a rating of
// 1 is enough. For requiredLevel 2, the ratings 0 and 1 pass, while 0, 0 and 1 fail.
template <typename Rate>
bool ReachesLevel(const CItemDataArray& items, int requiredLevel, Rate rate)
{
    std::int32_t best = 0;
    int rated = 0;
    for (const sItemData& item : items) {
        if (item.type != typeDatum)
            continue;
        const std::span<const std::uint8_t> datum = DatumOf(item);
        if (datum.empty())
            continue;
        best = std::max(best, rate(datum));
        // Only datums with a whole record are counted, so a short one does not affect the special
        // case for two.
        ++rated;
    }
    if (rated == 2)
        return best >= 1;
    return best >= requiredLevel;
}

}  // namespace

// Returns the first match in item order, or -1. Only the WGS 84 rating counts here, so a template
// can satisfy HasWgs84Datum through an ITRF datum and still have no id to return.
std::int32_t ItemQueries::FindWgs84DatumId() const
{
    for (const sItemData& item : items) {
        if (item.type != typeDatum)
            continue;
        const std::span<const std::uint8_t> datum = DatumOf(item);
        if (ClassifyWgs84Datum(datum) >= 1)
            return DatumRecord::Read(datum).id;
    }
    return -1;
}

bool ItemQueries::HasWgs84Datum(int requiredLevel) const
{
    return ReachesLevel(items, requiredLevel, [](std::span<const std::uint8_t> d) {
        // The better of the two ratings counts, so either kind of datum can reach the level.
        return std::max(ClassifyWgs84Datum(d), ClassifyItrfDatum(d));
    });
}

bool ItemQueries::HasGrs80Datum(int requiredLevel) const
{
    return ReachesLevel(items, requiredLevel, [](std::span<const std::uint8_t> d) { return ClassifyGrs80Datum(d); });
}
