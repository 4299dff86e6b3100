#pragma once
// The header records a classic set-up reads, by record id: the geodesy library's
// index of record views, and the look-ups the set-up makes in it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "geodesy-lib/db/RecordViews.h"

using RecordIndex = Zel::geo2::db::record_index;
using RecordView = Zel::geo2::db::record_view;

// The records of an id in index order; none when the index has no such id.
std::span<const RecordView> RecordsOf(const RecordIndex& records, std::int32_t id);
// The first record of an id (empty when there is none, or it has no data).
RecordView FirstRecordOf(const RecordIndex& records, std::int32_t id);
// The first record of an id whose int32 at `offset` is `value`; empty when none.
RecordView FindRecordWithInt(const RecordIndex& records, std::int32_t id, std::size_t offset, std::int32_t value);
// The first record of an id that joins datums `a` and `b`, either way round (a
// shift 206 or its rates 246, rotation point 188 or epochs 247); empty when none.
RecordView FindRecordByPair(const RecordIndex& records, std::int32_t id, std::int32_t a, std::int32_t b);
