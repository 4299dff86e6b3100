/*
 * Reads and writes the head of a header entry through one offset table that both directions share.
 */
#include "database/codecs/HeaderBlockRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

// The id follows the flag byte unaligned: 5 + 4 gives kSize, 9.
const auto kHeaderEntryHeadFields = std::tuple{
    Fields::Number{0, &HeaderEntryHead::size},
    Fields::Number{4, &HeaderEntryHead::flag},
    Fields::Number{5, &HeaderEntryHead::recordId},
};

}  // namespace

HeaderEntryHead HeaderEntryHead::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<HeaderEntryHead>(b, kHeaderEntryHeadFields);
}
void HeaderEntryHead::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kHeaderEntryHeadFields); }

}  // namespace Zel::Codecs
