#pragma once
// Queries over the entries of a header list: the geodetic records grouped by id,
// the recorded data record of a definition entry, and the entry that describes
// the recorded data of an observation.
#include <cstdint>
#include <map>
#include <span>
#include <vector>

class CHdrList;
class CSysDefList;
struct sHdrEntry;

// The data of the geodetic entries of a header list, by record id, in list order.
std::map<std::int32_t, std::vector<std::span<const std::uint8_t>>> GroupGeodeticHeaderRecords(const CHdrList& list);

// The recorded data record of a header entry (GetDataRecordId with the entry's
// first int32 where that chooses the form).
std::int32_t GetDataRecordIdOfEntry(const sHdrEntry& entry);

// The header entry that describes the recorded data of an observation (240-byte
// observation definition): entries of record 65 by the observation id at 4,
// other records by the system they belong to (CSysDefList::GetSystemIdOfEntry);
// null for type 0, a negative id, a type without header record, no match or a record
// shorter than the definition.
const sHdrEntry* FindHeaderEntryOfObservation(std::span<const std::uint8_t> observation, const CHdrList& header,
                                              const CSysDefList* systems);
