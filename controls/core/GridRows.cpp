/*
 * Turns typed property rows into XML text and back, edits and compares their values, and merges
 * whole sets of rows. Loading finds the Rows element, makes a row object from each known Type,
 * lets it read itself, and passes the collected rows to Merge, which matches them by ID. Each
 * typed row calls the base ReadXml or WriteXml first and then handles its own Properties. Reading
 * and writing share the position held inside the CZMarkup object, so every step must leave that
 * position at the level the next one expects. Visibility is worked out on demand from the current
 * values and options.
 */
#include "controls/core/GridRows.h"

#include "controls/core/GridCellKinds.h"
#include "foundation/bytes/FieldTable.h"
#include "foundation/text/TextFormats.h"
#include "foundation/text/ZMarkup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>
#include <tuple>

namespace {

// The 64-bit parameter takes bool, int32_t and uint32_t values unchanged, so a colour of
// 0xFFFFFFFF is written as 4294967295 and not as -1.
std::string IntText(int64_t v) { return std::to_string(v); }

std::string FixedText(double v, int precision)
{
    // Room for the longest result: a sign, 309 integer digits, the point and 17 decimals.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, std::clamp(precision, 0, 17));
    if (r.ec != std::errc())
        return {};
    std::string s(buf, r.ptr);
    // A small negative value can round to zero: -0.004 with two decimals gives "-0.00", which
    // becomes "0.00". The search finds no other character than minus, zero and point, so "-0.01"
    // keeps its sign.
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);  // no "-0.00"
    return s;
}

// Without a precision, to_chars gives the shortest text that reads back as the same double, so
// values survive the XML unrounded.
std::string RealText(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

int32_t SaturateToInt(double v)
{
    // Only NaN differs from itself. It and the two limits are handled first because casting a
    // double outside the int range is undefined. For the rest the cast drops the fraction, so -2.9
    // becomes -2.
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);  // truncates
}

void ReadInt(const CZMarkup& m, const char* name, int32_t& field)
{
    if (auto v = ParseGridInt(m.GetAttrib(name)))
        field = *v;
}

void ReadReal(const CZMarkup& m, const char* name, double& field)
{
    if (auto v = ParseGridReal(m.GetAttrib(name)))
        field = *v;
}

bool ReadFlag(const CZMarkup& m, const char* name, bool& field)
{
    // ShowUI: not 0; the others: exactly 1.
    if (auto v = ParseGridInt(m.GetAttrib(name))) {
        // ShowUI="2" therefore counts as true, while ReadOnly="2" counts as false.
        field = std::string_view(name) == "ShowUI" ? *v != 0 : *v == 1;
        return true;
    }
    return false;
}

void ReadColor(const CZMarkup& m, const char* name, uint32_t& field)
{
    const std::string text = m.GetAttrib(name);
    const std::string t = TrimWhiteSpace(text);
    // The unsigned reading comes first because ParseGridInt would cut colours above 2147483647
    // down to that number.
    uint32_t u = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), u);
    if (!t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size()) {
        field = u;
        return;
    }
    // "-1" ends here and gives 0xFFFFFFFF. Text that is no number leaves the colour alone.
    if (auto v = ParseGridInt(t))  // a negative number: its bits
        field = static_cast<uint32_t>(*v);
}

// Starts the lookup at the current level from its first element again.
void RestartLevel(CZMarkup& m)
{
    // Leaving the enclosing element and entering it again keeps the lookup on the same level.
    // ResetPos goes to the level of the document, so it serves only when there is no enclosing
    // element.
    if (m.OutOfElem())
        m.IntoElem();
    else
        m.ResetPos();
}

}  // namespace

const char* GridRowTypeName(GridRowType type)
{
    switch (type) {
    case GridRowType::Int: return "Int";
    case GridRowType::Double: return "Double";
    case GridRowType::Enum: return "Enum";
    case GridRowType::String: return "String";
    }
    return "";
}

std::optional<GridRowType> GridRowTypeFromName(std::string_view name)
{
    // Compares with the names GridRowTypeName writes, so both directions stay in step. The match
    // is exact, including upper and lower case.
    for (GridRowType t : {GridRowType::Int, GridRowType::Double, GridRowType::Enum, GridRowType::String})
        if (name == GridRowTypeName(t))
            return t;
    return std::nullopt;
}

std::optional<int32_t> ParseGridInt(std::string_view text)
{
    const std::string trimmed = TrimWhiteSpace(std::string(text));
    std::string_view t = trimmed;
    // from_chars accepts a minus but no plus, so a leading plus is removed by hand.
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    if (t.empty() || t.front() == '+')
        return std::nullopt;
    int64_t v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // Requires the whole text to be used: "12a" and "1.5" give none instead of 12 and 1. On
    // overflow from_chars still moves past all the digits, so a number that is too long passes
    // this check and is saturated below.
    if (r.ptr != t.data() + t.size())
        return std::nullopt;
    if (r.ec == std::errc::result_out_of_range)
        return t.front() == '-' ? INT32_MIN : INT32_MAX;
    if (r.ec != std::errc())
        return std::nullopt;
    // Values that fit 64 bits but not 32 are cut here: "3000000000" gives 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

std::optional<double> ParseGridReal(std::string_view text)
{
    const std::string trimmed = TrimWhiteSpace(std::string(text));
    std::string_view t = trimmed;
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    if (t.empty() || t.front() == '+')
        return std::nullopt;
    // Digits, sign, point and exponent only: no "inf", "nan" or hexadecimal.
    if (t.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
        return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (r.ptr != t.data() + t.size())
        return std::nullopt;
    // from_chars reports the same error for both directions and leaves v unset, so the sign of the
    // exponent decides: "1e999" gives the largest finite double, "1e-999" gives 0.
    if (r.ec == std::errc::result_out_of_range) {
        // Too large saturates; too small is 0.
        const auto e = t.find_first_of("eE");
        const bool huge = e != std::string_view::npos && t.substr(e + 1).find('-') == std::string_view::npos;
        if (!huge)
            return t.front() == '-' ? -0.0 : 0.0;
        return t.front() == '-' ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
    }
    if (r.ec != std::errc() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// --- ZGridRowBase ---

bool ZGridRowBase::FindChild(CZMarkup& markup, const std::string& name)
{
    // Searching from the start of the level each time makes the order of the child elements in the
    // XML irrelevant.
    RestartLevel(markup);
    return markup.FindElem(name);
}

bool ZGridRowBase::ReadXml(CZMarkup& m)
{
    const bool haveName = FindChild(m, "Name");
    if (haveName)
        Name = m.GetData();
    const bool haveId = FindChild(m, "ID");
    if (haveId)
        ID = m.GetData();
    // ViewProperties is optional and does not affect the result. Numbers and flags keep their
    // value when their attribute is absent, but the text fields below are overwritten with
    // whatever GetAttrib returns.
    if (FindChild(m, "ViewProperties")) {
        if (!m.GetAttrib("ShowUI").empty())
            ReadFlag(m, "ShowUI", ShowUI);
        ReadFlag(m, "ReadOnly", ReadOnly);
        ReadFlag(m, "UseCustomTextColor", UseCustomTextColor);
        ReadFlag(m, "UseCustomBckColor", UseCustomBckColor);
        ReadColor(m, "CustomTextColor", CustomTextColor);
        ReadColor(m, "CustomBckColor", CustomBckColor);
        Tooltip = m.GetAttrib("Tooltip");
        VisibilityRow = m.GetAttrib("VisibilityRow");
        VisibilityValue = m.GetAttrib("VisibilityValue");
        VisibilityOption = m.GetAttrib("VisibilityOption");
        Toolbar = m.GetAttrib("Toolbar");
    }
    return haveName && haveId;
}

void ZGridRowBase::WriteXml(CZMarkup& m) const
{
    // The markup must already be inside a Row element. Each SetAttrib applies to the element added
    // last, so the attributes must follow their own AddElem.
    m.AddElem("Type", GridRowTypeName(Type));
    m.AddElem("Name", Name);
    m.AddElem("ID", ID);
    m.AddElem("ViewProperties");
    m.SetAttrib("ShowUI", IntText(ShowUI));
    m.SetAttrib("ReadOnly", IntText(ReadOnly));
    m.SetAttrib("UseCustomTextColor", IntText(UseCustomTextColor));
    m.SetAttrib("UseCustomBckColor", IntText(UseCustomBckColor));
    m.SetAttrib("CustomTextColor", IntText(CustomTextColor));
    m.SetAttrib("CustomBckColor", IntText(CustomBckColor));
    m.SetAttrib("Tooltip", Tooltip);
    m.SetAttrib("VisibilityRow", VisibilityRow);
    m.SetAttrib("VisibilityValue", VisibilityValue);
    m.SetAttrib("VisibilityOption", VisibilityOption);
    m.SetAttrib("Toolbar", Toolbar);
}

namespace {

// A row in binary: the length of its XML text (little-endian uint32), then the text.
struct RowPrefix {
    uint32_t length = 0;
};
constexpr std::size_t kRowPrefixSize = 4;
// WriteBinary and ReadBinary both use this table, so the prefix has one definition of its layout.
const auto kRowPrefixFields = std::tuple{Zel::Codecs::Fields::Number{0, &RowPrefix::length}};

}  // namespace

// Appends to `out` and keeps what is already there, so several rows can be written one after
// another. The stored length counts the text only: 300 bytes of XML store 300, add 304 bytes and
// return 304.
size_t ZGridRowBase::WriteBinary(std::vector<uint8_t>& out) const
{
    CZMarkup m;
    // WriteXml needs an enclosing Row, so an empty one is created and entered first. The call is
    // virtual and adds the parts of the typed row too.
    m.SetDoc("<Row/>");
    m.ResetPos();
    m.FindElem();
    m.IntoElem();
    WriteXml(m);
    std::string text = m.GetDoc();
    const auto at = text.find("<Row");
    // Drops whatever the markup puts before the Row element, so the stored text begins with it.
    if (at != std::string::npos)
        text.erase(0, at);
    const std::size_t at0 = out.size();
    out.resize(at0 + kRowPrefixSize);
    const RowPrefix prefix{static_cast<uint32_t>(text.size())};
    Zel::Codecs::Fields::Write(prefix, std::span(out).subspan(at0), kRowPrefixFields);
    out.insert(out.end(), text.begin(), text.end());
    return kRowPrefixSize + text.size();
}

// On success the result tells where the next row starts, as bytes after this one are ignored. When
// 0 is returned, this row is unchanged.
size_t ZGridRowBase::ReadBinary(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kRowPrefixSize)
        return 0;
    const uint32_t n = Zel::Codecs::Fields::Read<RowPrefix>(bytes, kRowPrefixFields).length;
    // The subtraction cannot wrap because the size was checked above. With 10 bytes and a length
    // of 7, 7 exceeds the 6 that remain and nothing is read.
    if (n > bytes.size() - kRowPrefixSize)
        return 0;
    CZMarkup m;
    if (!m.SetDoc(std::string(reinterpret_cast<const char*>(bytes.data()) + kRowPrefixSize, n)))
        return 0;
    m.ResetPos();
    if (!m.FindElem("Row") || !m.IntoElem() || !FindChild(m, "Type") || GridRowTypeFromName(m.GetData()) != Type)
        return 0;
    // Reading into a new row gives absent fields their defaults instead of this row's old values.
    // It also keeps the options of an Enum row from being added to those already present, since
    // its ReadXml appends.
    auto fresh = MakeGridRow(Type);
    fresh->ReadXml(m);
    AssignFrom(*fresh);
    return kRowPrefixSize + n;
}

bool ZGridRowBase::BaseEqual(const ZGridRowBase& o) const
{
    // A field added to the base class must be compared here too, or Merge will not notice when it
    // changes.
    return ID == o.ID && Name == o.Name && Type == o.Type && ShowUI == o.ShowUI && ReadOnly == o.ReadOnly &&
           UseCustomTextColor == o.UseCustomTextColor && UseCustomBckColor == o.UseCustomBckColor &&
           CustomTextColor == o.CustomTextColor && CustomBckColor == o.CustomBckColor && Tooltip == o.Tooltip &&
           VisibilityRow == o.VisibilityRow && VisibilityValue == o.VisibilityValue &&
           VisibilityOption == o.VisibilityOption && Toolbar == o.Toolbar;
}

bool ZGridRowBase::IsEqual(const ZGridRowBase& o) const { return BaseEqual(o); }

// --- Int ---

bool ZGridRowInt::ReadXml(CZMarkup& m)
{
    const bool base = ZGridRowBase::ReadXml(m);
    // The base fields are already taken at this point, so a false result does not mean the row is
    // untouched.
    if (!FindChild(m, "Properties"))
        return false;
    ReadInt(m, "Default", Default);
    ReadInt(m, "Value", Value);
    ReadInt(m, "Min", Min);
    ReadInt(m, "Max", Max);
    return base;
}

void ZGridRowInt::WriteXml(CZMarkup& m) const
{
    ZGridRowBase::WriteXml(m);
    m.AddElem("Properties");
    m.SetAttrib("Default", IntText(Default));
    m.SetAttrib("Value", IntText(Value));
    m.SetAttrib("Min", IntText(Min));
    m.SetAttrib("Max", IntText(Max));
}

std::string ZGridRowInt::GetDisplayText() const { return IntText(Value); }

std::string ZGridRowInt::GetValueText() const { return IntText(Value); }

bool ZGridRowInt::SetValueFromGridText(const std::string& text)
{
    const auto v = ParseGridInt(text);
    if (!v)
        return false;
    const int32_t old = Value;
    // Min is applied last and wins if it is greater than Max, a case std::clamp does not allow.
    // With Min 0 and Max 10, "25" stores 10, and the result is false if the value was 10 before.
    Value = std::max(std::min(*v, Max), Min);
    return Value != old;
}

void ZGridRowInt::SetValueFromText(const std::string& text)
{
    // Unlike an edit in the grid, this does not limit the value to Min and Max; neither do the
    // other setters or ReadXml.
    if (auto v = ParseGridInt(text))
        Value = *v;
}

// Keeps the bits: 4294967295 becomes -1.
void ZGridRowInt::SetValueUnsigned(uint32_t value) { Value = static_cast<int32_t>(value); }

void ZGridRowInt::SetValueDouble(double value) { Value = SaturateToInt(value); }

bool ZGridRowInt::IsEqual(const ZGridRowBase& o) const
{
    const auto* r = dynamic_cast<const ZGridRowInt*>(&o);
    return r && BaseEqual(o) && Value == r->Value && Default == r->Default && Min == r->Min && Max == r->Max;
}

void ZGridRowInt::AssignFrom(const ZGridRowBase& o)
{
    // Copies everything, including ID and Name. A row of another type fails the cast and changes
    // nothing.
    if (const auto* r = dynamic_cast<const ZGridRowInt*>(&o))
        *this = *r;
}

void ZGridRowInt::AssignValueFrom(const ZGridRowBase& o)
{
    if (const auto* r = dynamic_cast<const ZGridRowInt*>(&o))
        Value = r->Value;
}

// --- Double ---

bool ZGridRowDouble::ReadXml(CZMarkup& m)
{
    const bool base = ZGridRowBase::ReadXml(m);
    if (!FindChild(m, "Properties"))
        return false;
    ReadReal(m, "Default", Default);
    ReadReal(m, "Value", Value);
    ReadReal(m, "Min", Min);
    ReadReal(m, "Max", Max);
    ReadInt(m, "Precision", Precision);
    // Keeps the stored field in the range FixedText can show, so a Precision of 40 is also written
    // back as 17.
    Precision = std::clamp(Precision, 0, 17);
    return base;
}

void ZGridRowDouble::WriteXml(CZMarkup& m) const
{
    ZGridRowBase::WriteXml(m);
    m.AddElem("Properties");
    // The numbers are written in full; Precision affects only the displayed text.
    m.SetAttrib("Default", RealText(Default));
    m.SetAttrib("Value", RealText(Value));
    m.SetAttrib("Min", RealText(Min));
    m.SetAttrib("Max", RealText(Max));
    m.SetAttrib("Precision", IntText(Precision));
}

std::string ZGridRowDouble::GetDisplayText() const { return FixedText(Value, Precision); }

bool ZGridRowDouble::SetValueFromGridText(const std::string& text)
{
    const auto v = ParseGridReal(text);
    if (!v)
        return false;
    const double old = Value;
    // The cell shows a rounded text, so taking it back unedited can change the value: 0.126 with
    // two decimals is shown as "0.13", which is then stored and reported as a change.
    Value = std::max(std::min(*v, Max), Min);
    return Value != old;
}

void ZGridRowDouble::SetValueFromText(const std::string& text)
{
    if (auto v = ParseGridReal(text))
        Value = *v;
}

void ZGridRowDouble::SetValueDouble(double value)
{
    // Infinity and NaN are ignored because ParseGridReal would not read them back from the XML.
    if (std::isfinite(value))
        Value = value;
}

bool ZGridRowDouble::IsEqual(const ZGridRowBase& o) const
{
    const auto* r = dynamic_cast<const ZGridRowDouble*>(&o);
    // Exact comparison is enough because RealText loses no digits on the way through the XML.
    return r && BaseEqual(o) && Value == r->Value && Default == r->Default && Precision == r->Precision &&
           Min == r->Min && Max == r->Max;
}

void ZGridRowDouble::AssignFrom(const ZGridRowBase& o)
{
    if (const auto* r = dynamic_cast<const ZGridRowDouble*>(&o))
        *this = *r;
}

void ZGridRowDouble::AssignValueFrom(const ZGridRowBase& o)
{
    if (const auto* r = dynamic_cast<const ZGridRowDouble*>(&o))
        Value = r->Value;
}

// --- String ---

bool ZGridRowString::ReadXml(CZMarkup& m)
{
    const bool base = ZGridRowBase::ReadXml(m);
    if (!FindChild(m, "Properties"))
        return false;
    Default = m.GetAttrib("Default");
    Value = m.GetAttrib("Value");
    return base;
}

void ZGridRowString::WriteXml(CZMarkup& m) const
{
    ZGridRowBase::WriteXml(m);
    m.AddElem("Properties");
    m.SetAttrib("Default", Default);
    m.SetAttrib("Value", Value);
}

bool ZGridRowString::SetValueFromGridText(const std::string& text)
{
    // Compared before the value is overwritten. The text is taken as it is, with no trimming.
    const bool changed = text != Value;
    Value = text;
    return changed;
}

// Goes through the signed type, so 4294967295 is stored as "-1", the same number an Int row would
// hold.
void ZGridRowString::SetValueUnsigned(uint32_t value) { Value = IntText(static_cast<int32_t>(value)); }

// Six decimals are always written: 1.5 becomes "1.500000".
void ZGridRowString::SetValueDouble(double value) { Value = FixedText(value, 6); }

void ZGridRowString::SetValueInt(int32_t value) { Value = IntText(value); }

bool ZGridRowString::IsEqual(const ZGridRowBase& o) const
{
    const auto* r = dynamic_cast<const ZGridRowString*>(&o);
    return r && BaseEqual(o) && Default == r->Default && Value == r->Value;
}

void ZGridRowString::AssignFrom(const ZGridRowBase& o)
{
    if (const auto* r = dynamic_cast<const ZGridRowString*>(&o))
        *this = *r;
}

void ZGridRowString::AssignValueFrom(const ZGridRowBase& o)
{
    if (const auto* r = dynamic_cast<const ZGridRowString*>(&o))
        Value = r->Value;
}

// --- Enum ---

bool ZGridRowEnum::ReadXml(CZMarkup& m)
{
    const bool base = ZGridRowBase::ReadXml(m);
    // Options are appended to the two lists, so this expects a newly made row, which is what
    // LoadFromMarkup and ReadBinary give it.
    if (FindChild(m, "EnumOptions") && m.IntoElem()) {
        while (m.FindElem("Option")) {
            // An option without a numeric Value is kept with 0, so that names and values stay
            // paired by index.
            int32_t value = 0;
            if (auto v = ParseGridInt(m.GetAttrib("Value")))
                value = *v;
            OptionNames.push_back(m.GetAttrib("Name"));
            OptionValues.push_back(value);
        }
        // Returns to the level of the Row, where Properties is looked up next.
        m.OutOfElem();
    }
    if (!FindChild(m, "Properties"))
        return false;
    ReadInt(m, "Default", Default);
    ReadInt(m, "Value", Value);
    return base;
}

void ZGridRowEnum::WriteXml(CZMarkup& m) const
{
    ZGridRowBase::WriteXml(m);
    m.AddElem("Properties");
    m.SetAttrib("Default", IntText(Default));
    m.SetAttrib("Value", IntText(Value));
    m.AddElem("EnumOptions");
    // Makes the Option elements children of EnumOptions; OutOfElem afterwards puts the markup back
    // at the level of the Row.
    m.IntoElem();
    // One index serves both lists, so OptionValues must be at least as long as OptionNames.
    for (size_t i = 0; i < OptionNames.size(); ++i) {
        m.AddElem("Option");
        m.SetAttrib("Name", OptionNames[i]);
        m.SetAttrib("Value", IntText(OptionValues[i]));
    }
    m.OutOfElem();
}

std::string ZGridRowEnum::GetDisplayText() const
{
    // The first option with the value supplies the name. A value that belongs to no option gives
    // an empty text.
    for (size_t i = 0; i < OptionValues.size(); ++i)
        if (OptionValues[i] == Value)
            return OptionNames[i];
    return {};
}

std::string ZGridRowEnum::GetValueText() const { return IntText(Value); }

bool ZGridRowEnum::SetValueFromGridText(const std::string& text)
{
    if (OptionNames.empty())
        return false;
    const int32_t old = Value;
    // A text that names no option selects the first one. With A=5 and B=7, a value of 7 and the
    // text "C", the value becomes 5 and the result is true.
    Value = OptionValues.front();
    for (size_t i = 0; i < OptionNames.size(); ++i)
        if (OptionNames[i] == text) {
            Value = OptionValues[i];
            break;
        }
    return Value != old;
}

void ZGridRowEnum::SetValueFromText(const std::string& text)
{
    // Expects the option's number, not its name, and does not check that such an option exists.
    if (auto v = ParseGridInt(text))
        Value = *v;
}

void ZGridRowEnum::SetValueDouble(double value)
{
    if (!(value == value))
        return;
    // Drops the sign and the fraction, so -3.7 gives 3. The cap avoids an undefined cast, and the
    // unsigned result then keeps its bits: 3000000000 is stored as -1294967296.
    const double a = std::fabs(value);
    Value = static_cast<int32_t>(a >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(a));
}

bool ZGridRowEnum::IsEqual(const ZGridRowBase& o) const
{
    const auto* r = dynamic_cast<const ZGridRowEnum*>(&o);
    return r && BaseEqual(o) && Default == r->Default && Value == r->Value && OptionValues == r->OptionValues &&
           OptionNames == r->OptionNames;
}

void ZGridRowEnum::AssignFrom(const ZGridRowBase& o)
{
    if (const auto* r = dynamic_cast<const ZGridRowEnum*>(&o))
        *this = *r;
}

void ZGridRowEnum::AssignValueFrom(const ZGridRowBase& o)
{
    if (const auto* r = dynamic_cast<const ZGridRowEnum*>(&o))
        Value = r->Value;
}

// Gives null only for a number outside the enum. LoadFromMarkup uses the result unchecked because
// its types come from GridRowTypeFromName.
std::unique_ptr<ZGridRowBase> MakeGridRow(GridRowType type)
{
    switch (type) {
    case GridRowType::Int: return std::make_unique<ZGridRowInt>();
    case GridRowType::Double: return std::make_unique<ZGridRowDouble>();
    case GridRowType::Enum: return std::make_unique<ZGridRowEnum>();
    case GridRowType::String: return std::make_unique<ZGridRowString>();
    }
    return nullptr;
}

// --- CGridRowContainer ---

bool CGridRowContainer::LoadFromXmlText(const std::string& text, uint32_t flags)
{
    // Text refused here or by the check below leaves the container as it was, even with
    // GRM_REPLACE_ALL.
    if (text.empty())
        return false;
    CZMarkup m;
    if (!m.SetDoc(text) || !m.IsWellFormed())
        return false;
    return LoadFromMarkup(m, flags);
}

bool CGridRowContainer::LoadFromMarkup(CZMarkup& m, uint32_t flags)
{
    // Rows at the markup's level, at the document's (Rows is the outermost
    // element) or inside the outermost element.
    RestartLevel(m);
    if (!m.FindElem("Rows")) {
        m.ResetPos();
        if (!m.FindElem("Rows")) {
            m.ResetPos();
            if (!m.FindElem() || !m.IntoElem() || !m.FindElem("Rows"))
                return false;
        }
    }
    // Version is looked up beside Rows, not inside it. It may stand before or after Rows, so the
    // level is restarted for it and again to return to Rows.
    RestartLevel(m);
    if (m.FindElem("Version"))
        if (auto v = ParseGridInt(m.GetData()))
            Version = *v;
    RestartLevel(m);
    m.FindElem("Rows");
    // Rows are collected apart first, so that Merge applies the flags to the whole set at once.
    CGridRowContainer read;
    if (m.IntoElem()) {
        while (m.FindElem("Row")) {
            if (!m.IntoElem())
                break;
            std::optional<GridRowType> type;
            // The type must be known before a row object can be made. A Row with a missing or
            // unknown Type is skipped and the rest are still read.
            if (m.FindElem("Type"))
                type = GridRowTypeFromName(m.GetData());
            if (type) {
                auto row = MakeGridRow(*type);
                // The result is not used, so an incomplete row is kept. One without an ID has the
                // default "Unknown Id" and will match other such rows in Merge.
                row->ReadXml(m);
                read.Rows.push_back(std::move(row));
            }
            // Steps back onto the Row just read, so that the next search moves on to its following
            // sibling.
            m.OutOfElem();
        }
        m.OutOfElem();
    }
    // Runs even when nothing was read: with GRM_REPLACE_ALL an empty Rows element clears the
    // container, and the result is still false.
    Merge(read, flags);
    return !read.Rows.empty();
}

CGridRowContainer CGridRowContainer::Merge(const CGridRowContainer& source, uint32_t flags)
{
    // Carries only rows; its Version stays 0 and its ActiveOptions empty.
    CGridRowContainer result;
    // The source must not be this container when this flag is set, as its rows would be deleted
    // before they are read. Together with GRM_NO_NEW_ROWS the container ends up empty.
    if (flags & GRM_REPLACE_ALL)
        Rows.clear();
    for (const auto& src : source.Rows) {
        if ((flags & GRM_SKIP_HIDDEN) && !src->ShowUI)
            continue;
        // Rows added earlier in this loop are found too, so a second source row with the same ID
        // updates the first instead of being added again.
        ZGridRowBase* match = FindRowById(src->ID);
        if (!match) {
            if (!(flags & GRM_NO_NEW_ROWS)) {
                Rows.push_back(src->Clone());
                result.Rows.push_back(src->Clone());
            }
            continue;
        }
        // A row with the same ID but another type is neither changed nor reported.
        if (match->Type != src->Type)
            continue;
        // Must be determined before the assignment, which can make the rows equal. It compares all
        // fields, so with GRM_VALUES_ONLY a row that differs only in its tooltip is still
        // reported.
        const bool differs = match->Differs(*src);
        if (!(flags & GRM_CHANGED_ONLY) || differs) {
            if (flags & GRM_VALUES_ONLY)
                match->AssignValueFrom(*src);
            else
                match->AssignFrom(*src);
        }
        if (differs)
            result.Rows.push_back(src->Clone());
    }
    return result;
}

void CGridRowContainer::Assign(const CGridRowContainer& other)
{
    // The copies are complete before the old rows are released, so assigning a container to itself
    // works. Row pointers obtained earlier are invalid afterwards.
    std::vector<std::unique_ptr<ZGridRowBase>> rows;
    for (const auto& r : other.Rows)
        rows.push_back(r->Clone());
    Rows = std::move(rows);
    Version = other.Version;
    ActiveOptions = other.ActiveOptions;
}

ZGridRowBase* CGridRowContainer::FindRowById(const std::string& id) const
{
    // The first match wins if IDs repeat. The container keeps ownership; the pointer survives the
    // adding of other rows but not the removal of its own.
    for (const auto& r : Rows)
        if (r->ID == id)
            return r.get();
    return nullptr;
}

bool CGridRowContainer::IsRowVisible(const ZGridRowBase& row) const
{
    // A deciding row takes precedence: ShowUI and VisibilityOption are then not looked at, and an
    // ID that is not found leaves the row visible. The texts must match exactly, so an Enum row is
    // compared by number, not by option name, and a Double row with two decimals needs "1.00".
    if (!row.VisibilityRow.empty()) {
        const ZGridRowBase* decider = FindRowById(row.VisibilityRow);
        return !decider || decider->GetValueText() == row.VisibilityValue;
    }
    if (!row.VisibilityOption.empty())
        return ActiveOptions.count(row.VisibilityOption) && row.ShowUI;
    return row.ShowUI;
}

int CGridRowContainer::GetVisibleRowCount() const { return static_cast<int>(VisibleRows().size()); }

std::vector<ZGridRowBase*> CGridRowContainer::VisibleRows() const
{
    // Evaluated afresh on each call, so a changed value or option shows up at once. The pointers
    // still belong to Rows.
    std::vector<ZGridRowBase*> rows;
    for (const auto& r : Rows)
        if (IsRowVisible(*r))
            rows.push_back(r.get());
    return rows;
}

uint32_t GetValueCellKind(const ZGridRowBase& row)
{
    uint32_t kind = 0;
    switch (row.Type) {
    case GridRowType::Enum: kind = GCK_COMBO; break;
    case GridRowType::Int:
    case GridRowType::Double:
    case GridRowType::String: kind = GCK_TEXT; break;
    }
    // The label flag is added to the kind, not put in its place: a read-only Enum gives 0x0408, a
    // read-only Int 0x0402.
    if (row.ReadOnly)
        kind |= GCK_LABEL;
    return kind;
}
