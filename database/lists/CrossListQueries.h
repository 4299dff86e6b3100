#pragma once
// Queries that join the definition lists: observations, nodes, objects and systems.
#include <cstdint>
#include <span>

struct sSysEntry;
class CNodeDefList;
class CObjDefList;
class CObsDefList;
class CSysDefList;

// The observation's node belongs to a pipe bundle, or its system is a bundle
// sensor (types 37 to 39). Null lists are skipped; false for a record shorter than
// an observation definition.
bool IsBundleObservation(std::span<const std::uint8_t> record, const CNodeDefList* nodes, const CObjDefList* objects,
                         const CSysDefList* systems);

// The object id of the node of the system's first observation whose node is
// in the node list; 0 when none qualifies, -1 when an argument is null.
std::int32_t FindSystemObjectId(const sSysEntry* system, const CObsDefList* observations, const CNodeDefList* nodes);
