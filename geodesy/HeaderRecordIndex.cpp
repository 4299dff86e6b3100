/*
 * Groups the data of a header list's entries by record id, in list order.
 */
#include "geodesy/HeaderRecordIndex.h"

#include "database/records/HdrList.h"

RecordIndex HeaderRecordIndex(const CHdrList& header)
{
    RecordIndex records;
    for (const auto& e : header.Entries())
        records[e->recordId].emplace_back(e->data);
    return records;
}
