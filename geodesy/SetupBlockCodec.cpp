/*
 * Reads and writes the set-up block through tables that pair a byte offset with a member, so both
 * directions use the same layout. Images adds a field kind for runs of equal-sized record copies;
 * its overloads stand in the namespace of the other field kinds, where lookup by argument type
 * finds them. The projection table also forms the front of the full table, which lets
 * ReadProjection work on the leading bytes alone.
 */
#include "geodesy/SetupBlockCodec.h"

#include <algorithm>

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs::Fields {

// Count images of Size bytes one after the other from `offset`, copied as they are.
template <typename Record, std::size_t Size, std::size_t Count>
struct Images {
    std::size_t offset;
    std::array<std::array<std::uint8_t, Size>, Count> Record::*member;
};
// Size and Count are deduced from the member's type, so a table row cannot contradict it: the
// datums member gives 72 and 5.
template <typename Record, std::size_t Size, std::size_t Count>
Images(std::size_t, std::array<std::array<std::uint8_t, Size>, Count> Record::*) -> Images<Record, Size, Count>;

template <typename Record, std::size_t Size, std::size_t Count>
void ReadField(const Images<Record, Size, Count>& f, Record& r, le::ConstBytes b)
{
    // The copy below tests no bounds, so the whole run is checked first. For the datums that is
    // 232 + 5 * 72 = 592 bytes, with the image at index 2 starting at 376.
    le::CheckRange(b.size(), f.offset, Size * Count);
    for (std::size_t i = 0; i < Count; ++i)
        std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(f.offset + Size * i), Size, (r.*f.member)[i].begin());
}

template <typename Record, std::size_t Size, std::size_t Count>
void WriteField(const Images<Record, Size, Count>& f, const Record& r, le::Bytes b)
{
    // Checked before the first image is copied, so a target too short for the run gets none of it.
    le::CheckRange(b.size(), f.offset, Size * Count);
    for (std::size_t i = 0; i < Count; ++i)
        std::copy((r.*f.member)[i].begin(), (r.*f.member)[i].end(),
                  b.begin() + static_cast<std::ptrdiff_t>(f.offset + Size * i));
}

}  // namespace Zel::Codecs::Fields

namespace ClassicCodecs {

namespace Fields = Zel::Codecs::Fields;

namespace {

using Sb = SetupBlockRecord;
namespace At = SetupBlock;

// The last field here, the 2-byte grid method at 230, ends at 232, which is kProjectionSize. A row
// reaching past that would break ReadProjection on a buffer of just that size.
const auto kSetupProjectionFields = std::tuple{
    Fields::Number{At::kProjectionType, &Sb::projectionType},
    Fields::Number{At::kLocalGridKind, &Sb::localGridKind},
    Fields::Array{At::kParameters, &Sb::parameters},
    Fields::Array{At::kLocalParameters, &Sb::localParameters},
    Fields::Chars{At::kName, At::kNameSize - 1, &Sb::projectionName},
    Fields::Number{At::kGridCode, &Sb::gridCode},
    Fields::Number{At::kGridMethod, &Sb::gridMethod},
};

// Bytes without a row, such as 592 to 879 between the datums and the shifts, are skipped on
// reading and keep their content on writing. The length factor at 3072 fills the last 8 of the
// 3080 bytes.
const auto kSetupBlockFields =
    std::tuple_cat(kSetupProjectionFields, std::tuple{
                                               Fields::Images{At::kDatums, &Sb::datums},
                                               Fields::Images{At::kShifts, &Sb::shifts},
                                               Fields::Images{At::kRates, &Sb::rates},
                                               Fields::Images{At::kRotationPoints, &Sb::rotationPoints},
                                               Fields::Images{At::kEpochs, &Sb::epochs},
                                               Fields::Images{At::kHeightReferences, &Sb::heightReferences},
                                               Fields::Number{At::kWgs84Slot, &Sb::wgs84Slot},
                                               Fields::Number{At::kOptions, &Sb::options},
                                               Fields::Number{At::kRequiredFiles, &Sb::requiredFiles},
                                               Fields::Number{At::kRecord139, &Sb::record139},
                                               Fields::Number{At::kLengthFactor, &Sb::lengthFactor},
                                           });

}  // namespace

Sb Sb::Read(std::span<const std::uint8_t> b)
{
    Zel::le::CheckRange(b.size(), 0, kSize);
    return Fields::Read<Sb>(b, kSetupBlockFields);
}

void Sb::WriteTo(std::span<std::uint8_t> b) const
{
    // Testing the full size up front keeps a short target from being partly written before a later
    // field fails.
    Zel::le::CheckRange(b.size(), 0, kSize);
    Fields::Write(*this, b, kSetupBlockFields);
}

// The members outside the projection table, such as the datum images and the length factor, keep
// their zero defaults in the result.
Sb Sb::ReadProjection(std::span<const std::uint8_t> b)
{
    Zel::le::CheckRange(b.size(), 0, kProjectionSize);
    return Fields::Read<Sb>(b, kSetupProjectionFields);
}

}  // namespace ClassicCodecs
