#pragma once
// User-defined ASCII layouts: how the lines of a text file are cut into values
// (separated or in fixed columns), which categories of value a layout knows and,
// per field, its category, position and text format.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Zel::Format::ASCII {

enum ValueType : int32_t {
    Skip = 0,
    Integer = 1,
    Real = 2,
    Text = 3,
    Time = 4,
    Date = 5,
    Latitude = 6,
    Longitude = 7,
    ValueList = 8,
    Colour = 9,
};

struct CategoryInfo {
    int32_t valueType = Skip;
    std::string description;
};

// Categories by index, ascending; index -1 is a valid key.
class CCategoryContainer {
public:
    virtual ~CCategoryContainer() = default;

    // The category under the index; an absent index gets an empty Skip category.
    CategoryInfo& operator[](int32_t index) { return m_categories[index]; }
    void SetCategory(int32_t index, const CategoryInfo& info) { m_categories[index] = info; }
    bool Contains(int32_t index) const { return m_categories.count(index) != 0; }
    const CategoryInfo* Find(int32_t index) const;
    size_t size() const { return m_categories.size(); }
    bool empty() const { return m_categories.empty(); }
    void clear() { m_categories.clear(); }
    auto begin() const { return m_categories.begin(); }
    auto end() const { return m_categories.end(); }

private:
    std::map<int32_t, CategoryInfo> m_categories;
};

class CField {
public:
    virtual ~CField() = default;

    int32_t id = -1;
    int32_t category = 0;
    int32_t valueType = Skip;  // copy of the category's type; not stored
    int32_t formatType = 0;
    std::string formatString;
    int32_t start = 1;
    int32_t end = 1;
    int32_t length = 0;
    double scaleFactor = 1.0;
};

class CFieldContainer : public std::vector<CField> {
public:
    virtual ~CFieldContainer() = default;
};

class CLayout {
public:
    enum LayoutHeader : int32_t {
        HeaderNone = 0,
        HeaderAllInOneRow = 1,
        HeaderEachFieldOneRow = 2,
        HeaderLineCount = 3,
    };

    virtual ~CLayout() = default;

    void AddField(const CField& field);
    int InsertField(const CField& field, int32_t beforeId);
    void RemoveField(int32_t id);
    int MoveFieldUp(int32_t id);
    int MoveFieldDown(int32_t id);
    bool CheckColumns() const;

    // The ID of the first field carrying the category index, -1 when none.
    int32_t FieldIdOfCategory(int32_t category) const;
    std::string SeparationText() const;
    // Position of the field with that ID, -1 when none.
    int IndexOfField(int32_t id) const;

    CCategoryContainer categories;
    CFieldContainer fields;
    bool readOnly = false;
    std::string description;
    int32_t separation = 32;
    int32_t termination = 10;
    int32_t header = HeaderNone;
    int32_t startRow = 0;
    int32_t endRow = 0;
    int32_t alignment = 3;
    int32_t maxFieldId = 0;
};

using CLayoutList = std::vector<CLayout>;

// Display names / output patterns of the format codes of a value type; the
// map keeps entries it already had. GetFormatNames is true when the map then
// holds an entry; GetFormatPatterns is always true.
bool GetFormatNames(int32_t valueType, std::map<int32_t, std::string>& names);
bool GetFormatPatterns(int32_t valueType, std::map<int32_t, std::string>& patterns);
// The code when it belongs to the value type, else the type's default.
int32_t NormalizeFormatType(int32_t valueType, int32_t formatType);
// True and the current code for an old code.
bool ConvertLegacyFormatType(int32_t formatType, int32_t& converted);

}  // namespace Zel::Format::ASCII
