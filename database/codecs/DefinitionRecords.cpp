#include "database/codecs/DefinitionRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using ObsDef = ObservationDefRecord;
const Fields::Number kDefObsNumber{0, &ObsDef::number};
// The fields every layout holds at the same offsets.
const auto kDefObservationHead = std::tuple{
    kDefObsNumber,
    Fields::Number{4, &ObsDef::id},
    Fields::Number{8, &ObsDef::systemId},
    Fields::Text{12, ObsDef::kNameCapacity, &ObsDef::name},
};
const auto kDefObservationNodes = std::tuple{
    Fields::Number{76, &ObsDef::node},
    Fields::Number{80, &ObsDef::node2},
    Fields::Number{84, &ObsDef::type},
    Fields::Number{88, &ObsDef::unitKind},
};
const auto kDefObservationCalibration = std::tuple{
    Fields::Number{104, &ObsDef::value104},       Fields::Number{112, &ObsDef::soundVelocity1},
    Fields::Number{120, &ObsDef::soundVelocity2}, Fields::Number{128, &ObsDef::constant1},
    Fields::Number{136, &ObsDef::constant2},      Fields::Number{144, &ObsDef::scale},
};
// The fields from the a priori standard deviation on, from `at` (the texts `textsAt`).
template <std::size_t At, std::size_t TextsAt>
auto DefObservationTail()
{
    return std::tuple{
        Fields::Number{At, &ObsDef::aprioriSd},
        Fields::Text{TextsAt, ObsDef::kShortTextCapacity, &ObsDef::text1},
        Fields::Text{TextsAt + 11, ObsDef::kShortTextCapacity, &ObsDef::text2},
        Fields::Text{TextsAt + 22, 14, &ObsDef::text3},
    };
}
const auto kDefObservationFields = std::tuple_cat(kDefObservationHead, kDefObservationNodes, kDefObservationCalibration,
                                                  DefObservationTail<160, 168>(),
                                                  std::tuple{
                                                      Fields::Number{73, &ObsDef::working},
                                                      Fields::Array{74, &ObsDef::bytes74},
                                                      Fields::Number{92, &ObsDef::value92},
                                                      Fields::Number{96, &ObsDef::referenceNode},
                                                      Fields::Number{100, &ObsDef::transducerCount},
                                                      Fields::Number{152, &ObsDef::quadratic},
                                                      Fields::Number{164, &ObsDef::value164},
                                                      Fields::Number{204, &ObsDef::limit},
                                                  });
const auto kDefObservation37Fields = std::tuple_cat(kDefObservationHead, kDefObservationNodes,
                                                    kDefObservationCalibration, DefObservationTail<152, 160>(),
                                                    std::tuple{
                                                        Fields::Array{74, &ObsDef::bytes74},
                                                        Fields::Number{92, &ObsDef::value92},
                                                        Fields::Number{96, &ObsDef::referenceNode},
                                                        Fields::Number{156, &ObsDef::value164},
                                                        Fields::Number{196, &ObsDef::limit},
                                                    });
const auto kDefObservation4Fields = std::tuple_cat(kDefObservationHead, kDefObservationNodes,
                                                   kDefObservationCalibration, DefObservationTail<152, 156>());

using NodeDef = NodeDefRecord;
const Fields::Number kDefNodeNumber{0, &NodeDef::number};
const auto kDefNodeOldFields = std::tuple{
    kDefNodeNumber,
    Fields::Number{4, &NodeDef::linkId},
    Fields::Number{8, &NodeDef::satellite},
    Fields::Text{12, NodeDef::kNameCapacity, &NodeDef::name},
    Fields::Array{73, &NodeDef::bytes73},
    Fields::Number{76, &NodeDef::type},
    Fields::Number{80, &NodeDef::objectId},
    Fields::Array{88, &NodeDef::position},
};
const auto kDefNodeFields = std::tuple_cat(
    kDefNodeOldFields, std::tuple{Fields::Number{84, &NodeDef::value84}, Fields::Array{112, &NodeDef::sd}});

using ObjDef = ObjectDefRecord;
const Fields::Number kDefObjectSize{0, &ObjDef::size};
const Fields::Number kDefObjectVersion{4, &ObjDef::version};
const Fields::Number kDefObjectId{8, &ObjDef::id};
// The fields from the id to the associated ids, at the same offsets in every version.
const auto kDefObjectHeadFields = std::tuple{
    kDefObjectId,
    Fields::Text{12, ObjDef::kNameCapacity, &ObjDef::name},
    Fields::Number{48, &ObjDef::referenceNode},
    Fields::Array{52, &ObjDef::bytes52},
    Fields::Array{92, &ObjDef::scannedIds},
    Fields::Array{132, &ObjDef::associatedIds},
};
// The fields from the tide strategy to the density: from 172 and the type from 308 in
// version 5, from 1248 and 1396 in version 4.
template <std::size_t At, std::size_t TypeAt>
auto DefObjectTailFields()
{
    return std::tuple{
        Fields::Number{At, &ObjDef::tideStrategy},         Fields::Array{At + 4, &ObjDef::bytes176},
        Fields::Array{At + 40, &ObjDef::values212},        Fields::Number{At + 52, &ObjDef::value224},
        Fields::Number{At + 56, &ObjDef::heightModelCode}, Fields::Number{At + 60, &ObjDef::heightAboveDraftReference},
        Fields::Array{At + 68, &ObjDef::bytes240},         Fields::Number{At + 76, &ObjDef::index},
        Fields::Number{At + 80, &ObjDef::value252},        Fields::Number{At + 84, &ObjDef::value256},
        Fields::Number{At + 88, &ObjDef::value260},        Fields::Number{At + 92, &ObjDef::value264},
        Fields::Array{At + 96, &ObjDef::bytes268},         Fields::Number{TypeAt, &ObjDef::type},
        Fields::Number{TypeAt + 4, &ObjDef::value312},     Fields::Number{TypeAt + 8, &ObjDef::value316},
        Fields::Number{TypeAt + 12, &ObjDef::pressure},    Fields::Number{TypeAt + 16, &ObjDef::value324},
        Fields::Number{TypeAt + 20, &ObjDef::density},     Fields::Array{TypeAt + 24, &ObjDef::bytes332},
    };
}
const auto kDefObjectFields =
    std::tuple_cat(std::tuple{kDefObjectSize, kDefObjectVersion, Fields::Number{5, &ObjDef::subVersion}},
                   kDefObjectHeadFields, DefObjectTailFields<172, 308>(),
                   std::tuple{Fields::Array{336, &ObjDef::bytes336}, Fields::Array{352, &ObjDef::bytes352}});
const auto kDefObject4TailFields = DefObjectTailFields<1248, 1396>();

using AnchorDef = AnchorDefRecord;
const Fields::Number kDefAnchorId{76, &AnchorDef::id};
const auto kDefAnchorFields = std::tuple{
    Fields::Text{0, AnchorDef::kNameCapacity, &AnchorDef::name},
    kDefAnchorId,
    Fields::Array{84, &AnchorDef::values84},
    Fields::Array{116, &AnchorDef::values116},
    Fields::Array{164, &AnchorDef::counters164},
    Fields::Array{216, &AnchorDef::counters216},
};
const auto kDefAnchorOldFields = std::tuple{
    Fields::Text{0, 75, &AnchorDef::name},
    kDefAnchorId,
    Fields::Array{84, &AnchorDef::values84},
    Fields::Array{120, &AnchorDef::values116},
};

using HeightDef = HeightDefRecord;
const Fields::Number kDefHeightSystemId{8, &HeightDef::systemId};
const auto kDefHeightFields = std::tuple{
    Fields::Number{0, &HeightDef::size},
    Fields::Number{4, &HeightDef::version},
    kDefHeightSystemId,
    Fields::Number{12, &HeightDef::value},
};

using OldHeightDef = OldHeightDefRecord;
const auto kDefOldHeightFields = std::tuple{
    Fields::Number{0, &OldHeightDef::systemId},    Fields::Number{4, &OldHeightDef::value},
    Fields::Number{16, &OldHeightDef::firstId},    Fields::Number{24, &OldHeightDef::secondId},
    Fields::Number{320, &OldHeightDef::firstUsed}, Fields::Number{328, &OldHeightDef::secondUsed},
};
const auto kDefOldHeightSettingsFields = std::tuple{
    Fields::Number{336, &OldHeightDef::tideStrategy},
    Fields::Array{340, &OldHeightDef::values212},
};

using FixDef = FixDefRecord;
const auto kDefFixFields = std::tuple{
    Fields::Number{0, &FixDef::mode},     Fields::Number{4, &FixDef::preloadTime},
    Fields::Number{8, &FixDef::interval}, Fields::Number{12, &FixDef::triggerTimeout},
    Fields::Number{16, &FixDef::solFix},  Fields::Number{20, &FixDef::increment},
    Fields::Number{24, &FixDef::port},    Fields::Number{25, &FixDef::flags},
};

// One field of a table, read alone.
template <typename Record, typename T>
T DefReadOne(std::span<const std::uint8_t> b, const Fields::Number<Record, T>& f)
{
    return le::Get<T>(b, f.offset);
}

}  // namespace

ObsDef ObsDef::Read(std::span<const std::uint8_t> b) { return Fields::Read<ObsDef>(b, kDefObservationFields); }
void ObsDef::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kDefObservationFields); }
void ObsDef::ReadOld37(std::span<const std::uint8_t> b, ObsDef& into)
{
    Fields::ReadInto(b, into, kDefObservation37Fields);
}
void ObsDef::ReadOld4(std::span<const std::uint8_t> b, ObsDef& into)
{
    Fields::ReadInto(b, into, kDefObservation4Fields);
}
std::int32_t ObsDef::ReadNumber(std::span<const std::uint8_t> b) { return DefReadOne(b, kDefObsNumber); }

NodeDef NodeDef::Read(std::span<const std::uint8_t> b) { return Fields::Read<NodeDef>(b, kDefNodeFields); }
void NodeDef::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kDefNodeFields); }
void NodeDef::ReadOld(std::span<const std::uint8_t> b, NodeDef& into) { Fields::ReadInto(b, into, kDefNodeOldFields); }
std::int32_t NodeDef::ReadNumber(std::span<const std::uint8_t> b) { return DefReadOne(b, kDefNodeNumber); }

ObjDef ObjDef::Read(std::span<const std::uint8_t> b) { return Fields::Read<ObjDef>(b, kDefObjectFields); }
void ObjDef::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kDefObjectFields); }
void ObjDef::ReadOld(std::span<const std::uint8_t> b, int version, ObjDef& into)
{
    Fields::ReadInto(b, into, kDefObjectHeadFields);
    if (version == 4)
        Fields::ReadInto(b, into, kDefObject4TailFields);
}
std::int32_t ObjDef::ReadId(std::span<const std::uint8_t> b) { return DefReadOne(b, kDefObjectId); }
void ObjDef::ReadHead(std::span<const std::uint8_t> b, std::int32_t& size, int& version)
{
    size = DefReadOne(b, kDefObjectSize);
    version = DefReadOne(b, kDefObjectVersion);
}

AnchorDef AnchorDef::Read(std::span<const std::uint8_t> b) { return Fields::Read<AnchorDef>(b, kDefAnchorFields); }
void AnchorDef::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kDefAnchorFields); }
void AnchorDef::ReadOld(std::span<const std::uint8_t> b, AnchorDef& into)
{
    Fields::ReadInto(b, into, kDefAnchorOldFields);
}
std::int32_t AnchorDef::ReadId(std::span<const std::uint8_t> b) { return DefReadOne(b, kDefAnchorId); }

HeightDef HeightDef::Read(std::span<const std::uint8_t> b) { return Fields::Read<HeightDef>(b, kDefHeightFields); }
void HeightDef::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kDefHeightFields); }
std::int32_t HeightDef::ReadSystemId(std::span<const std::uint8_t> b) { return DefReadOne(b, kDefHeightSystemId); }

OldHeightDef OldHeightDef::Read(std::span<const std::uint8_t> b, bool withSettings)
{
    OldHeightDef r = Fields::Read<OldHeightDef>(b, kDefOldHeightFields);
    if (withSettings)
        Fields::ReadInto(b, r, kDefOldHeightSettingsFields);
    return r;
}

FixDef FixDef::Read(std::span<const std::uint8_t> b) { return Fields::Read<FixDef>(b, kDefFixFields); }
void FixDef::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kDefFixFields); }

}  // namespace Zel::Codecs
