/*
 * Converts history slots, older history records and the system time inside them between bytes and
 * structs by offset tables. The time has its own codec, and both history tables embed it as a
 * sub-record. Older records are only read here.
 */
#include "database/codecs/HistoryRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using HistoryTime = SystemTimeRecord;
using SystemTimeFields = SYSTEMTIME;
// The day of week at 4 comes before the day at 6, as in SYSTEMTIME.
const auto kSystemTimeFields = std::tuple{
    Fields::Number{0, &SystemTimeFields::wYear},      Fields::Number{2, &SystemTimeFields::wMonth},
    Fields::Number{4, &SystemTimeFields::wDayOfWeek}, Fields::Number{6, &SystemTimeFields::wDay},
    Fields::Number{8, &SystemTimeFields::wHour},      Fields::Number{10, &SystemTimeFields::wMinute},
    Fields::Number{12, &SystemTimeFields::wSecond},   Fields::Number{14, &SystemTimeFields::wMilliseconds},
};

using HistorySlot = HistorySlotRecord;
// Each time takes 16 bytes and each text 260: 12 + 16 = 28, 28 + 16 = 44, 44 + 260 = 304, and 304
// + 260 = 564 is kSize.
const auto kHistorySlotFields = std::tuple{
    Fields::Number{0, &HistorySlot::version},
    Fields::Number{4, &HistorySlot::action},
    Fields::Number{8, &HistorySlot::key},
    Fields::SubRecord{12, &HistorySlot::first},
    Fields::SubRecord{28, &HistorySlot::last},
    Fields::Text{44, HistorySlot::kTextCapacity, &HistorySlot::user},
    Fields::Text{304, HistorySlot::kTextCapacity, &HistorySlot::comment},
};

using OldHistory = OldHistoryRecord;
// The comment ends at 24 + 76 = 100; the last four bytes of the record have no entry.
const auto kOldHistoryFields = std::tuple{
    Fields::Number{0, &OldHistory::action},
    Fields::SubRecord{4, &OldHistory::time},
    Fields::Number{20, &OldHistory::key},
    Fields::Text{24, OldHistory::kCommentCapacity, &OldHistory::comment},
};

}  // namespace

HistoryTime HistoryTime::Read(std::span<const std::uint8_t> b)
{
    // The table addresses members of SYSTEMTIME itself, so the result is wrapped into the record
    // type here, and WriteTo passes its time member.
    return HistoryTime{Fields::Read<SystemTimeFields>(b, kSystemTimeFields)};
}
void HistoryTime::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(time, b, kSystemTimeFields); }

HistorySlot HistorySlot::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<HistorySlot>(b, kHistorySlotFields);
}
void HistorySlot::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kHistorySlotFields); }

OldHistory OldHistory::Read(std::span<const std::uint8_t> b) { return Fields::Read<OldHistory>(b, kOldHistoryFields); }

}  // namespace Zel::Codecs
