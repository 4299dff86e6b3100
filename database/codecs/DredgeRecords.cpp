#include "database/codecs/DredgeRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using SP = SquatParameters;
const auto kSquatParameterFields = std::tuple{
    Fields::Number{0, &SP::objectId},
    Fields::Number{4, &SP::B0},
    Fields::Number{8, &SP::L0},
    Fields::Number{12, &SP::T},
    Fields::Number{16, &SP::KvOrX1},
    Fields::Number{20, &SP::KfOrCbOrX2},
    Fields::Number{24, &SP::conversionFactor},
    Fields::Number{28, &SP::method},
};

using ST = SquatTableEntry;
const auto kSquatTableFields = std::tuple{
    Fields::Number{0, &ST::objectId}, Fields::Number{4, &ST::reserved1},  Fields::Number{8, &ST::revolution},
    Fields::Number{16, &ST::speed},   Fields::Number{24, &ST::squat},     Fields::Number{32, &ST::reserved2},
    Fields::Number{40, &ST::kind},    Fields::Number{44, &ST::reserved3},
};

using HH = HeadModelHeader;
const auto kHeadModelHeaderFields = std::tuple{
    Fields::Number{4, &HH::objectId},
    Fields::Number{8, &HH::rows},
    Fields::Number{12, &HH::columns},
    Fields::Number{16, &HH::cellLengthForward},
    Fields::Number{20, &HH::cellLengthStarboard},
    Fields::Number{24, &HH::heightOffset},
    Fields::Text{28, HH::kDescriptionCapacity, &HH::description},
};

using HC = HeadModelCell;
const Fields::Number kCellObjectId{4, &HC::objectId};
const auto kHeadModelCellFields = std::tuple{
    Fields::Number{0, &HC::word0}, kCellObjectId,
    Fields::Number{8, &HC::row},   Fields::Number{12, &HC::column},
    Fields::Number{16, &HC::z},    Fields::Number{20, &HC::status},
};

using DT = DredgeTrigger;
const auto kDredgeTriggerFields = std::tuple{
    Fields::Number{4, &DT::ownerId}, Fields::Number{8, &DT::eventCode}, Fields::Number{12, &DT::eventParameter},
    Fields::Number{16, &DT::type},   Fields::Number{20, &DT::spare},    Fields::Number{24, &DT::referenceValue},
};

}  // namespace

SP SP::Read(ConstBytes b) { return Fields::Read<SP>(b, kSquatParameterFields); }
void SP::WriteTo(Bytes b) const { Fields::Write(*this, b, kSquatParameterFields); }

ST ST::Read(ConstBytes b) { return Fields::Read<ST>(b, kSquatTableFields); }
void ST::WriteTo(Bytes b) const { Fields::Write(*this, b, kSquatTableFields); }

HH HH::Read(ConstBytes b) { return Fields::Read<HH>(b, kHeadModelHeaderFields); }
void HH::WriteTo(Bytes b) const { Fields::Write(*this, b, kHeadModelHeaderFields); }

HC HC::Read(ConstBytes b) { return Fields::Read<HC>(b, kHeadModelCellFields); }
std::int32_t HC::ReadObjectId(ConstBytes b) { return le::Get<std::int32_t>(b, kCellObjectId.offset); }
void HC::WriteTo(Bytes b) const { Fields::Write(*this, b, kHeadModelCellFields); }

DT DT::Read(ConstBytes b) { return Fields::Read<DT>(b, kDredgeTriggerFields); }
void DT::WriteTo(Bytes b) const { Fields::Write(*this, b, kDredgeTriggerFields); }

}  // namespace Zel::Codecs
