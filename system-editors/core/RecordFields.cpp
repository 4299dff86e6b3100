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

DmsRecord ReadDmsField(const sP2Block* b, std::size_t at)
{
    const auto image = BlockImage(b, at + Zel::geo2::codecs::kDmsSize);
    return image.empty() ? DmsRecord{} : Zel::geo2::codecs::ReadDms(image, at);
}

void WriteDmsField(const sP2Block* b, std::size_t at, const DmsRecord& r)
{
    if (const auto image = BlockImage(b, at + Zel::geo2::codecs::kDmsSize); !image.empty())
        Zel::geo2::codecs::WriteDms(image, at, r);
}

void WriteTextField(const sP2Block* b, std::size_t at, std::size_t field, std::size_t maxBytes,
                    const std::string& utf8)
{
    const std::string legacy = LegacyText(utf8, maxBytes);
    for (std::size_t i = 0; i < field; ++i)
        subblockfields::Set<char>(b, at + i, i < legacy.size() ? legacy[i] : '\0');
}

}  // namespace Zel::SystemEditors
