#pragma once
// The rows of the nodes: a fixed node (record 204) and a variable node on an
// object (Codecs::VariableNode, record 201).
#include <array>
#include <optional>
#include <string>

#include "views/records/RecordRows.h"
#include "views/records/RecordSources.h"

class UnitContext;
struct sP2Block;
namespace Zel::Codecs {
struct VariableNode;
}

namespace Zel::Views {

// The fixed node's name (a title), coordinates, datum and height models, then
// with `ecef` its earth-centred coordinates. The pane also names the
// coordinate type, and a projection where the report has none; the report
// writes each height model's file beside it.
RecordTable FixedNodeTable(const RecordSources& sources, const sP2Block& node, bool ecef);

// The variable node's name (with " - " and `suffix` when it is not empty), its
// object and its offsets. The report writes the name as a title first, and the
// object with `withObject` only.
RecordTable VariableNodeTable(const RecordSources& sources, const Codecs::VariableNode& node, const std::string& suffix,
                              bool withObject);

// The variable node's offsets and their SD, in the template's length unit.
RecordTable NodeOffsetTable(const UnitContext& unitContext, const Codecs::VariableNode& node);
// Offsets x, y, z and the SD of a node in the template's length unit; "Undefined" without an SD.
RecordTable OffsetTable(const UnitContext& unitContext, const std::array<float, 3>& offsets, std::optional<float> sd);

}  // namespace Zel::Views
