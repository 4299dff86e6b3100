#pragma once
// Observation and node definitions derived from the header records of a
// database whose observations and nodes are described only by header records.
#include "database/lists/NodeDefList.h"
#include "database/lists/ObjDefList.h"
#include "database/lists/ObsDefList.h"

class CHdrList;
class CSysDefList;

// Rebuilds `observations`, `nodes` and `objects` from `header` and `systems`.
void DeriveObservationsAndNodes(const CHdrList& header, const CSysDefList& systems, CObjDefList& objects,
                                CObsDefList& observations, CNodeDefList& nodes);
