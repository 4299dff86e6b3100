#include "database/codesets/RecordNames.h"

#include <algorithm>
#include <cstring>

#include "foundation/charset/Charset.h"

namespace {

constexpr std::size_t kNameOffset = 12;
constexpr std::size_t kNameCapacity = 61;  // the widest name field at 12 (observations, nodes)
constexpr std::size_t kLongNameOffset = 80;
constexpr std::size_t kLongNameCapacity = 76;  // the name field of a system record

// A zero-terminated name field, never read past its capacity nor the record's end.
std::string TextAt(std::span<const std::uint8_t> record, std::size_t offset, std::size_t capacity)
{
    if (record.size() <= offset)
        return std::string();
    const char* text = reinterpret_cast<const char*>(record.data() + offset);
    return AnsiToUtf8(std::string(text, strnlen(text, std::min(capacity, record.size() - offset))));
}

}  // namespace

std::string GetRecordName(std::span<const std::uint8_t> record) { return TextAt(record, kNameOffset, kNameCapacity); }

std::string GetRecordName(std::span<const std::uint8_t> record, const std::string& defaultText)
{
    return !record.empty() ? TextAt(record, kNameOffset, kNameCapacity) : defaultText;
}

std::string GetRecordLongName(std::span<const std::uint8_t> record)
{
    return TextAt(record, kLongNameOffset, kLongNameCapacity);
}

std::string GetRecordLongName(std::span<const std::uint8_t> record, const std::string& defaultText)
{
    return !record.empty() ? TextAt(record, kLongNameOffset, kLongNameCapacity) : defaultText;
}

bool IsGpsRangePhaseOrDopplerObservation(std::int32_t t) { return t == 20 || t == 22 || t == 23; }

bool IsListedObservationType(std::int32_t t, bool restrictBearings)
{
    switch (t) {
    case 1:
    case 8:
    case 9:
    case 46:
    case 47:
    case 48:
    case 51:
    case 56:
    case 61:
    case 77:
    case 81:
    case 82:
    case 83:
    case 85:
    case 86:
    case 87:
    case 88:
    case 91:
    case 92:
    case 93:
    case 94:
    case 97: return true;
    case 10:
    case 11:
    case 12:
    case 13: return !restrictBearings;
    default: return t >= 99 && t <= 109;
    }
}
