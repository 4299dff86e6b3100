/*
 * Checks grid rows from settings text to stored value: number parsing, loading XML into a
 * container, edits from grid text, visibility, merging and the binary form. In the XML tests
 * LoadFromXmlText builds typed rows, FindRowById or RowAs fetches one, and its value is then read
 * or changed. Three tests share the kSettings text, so a change to its rows also moves the counts
 * and ids they expect. Each test builds its own rows and containers and leaves nothing behind for
 * the next.
 */
#include "controls/core/GridRows.h"

#include "controls/core/GridCellKinds.h"
#include "foundation/text/ZMarkup.h"

#include <gtest/gtest.h>

namespace {

// Eight Row elements, of which the Bool row and the row without a Type do not load. The children
// come in differing order, such as Properties before Type in count, so the result must not depend
// on that order. The row nameless has neither Name nor Properties and still loads.
const char* kSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<DriverSettings>
  <Version>3</Version>
  <Rows>
    <Row>
      <Properties Default="2" Value="4" Min="1" Max="10"/>
      <Type>Int</Type><Name>Count</Name><ID>count</ID>
      <ViewProperties Tooltip="How many" UseCustomBckColor="1" CustomBckColor="255"/>
    </Row>
    <Row><Type>Double</Type><Name>Gain</Name><ID>gain</ID>
      <Properties Value="1.5" Precision="3" Min="-2"/></Row>
    <Row><Type>Enum</Type><Name>Mode</Name><ID>mode</ID>
      <Properties Default="1" Value="7"/>
      <EnumOptions><Option Name="Fast" Value="1"/><Option Name="Slow" Value="2"/></EnumOptions></Row>
    <Row><Type>String</Type><Name>Port</Name><ID>port</ID>
      <ViewProperties ReadOnly="1" VisibilityRow="count" VisibilityValue="4"/>
      <Properties Default="COM1" Value="COM3"/></Row>
    <Row><Type>Bool</Type><Name>Ignored</Name><ID>ignored</ID><Properties/></Row>
    <Row><Name>No type</Name><ID>untyped</ID><Properties/></Row>
    <Row><Type>Int</Type><Name>Hidden</Name><ID>hidden</ID>
      <ViewProperties ShowUI="0"/><Properties/></Row>
    <Row><Type>Int</Type><ID>nameless</ID></Row>
  </Rows>
</DriverSettings>)";

// The cast gives null for a row of another type as well as for a null lookup result, so one check
// covers both the id and the concrete row type.
template <class T>
T& RowAs(const CGridRowContainer& c, const char* id)
{
    auto* r = dynamic_cast<T*>(c.FindRowById(id));
    EXPECT_NE(r, nullptr) << id;
    return *r;
}

}  // namespace

TEST(GridRows, NumbersAreWholeLocaleFreeAndSaturated)
{
    EXPECT_EQ(ParseGridInt(" 42 "), 42);
    EXPECT_EQ(ParseGridInt("+7"), 7);
    // The smallest int32 is read exactly; the two longer texts below run past the range and stop
    // at its ends instead of wrapping.
    EXPECT_EQ(ParseGridInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(ParseGridInt("99999999999999999999"), INT32_MAX);
    EXPECT_EQ(ParseGridInt("-99999999999"), INT32_MIN);
    // Blanks around a number are accepted, but anything else left over refuses the whole text.
    // Failure is nullopt, so it can't be confused with a real 0.
    for (const char* bad : {"", "abc", "12abc", "1.5", "+", "++1", "0x10"})
        EXPECT_EQ(ParseGridInt(bad), std::nullopt) << bad;
    EXPECT_EQ(ParseGridReal("1.25"), 1.25);
    EXPECT_EQ(ParseGridReal("-3e2"), -300.0);
    // Overflow ends at the largest finite double, not at infinity, and underflow ends at 0. Both
    // still count as numbers.
    EXPECT_EQ(ParseGridReal("1e999"), std::numeric_limits<double>::max());
    EXPECT_EQ(ParseGridReal("1e-999"), 0.0);
    // The comma is refused whatever the locale. The words inf and nan and the hex form are refused
    // too, although strtod would take them.
    for (const char* bad : {"", "1,5", "inf", "nan", "0x1p3", "1.5x", "-"})
        EXPECT_EQ(ParseGridReal(bad), std::nullopt) << bad;
}

TEST(GridRows, LoadReadsTypedRowsInFileOrder)
{
    CGridRowContainer c;
    ASSERT_TRUE(c.LoadFromXmlText(kSettings, GRM_REPLACE_ALL));
    EXPECT_EQ(c.Version, 3);
    ASSERT_EQ(c.Rows.size(), 6u);  // unknown and missing types are skipped
    const char* ids[] = {"count", "gain", "mode", "port", "hidden", "nameless"};
    // The size check above is an ASSERT because this loop indexes six rows and would run past the
    // end of a shorter list.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(c.Rows[i]->ID, ids[i]);

    const auto& count = RowAs<ZGridRowInt>(c, "count");
    EXPECT_EQ(count.Name, "Count");
    EXPECT_EQ(count.Value, 4);
    EXPECT_EQ(count.Default, 2);
    EXPECT_EQ(count.Min, 1);
    EXPECT_EQ(count.Max, 10);
    EXPECT_EQ(count.Tooltip, "How many");
    EXPECT_TRUE(count.UseCustomBckColor);
    EXPECT_EQ(count.CustomBckColor, 255u);

    // A Min without Max keeps the largest maximum.
    const auto& gain = RowAs<ZGridRowDouble>(c, "gain");
    EXPECT_EQ(gain.Min, -2.0);
    EXPECT_EQ(gain.Max, std::numeric_limits<double>::max());
    EXPECT_EQ(gain.GetDisplayText(), "1.500");
    // Precision applies to the value text as well as to the display: 1.5 with Precision 3 gives
    // 1.500 in both.
    EXPECT_EQ(gain.GetValueText(), "1.500");

    const auto& mode = RowAs<ZGridRowEnum>(c, "mode");
    EXPECT_EQ(mode.OptionNames, (std::vector<std::string>{"Fast", "Slow"}));
    EXPECT_EQ(mode.OptionValues, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(mode.GetDisplayText(), "");  // 7 is no option
    // Loading keeps a value that matches no option, so the number survives even though there is no
    // name to display. The value text of an enum is its number, not the option name.
    EXPECT_EQ(mode.GetValueText(), "7");

    EXPECT_TRUE(RowAs<ZGridRowString>(c, "port").ReadOnly);
    EXPECT_EQ(RowAs<ZGridRowString>(c, "port").Value, "COM3");
    EXPECT_FALSE(RowAs<ZGridRowInt>(c, "hidden").ShowUI);
    EXPECT_EQ(RowAs<ZGridRowInt>(c, "nameless").Name, "");
}

TEST(GridRows, LoadRefusesEmptyAndMalformedTexts)
{
    CGridRowContainer c;
    // Refused in turn: no text at all, elements that are never closed, and well-formed XML without
    // Rows. The same container then loads a good text and holds just that text's one row.
    EXPECT_FALSE(c.LoadFromXmlText("", GRM_REPLACE_ALL));
    EXPECT_FALSE(c.LoadFromXmlText("<Rows><Row>", GRM_REPLACE_ALL));
    EXPECT_FALSE(c.LoadFromXmlText("<Other/>", GRM_REPLACE_ALL));
    // Rows as the outermost element.
    EXPECT_TRUE(c.LoadFromXmlText("<Rows><Row><Type>String</Type><ID>a</ID><Name>A</Name><Properties/></Row></Rows>",
                                  GRM_REPLACE_ALL));
    EXPECT_EQ(c.Rows.size(), 1u);
}

TEST(GridRows, RowWithoutIdKeepsTheDefaultId)
{
    CGridRowContainer c;
    ASSERT_TRUE(c.LoadFromXmlText("<S><Rows><Row><Type>Int</Type><Name>N</Name></Row></Rows></S>", GRM_REPLACE_ALL));
    ASSERT_EQ(c.Rows.size(), 1u);
    EXPECT_EQ(c.Rows[0]->ID, "Unknown Id");
}

TEST(GridRows, DuplicateIdsMergeIntoTheFirstRow)
{
    CGridRowContainer c;
    // The second row has the same id and type, so its name and value overwrite the first row. The
    // third has the same id but is a String, and leaves the Int row as it was: the name stays
    // Second and the value 2.
    ASSERT_TRUE(c.LoadFromXmlText(R"(<S><Rows>
        <Row><Type>Int</Type><ID>a</ID><Name>First</Name><Properties Value="1"/></Row>
        <Row><Type>Int</Type><ID>a</ID><Name>Second</Name><Properties Value="2"/></Row>
        <Row><Type>String</Type><ID>a</ID><Name>Third</Name><Properties Value="x"/></Row>
        </Rows></S>)",
                                  GRM_REPLACE_ALL));
    ASSERT_EQ(c.Rows.size(), 1u);
    EXPECT_EQ(c.Rows[0]->Name, "Second");
    EXPECT_EQ(c.Rows[0]->GetValueText(), "2");
}

TEST(GridRows, GridTextIsClampedAndNonNumbersAreRefused)
{
    ZGridRowInt r;
    r.Min = 1;
    r.Max = 10;
    r.Value = 5;
    // The result tells whether the stored value changed, not whether the text was accepted as
    // typed. 25 is clamped to Max 10, which differs from 5, so the first call gives true; the
    // repeat clamps to 10 again and gives false.
    EXPECT_TRUE(r.SetValueFromGridText("25"));
    EXPECT_EQ(r.Value, 10);
    EXPECT_FALSE(r.SetValueFromGridText("25"));  // held 10 already
    EXPECT_TRUE(r.SetValueFromGridText("-3"));
    EXPECT_EQ(r.Value, 1);
    // A text without digits changes nothing (it is not taken as 0 or as Min).
    EXPECT_FALSE(r.SetValueFromGridText("abc"));
    EXPECT_EQ(r.Value, 1);

    ZGridRowDouble d;
    d.Min = 0;
    d.Max = 2;
    EXPECT_TRUE(d.SetValueFromGridText("2.5"));
    EXPECT_EQ(d.Value, 2.0);
    EXPECT_FALSE(d.SetValueFromGridText("1,5"));
    EXPECT_EQ(d.Value, 2.0);

    ZGridRowEnum e;
    EXPECT_FALSE(e.SetValueFromGridText("x"));  // no options: unchanged
    e.OptionNames = {"A", "B"};
    e.OptionValues = {5, 6};
    e.Value = 6;
    // Unknown text selects the first option, so Value goes from 6 to 5 and the call reports a
    // change.
    EXPECT_TRUE(e.SetValueFromGridText("zzz"));  // not an option: the first
    EXPECT_EQ(e.Value, 5);
    // With exact case "a" matches neither A nor B and falls back to the first option. Value is 5
    // already, so false here means no change.
    EXPECT_FALSE(e.SetValueFromGridText("a"));  // case-sensitive
    EXPECT_TRUE(e.SetValueFromGridText("B"));
    EXPECT_EQ(e.Value, 6);

    ZGridRowString s;
    EXPECT_TRUE(s.SetValueFromGridText("x"));
    EXPECT_FALSE(s.SetValueFromGridText("x"));
}

TEST(GridRows, SettersPerType)
{
    ZGridRowInt i;
    // The fraction is cut towards zero, giving -7 and not -8. A double beyond the int32 range
    // saturates.
    i.SetValueDouble(-7.9);
    EXPECT_EQ(i.Value, -7);
    i.SetValueDouble(1e20);
    EXPECT_EQ(i.Value, INT32_MAX);
    // Unlike a large double, a large unsigned number keeps its 32 bits: 4000000000 - 4294967296 =
    // -294967296. The text "x" afterwards leaves that value in place.
    i.SetValueUnsigned(4000000000u);
    EXPECT_EQ(i.Value, static_cast<int32_t>(4000000000u));
    i.SetValueFromText("x");
    EXPECT_EQ(i.Value, static_cast<int32_t>(4000000000u));

    ZGridRowDouble d;
    d.SetValueUnsigned(4000000000u);
    EXPECT_EQ(d.Value, 4000000000.0);
    d.SetValueInt(-3);
    EXPECT_EQ(d.Value, -3.0);

    ZGridRowString s;
    s.SetValueDouble(1.5);
    // A string row stores a double with six decimals, and an int as plain digits.
    EXPECT_EQ(s.Value, "1.500000");
    s.SetValueInt(-4);
    EXPECT_EQ(s.Value, "-4");

    ZGridRowEnum e;
    // An enum loses both the fraction and the sign, so -3.7 ends as 3.
    e.SetValueDouble(-3.7);
    EXPECT_EQ(e.Value, 3);
    e.Default = 2;
    e.ResetToDefault();
    EXPECT_EQ(e.Value, 2);
}

TEST(GridRows, Visibility)
{
    CGridRowContainer c;
    // Row k is the key the others refer to. Row b has the matching value 5, while c asks for "05",
    // which equals 5 as a number but not as text. Row d depends on an option that is not active
    // yet.
    ASSERT_TRUE(c.LoadFromXmlText(R"(<S><Rows>
        <Row><Type>Int</Type><ID>k</ID><Name>K</Name><Properties Value="5"/></Row>
        <Row><Type>Int</Type><ID>a</ID><Name>A</Name><ViewProperties ShowUI="0" VisibilityRow="none"/><Properties/></Row>
        <Row><Type>Int</Type><ID>b</ID><Name>B</Name><ViewProperties ShowUI="0" VisibilityRow="k" VisibilityValue="5"/><Properties/></Row>
        <Row><Type>Int</Type><ID>c</ID><Name>C</Name><ViewProperties VisibilityRow="k" VisibilityValue="05"/><Properties/></Row>
        <Row><Type>Int</Type><ID>d</ID><Name>D</Name><ViewProperties VisibilityOption="opt"/><Properties/></Row>
        <Row><Type>Int</Type><ID>e</ID><Name>E</Name><ViewProperties ShowUI=""/><Properties/></Row>
        </Rows></S>)",
                                  GRM_REPLACE_ALL));
    auto visible = [&](const char* id) { return c.IsRowVisible(*c.FindRowById(id)); };
    EXPECT_TRUE(visible("a"));   // names no row
    EXPECT_TRUE(visible("b"));   // ShowUI does not count
    EXPECT_FALSE(visible("c"));  // exact text
    EXPECT_FALSE(visible("d"));
    EXPECT_TRUE(visible("e"));  // empty ShowUI keeps the default
    // Visibility is worked out at the time of the question, so adding an option or changing k
    // takes effect without a reload.
    c.ActiveOptions.insert("opt");
    EXPECT_TRUE(visible("d"));
    c.FindRowById("k")->SetValueFromText("6");
    EXPECT_FALSE(visible("b"));
    // With k at 6 and opt active, the rows k, a, d and e are visible; b and c both wait for
    // another value of k.
    EXPECT_EQ(c.GetVisibleRowCount(), 4);
}

TEST(GridRows, MergeFlags)
{
    auto make = [](const char* id, int value, bool show = true) {
        auto r = std::make_unique<ZGridRowInt>();
        r->ID = id;
        r->Name = id;
        r->Value = value;
        r->ShowUI = show;
        return r;
    };
    // Each block below merges into its own copy of base, so no merge sees the result of an earlier
    // one. Against base, src holds an equal a, a changed and renamed b, a new c, a hidden h and a
    // String row that reuses the id a.
    CGridRowContainer base;
    base.Rows.push_back(make("a", 1));
    base.Rows.push_back(make("b", 2));
    CGridRowContainer src;
    src.Rows.push_back(make("a", 1));
    src.Rows.push_back(make("b", 9));
    src.Rows.back()->Name = "renamed";
    src.Rows.push_back(make("c", 3));
    src.Rows.push_back(make("h", 4, false));
    auto s = std::make_unique<ZGridRowString>();
    s->ID = "a";
    src.Rows.push_back(std::move(s));  // another type: ignored

    {
        CGridRowContainer c(base);
        // Merge returns the rows it touched. Row a is equal and stays out, c and h are barred as
        // new, so b is the single entry.
        CGridRowContainer changed = c.Merge(src, GRM_VALUES_ONLY | GRM_NO_NEW_ROWS);
        ASSERT_EQ(c.Rows.size(), 2u);
        EXPECT_EQ(c.Rows[1]->Name, "b");  // value only
        EXPECT_EQ(c.Rows[1]->GetValueText(), "9");
        ASSERT_EQ(changed.Rows.size(), 1u);
        EXPECT_EQ(changed.Rows[0]->ID, "b");
    }
    {
        CGridRowContainer c(base);
        // New rows are allowed here, but h has ShowUI false and is skipped, which leaves a, b and
        // c.
        CGridRowContainer changed = c.Merge(src, GRM_SKIP_HIDDEN);
        ASSERT_EQ(c.Rows.size(), 3u);
        EXPECT_EQ(c.Rows[1]->Name, "renamed");
        EXPECT_EQ(c.Rows[2]->ID, "c");
        EXPECT_EQ(changed.Rows.size(), 2u);  // b changed, c added
    }
    {
        CGridRowContainer c(base);
        c.Merge(src, GRM_REPLACE_ALL);
        // Without the skip flag h comes in too, making four rows. The String row a neither
        // replaces the Int row nor adds a fifth.
        ASSERT_EQ(c.Rows.size(), 4u);
        EXPECT_EQ(c.Rows[0]->Type, GridRowType::Int);
    }
}

TEST(GridRows, WriteReadsBackEqual)
{
    CGridRowContainer c;
    ASSERT_TRUE(c.LoadFromXmlText(kSettings, GRM_REPLACE_ALL));
    auto& gain = RowAs<ZGridRowDouble>(c, "gain");
    gain.Value = 0.1 + 0.2;  // written in full, not to two decimals
    for (const auto& row : c.Rows) {
        std::vector<uint8_t> bytes;
        const size_t n = row->WriteBinary(bytes);
        ASSERT_EQ(n, bytes.size());
        auto copy = MakeGridRow(row->Type);
        // ReadBinary returns the number of bytes it used, which must equal what WriteBinary
        // reported. 0 means failure, as for a buffer one byte short.
        EXPECT_EQ(copy->ReadBinary(bytes), n) << row->ID;
        EXPECT_TRUE(copy->IsEqual(*row)) << row->ID;
        EXPECT_EQ(copy->ReadBinary(std::span(bytes).first(n - 1)), 0u);
        // Int rows are offered to a String reader and the other rows to an Int reader, so the
        // types always differ and the read must be refused.
        auto other = MakeGridRow(row->Type == GridRowType::Int ? GridRowType::String : GridRowType::Int);
        EXPECT_EQ(other->ReadBinary(bytes), 0u);
    }
}

TEST(GridRows, AssignCopiesRowsVersionAndOptions)
{
    CGridRowContainer c;
    ASSERT_TRUE(c.LoadFromXmlText(kSettings, GRM_REPLACE_ALL));
    c.ActiveOptions.insert("x");
    CGridRowContainer d;
    d.Assign(c);
    EXPECT_EQ(d.Version, 3);
    EXPECT_EQ(d.ActiveOptions.count("x"), 1u);
    ASSERT_EQ(d.Rows.size(), c.Rows.size());
    // The rows are cloned: the pointers differ while the contents are equal, so editing d does not
    // alter c.
    EXPECT_NE(d.Rows[0].get(), c.Rows[0].get());
    EXPECT_TRUE(d.Rows[0]->IsEqual(*c.Rows[0]));
}

TEST(GridRows, ValueCellKind)
{
    ZGridRowEnum e;
    ZGridRowInt i;
    ZGridRowString s;
    s.ReadOnly = true;
    EXPECT_EQ(GetValueCellKind(e), uint32_t(GCK_COMBO));
    EXPECT_EQ(GetValueCellKind(i), uint32_t(GCK_TEXT));
    // Kinds are bit flags. ReadOnly adds the label bit to the text kind and does not replace it.
    EXPECT_EQ(GetValueCellKind(s), uint32_t(GCK_TEXT | GCK_LABEL));
}
