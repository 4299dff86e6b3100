/*
 * Compares the two 576-byte parts of a record 228; a null record or one under 1168 bytes counts as
 * matching.
 */
#include "document/GeodesyHooks.h"

#include <cstring>

namespace Zel::Doc {

bool IGeodesyServices::VerticalDatumMatchesMwlm(const std::uint8_t* record228, std::size_t size) const
{
    constexpr std::size_t kPart = 576, kFirst = 16, kSecond = 592;
    if (!record228 || size < kSecond + kPart)
        return true;
    return std::memcmp(record228 + kFirst, record228 + kSecond, kPart) == 0;
}

}  // namespace Zel::Doc
