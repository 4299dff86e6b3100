#pragma once
// The general sheet's working copy of the template's general item (item
// type 5) and the line, project, company and media data in its sub-blocks:
// 176 line, 2 project, 3 project description, 4 media, 5 to 8 companies.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/items/ItemData.h"
#include "database/items/ItemSearch.h"

namespace Zel::General {

struct Date {
    std::int32_t year = 0, month = 0, day = 0;
    bool operator==(const Date&) const = default;
};

struct LineInfo {
    std::string name;            // at most 80 characters
    std::uint32_t sequence = 0;  // 0 to 9999
    std::string description;     // at most 30 characters
};

struct ProjectInfo {
    std::string identifier;  // at most 8
    std::string name;        // at most 25
    Date start, end;
    std::string description;  // at most 52
};

struct CompanyInfo {
    // Client, geophysical, positioning and positioning processing contractor; at most 52 each.
    std::array<std::string, 4> names;
};

struct MediaInfo {
    Date issued;
    std::string label;       // at most 11
    std::string preparedBy;  // at most 17
    std::string format;      // at most 12
    float revision = 0.0f;
};

// Texts are UTF-8 here and in the legacy code page in the blocks; limits count
// the stored bytes.
class GeneralSheetModel {
public:
    // Copies the first item of type 5; throws std::invalid_argument without one.
    explicit GeneralSheetModel(const CItemDataArray& items);

    CItemData& Item() { return *m_item; }
    // Hands the working copy over (after Finish).
    std::unique_ptr<CItemData> TakeItem() { return std::move(m_item); }

    // Adds a zero-filled block of its size for each of the types that is
    // absent (a page does this when it is shown).
    void EnsureBlocks(const std::vector<ItemBlockType>& types);

    LineInfo GetLine() const;
    ProjectInfo GetProject() const;
    CompanyInfo GetCompany() const;
    MediaInfo GetMedia() const;

    // Each checks the limits first: the message of the first value refused,
    // and nothing written; empty when the values were written.
    std::string SetLine(const LineInfo& line);
    std::string SetProject(const ProjectInfo& project);
    std::string SetCompany(const CompanyInfo& company);
    std::string SetMedia(const MediaInfo& media);

    // Block sizes.
    static std::int32_t BlockSize(ItemBlockType type);

private:
    const sP2Block* Block(ItemBlockType type) const;
    std::unique_ptr<CItemData> m_item;
};

// "####-##-##": year, month and day; digits missing count 0.
Date ParseMaskedDate(const std::string& text);
// A typed date field: "YYYY-MM-DD" or its eight digits alone; a blank or
// all-zero field is no date (0-0-0). Nothing for a text that is not a day of
// the calendar ("20261345", "2026-02-30", "2026-00-00").
std::optional<Date> ReadDateField(const std::string& text);
// The refusal of a date field's text, naming the field.
std::string DateFieldMessage(const std::string& field, const std::string& text);
std::string FormatMaskedDate(const Date& date);
// "#0.0": a text that is not a number gives 0.
float ParseRevision(const std::string& text);
std::string FormatRevision(float value);

}  // namespace Zel::General
