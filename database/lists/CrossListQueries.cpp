/*
 * Answers questions that need several definition lists at once, by following ids from an
 * observation to its node, object or system.
 */
#include "database/lists/CrossListQueries.h"

#include "database/codesets/ObservationTypes.h"
#include "database/codesets/TypeCodes.h"
#include "database/lists/NodeDefList.h"
#include "database/lists/ObjDefList.h"
#include "database/lists/ObsDefList.h"
#include "database/lists/SysDefList.h"

namespace {
using Zel::Codecs::ObservationDefRecord;
ObservationDefRecord ObsDefinitionOf(std::span<const std::uint8_t> r) { return ObservationDefRecord::Read(r); }
}  // namespace

bool IsBundleObservation(std::span<const std::uint8_t> r, const CNodeDefList* nodes, const CObjDefList* objects,
                         const CSysDefList* systems)
{
    // The length must be checked first, since the field reads below expect a complete observation
    // record.
    if (r.size() < ObservationDefRecord::kSize)
        return false;
    if (nodes && objects) {
        if (const NodeRecord* node = nodes->FindById(ObsDefinitionOf(r).node))
            if (const ObjRecord* object = objects->FindById(ReadFields(*node).objectId))
                if (GetObjectRecordType(object->Bytes()) == otPipeBundle)
                    return true;
    }
    // Reached also when the node or its object is not found, or the object is of another type, so
    // either route alone can make the result true.
    if (systems)
        if (const sSysEntry* system = systems->FindById(ObsDefinitionOf(r).systemId))
            return IsBundleSystem(system);
    return false;
}

std::int32_t FindSystemObjectId(const sSysEntry* system, const CObsDefList* observations, const CNodeDefList* nodes)
{
    if (!system || !observations || !nodes)
        return -1;
    const std::int32_t systemId = system->SystemId();
    for (std::size_t i = 0; i < observations->GetCount(); ++i) {
        const ObsDefFields obs = ReadFields((*observations)[i]);
        if (obs.systemId != systemId)
            continue;
        // An observation whose node is missing does not end the search; a later one of the same
        // system may still give the object.
        if (const NodeRecord* node = nodes->FindById(obs.node))
            return ReadFields(*node).objectId;
    }
    return 0;
}
