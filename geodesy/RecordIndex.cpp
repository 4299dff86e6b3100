/*
 * Looks up header records by id and then scans them in order for the first match. The results are
 * views that own no bytes, so the index and the data behind it must outlive them.
 */
#include "geodesy/RecordIndex.h"

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/KeyWords.h"
#include "geodesy-lib/db/GeodeticRecordParser.h"

std::span<const RecordView> RecordsOf(const RecordIndex& records, std::int32_t id)
{
    const auto it = records.find(id);
    return it == records.end() ? std::span<const RecordView>() : std::span<const RecordView>(it->second);
}

RecordView FirstRecordOf(const RecordIndex& records, std::int32_t id)
{
    return Zel::geo2::db::first_record(records, id);
}

RecordView FindRecordWithInt(const RecordIndex& records, std::int32_t id, std::size_t offset, std::int32_t value)
{
    for (const RecordView r : RecordsOf(records, id))
        if (Zel::Codecs::KeyWord(r, offset) == value)
            return r;
    return {};
}

RecordView FindRecordByPair(const RecordIndex& records, std::int32_t id, std::int32_t a, std::int32_t b)
{
    for (const RecordView r : RecordsOf(records, id)) {
        // Too short to hold two 4-byte datum ids.
        if (r.size() < 8)
            continue;
        const std::int32_t x = Zel::geo2::codecs::ShiftSource(r), y = Zel::geo2::codecs::ShiftTarget(r);
        // A search for 1 and 2 also finds a record from 2 to 1, so a caller that needs the
        // direction must read it from the record.
        if ((x == a && y == b) || (x == b && y == a))
            return r;
    }
    return {};
}
