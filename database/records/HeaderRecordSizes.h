#pragma once
// Header record ids and the fixed data size of every id.
#include <cstdint>

// The id space shared by header records and recorded data records (0 to 272).
using HeaderRecordId = std::int32_t;

// The fixed data size of a header record id, 0 for ids without a fixed size.
int GetHeaderRecordSize(HeaderRecordId id);
