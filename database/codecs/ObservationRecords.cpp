#include "database/codecs/ObservationRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using D = ObservationDefinitionRecord;
const Fields::Number kDefinitionId{4, &D::id};
const Fields::Text kDefinitionSystemName{48, D::kSystemNameCapacity, &D::systemName};
const auto kDefinitionFields = std::tuple{
    Fields::Number{0, &D::type},
    kDefinitionId,
    Fields::Chars{8, D::kNameSize, &D::name},
    Fields::Number{28, &D::node},
    Fields::Number{32, &D::toNode},
    Fields::Number{36, &D::link},
    Fields::Number{40, &D::unit},
    Fields::Number{44, &D::systemId},
    kDefinitionSystemName,
    Fields::Text{79, D::kSlotCapacity, &D::slot1},
    Fields::Text{90, D::kSlotCapacity, &D::slot2},
};

using P = ObservationParametersRecord;
const auto kParameterFields = std::tuple{
    Fields::Number{0, &P::type},
    Fields::Number{4, &P::id},
    Fields::Number{8, &P::speed},
    Fields::Number{16, &P::extra},
    Fields::Number{24, &P::speedUnit},
    Fields::Number{28, &P::extraKind},
    Fields::Number{32, &P::scale},
    Fields::Number{40, &P::fixedCorrection},
    Fields::Number{48, &P::variableCorrection},
    Fields::Number{56, &P::sd},
    Fields::Number{60, &P::qualityIndicator},
    Fields::Number{62, &P::referenceLevel},
    Fields::Number{63, &P::order},
};

using K = CompositeObservationRecord;
const auto kCompositeFields = std::tuple{
    Fields::Number{0, &K::id},
    Fields::Number{4, &K::first},
    Fields::Number{8, &K::second},
    Fields::Text{12, K::kDescriptionCapacity, &K::description},
};

using C = ObservationChannelRecord;
const auto kChannelFields = std::tuple{
    Fields::Number{0, &C::id},
    Fields::Number{4, &C::channel},
};

}  // namespace

D D::Read(std::span<const std::uint8_t> b) { return Fields::Read<D>(b, kDefinitionFields); }
void D::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kDefinitionFields); }
D D::ReadNumbers(std::span<const std::uint8_t> b) { return Fields::ReadNumbers<D>(b, kDefinitionFields); }
std::int32_t D::ReadId(std::span<const std::uint8_t> b) { return le::Get<std::int32_t>(b, kDefinitionId.offset); }
bool D::WriteSystemName(std::span<std::uint8_t> b, const std::string& name)
{
    if (b.size() < kDefinitionSystemName.offset + kDefinitionSystemName.capacity)
        return false;
    le::SetRawText(b, kDefinitionSystemName.offset, kDefinitionSystemName.capacity, name);
    return true;
}
P P::Read(std::span<const std::uint8_t> b) { return Fields::Read<P>(b, kParameterFields); }
void P::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kParameterFields); }
K K::Read(std::span<const std::uint8_t> b) { return Fields::Read<K>(b, kCompositeFields); }
void K::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kCompositeFields); }
C C::Read(std::span<const std::uint8_t> b) { return Fields::Read<C>(b, kChannelFields); }
void C::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kChannelFields); }

}  // namespace Zel::Codecs
