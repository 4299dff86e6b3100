/*
 * Maps header records between their bytes and their structs, with one offset table per record that
 * serves reading and, where the record has it, writing, so a changed offset moves both directions
 * together. The variable node also has partial access: the number-only calls run over its full
 * table, while the readers of the id and of the offsets take a single entry of it.
 */
#include "database/codecs/HeaderRecords.h"

#include <algorithm>

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

const auto kVersionFields = std::tuple{
    Fields::Number{0, &VersionRecord::first},
    Fields::Number{4, &VersionRecord::second},
};

// The name fills bytes 0 to 80, its terminator included, and the number starts at 84, so bytes 81
// to 83 belong to no field. The text ends at 88 + 32 = 120, which is kSize.
const auto kLineNameFields = std::tuple{
    Fields::PaddedText{0, 81, &LineName::name},
    Fields::Number{84, &LineName::number},
    Fields::PaddedText{88, 32, &LineName::text},
};

// The fields adjoin without gaps: 9 + 27 = 36, then two dates of 12 bytes each end at 48 and 60.
// Widening a text would shift everything behind it.
const auto kProjectFields = std::tuple{
    Fields::Text{0, 9, &ProjectRecord::identifier},
    Fields::Text{9, 27, &ProjectRecord::name},
    Fields::Array{36, &ProjectRecord::start},
    Fields::Array{48, &ProjectRecord::end},
};

const auto kSurveyTextFields = std::tuple{
    Fields::Text{0, SurveyTextRecord::kSize, &SurveyTextRecord::text},
};

// Packed without gaps: 12 + 11 = 23, 23 + 17 = 40, 40 + 12 = 52, and the float ends at 56.
const auto kMediaFields = std::tuple{
    Fields::Array{0, &MediaRecord::issued},           Fields::Chars{12, 11, &MediaRecord::label},
    Fields::Chars{23, 17, &MediaRecord::preparedBy},  Fields::Chars{40, 12, &MediaRecord::formatName},
    Fields::Number{52, &MediaRecord::formatRevision},
};

const auto kLineNameOldFields = std::tuple{
    Fields::PaddedText{0, 16, &LineNameOld::name},
    Fields::Number{20, &LineNameOld::number},
    Fields::PaddedText{24, 32, &LineNameOld::text},
};

// These two entries stand outside the table so that ReadNodeId and ReadOffsets use the very
// offsets of the full record. They must stay above kNodeFields, which is built from them.
const Fields::Array kNodeOffsets{32, &VariableNode::offset};
const Fields::Number kNodeId{4, &VariableNode::nodeId};
const auto kNodeFields = std::tuple{
    Fields::Number{0, &VariableNode::objectId},
    kNodeId,
    Fields::PaddedText{VariableNode::kNameOffset, VariableNode::kNameCapacity, &VariableNode::name},
    Fields::Number{28, &VariableNode::objectId2},
    kNodeOffsets,
    Fields::Array{44, &VariableNode::sd},
};

// Bytes 8 to 19 and those from 32 to the end have no entry here.
const auto kNodeLinkFields = std::tuple{
    Fields::Number{0, &NodeLinkRecord::node1},
    Fields::Number{4, &NodeLinkRecord::node2},
    Fields::Array{20, &NodeLinkRecord::unused},
};

}  // namespace

VersionRecord VersionRecord::Read(ConstBytes b) { return Fields::Read<VersionRecord>(b, kVersionFields); }
void VersionRecord::WriteTo(Bytes b) const { Fields::Write(*this, b, kVersionFields); }

LineName LineName::Read(ConstBytes b) { return Fields::Read<LineName>(b, kLineNameFields); }
void LineName::WriteTo(Bytes b) const { Fields::Write(*this, b, kLineNameFields); }

LineNameOld LineNameOld::Read(ConstBytes b) { return Fields::Read<LineNameOld>(b, kLineNameOldFields); }

ProjectRecord ProjectRecord::Read(ConstBytes b) { return Fields::Read<ProjectRecord>(b, kProjectFields); }
void ProjectRecord::WriteTo(Bytes b) const { Fields::Write(*this, b, kProjectFields); }

SurveyTextRecord SurveyTextRecord::Read(ConstBytes b) { return Fields::Read<SurveyTextRecord>(b, kSurveyTextFields); }
void SurveyTextRecord::WriteTo(Bytes b) const { Fields::Write(*this, b, kSurveyTextFields); }

MediaRecord MediaRecord::Read(ConstBytes b) { return Fields::Read<MediaRecord>(b, kMediaFields); }
void MediaRecord::WriteTo(Bytes b) const { Fields::Write(*this, b, kMediaFields); }

VariableNode VariableNode::Read(ConstBytes b) { return Fields::Read<VariableNode>(b, kNodeFields); }
void VariableNode::WriteTo(Bytes b) const { Fields::Write(*this, b, kNodeFields); }
void VariableNode::WriteNumbersTo(Bytes b) const { Fields::WriteNumbers(*this, b, kNodeFields); }
VariableNode VariableNode::ReadNumbers(ConstBytes b) { return Fields::ReadNumbers<VariableNode>(b, kNodeFields); }

NodeLinkRecord NodeLinkRecord::Read(ConstBytes b) { return Fields::Read<NodeLinkRecord>(b, kNodeLinkFields); }
void NodeLinkRecord::WriteTo(Bytes b) const { Fields::Write(*this, b, kNodeLinkFields); }

// Fills one member of a default node, so the name and the other numbers need not be present in the
// bytes.
std::int32_t VariableNode::ReadNodeId(ConstBytes b)
{
    VariableNode n;
    Fields::ReadField(kNodeId, n, b);
    return n.nodeId;
}

// The bound is 32 + 3 floats of 4 bytes = 44: a record of 43 bytes fails, one of 44 passes.
bool VariableNode::HoldsOffsets(ConstBytes b) { return b.size() >= kNodeOffsets.offset + sizeof(VariableNode::offset); }

// The entry addresses a member of VariableNode, so the values go through a temporary node before
// they are copied to the caller's array.
void VariableNode::ReadOffsets(ConstBytes b, float (&offset)[3])
{
    VariableNode n;
    Fields::ReadField(kNodeOffsets, n, b);
    std::copy(std::begin(n.offset), std::end(n.offset), offset);
}

}  // namespace Zel::Codecs
