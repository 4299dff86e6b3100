#include "system-editors/core/RecordFields.h"

#include <cctype>

#include "database/codecs/GeodeticRecords.h"
#include "document/SubBlockFields.h"
#include "system-editors/core/RecordText.h"

namespace Zel::SystemEditors {

std::string FormatCoordinateField(const DmsRecord& record, bool latitude)
{
    return FormatDmsSemicolon(DmsRecordToDegrees(record), 4, latitude);
}

std::optional<DmsRecord> ParseCoordinateField(const std::string& text, bool latitude)
{
    std::string t = text;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())))
        t.pop_back();
    if (!t.empty() && std::isalpha(static_cast<unsigned char>(t.back()))) {
        const char h = static_cast<char>(std::toupper(static_cast<unsigned char>(t.back())));
        if (latitude ? (h != 'N' && h != 'S') : (h != 'E' && h != 'W'))
            return std::nullopt;
    }
    DmsRecord r;
    if (!ParseDmsText(t, r, latitude))
        return std::nullopt;
    if (latitude ? !IsValidLatitudeDms(r) : !IsValidLongitudeDms(r))
        return std::nullopt;
    return r;
}

std::span<std::uint8_t> BlockImage(const sP2Block* b, std::size_t size)
{
    if (!subblockfields::Fits(b, 0, size))
        return {};
    return {b->Data(), size};
}

}  // namespace Zel::SystemEditors
