#pragma once
// Header record ids and the fixed data size of every id.
#include <cstdint>

#include "database/codesets/HeaderRecordIds.h"

// The fixed data size of a header record id, 0 for ids without a fixed size.
int GetHeaderRecordSize(HeaderRecordId id);
