#pragma once
// The index a classic set-up reads, made of a template's header list.
#include "geodesy/RecordIndex.h"

class CHdrList;

// Every entry's data by record id, in list order. The views refer to the list's
// entries and are valid while the list is unchanged.
RecordIndex HeaderRecordIndex(const CHdrList& header);
