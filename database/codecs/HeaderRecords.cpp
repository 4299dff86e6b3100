#include "database/codecs/HeaderRecords.h"

#include <algorithm>

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using VR = VersionRecord;
const auto kVersionFields = std::tuple{
    Fields::Number{0, &VR::first},
    Fields::Number{4, &VR::second},
};

using LN = LineName;
const auto kLineNameFields = std::tuple{
    Fields::PaddedText{0, 81, &LN::name},
    Fields::Number{84, &LN::number},
    Fields::PaddedText{88, 32, &LN::text},
};

using PR = ProjectRecord;
const auto kProjectFields = std::tuple{
    Fields::Text{0, 9, &PR::identifier},
    Fields::Text{9, 27, &PR::name},
    Fields::Array{36, &PR::start},
    Fields::Array{48, &PR::end},
};

using ST = SurveyTextRecord;
const auto kSurveyTextFields = std::tuple{
    Fields::Text{0, ST::kSize, &ST::text},
};

using MR = MediaRecord;
const auto kMediaFields = std::tuple{
    Fields::Array{0, &MR::issued},           Fields::Chars{12, 11, &MR::label},
    Fields::Chars{23, 17, &MR::preparedBy},  Fields::Chars{40, 12, &MR::formatName},
    Fields::Number{52, &MR::formatRevision},
};

using LO = LineNameOld;
const auto kLineNameOldFields = std::tuple{
    Fields::PaddedText{0, 16, &LO::name},
    Fields::Number{20, &LO::number},
    Fields::PaddedText{24, 32, &LO::text},
};

using VN = VariableNode;
const Fields::Array kNodeOffsets{32, &VN::offset};
const Fields::Number kNodeId{4, &VN::nodeId};
const auto kNodeFields = std::tuple{
    Fields::Number{0, &VN::objectId},   kNodeId,      Fields::PaddedText{VN::kNameOffset, VN::kNameCapacity, &VN::name},
    Fields::Number{28, &VN::objectId2}, kNodeOffsets, Fields::Array{44, &VN::sd},
};

using NL = NodeLinkRecord;
const auto kNodeLinkFields = std::tuple{
    Fields::Number{0, &NL::node1},
    Fields::Number{4, &NL::node2},
    Fields::Array{20, &NL::unused},
};

}  // namespace

VR VR::Read(ConstBytes b) { return Fields::Read<VR>(b, kVersionFields); }
void VR::WriteTo(Bytes b) const { Fields::Write(*this, b, kVersionFields); }

LN LN::Read(ConstBytes b) { return Fields::Read<LN>(b, kLineNameFields); }
void LN::WriteTo(Bytes b) const { Fields::Write(*this, b, kLineNameFields); }

LO LO::Read(ConstBytes b) { return Fields::Read<LO>(b, kLineNameOldFields); }

PR PR::Read(ConstBytes b) { return Fields::Read<PR>(b, kProjectFields); }
void PR::WriteTo(Bytes b) const { Fields::Write(*this, b, kProjectFields); }

ST ST::Read(ConstBytes b) { return Fields::Read<ST>(b, kSurveyTextFields); }
void ST::WriteTo(Bytes b) const { Fields::Write(*this, b, kSurveyTextFields); }

MR MR::Read(ConstBytes b) { return Fields::Read<MR>(b, kMediaFields); }
void MR::WriteTo(Bytes b) const { Fields::Write(*this, b, kMediaFields); }

VN VN::Read(ConstBytes b) { return Fields::Read<VN>(b, kNodeFields); }
void VN::WriteTo(Bytes b) const { Fields::Write(*this, b, kNodeFields); }
void VN::WriteNumbersTo(Bytes b) const { Fields::WriteNumbers(*this, b, kNodeFields); }
VN VN::ReadNumbers(ConstBytes b) { return Fields::ReadNumbers<VN>(b, kNodeFields); }

NL NL::Read(ConstBytes b) { return Fields::Read<NL>(b, kNodeLinkFields); }
void NL::WriteTo(Bytes b) const { Fields::Write(*this, b, kNodeLinkFields); }

std::int32_t VN::ReadNodeId(ConstBytes b)
{
    VN n;
    Fields::ReadField(kNodeId, n, b);
    return n.nodeId;
}

bool VN::HoldsOffsets(ConstBytes b) { return b.size() >= kNodeOffsets.offset + sizeof(VN::offset); }

void VN::ReadOffsets(ConstBytes b, float (&offset)[3])
{
    VN n;
    Fields::ReadField(kNodeOffsets, n, b);
    std::copy(std::begin(n.offset), std::end(n.offset), offset);
}

}  // namespace Zel::Codecs
