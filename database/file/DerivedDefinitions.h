#pragma once
// Observation and node definitions derived from the header records of a
// database whose observations and nodes are described only by header records.
#include "database/lists/NodeDefList.h"
#include "database/lists/ObjDefList.h"
#include "database/lists/ObsDefList.h"
#include "platform/units/SurveyUnits.h"

class CHdrList;
class CSysDefList;

// Rebuilds `observations`, `nodes` and `objects` from `header` and `systems`; position
// systems (type 16) follow the objects, and the observation references of record 140
// are written back to `header`. Propagation speeds are converted into the survey unit
// of `units`.
void DeriveObservationsAndNodes(CHdrList& header, CSysDefList& systems, CObjDefList& objects, CObsDefList& observations,
                                CNodeDefList& nodes, const Zel::SurveyUnits& units = Zel::SurveyUnits());
