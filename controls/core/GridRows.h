#pragma once
// Typed property rows (integer, real, choice, text) read from a driver's
// settings XML, kept in a container that merges, looks up and decides which
// rows are visible. controls/grid shows them as name and value cells.
//
// Numbers are read locale-independently and whole: a text that is no number
// (or an absent attribute) leaves the field as it was, never 0.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CZMarkup;

enum class GridRowType : int32_t { Int = 1, Double = 2, Enum = 3, String = 4 };

// The name of a row type in the XML ("Int", "Double", "Enum", "String"); the
// type of such a name, none for any other text.
const char* GridRowTypeName(GridRowType type);
std::optional<GridRowType> GridRowTypeFromName(std::string_view name);

// A whole decimal integer (white space around it allowed); saturated to the
// 32-bit range. None for a text that is no integer.
std::optional<int32_t> ParseGridInt(std::string_view text);
// A whole finite real ("." decimal point); saturated to the finite range.
std::optional<double> ParseGridReal(std::string_view text);

class ZGridRowBase {
public:
    explicit ZGridRowBase(GridRowType type) : Type(type) {}
    virtual ~ZGridRowBase() = default;

    std::string ID = "Unknown Id";
    std::string Name;
    GridRowType Type;
    bool ShowUI = true;
    bool ReadOnly = false;
    bool UseCustomTextColor = false;
    bool UseCustomBckColor = false;
    uint32_t CustomTextColor = 0;  // 0x00BBGGRR
    uint32_t CustomBckColor = 0;
    std::string Tooltip;
    std::string VisibilityRow;
    std::string VisibilityValue;
    std::string VisibilityOption;
    std::string Toolbar;

    // Reads the row from a markup positioned inside a Row element; true when
    // Name and ID (and Properties for the typed rows) were found.
    virtual bool ReadXml(CZMarkup& markup);
    // Writes Type, Name, ID, ViewProperties, Properties (and EnumOptions) at the
    // markup's current level (inside a Row element).
    virtual void WriteXml(CZMarkup& markup) const;
    // The row as bytes: a 32-bit little-endian length and the row's XML text.
    // ReadBinary returns the bytes consumed, 0 for bytes that hold no row of
    // this type.
    size_t WriteBinary(std::vector<uint8_t>& out) const;
    size_t ReadBinary(std::span<const uint8_t> bytes);

    virtual std::string GetDisplayText() const { return "???"; }
    virtual std::string GetValueText() const { return "???"; }
    // Takes an edited cell text; true when the value changed. A text that is
    // no number leaves a number row unchanged.
    virtual bool SetValueFromGridText(const std::string&) { return false; }
    virtual void ResetToDefault() {}
    virtual void SetValueFromText(const std::string&) {}
    virtual void SetValueUnsigned(uint32_t) {}
    virtual void SetValueDouble(double) {}
    virtual void SetValueInt(int32_t) {}
    void SetCustomBackColor(uint32_t color) { CustomBckColor = color; }
    void SetUseCustomBackColor(bool use) { UseCustomBckColor = use; }
    void SetCustomTextColor(uint32_t color) { CustomTextColor = color; }
    void SetUseCustomTextColor(bool use) { UseCustomTextColor = use; }

    virtual bool IsEqual(const ZGridRowBase& other) const;
    bool Differs(const ZGridRowBase& other) const { return !IsEqual(other); }
    virtual std::unique_ptr<ZGridRowBase> Clone() const = 0;
    // Takes every field of a row of the same type, or only its value.
    virtual void AssignFrom(const ZGridRowBase& other) = 0;
    virtual void AssignValueFrom(const ZGridRowBase& other) = 0;

protected:
    ZGridRowBase(const ZGridRowBase&) = default;
    ZGridRowBase& operator=(const ZGridRowBase&) = default;
    bool BaseEqual(const ZGridRowBase& other) const;
    // Moves into Properties (true when found); the caller reads its attributes.
    static bool FindChild(CZMarkup& markup, const std::string& name);
};

class ZGridRowInt : public ZGridRowBase {
public:
    ZGridRowInt() : ZGridRowBase(GridRowType::Int) {}
    int32_t Min = INT32_MIN;
    int32_t Max = INT32_MAX;
    int32_t Default = 0;
    int32_t Value = 0;

    bool ReadXml(CZMarkup& markup) override;
    void WriteXml(CZMarkup& markup) const override;
    std::string GetDisplayText() const override;
    std::string GetValueText() const override;
    bool SetValueFromGridText(const std::string& text) override;
    void ResetToDefault() override { Value = Default; }
    void SetValueFromText(const std::string& text) override;
    void SetValueUnsigned(uint32_t value) override;
    void SetValueDouble(double value) override;
    void SetValueInt(int32_t value) override { Value = value; }
    bool IsEqual(const ZGridRowBase& other) const override;
    std::unique_ptr<ZGridRowBase> Clone() const override { return std::make_unique<ZGridRowInt>(*this); }
    void AssignFrom(const ZGridRowBase& other) override;
    void AssignValueFrom(const ZGridRowBase& other) override;
    ZGridRowInt(const ZGridRowInt&) = default;
    ZGridRowInt& operator=(const ZGridRowInt&) = default;
};

class ZGridRowDouble : public ZGridRowBase {
public:
    ZGridRowDouble() : ZGridRowBase(GridRowType::Double) {}
    int32_t Precision = 2;
    double Min = -1.7976931348623157e308;
    double Max = 1.7976931348623157e308;
    double Default = 0.0;
    double Value = 0.0;

    bool ReadXml(CZMarkup& markup) override;
    void WriteXml(CZMarkup& markup) const override;
    std::string GetDisplayText() const override;
    std::string GetValueText() const override { return GetDisplayText(); }
    bool SetValueFromGridText(const std::string& text) override;
    void ResetToDefault() override { Value = Default; }
    void SetValueFromText(const std::string& text) override;
    void SetValueUnsigned(uint32_t value) override { Value = value; }
    void SetValueDouble(double value) override;
    void SetValueInt(int32_t value) override { Value = value; }
    bool IsEqual(const ZGridRowBase& other) const override;
    std::unique_ptr<ZGridRowBase> Clone() const override { return std::make_unique<ZGridRowDouble>(*this); }
    void AssignFrom(const ZGridRowBase& other) override;
    void AssignValueFrom(const ZGridRowBase& other) override;
    ZGridRowDouble(const ZGridRowDouble&) = default;
    ZGridRowDouble& operator=(const ZGridRowDouble&) = default;
};

class ZGridRowString : public ZGridRowBase {
public:
    ZGridRowString() : ZGridRowBase(GridRowType::String) {}
    std::string Default;
    std::string Value;

    bool ReadXml(CZMarkup& markup) override;
    void WriteXml(CZMarkup& markup) const override;
    std::string GetDisplayText() const override { return Value; }
    std::string GetValueText() const override { return Value; }
    bool SetValueFromGridText(const std::string& text) override;
    void ResetToDefault() override { Value = Default; }
    void SetValueFromText(const std::string& text) override { Value = text; }
    void SetValueUnsigned(uint32_t value) override;
    void SetValueDouble(double value) override;
    void SetValueInt(int32_t value) override;
    bool IsEqual(const ZGridRowBase& other) const override;
    std::unique_ptr<ZGridRowBase> Clone() const override { return std::make_unique<ZGridRowString>(*this); }
    void AssignFrom(const ZGridRowBase& other) override;
    void AssignValueFrom(const ZGridRowBase& other) override;
    ZGridRowString(const ZGridRowString&) = default;
    ZGridRowString& operator=(const ZGridRowString&) = default;
};

class ZGridRowEnum : public ZGridRowBase {
public:
    ZGridRowEnum() : ZGridRowBase(GridRowType::Enum) {}
    std::vector<std::string> OptionNames;
    std::vector<int32_t> OptionValues;
    int32_t Default = 0;
    int32_t Value = 0;

    bool ReadXml(CZMarkup& markup) override;
    void WriteXml(CZMarkup& markup) const override;
    std::string GetDisplayText() const override;
    std::string GetValueText() const override;
    bool SetValueFromGridText(const std::string& text) override;
    void ResetToDefault() override { Value = Default; }
    void SetValueFromText(const std::string& text) override;
    void SetValueUnsigned(uint32_t value) override { Value = static_cast<int32_t>(value); }
    void SetValueDouble(double value) override;
    void SetValueInt(int32_t value) override { Value = value; }
    bool IsEqual(const ZGridRowBase& other) const override;
    std::unique_ptr<ZGridRowBase> Clone() const override { return std::make_unique<ZGridRowEnum>(*this); }
    void AssignFrom(const ZGridRowBase& other) override;
    void AssignValueFrom(const ZGridRowBase& other) override;
    ZGridRowEnum(const ZGridRowEnum&) = default;
    ZGridRowEnum& operator=(const ZGridRowEnum&) = default;
};

// A new row of the type.
std::unique_ptr<ZGridRowBase> MakeGridRow(GridRowType type);

enum : uint32_t {
    GRM_VALUES_ONLY = 0x01,   // a matching row takes only the value
    GRM_NO_NEW_ROWS = 0x02,   // rows without a match are not added
    GRM_SKIP_HIDDEN = 0x04,   // source rows with ShowUI false are skipped
    GRM_CHANGED_ONLY = 0x08,  // a matching row is updated only when it differs
    GRM_REPLACE_ALL = 0x10,   // all rows are deleted first
};

class CGridRowContainer {
public:
    CGridRowContainer() = default;
    CGridRowContainer(const CGridRowContainer& other) { Assign(other); }
    CGridRowContainer& operator=(const CGridRowContainer& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }
    CGridRowContainer(CGridRowContainer&&) = default;
    CGridRowContainer& operator=(CGridRowContainer&&) = default;

    std::vector<std::unique_ptr<ZGridRowBase>> Rows;
    std::set<std::string> ActiveOptions;
    int32_t Version = 0;

    // False for an empty text and a text that is not well-formed XML;
    // otherwise LoadFromMarkup.
    bool LoadFromXmlText(const std::string& text, uint32_t flags);
    // Reads Version and the Row elements of Rows at the markup's level (or,
    // without them there, at the document's), merges them in with `flags`;
    // true when at least one row was read.
    bool LoadFromMarkup(CZMarkup& markup, uint32_t flags);
    // Merges the source's rows in; returns copies of the rows added or changed.
    CGridRowContainer Merge(const CGridRowContainer& source, uint32_t flags);
    void Assign(const CGridRowContainer& other);
    void Clear() { Rows.clear(); }

    ZGridRowBase* FindRowById(const std::string& id) const;
    bool IsRowVisible(const ZGridRowBase& row) const;
    int GetVisibleRowCount() const;
    // The visible rows in order.
    std::vector<ZGridRowBase*> VisibleRows() const;
};

// Kind flags (GridCellKinds.h) of a row's value cell: GCK_COMBO for a choice,
// GCK_TEXT for the others, plus GCK_LABEL when the row is read-only.
uint32_t GetValueCellKind(const ZGridRowBase& row);
