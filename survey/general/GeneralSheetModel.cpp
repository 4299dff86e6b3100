/*
 * Moves the general sheet's values between UTF-8 structures and fixed-size binary records in the
 * blocks of a private copy of the general item. Getters read a record and fall back to zeros or
 * defaults when a block is short or absent. Setters convert the texts, check the limits, and then
 * rewrite the block in place, so EnsureBlocks has to have added the blocks beforehand. The free
 * functions at the end convert typed dates and revision numbers to values and back.
 */
#include "survey/general/GeneralSheetModel.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "database/codecs/HeaderRecords.h"
#include "foundation/charset/Charset.h"

namespace Zel::General {

namespace {

using Codecs::LineName;
using Codecs::MediaRecord;
using Codecs::ProjectRecord;
using Codecs::SurveyTextRecord;

// kClient is the first of four consecutive company blocks; company i is in block kClient + i, so 5
// to 8.
constexpr ItemBlockType kLine = LineName::kId, kProject = ProjectRecord::kId, kProjectText = 3,
                        kMedia = MediaRecord::kId, kClient = 5;

std::string TooLong(std::size_t max) { return "Enter no more than " + std::to_string(max) + " characters."; }

// The block's record; a default record without the block, and the bytes zero-filled to the
// record's size when the block is short.
template <typename Record>
Record ReadBlock(const sP2Block* b)
{
    if (!b || !b->data)
        return {};
    const std::span<const std::uint8_t> bytes = b->Bytes();
    if (bytes.size() >= Record::kSize)
        return Record::Read(bytes);
    // Record::Read is given at least kSize bytes on either path; fields beyond the end of a short
    // block come out as zeros.
    std::vector<std::uint8_t> padded(bytes.begin(), bytes.end());
    padded.resize(Record::kSize, 0);
    return Record::Read(padded);
}

// Reads the block's record, lets `edit` change it and writes it back; a block shorter than
// the record is left as it is.
template <typename Record, typename Edit>
void EditBlock(const sP2Block* b, Edit edit)
{
    if (!b || !b->data || b->Bytes().size() < Record::kSize)
        return;
    // Starting from the stored record, not from a default one, lets fields that `edit` does not
    // touch keep their values. The block is rewritten in place and keeps its length.
    Record r = Record::Read(b->Bytes());
    edit(r);
    r.WriteTo(b->Bytes());
}

Date DateOf(const Codecs::StoredDate& d) { return {d[0], d[1], d[2]}; }

Codecs::StoredDate StoredDateOf(const Date& d) { return {d.year, d.month, d.day}; }

}  // namespace

// The project description and the four company names share one text record layout, hence one size.
// An unknown type gives 0.
std::int32_t GeneralSheetModel::BlockSize(ItemBlockType type)
{
    switch (type) {
    case kLine: return LineName::kSize;
    case kProject: return ProjectRecord::kSize;
    case kMedia: return MediaRecord::kSize;
    case kProjectText:
    case 5:
    case 6:
    case 7:
    case 8: return SurveyTextRecord::kSize;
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
    // Throwing here means a constructed model starts out with an item, which EnsureBlocks relies
    // on.
    throw std::invalid_argument("The template has no general item");
}

const sP2Block* GeneralSheetModel::Block(ItemBlockType type) const
{
    // After TakeItem there is no item left: the getters then return defaults and the setters find
    // no block to write.
    return m_item ? GetItemRecordBlockEntry(m_item->Record(), type, 1) : nullptr;
}

void GeneralSheetModel::EnsureBlocks(const std::vector<ItemBlockType>& types)
{
    for (ItemBlockType type : types) {
        // A block that is already there keeps its data, so a page can call this each time it is
        // shown.
        if (Block(type))
            continue;
        std::vector<std::uint8_t> zeros(static_cast<std::size_t>(BlockSize(type)), 0);
        m_item->AddBlock(type, zeros.data(), BlockSize(type));
    }
}

LineInfo GeneralSheetModel::GetLine() const
{
    const LineName line = ReadBlock<LineName>(Block(kLine));
    // A negative stored number turns into a large unsigned one: -1 reads as 4294967295, which
    // SetLine would refuse if it were handed back.
    return {AnsiToUtf8(line.name), static_cast<std::uint32_t>(line.number), AnsiToUtf8(line.text)};
}

ProjectInfo GeneralSheetModel::GetProject() const
{
    const ProjectRecord project = ReadBlock<ProjectRecord>(Block(kProject));
    // One project is spread over two blocks: the description comes from its own text block, the
    // rest from the project record.
    return {AnsiToUtf8(project.identifier), AnsiToUtf8(project.name), DateOf(project.start), DateOf(project.end),
            AnsiToUtf8(ReadBlock<SurveyTextRecord>(Block(kProjectText)).text)};
}

CompanyInfo GeneralSheetModel::GetCompany() const
{
    CompanyInfo c;
    for (std::size_t i = 0; i < 4; ++i)
        c.names[i] = AnsiToUtf8(ReadBlock<SurveyTextRecord>(Block(static_cast<ItemBlockType>(kClient + i))).text);
    return c;
}

MediaInfo GeneralSheetModel::GetMedia() const
{
    const MediaRecord media = ReadBlock<MediaRecord>(Block(kMedia));
    MediaInfo m;
    m.issued = DateOf(media.issued);
    m.label = AnsiToUtf8(media.label);
    m.preparedBy = AnsiToUtf8(media.preparedBy);
    m.format = AnsiToUtf8(media.formatName);
    m.revision = media.formatRevision;
    return m;
}

std::string GeneralSheetModel::SetLine(const LineInfo& line)
{
    // Converted before measuring, because a letter such as é takes two bytes in UTF-8 but one in a
    // single-byte code page.
    const std::string name = Utf8ToAnsi(line.name), description = Utf8ToAnsi(line.description);
    if (name.size() > 80)
        return TooLong(80);
    if (line.sequence > 9999)
        return "Please enter an integer between 0 and 9999.";
    if (description.size() > 30)
        return TooLong(30);
    EditBlock<LineName>(Block(kLine), [&](LineName& r) {
        r.name = name;
        r.number = static_cast<std::int32_t>(line.sequence);
        r.text = description;
    });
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
    // An unset date (all 0) is no bound.
    const auto key = [](const Date& d) { return std::tuple(d.year, d.month, d.day); };
    // Tuples compare year, then month, then day: for 2027-02-01 and 2027-01-15 the years tie and
    // month 2 > 1 decides. Equal dates pass.
    if (p.start.year != 0 && p.end.year != 0 && key(p.start) > key(p.end)) {
        // This buffer hides the outer `text`, the project description, within these braces.
        char text[96];
        std::snprintf(text, sizeof text, "The start date %04d-%02d-%02d is after the end date %04d-%02d-%02d.",
                      p.start.year, p.start.month, p.start.day, p.end.year, p.end.month, p.end.day);
        return text;
    }
    // Both blocks are written after the last check, so a refusal leaves neither of them half
    // updated.
    EditBlock<ProjectRecord>(Block(kProject), [&](ProjectRecord& r) {
        r.identifier = id;
        r.name = name;
        r.start = StoredDateOf(p.start);
        r.end = StoredDateOf(p.end);
    });
    EditBlock<SurveyTextRecord>(Block(kProjectText), [&](SurveyTextRecord& r) { r.text = text; });
    return {};
}

std::string GeneralSheetModel::SetCompany(const CompanyInfo& c)
{
    // Two passes: the four names are converted and checked first, so that a third name that is too
    // long cannot leave the first two already stored.
    std::array<std::string, 4> legacy;
    for (std::size_t i = 0; i < 4; ++i) {
        legacy[i] = Utf8ToAnsi(c.names[i]);
        if (legacy[i].size() > 52)
            return TooLong(52);
    }
    for (std::size_t i = 0; i < 4; ++i)
        EditBlock<SurveyTextRecord>(Block(static_cast<ItemBlockType>(kClient + i)),
                                    [&](SurveyTextRecord& r) { r.text = legacy[i]; });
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
    EditBlock<MediaRecord>(Block(kMedia), [&](MediaRecord& r) {
        r.formatRevision = m.revision;
        r.label = label;
        r.formatName = format;
        r.preparedBy = by;
        r.issued = StoredDateOf(m.issued);
    });
    return {};
}

// Lenient reading: digits gather until a dash, which stores them and moves on to the next part.
// "2024-3" gives 2024, 3 and 0. No calendar check is made, so month 13 passes through.
Date ParseMaskedDate(const std::string& text)
{
    Date d;
    std::int32_t* parts[3] = {&d.year, &d.month, &d.day};
    std::size_t part = 0;
    std::string digits;
    auto flush = [&] {
        std::int32_t v = 0;
        // A part without digits, such as "__", stores 0.
        if (!digits.empty())
            std::from_chars(digits.data(), digits.data() + digits.size(), v);
        *parts[part] = v;
        digits.clear();
    };
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Further digits of a part are dropped, so "20245-1" reads as year 2024, month 1, and
            // the value cannot overflow.
            if (digits.size() < 4)
                digits.push_back(c);
        } else if (c == '-' && part < 2) {
            // A third dash does not get here, which keeps `part` a valid index into the three
            // parts.
            flush();
            ++part;
        }
    }
    // The last part has no dash behind it, so it is stored here.
    flush();
    return d;
}

std::optional<Date> ReadDateField(const std::string& text)
{
    // Blanks and mask underscores go first, which reduces an untouched "____-__-__" to "--".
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
            // Refused before `part` can reach 3 and index past the array.
            if (++part > 2)
                return std::nullopt;
        } else if (c >= '0' && c <= '9') {
            digits[part].push_back(c);
        } else {
            return std::nullopt;
        }
    }
    // Without dashes, "20240315" is cut into 2024, 03 and 15. With dashes the year needs exactly
    // four digits, while month and day may have one or two, so "2024-3-5" is accepted.
    if (part == 0 && digits[0].size() == 8) {
        digits[1] = digits[0].substr(4, 2);
        digits[2] = digits[0].substr(6, 2);
        // Shortened last, since month and day are cut from the same string.
        digits[0].resize(4);
    } else if (part != 2 || digits[0].size() != 4 || digits[1].empty() || digits[1].size() > 2 || digits[2].empty() ||
               digits[2].size() > 2) {
        return std::nullopt;
    }
    Date d;
    std::int32_t* values[3] = {&d.year, &d.month, &d.day};
    for (std::size_t i = 0; i < 3; ++i)
        std::from_chars(digits[i].data(), digits[i].data() + digits[i].size(), *values[i]);
    // Has to come before the range checks, which would refuse "0000-00-00" for its year 0.
    if (d == Date{})
        return d;
    static constexpr std::int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1)
        return std::nullopt;
    // 2024 and 2000 are leap years, 1900 is not. The month was checked above, so kDays[d.month -
    // 1] stays inside the table.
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
    // Large enough for extreme values: three numbers of up to 11 characters, two dashes and the
    // terminator make 36.
    char text[48];
    // No date comes out as "0000-00-00", which ReadDateField reads back as no date.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

float ParseRevision(const std::string& text)
{
    std::string_view s = text;
    // Underscores are stripped at the ends alone; one inside, as in "1_5", stops the parse early
    // and gives 0.
    while (!s.empty() && (s.front() == ' ' || s.front() == '_'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '_'))
        s.remove_suffix(1);
    float v = 0.0f;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // std::from_chars also accepts "inf" and "nan", hence the check for a finite value.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return 0.0f;
    return v;
}

std::string FormatRevision(float value)
{
    // The largest float has 39 digits before the point, which fits with sign, decimal and
    // terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

}  // namespace Zel::General
