#include "survey/general/GeneralSheetModel.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "foundation/charset/Charset.h"

namespace Zel::General {

namespace {

constexpr ItemBlockType kLine = 176, kProject = 2, kProjectText = 3, kMedia = 4, kClient = 5;

std::string TooLong(std::size_t max)
{
    return "Enter no more than " + std::to_string(max) + " characters.";
}

// The text at `offset`, at most `width` bytes, up to its terminator.
std::string ReadText(const sP2Block* b, std::size_t offset, std::size_t width)
{
    if (!b || offset >= static_cast<std::size_t>(b->length))
        return {};
    const std::size_t end = std::min(offset + width, static_cast<std::size_t>(b->length));
    std::size_t n = offset;
    while (n < end && b->data[n] != 0)
        ++n;
    return AnsiToUtf8(std::string(reinterpret_cast<const char*>(b->data.get() + offset), n - offset));
}

// Zero-pads `width` bytes at `offset` and writes the text's legacy bytes into them.
void WriteText(const sP2Block* b, std::size_t offset, std::size_t width, const std::string& legacy)
{
    if (!b || offset + width > static_cast<std::size_t>(b->length))
        return;
    std::memset(b->data.get() + offset, 0, width);
    std::memcpy(b->data.get() + offset, legacy.data(), std::min(width, legacy.size()));
}

template <typename T>
T ReadValue(const sP2Block* b, std::size_t offset)
{
    T v{};
    if (b && offset + sizeof(T) <= static_cast<std::size_t>(b->length))
        std::memcpy(&v, b->data.get() + offset, sizeof(T));
    return v;
}

template <typename T>
void WriteValue(const sP2Block* b, std::size_t offset, T v)
{
    if (b && offset + sizeof(T) <= static_cast<std::size_t>(b->length))
        std::memcpy(b->data.get() + offset, &v, sizeof(T));
}

Date ReadDate(const sP2Block* b, std::size_t o)
{
    return {ReadValue<std::int32_t>(b, o), ReadValue<std::int32_t>(b, o + 4), ReadValue<std::int32_t>(b, o + 8)};
}

void WriteDate(const sP2Block* b, std::size_t o, const Date& d)
{
    WriteValue(b, o, d.year);
    WriteValue(b, o + 4, d.month);
    WriteValue(b, o + 8, d.day);
}

}  // namespace

std::int32_t GeneralSheetModel::BlockSize(ItemBlockType type)
{
    switch (type) {
    case kLine: return 120;
    case kProject: return 60;
    case kMedia: return 56;
    case 3: case 5: case 6: case 7: case 8: return 53;
    default: return 0;
    }
}

GeneralSheetModel::GeneralSheetModel(const CItemDataArray& items)
{
    for (const sItemData& record : items) {
        if (record.type == typeGeneral) {
            m_item = std::make_unique<CItemData>(record);
            return;
        }
    }
    throw std::invalid_argument("The template has no general item");
}

const sP2Block* GeneralSheetModel::Block(ItemBlockType type) const
{
    return m_item ? GetItemRecordBlockEntry(m_item->Record(), type, 1) : nullptr;
}

void GeneralSheetModel::EnsureBlocks(const std::vector<ItemBlockType>& types)
{
    for (ItemBlockType type : types) {
        if (Block(type))
            continue;
        std::vector<std::uint8_t> zeros(static_cast<std::size_t>(BlockSize(type)), 0);
        m_item->AddBlock(type, zeros.data(), BlockSize(type));
    }
}

LineInfo GeneralSheetModel::GetLine() const
{
    const sP2Block* b = Block(kLine);
    return {ReadText(b, 0, 81), ReadValue<std::uint32_t>(b, 84), ReadText(b, 88, 31)};
}

ProjectInfo GeneralSheetModel::GetProject() const
{
    const sP2Block* b = Block(kProject);
    return {ReadText(b, 0, 9), ReadText(b, 9, 26), ReadDate(b, 36), ReadDate(b, 48),
            ReadText(Block(kProjectText), 0, 53)};
}

CompanyInfo GeneralSheetModel::GetCompany() const
{
    CompanyInfo c;
    for (std::size_t i = 0; i < 4; ++i)
        c.names[i] = ReadText(Block(static_cast<ItemBlockType>(kClient + i)), 0, 53);
    return c;
}

MediaInfo GeneralSheetModel::GetMedia() const
{
    const sP2Block* b = Block(kMedia);
    MediaInfo m;
    m.issued = ReadDate(b, 0);
    m.label = ReadText(b, 12, 11);
    m.preparedBy = ReadText(b, 23, 17);
    m.format = ReadText(b, 40, 12);
    m.revision = ReadValue<float>(b, 52);
    return m;
}

std::string GeneralSheetModel::SetLine(const LineInfo& line)
{
    const std::string name = Utf8ToAnsi(line.name), description = Utf8ToAnsi(line.description);
    if (name.size() > 80)
        return TooLong(80);
    if (line.sequence > 9999)
        return "Please enter an integer between 0 and 9999.";
    if (description.size() > 30)
        return TooLong(30);
    const sP2Block* b = Block(kLine);
    WriteText(b, 0, 81, name);
    WriteValue(b, 84, line.sequence);
    WriteText(b, 88, 31, description);
    return {};
}

std::string GeneralSheetModel::SetProject(const ProjectInfo& p)
{
    const std::string id = Utf8ToAnsi(p.identifier), name = Utf8ToAnsi(p.name), text = Utf8ToAnsi(p.description);
    if (id.size() > 8)
        return TooLong(8);
    if (name.size() > 25)
        return TooLong(25);
    if (text.size() > 52)
        return TooLong(52);
    const sP2Block* b = Block(kProject);
    WriteText(b, 0, 8, id);
    WriteText(b, 9, 25, name);
    WriteDate(b, 36, p.start);
    WriteDate(b, 48, p.end);
    WriteText(Block(kProjectText), 0, 52, text);
    return {};
}

std::string GeneralSheetModel::SetCompany(const CompanyInfo& c)
{
    std::array<std::string, 4> legacy;
    for (std::size_t i = 0; i < 4; ++i) {
        legacy[i] = Utf8ToAnsi(c.names[i]);
        if (legacy[i].size() > 52)
            return TooLong(52);
    }
    for (std::size_t i = 0; i < 4; ++i)
        WriteText(Block(static_cast<ItemBlockType>(kClient + i)), 0, 52, legacy[i]);
    return {};
}

std::string GeneralSheetModel::SetMedia(const MediaInfo& m)
{
    const std::string label = Utf8ToAnsi(m.label), by = Utf8ToAnsi(m.preparedBy), format = Utf8ToAnsi(m.format);
    if (by.size() > 17)
        return TooLong(17);
    if (label.size() > 11)
        return TooLong(11);
    if (format.size() > 12)
        return TooLong(12);
    const sP2Block* b = Block(kMedia);
    WriteValue(b, 52, m.revision);
    WriteText(b, 12, 11, label);
    WriteText(b, 40, 12, format);
    WriteText(b, 23, 17, by);
    WriteDate(b, 0, m.issued);
    return {};
}

Date ParseMaskedDate(const std::string& text)
{
    Date d;
    std::int32_t* parts[3] = {&d.year, &d.month, &d.day};
    std::size_t part = 0;
    std::string digits;
    auto flush = [&] {
        std::int32_t v = 0;
        if (!digits.empty())
            std::from_chars(digits.data(), digits.data() + digits.size(), v);
        *parts[part] = v;
        digits.clear();
    };
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (digits.size() < 4)
                digits.push_back(c);
        } else if (c == '-' && part < 2) {
            flush();
            ++part;
        }
    }
    flush();
    return d;
}

std::optional<Date> ReadDateField(const std::string& text)
{
    std::string t;
    for (char c : text)
        if (c != ' ' && c != '_' && c != '\t')
            t.push_back(c);
    if (t.empty() || t == "--")
        return Date{};
    std::string digits[3];
    std::size_t part = 0;
    for (char c : t) {
        if (c == '-') {
            if (++part > 2)
                return std::nullopt;
        } else if (c >= '0' && c <= '9') {
            digits[part].push_back(c);
        } else {
            return std::nullopt;
        }
    }
    if (part == 0 && digits[0].size() == 8) {
        digits[1] = digits[0].substr(4, 2);
        digits[2] = digits[0].substr(6, 2);
        digits[0].resize(4);
    } else if (part != 2 || digits[0].size() != 4 || digits[1].empty() || digits[1].size() > 2 ||
               digits[2].empty() || digits[2].size() > 2) {
        return std::nullopt;
    }
    Date d;
    std::int32_t* values[3] = {&d.year, &d.month, &d.day};
    for (std::size_t i = 0; i < 3; ++i)
        std::from_chars(digits[i].data(), digits[i].data() + digits[i].size(), *values[i]);
    if (d == Date{})
        return d;
    static constexpr std::int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1)
        return std::nullopt;
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    const std::int32_t days = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
    if (d.day > days)
        return std::nullopt;
    return d;
}

std::string DateFieldMessage(const std::string& field, const std::string& text)
{
    return field + ": \"" + text + "\" is not a valid date. Please enter the date as YYYY-MM-DD.";
}

std::string FormatMaskedDate(const Date& d)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

float ParseRevision(const std::string& text)
{
    std::string_view s = text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '_'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '_'))
        s.remove_suffix(1);
    float v = 0.0f;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return 0.0f;
    return v;
}

std::string FormatRevision(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

}  // namespace Zel::General
