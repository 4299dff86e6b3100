/*
 * Checks two outputs drawn from the same survey template: the property sheet for one item and the
 * paginated text report for the document. Most tests make their own document with
 * viewstest::NewTemplate, encode records through the codecs, attach the bytes to items and then
 * compare rows or report text with exact strings. Records refer to one another by ids stored
 * inside their bytes, so a test that expects a joined row must put the same id in both records.
 * All items and blocks must be in place before BuildPropertySheet or BuildTemplateReport is
 * called. The tests of page layout, number fitting and serial frames need no document and call
 * those functions directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cmath>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <numbers>

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/PpsRecords.h"
#include "database/codecs/AccuracyRecords.h"
#include "database/codecs/DredgeSystemRecords.h"
#include "database/codecs/MultibeamRecords.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/SurveyDataRecords.h"
#include "database/codecs/SubBottomRecords.h"
#include "database/codecs/SystemBlockRecords.h"
#include "database/codecs/DredgeRecords.h"
#include "database/codecs/MotionRecords.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codecs/PositionRecords.h"
#include "database/codecs/ReferenceStationRecords.h"
#include "database/codecs/SideScanRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/UsblRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "views/core/PropertySheet.h"
#include "views/core/TemplateReport.h"
#include "views/core/tests/ViewsFixture.h"
#include "views/records/DredgeRows.h"

namespace property_sheet_test {

using namespace Zel::Views;

namespace {

// Declared ahead of its definition because the templates below call it with a plain int32
// argument. Such a call does not depend on the template parameters, so the name must already be
// known where the template is written.
std::vector<std::uint8_t> Block(std::int32_t type);

namespace codecs = Zel::Codecs;
namespace geodetic = Zel::geo2::codecs;

// A zero-filled record of `type` with the fields `edit` sets, written through its codec.
template <typename Codec, typename Edit>
std::vector<std::uint8_t> Record(std::int32_t type, Edit&& edit)
{
    // The zeroed bytes are decoded before the edit, so a field that the edit leaves alone holds
    // what zero bytes decode to and not a default of the record type. The same buffer then takes
    // the encoded record, and its size comes from the type passed in, which must therefore fit the
    // codec.
    auto bytes = Block(type);
    Codec record = Codec::Read(bytes);
    edit(record);
    record.WriteTo(bytes);
    return bytes;
}

// A position record of the form `block` (258, 205 or 73).
template <typename Edit>
std::vector<std::uint8_t> Position(std::int32_t block, Edit&& edit)
{
    auto bytes = Block(block);
    // The block number goes to both Read and WriteTo because one record type serves several stored
    // forms. Reading with one form and writing with another would put the fields where the
    // consumer of that block does not look for them.
    auto record = codecs::PositionRecord::Read(block, bytes);
    edit(record);
    record.WriteTo(block, bytes);
    return bytes;
}

// A zeroed record of the codec's kind with the system's id, where the record holds one.
template <typename Codec>
std::vector<std::uint8_t> ForSystem(std::int32_t systemId)
{
    return Record<Codec>(Codec::kId, [&](Codec& r) {
        // The assignment is compiled only for codecs that have a systemId member; for the others
        // the branch is discarded and the record stays zeroed. This lets one template fill the
        // whole table of record makers in the test over every system type, whatever ids a record
        // holds.
        if constexpr (requires { r.systemId; })
            r.systemId = systemId;
    });
}

// A datum key (71): its key, short name, datum and differential operator.
std::vector<std::uint8_t> DatumKey(std::int32_t key, const char* shortName, std::int32_t datumId = 0,
                                   const char* differentialOperator = "")
{
    // The key is what a position record names in its datumId, while datumId here points on to a
    // datum. In the satellite test the receiver's datumId 77 finds the record with key 77 and
    // shows its name "GPS", whereas that record's own datumId 999 matches no datum and prints as
    // "Undefined".
    return Record<geodetic::DatumKeyRecord>(recDatumKey, [&](geodetic::DatumKeyRecord& k) {
        k.key = key;
        k.shortName = shortName;
        k.datumId = datumId;
        k.differentialOperator = differentialOperator;
    });
}

// An outline header (267, or the head of the old block 166) of an object.
std::vector<std::uint8_t> Outline(std::int32_t type, std::int32_t objectId, const char* name)
{
    return Record<codecs::OutlineHeader>(type, [&](codecs::OutlineHeader& h) {
        // Both id fields receive the same object id, so the outline matches whichever of the two
        // is compared.
        h.objectId = h.objectId2 = objectId;
        h.name = name;
    });
}

// An object record (197) with its type, height above draft reference and description.
std::vector<std::uint8_t> ObjectParameters(std::int32_t objectId, std::int32_t type, float height, const char* text)
{
    return Record<codecs::ObjectRecord>(recObjectParameters, [&](codecs::ObjectRecord& o) {
        o.objectId = objectId;
        o.type = type;
        o.heightAboveDraftReference = height;
        o.description = text;
    });
}

// The three record keys of the system item at `index`.
void SetSystemKeys(CTamsoraDoc& doc, int index, const std::array<std::int32_t, 3>& keys)
{
    // The keys decide which parameter records belong to a system in the report. With keys 6, 1, 0
    // a single-beam system is paired with the channel record whose objectId is 6 and channel is 1.
    // The index must be one returned for an existing item, since it is used without a check.
    for (int i = 0; i < 3; ++i)
        doc.items[static_cast<std::size_t>(index)].sys.SetSystemKey(i, keys[static_cast<std::size_t>(i)]);
}

// An observation definition (65) and its parameters (68).
template <typename Edit>
std::vector<std::uint8_t> Observation(Edit&& edit)
{
    return Record<codecs::ObservationDefinitionRecord>(recObservation, edit);
}
// An observation is split over two records. The sheet needs both in the item: with the definition
// alone it comes out blank, as the observation test below checks.
template <typename Edit>
std::vector<std::uint8_t> Parameters(Edit&& edit)
{
    return Record<codecs::ObservationParametersRecord>(recObservationParameters, edit);
}

using viewstest::AddItemWithBlocks;

// A variable node item (record 201): id, name, owning object and offsets.
int AddVariableNode(CTamsoraDoc& doc, std::int32_t id, const char* name, std::int32_t owner, float x = 0.0f,
                    float y = 0.0f, float z = 0.0f)
{
    // The owner goes into objectId2, and that is the field through which "Object location" finds
    // its name. Tests that expect "Vessel" there must also add an object with the same id. The
    // return value is the index of the new item, ready for BuildPropertySheet.
    const auto node = Record<codecs::VariableNode>(recVariableNode, [&](codecs::VariableNode& n) {
        n.nodeId = id;
        n.name = name;
        n.objectId2 = owner;
        n.offset[0] = x, n.offset[1] = y, n.offset[2] = z;
    });
    return AddItemWithBlocks(doc, 33, {{recVariableNode, node}});
}

std::vector<std::uint8_t> Block(std::int32_t type)
{
    // A type without a known size, reported as zero or less, gets 256 bytes. The test on size > 0
    // comes before the cast because a negative number turned into size_t would ask for an enormous
    // vector.
    int size = GetHeaderRecordSize(type);
    return std::vector<std::uint8_t>(static_cast<std::size_t>(size > 0 ? size : 256), 0);
}

}  // namespace

TEST(PropertySheet, AddRowTrimsEndsLabelsAndFillsEmptyValues)
{
    PropertySheet s;
    s.AddRow("  12 m ", " Length ");
    s.AddRow("", "Empty");
    // A row with an empty label becomes a separator and its value is dropped, whereas an empty
    // value under a real label is shown as "N/A". The four calls therefore give two labelled rows
    // and two separators.
    s.AddRow("hidden", "");
    s.AddSeparator();
    ASSERT_EQ(s.rows.size(), 4u);
    // The label is trimmed first and then gets the suffix ": ", so " Length " is stored as
    // "Length: ". The suffix is part of the stored label, which is why the Row helper adds it
    // before it compares.
    EXPECT_EQ(s.rows[0].label, "Length: ");
    EXPECT_EQ(s.rows[0].value, "12 m");
    EXPECT_EQ(s.rows[1].value, "N/A");
    EXPECT_TRUE(s.rows[2].IsSeparator());
    EXPECT_TRUE(s.rows[3].IsSeparator());
    // Without a heading the line is the item text alone, with no leading colon. With one, the two
    // are joined as "Information: Geodetic".
    s.heading = "";
    s.itemText = "Geodetic";
    EXPECT_EQ(s.HeadingLine(), "Geodetic");
    s.heading = "Information";
    EXPECT_EQ(s.HeadingLine(), "Information: Geodetic");
}

TEST(PropertySheet, GeneralItemRowsAndDatesAsStored)
{
    auto doc = viewstest::NewTemplate();
    // The number and the padded text check two things at once: the sequence number prints as a
    // plain integer, and the two spaces on either side of "first line" are gone in the expected
    // rows.
    const auto line = Record<codecs::LineName>(recLineName, [](codecs::LineName& l) {
        l.name = "L001";
        l.number = 7;
        l.text = "  first line  ";
    });
    const auto project = Record<codecs::ProjectRecord>(recProject, [](codecs::ProjectRecord& r) {
        r.identifier = "P12";
        r.name = "North Sea";
        r.start = {2026, 4, 31};  // 31 April: kept, marked
        r.end = {0, 5, 5};        // year 0: no row
    });
    const auto client = Record<codecs::SurveyTextRecord>(recGeophysicalContractor,
                                                         [](codecs::SurveyTextRecord& t) { t.text = "Geo Ltd"; });
    const auto media = Record<codecs::MediaRecord>(recMedia, [](codecs::MediaRecord& m) { m.formatRevision = 2.25f; });
    // The item holds the four blocks in the order in which their groups are expected, each group
    // closed by a separator. The groups of records that the item lacks leave no trace, not even an
    // extra separator.
    const int index = AddItemWithBlocks(
        *doc, typeGeneral,
        {{recLineName, line}, {recProject, project}, {recGeophysicalContractor, client}, {recMedia, media}});
    PaneContext context;
    const PropertySheet sheet = BuildPropertySheet(*doc, index, context);
    EXPECT_EQ(sheet.heading, "Information");
    // Empty fields are treated in two ways here. The unset media texts appear as "N/A", but the
    // end date with year 0 gives no row at all. The revision 2.25 is exactly halfway between 2.2
    // and 2.3 in binary, and with one decimal it comes out as 2.2.
    const std::string expected = "Line name: L001\n"
                                 "Line sequence number: 7\n"
                                 "Line description: first line\n"
                                 "----\n"
                                 "Project identifier: P12\n"
                                 "Project name: North Sea\n"
                                 "Start date of survey: 2026-04-31 (invalid)\n"
                                 "----\n"
                                 "Geophysical contractor: Geo Ltd\n"
                                 "----\n"
                                 "Media label: N/A\n"
                                 "Prepared by: N/A\n"
                                 "Format name: N/A\n"
                                 "Format revision code: 2.2\n"
                                 "----\n";
    const std::string dump = sheet.Dump();
    // The first line of the dump is the heading line, so it is cut off and the comparison covers
    // the rows alone.
    EXPECT_EQ(dump.substr(dump.find('\n') + 1), expected);

    // The same item is built again with a single flag changed, so the "Db Version" row can be put
    // down to the advanced setting and not to the data.
    context.advancedUserSupport = true;
    const std::string advanced = BuildPropertySheet(*doc, index, context).Dump();
    EXPECT_NE(advanced.find("Db Version: "), std::string::npos) << advanced;
}

TEST(PropertySheet, BlankForUnknownTypesAndBadIndexes)
{
    auto doc = viewstest::NewTemplate();
    EXPECT_TRUE(BuildPropertySheet(*doc, -1).Empty());
    // The size of the item list is the first index past the end, so together with -1 both edges of
    // the valid range are covered. Each must give an empty sheet without touching an item.
    EXPECT_TRUE(BuildPropertySheet(*doc, static_cast<int>(doc->items.size())).Empty());
    // An existing item of a type without rows also gives an empty sheet, and here the heading must
    // be empty too, so nothing of the item is shown.
    const int parent = AddItemWithBlocks(*doc, 10, {});
    const PropertySheet s = BuildPropertySheet(*doc, parent);
    EXPECT_TRUE(s.Empty());
    EXPECT_TRUE(s.heading.empty());
}

TEST(PropertySheet, PredefinedSystemKindsAndCatalogue)
{
    // A catalogue with just two entries. Any other pair of kind and number returns no entry, which
    // lets the test separate an unknown system from an unknown kind.
    struct Catalogue : IPredefinedSystems {
        std::optional<PredefinedSystemEntry> Find(std::int32_t kind, std::int32_t number) const override
        {
            if (kind == 2 && number == 31)
                return PredefinedSystemEntry{"UTM 31N", 31, 0};
            if (kind == 1 && number == 5)
                return PredefinedSystemEntry{"Alabama East", 0, 0};
            return std::nullopt;
        }
    } catalogue;
    struct Case {
        std::int32_t kind, number;
        const char* rows;
    };
    // The rows shrink step by step with what is known. Kind 2 with number 31 shows type, name and
    // zone; kind 1 with number 5 has zone 0 and loses the zone row; number 99 is not in the
    // catalogue and keeps only the type; kind 7 has no type text and leaves the separator alone.
    // Kind 0 says "Not Defined" without asking for a name.
    const Case cases[] = {
        {0, 0, "Predefined system: Not Defined\n----\n"},
        {2, 31,
         "Predefined system type: Predefined Coordinate System\nPredefined system name: UTM 31N\n"
         "Predefined system zone: 31\n----\n"},
        {1, 5,
         "Predefined system type: U.S. State Plane Coordinate System\nPredefined system name: Alabama East\n----\n"},
        {2, 99, "Predefined system type: Predefined Coordinate System\n----\n"},
        {7, 1, "----\n"},
    };
    for (const Case& c : cases) {
        auto doc = viewstest::NewTemplate();
        // The items of the template that hold a record 228 are taken out before this case adds its
        // height settings, so that settings already in the document cannot answer in its place.
        // remove_if moves the kept items to the front and erase then drops the remainder.
        doc->items.erase(std::remove_if(doc->items.begin(), doc->items.end(),
                                        [](const sItemData& i) { return GetItemRecordBlock(i, 228, 1) != nullptr; }),
                         doc->items.end());
        const auto settings = Record<geodetic::HeightSettings>(recHeightLevel, [&](geodetic::HeightSettings& h) {
            h.predefinedKind = c.kind;
            h.predefinedId = c.number;
        });
        const int index = AddItemWithBlocks(*doc, 7, {{recHeightLevel, settings}});
        // The context is given as its advanced flag, off, and a pointer to the catalogue. The
        // pointer is not owned, so the catalogue must outlive the call; it is a local declared
        // before the loop.
        const std::string dump = BuildPropertySheet(*doc, index, {false, &catalogue}).Dump();
        EXPECT_EQ(dump.substr(dump.find('\n') + 1), c.rows) << c.kind << "/" << c.number;
    }
}

TEST(PropertySheet, NodesLinksAndUtcCorrection)
{
    auto doc = viewstest::NewTemplate();
    viewstest::AddObject(*doc, 3, "Vessel");
    // Three offsets with different values and signs show that each one lands under its own axis
    // label. The negative Y must keep its sign, and all of them print with three decimals.
    const int n = AddVariableNode(*doc, 40, "GPS", 3, 1.5f, -2.0f, 0.25f);
    const std::string dump = BuildPropertySheet(*doc, n).Dump();
    EXPECT_NE(dump.find("Object location: Vessel\nNode name: GPS\nX  (Stbd = Positive): 1.500"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("Y  (Bow = Positive): -2.000"), std::string::npos) << dump;

    // Node 40 exists and node 99 does not. The first end shows its object and name, and the second
    // must leave out its label as well, so the test also looks for the absence of "Node 2".
    const auto link = Record<codecs::NodeLinkRecord>(recNodeLink, [](codecs::NodeLinkRecord& l) {
        l.node1 = 40;
        l.node2 = 99;  // a node that does not exist shows no rows
    });
    const std::string linkDump = BuildPropertySheet(*doc, AddItemWithBlocks(*doc, 35, {{recNodeLink, link}})).Dump();
    EXPECT_NE(linkDump.find("Object 1: Vessel\nNode 1: GPS\n----"), std::string::npos) << linkDump;
    EXPECT_EQ(linkDump.find("Node 2"), std::string::npos);

    const auto utc =
        Record<codecs::UtcToGpsRecord>(recUtcToGps, [](codecs::UtcToGpsRecord& r) { r.gpsMinusUtc = 18.0f; });
    const PropertySheet u = BuildPropertySheet(*doc, AddItemWithBlocks(*doc, 21, {{recUtcToGps, utc}}));
    EXPECT_TRUE(u.heading.empty());
    // The first row is read by index just below, so the test stops here if the sheet has no rows.
    // The label already ends in ": ", which is why label and value can simply be joined for the
    // comparison.
    ASSERT_FALSE(u.rows.empty());
    EXPECT_EQ(u.rows[0].label + u.rows[0].value, "UTC to GPS time correction: 18.000 s");
}

// ---- the report ----

using viewstest::MonoMetrics;

TEST(TemplateReport, ColumnStopsAndPageFrame)
{
    ReportWriter w(MonoMetrics(100));
    const ReportLayout& l = w.Layout();
    EXPECT_EQ(l.left, 40);
    EXPECT_EQ(l.right, 960);
    EXPECT_EQ(l.top, 60);
    // The bottom margin also takes up the part of the body that is not a whole line. With a page
    // height of 1000 the body has 1000 - 80 = 920 units, an exact number of 10-unit lines, so the
    // remainder is 0 and the bottom is 980.
    EXPECT_EQ(l.bottom, 1000 - 20 - ((1000 - 80) % 10));
    EXPECT_EQ(l.columns[2], 40 + 75);
    // The later stops depend on this one, so the order of the calculation matters. Column 5 is 500
    // - 20 = 480, column 3 lies halfway from the left edge to it at 260, and column 7 is (480 +
    // 960) / 2 + 20 = 740.
    EXPECT_EQ(l.columns[5], (40 + 960) / 2 - 20);
    EXPECT_EQ(l.columns[3], (40 + l.columns[5]) / 2);
    EXPECT_EQ(l.columns[7], (l.columns[5] + 960) / 2 + 20);
}

TEST(TemplateReport, PaginationMovesWholeBlocksAndCarriesHeadings)
{
    // Body of 10 lines (100 units).
    ReportWriter w(MonoMetrics(18));
    ASSERT_EQ(w.Layout().BodyHeight(), 100);
    w.PrintHeading(1, "Fixed Node", 1);  // blank + text + rule half: 25
    for (int block = 0; block < 4; ++block) {
        for (int line = 0; line < 3; ++line)
            w.PrintLabelValue("Node name", "N" + std::to_string(block), 5);
        // The flag marks the first block under a heading, which has to stay with that heading. The
        // later blocks pass false and may start a page by themselves.
        w.EndBlock(block == 0);
    }
    w.Finish();
    const ReportLayout& l = w.Layout();
    ASSERT_EQ(l.pages.size(), 2u);
    EXPECT_EQ(l.pages[0].start, 0);
    EXPECT_EQ(l.pages[0].end, 85);    // heading and two blocks
    EXPECT_EQ(l.pages[1].start, 85);  // the third block moves whole
    // A page that starts in the middle of a section repeats the section's heading with
    // "Definitions" added, and the text output marks it "(continued)". The first page starts with
    // the heading itself and so has no running heading.
    EXPECT_EQ(l.pages[1].runningHeading, "Fixed Node Definitions");
    EXPECT_TRUE(l.pages[0].runningHeading.empty());
    const std::string text = ReportText(l);
    EXPECT_NE(text.find("Page 1 of 2"), std::string::npos);
    EXPECT_NE(text.find("Page 2 of 2\nFixed Node Definitions (continued)\nNode name : N2"), std::string::npos) << text;
}

TEST(TemplateReport, FirstBlockMovesWithItsHeadingAndTallBlocksAreCut)
{
    ReportWriter w(MonoMetrics(18));
    // Eight lines fill 80 of the 100 units, which leaves 20. The heading that follows needs 25
    // with its blank line and rule, so heading and first block cannot stay on this page.
    for (int line = 0; line < 8; ++line)
        w.PrintLabelValue("Line", "x", 5);
    w.EndBlock(true);
    w.PrintHeading(1, "Variable Node", 1);
    for (int line = 0; line < 3; ++line)
        w.PrintLabelValue("Node", "v", 5);
    w.EndBlock(true);
    // A block of 25 lines: cut at whole body heights.
    for (int line = 0; line < 25; ++line)
        w.PrintLabelValue("Long", "t", 5);
    w.EndBlock(false);
    w.Finish();
    const ReportLayout& l = w.Layout();
    ASSERT_GE(l.pages.size(), 4u);
    // The heading begins at 80 with a blank line of 10 units, and the page starts after it, at 90,
    // so that no empty line stands at the top. The running heading is empty because the real
    // heading is the first thing on the page.
    EXPECT_EQ(l.pages[1].start, 80 + 10);  // without the heading's blank line
    EXPECT_TRUE(l.pages[1].runningHeading.empty());
    // The tall block starts at 80 + 25 + 30 = 135 and is 250 units long. It gets a fresh page and,
    // as it cannot fit on any page, is cut after each full body: the next page starts at 235.
    EXPECT_EQ(l.pages[2].start, 80 + 25 + 30);  // blank line, heading, rule, three lines
    EXPECT_EQ(l.pages[3].start, l.pages[2].start + 100);
    for (const ReportPage& p : l.pages)
        EXPECT_LE(p.end - p.start, 100);
}

TEST(TemplateReport, SectionOrderAndGeneralSection)
{
    auto doc = viewstest::NewTemplate();
    const auto project = Record<codecs::ProjectRecord>(recProject, [](codecs::ProjectRecord& r) {
        r.name = "Harbour";
        r.start = {2026, 4, 31};  // not a day of April
    });
    AddItemWithBlocks(*doc, typeGeneral, {{recProject, project}});
    const ReportLayout l = BuildTemplateReport(*doc, MonoMetrics(400));
    const std::string text = ReportText(l);
    // The headings are listed in the order of printing, including sections for which this test
    // adds no records. Those sections must still print their heading.
    const char* order[] = {"SURVEY DEFINITIONS",
                           "General Definitions",
                           "Project name : Harbour",
                           "Geodetic Definitions",
                           "Magnetic Variation Information",
                           "Datum Definitions",
                           "Chart Datum / Vertical Datum Definition",
                           "Projection Definition",
                           "Offset Convention",
                           "OBJECT DEFINITIONS",
                           "NETWORK DEFINITIONS",
                           "ATT Node Definitions",
                           "SYSTEM DEFINITIONS"};
    std::size_t at = 0;
    // Each search starts at the previous match and not at the beginning, so a heading that exists
    // but stands too early fails the test. This proves the order as well as the presence.
    for (const char* h : order) {
        const std::size_t next = text.find(h, at);
        ASSERT_NE(next, std::string::npos) << h << "\n" << text;
        at = next;
    }
    // The report treats an impossible date differently from the pane. The pane shows 2026-04-31
    // with "(invalid)", while the report prints the label with no value. In neither case may the
    // date roll over to 1 May.
    EXPECT_EQ(text.find("2026-05-01"), std::string::npos);
    EXPECT_NE(text.find("Start date of survey :\n"), std::string::npos) << text;
}

namespace {

// The document's first sub-block of `type`, replaced (or added in an item of `itemType`).
std::vector<std::uint8_t>& Settings(CTamsoraDoc& doc, std::int32_t type, std::vector<std::uint8_t>& data)
{
    // The first block of the type is overwritten in place and the search ends there; later blocks
    // of the same type stay as they are. The copy is limited to the smaller of the two sizes, so
    // the block keeps its length and nothing is written past it. If no item has such a block, a
    // new item of type 6 gets it. The data parameter is a non-const reference, so callers keep the
    // record in a named variable.
    for (auto& item : doc.items)
        if (item.blocks)
            for (auto& b : *item.blocks)
                if (b.type == type) {
                    std::memcpy(b.data.get(), data.data(), std::min<std::size_t>(data.size(), b.length));
                    return data;
                }
    AddItemWithBlocks(doc, 6, {{type, data}});
    return data;
}

// A projection header (16) of `type` with its unit factor and name.
std::vector<std::uint8_t> Projection(std::int32_t type, double metresPerUnit, const char* name = "")
{
    return Record<geodetic::ProjectionHeader>(recProjection, [&](geodetic::ProjectionHeader& h) {
        h.type = type;
        h.metresPerUnit = metresPerUnit;
        h.name = name;
    });
}

// Takes every datum record out of the template (no survey datum).
void RemoveDatums(CTamsoraDoc& doc)
{
    // The blocks are given the type 9999 instead of being erased. The items, their order and their
    // indexes stay the same, but a search for type 13 no longer finds anything.
    for (auto& item : doc.items)
        if (item.blocks)
            for (auto& b : *item.blocks)
                if (b.type == 13)
                    b.type = 9999;
}

std::string Rows(const PropertySheet& s)
{
    const std::string dump = s.Dump();
    // Cuts off the heading line. If the dump had no line break, find would return npos, and adding
    // 1 wraps round to 0, so the whole dump would be returned.
    return dump.substr(dump.find('\n') + 1);
}

std::string Row(const PropertySheet& s, const std::string& label, int nth = 1)
{
    for (const auto& r : s.rows)
        if (r.label == label + ": " && --nth == 0)
            return r.value;
    return "<none>";
}
}  // namespace

TEST(PropertySheet, DtmModeOneMappingAndHeightRows)
{
    struct Case {
        std::int32_t mode;
        const char* first;
        const char* second;
    };
    // Mode 2 keeps "Absolute DTMs" and adds a second row with the same label, so the test asks for
    // the second occurrence as well. A mode outside 0 to 2, on either side, gives no mode row at
    // all.
    const Case cases[] = {{0, "Absolute DTMs", "<none>"},
                          {1, "Relative DTMs", "<none>"},
                          {2, "Absolute DTMs", "Each beam separately"},
                          {-1, "<none>", "<none>"},
                          {7, "<none>", "<none>"}};
    for (const Case& c : cases) {
        auto doc = viewstest::NewTemplate();
        auto g = Record<geodetic::HeightSettings>(recHeightLevel, [&](geodetic::HeightSettings& h) {
            h.dtmMode = c.mode;
            h.output.offset = 1.25;
        });
        // The height settings are stored in the document and not in the DTM item, which is added
        // without blocks. The sheet of that item must therefore find the mode elsewhere in the
        // document.
        Settings(*doc, recHeightLevel, g);
        const int dtm = AddItemWithBlocks(*doc, 15, {});
        const PropertySheet s = BuildPropertySheet(*doc, dtm);
        EXPECT_EQ(Row(s, "DTM mode"), c.first) << c.mode;
        EXPECT_EQ(Row(s, "DTM mode", 2), c.second) << c.mode;
        // DtmModeOf is checked against the raw number too: mode 1 alone counts as relative, and -1
        // and 7 must not fall into that case.
        EXPECT_EQ(DtmModeOf(c.mode) == DtmMode::Relative, c.mode == 1);
        if (c.mode == 1) {
            EXPECT_EQ(Row(s, "Height reference"), "Object reference point");
        }
        // The height parent keeps its height datum and water-level rows whatever the mode.
        const PropertySheet parent = BuildPropertySheet(*doc, AddItemWithBlocks(*doc, 12, {}));
        EXPECT_NE(Row(parent, "Height offset"), "<none>");
        EXPECT_NE(Row(parent, "MWL st.dev."), "<none>");
    }
}

TEST(PropertySheet, DatumRowsFromTheEllipsoid)
{
    auto doc = viewstest::NewTemplate();
    // Only the major axis and the inverse flattening are given; the other figures must be
    // calculated from them. With f = 1 / 298.257223563 the minor axis is a(1 - f) = 6356752.314,
    // and the eccentricity squared is f(2 - f) = 0.0066943799.
    const auto d = Record<geodetic::DatumRecord>(recDatum, [](geodetic::DatumRecord& r) {
        r.id = 1;
        r.name = "WGS 84";
        r.ellipsoidName = "WGS 84";
        r.semiMajorAxis = 6378137.0;
        r.metresPerUnit = 1.0;
        r.inverseFlattening = 298.257223563;
    });
    const PropertySheet s = BuildPropertySheet(*doc, AddItemWithBlocks(*doc, 9, {{recDatum, d}}));
    EXPECT_EQ(Row(s, "Datum name"), "WGS 84");
    EXPECT_EQ(Row(s, "Prime meridian"), "Greenwich");
    // Just the leading characters are compared for the calculated lengths, so the check covers the
    // digits down to the millimetre and leaves the remaining decimals and the unit open.
    EXPECT_EQ(Row(s, "Semi-major axis (a)").substr(0, 11), "6378137.000");
    EXPECT_EQ(Row(s, "Semi-minor axis (b)").substr(0, 11), "6356752.314");
    EXPECT_EQ(Row(s, "First eccentricity squared (e**2)").substr(0, 12), "0.0066943799");
    EXPECT_EQ(Row(s, "Inverse flattening (1/f)"), "298.257223563000");
}

TEST(PropertySheet, MercatorStandardParallelNeverDegeneratesToTheNinetiethParallel)
{
    // The parallel in degrees of scale factor k0 on an ellipsoid of eccentricity squared e2.
    const auto degrees = [](double k0, double e2) {
        // The function takes the eccentricity and not its square, hence the root, and it returns
        // radians, hence the conversion to degrees.
        return Zel::geo2::latitude_from_scale(k0, std::sqrt(e2), 1.0) * 180.0 / std::numbers::pi;
    };
    // k0 = 0.9 on WGS 84 (checked with proj -S: scale 1 at 25.917499692).
    EXPECT_NEAR(degrees(0.9, 0.00669437999014), 25.917499692, 1e-8);
    EXPECT_NEAR(degrees(0.9, 0.0), 25.841932763, 1e-8);  // sphere: acos(0.9)
    // On a sphere the scale factor is the cosine of the parallel, and no angle has a cosine of
    // 1.2. Limiting the factor to 1 gives exactly the equator instead of an undefined arc cosine.
    EXPECT_EQ(degrees(1.2, 0.0), 0.0);                   // k0 limited to 1

    auto doc = viewstest::NewTemplate();
    // No survey datum in the template: the sphere's parallel.
    RemoveDatums(*doc);
    auto p = Projection(7, 1.0);
    Settings(*doc, recProjection, p);
    const auto merc = Record<geodetic::MercatorParams>(recMercator, [](geodetic::MercatorParams& m) { m.scale = 0.9; });
    const PropertySheet s = BuildPropertySheet(*doc, AddItemWithBlocks(*doc, 17, {{recMercator, merc}}));
    const std::string parallel = Row(s, "Latitude of standard parallel");
    // Without a datum the sphere applies, and acos(0.9) is 25.84 degrees, so the text begins with
    // "25". The search for "90" rules out the result that a failed calculation near the pole would
    // show.
    EXPECT_EQ(parallel.find("90"), std::string::npos) << parallel;
    EXPECT_EQ(parallel.substr(0, 2), "25") << parallel;
}

TEST(PropertySheet, ProjectionSummaryAndParameterBlocks)
{
    auto doc = viewstest::NewTemplate();
    auto p = Projection(12, 0.3048, "Tangent plane");
    Settings(*doc, recProjection, p);
    const auto lcc = Block(recLambert);
    const auto oblique =
        Record<geodetic::ObliqueMercatorParams>(recObliqueMercator, [](geodetic::ObliqueMercatorParams& o) {
            o.azimuth = 45.0;
            o.skewAngle = -30.0;
        });
    // The item is given the oblique Mercator block first and the Lambert block second, which is
    // the reverse of the order expected in the rows. A sheet that followed the order of storage
    // would fail the comparison below.
    const PropertySheet s =
        BuildPropertySheet(*doc, AddItemWithBlocks(*doc, 17, {{recObliqueMercator, oblique}, {recLambert, lcc}}));
    EXPECT_EQ(Row(s, "Projection type"), "Tangent Plane");
    EXPECT_EQ(Row(s, "Conversion factor to metres"), "1.000000000000000");  // type 12: always 1
    EXPECT_NE(Row(s, "Bearing of initial line of projection").find(" / "), std::string::npos);
    EXPECT_NE(Row(s, "Angle from rectified to skew grid").find(" / "), std::string::npos);
    // Sub-block 19 comes before 20 whatever the order the item holds them in.
    const std::string rows = Rows(s);
    EXPECT_LT(rows.find("Scale factor at standard parallel"), rows.find("Bearing of initial line"));
    // Type 12 carries no standard parallels.
    EXPECT_EQ(rows.find("Latitude of (first) standard parallel"), std::string::npos);
    // The number of standard parallels follows from the projection type and not from the presence
    // of a Lambert block. The item above holds such a block, yet type 12 shows no row for a first
    // parallel.
    EXPECT_EQ(StandardParallelCount(6), 2);
    EXPECT_EQ(StandardParallelCount(5), 1);
    EXPECT_EQ(StandardParallelCount(7), 0);
}

// The pane names the projection method as the report does, never by its type number.
TEST(PropertySheet, ProjectionMethodByNameAsInTheReport)
{
    const struct {
        std::int32_t type;
        const char* name;
    } cases[] = {{1, "Universal Transverse Mercator (North Hemisphere)"},
                 {7, "Mercator"},
                 {12, "Tangent Plane"},
                 {9999, "Undefined"}};
    // Each type is checked in both outputs against the same name, so the two cannot drift apart
    // unnoticed. The number 9999 is no known type and must read "Undefined" in both instead of
    // showing the number.
    for (const auto& c : cases) {
        auto doc = viewstest::NewTemplate();
        auto p = Projection(c.type, 1.0, "Grid");
        Settings(*doc, recProjection, p);
        const PropertySheet s = BuildPropertySheet(*doc, AddItemWithBlocks(*doc, 17, {}));
        EXPECT_EQ(Row(s, "Projection type"), c.name) << c.type;
        const std::string report = ReportText(BuildTemplateReport(*doc, MonoMetrics(3000)));
        EXPECT_NE(report.find(std::string("Projection type : ") + c.name), std::string::npos) << c.type;
    }
}

// Record 20 holds the bearing of the initial line at 64 and the angle from the
// rectified to the skew grid at 72: the pane and the report show each value
// under its own label.
TEST(PropertySheet, ObliqueMercatorAnglesShowUnderTheirLabels)
{
    auto doc = viewstest::NewTemplate();
    auto p = Projection(9, 1.0, "Hotine");
    Settings(*doc, recProjection, p);
    const auto oblique =
        Record<geodetic::ObliqueMercatorParams>(recObliqueMercator, [](geodetic::ObliqueMercatorParams& o) {
            o.azimuth = 53.5;
            o.skewAngle = -12.25;
        });
    const int item = AddItemWithBlocks(*doc, 17, {{recObliqueMercator, oblique}});
    struct Case {
        const char* label;
        std::string first, second;
    };
    // Each angle is shown twice, as stored and as the same direction one full turn away. 53.5
    // gives 53;30 and 53.5 - 360 = -306.5, which is -306;30. -12.25 gives -12;15 and -12.25 + 360
    // = 347.75, which is +347;45. The two angles differ in sign and size, so values under
    // exchanged labels would be noticed.
    const Case cases[] = {
        {"Bearing of initial line of projection", "+53;30;00.00000", "-306;30;00.00000"},
        {"Angle from rectified to skew grid", "-12;15;00.00000", "+347;45;00.00000"},
    };
    const PropertySheet s = BuildPropertySheet(*doc, item);
    const std::string report = ReportText(BuildTemplateReport(*doc, MonoMetrics()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Row(s, c.label), c.first + " / " + c.second);
        const std::size_t at = report.find(c.label);
        ASSERT_NE(at, std::string::npos) << report;
        // One line of the report is cut out, from the label to the next line break. The halves are
        // then looked for one by one, because the report need not separate them as the pane does
        // with " / ".
        const std::string line = report.substr(at, report.find('\n', at) - at);
        EXPECT_NE(line.find(c.first), std::string::npos) << line;
        EXPECT_NE(line.find(c.second), std::string::npos) << line;
    }
}

TEST(TemplateReport, NumbersKeepTheirMagnitude)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // The width is 15 characters, with sign, point and exponent included. Decimals are given up
    // first: 6378137 keeps seven of its nine. When the integer part alone fills the width, the
    // number is rounded to an integer. With 16 or more integer digits the text changes to
    // scientific notation, so the magnitude is still readable instead of losing its last digits.
    const Case cases[] = {
        {"12345.0", "12345.0"},
        {"0.996012717000000", "0.9960127170000"},
        {"6378137.000000000", "6378137.0000000"},
        {"123456789012345.5", "123456789012346"},  // rounded, not cut
        {"1234567890123456.0", "1.234567890e+15"},
        {"-12345678901234567.25", "-1.23456789e+16"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitNumber(c.in, 15), c.out) << c.in;
    // Rounded to the decimals that fit, never cut: the digits printed are the value's, rounded.
    struct Rounded {
        double value;
        int decimals;
        std::size_t width;
        const char* out;
    };
    // Rounding can lengthen the integer part, and the result must be fitted again. 99.96 with one
    // decimal would be 100.0, five characters in a width of 4, so it becomes 100. 9.99999999999
    // becomes 10 and has room for only seven decimals in a width of 10. 12345 does not fit in 4 at
    // all and stays whole, because a shortened integer would be a different number.
    const Rounded rounded[] = {
        {20.123456, 8, 8, "20.12346"},
        {18.16, 4, 4, "18.2"},
        {18.123, 4, 4, "18.1"},
        {99.96, 4, 4, "100"},
        {-0.123456, 8, 8, "-0.12346"},
        {0.25, 4, 4, "0.25"},
        {9.99999999999, 10, 10, "10.0000000"},
        {12345.0, 4, 4, "12345"},
    };
    for (const Rounded& r : rounded)
        EXPECT_EQ(FitNumber(r.value, r.decimals, r.width), r.out) << r.value;
    EXPECT_EQ(FitNumber("20.12345600", 8), "20.12346");
    EXPECT_EQ(StripAfterParenOrComma("X shift (dX)"), "X shift");
    EXPECT_EQ(StripAfterParenOrComma("Survey type, location"), "Survey type");
    std::string text = "52;09;18.61920 N", tail;
    SplitLastWord(text, tail);
    EXPECT_EQ(text, "52;09;18.61920");
    EXPECT_EQ(tail, "N");
    // A single word after a space has no text in front of it that could be split off, so the
    // string stays as it was. The tail still holds "N" from the call before, and the test checks
    // that it is cleared.
    text = " N";
    SplitLastWord(text, tail);
    EXPECT_EQ(text, " N");
    EXPECT_TRUE(tail.empty());
}

TEST(TemplateReport, GeodeticSectionsFollowThePaneRules)
{
    auto doc = viewstest::NewTemplate();
    // The same situations as in the tests of the pane, relative DTMs and a Mercator projection
    // without a datum, are now put into one document and read from the report. Both outputs must
    // follow the same rules.
    auto g = Record<geodetic::HeightSettings>(recHeightLevel, [](geodetic::HeightSettings& h) {
        h.dtmMode = 1;  // relative DTMs, in the pane and in the report alike
    });
    Settings(*doc, recHeightLevel, g);
    // A Mercator projection without a survey datum.
    RemoveDatums(*doc);
    auto p = Projection(7, 1.0);
    Settings(*doc, recProjection, p);
    const auto merc = Record<geodetic::MercatorParams>(recMercator, [](geodetic::MercatorParams& m) { m.scale = 0.9; });
    AddItemWithBlocks(*doc, 17, {{recMercator, merc}});
    const std::string text = ReportText(BuildTemplateReport(*doc, MonoMetrics(2000)));
    EXPECT_NE(text.find("DTM mode : Relative DTMs"), std::string::npos) << text;
    EXPECT_EQ(text.find("Absolute DTMs"), std::string::npos);
    const std::size_t parallel = text.find("Latitude of standard parallel : ");
    ASSERT_NE(parallel, std::string::npos) << text;
    // The label with its " : " is 32 characters long, so the offset lands on the first digit of
    // the value. "25;" means whole degrees of 25, the parallel of the sphere for a scale of 0.9.
    EXPECT_EQ(text.substr(parallel + 32, 3), "25;") << text.substr(parallel, 60);
    EXPECT_NE(text.find("Datum Definitions\n----\nUndefined"), std::string::npos) << text;
}

TEST(PropertySheet, SerialFrameArithmetic)
{
    // The arguments are the data bits, the stop bit code and the parity code. A character has one
    // start bit, the data bits, one bit if there is parity, and the stop bits, where codes 0, 1
    // and 2 stand for 1, 1.5 and 2. So 7, 1, 2 gives 1 + 7 + 1 + 1.5 = 10.5. The unknown parity 9
    // adds no bit: 1 + 8 + 2 = 11.
    EXPECT_EQ(SerialBitsPerCharacter(8, 0, 0), 10.0);
    EXPECT_EQ(SerialBitsPerCharacter(7, 1, 2), 10.5);
    EXPECT_EQ(SerialBitsPerCharacter(7, 1, 0), 9.5);
    EXPECT_EQ(SerialBitsPerCharacter(8, 2, 9), 11.0);
}

TEST(PropertySheet, SystemCommonRowsAndShortSections)
{
    auto doc = viewstest::NewTemplate();
    viewstest::AddObject(*doc, 3, "Vessel");
    // The driver number 123456 is not a known driver, and the row must then show the number
    // itself, so that the system can still be identified.
    const int sbp = viewstest::AddSystem(*doc, 77, 44, 123456, 2, "Chirp");
    sSysEntry& entry = doc->items[static_cast<std::size_t>(sbp)].sys;
    entry.SetSlotCount(2);
    entry.SetObservationTime(2);  // observation time decoded from the data
    entry.SetAcquiredBy(9);       // acquired by an unknown source
    // The section record brings two kinds of rows: the channel count is taken from the record
    // directly, while the object id 3 has to be looked up and shown as "Vessel".
    const auto section = Record<codecs::ProfilerRecord>(recSubBottom, [](codecs::ProfilerRecord& r) {
        r.objectId = 3;
        r.channels = 4;
    });
    AddItemRecordBlock(&doc->items[static_cast<std::size_t>(sbp)], recSubBottom, section.data(),
                       static_cast<std::int32_t>(section.size()));
    const PropertySheet s = BuildPropertySheet(*doc, sbp);
    EXPECT_EQ(s.heading, "System");
    EXPECT_EQ(Row(s, "Description"), "Chirp");
    EXPECT_EQ(Row(s, "Type"), "Sub Bottom Profiling");
    EXPECT_EQ(Row(s, "Driver"), "Unknown driver (123456)");
    EXPECT_EQ(Row(s, "Observation time from"), "Decoded from data (PPS)");
    EXPECT_EQ(Row(s, "Acquired by"), "Unknown");
    EXPECT_EQ(Row(s, "Number of slots"), "2");
    EXPECT_EQ(Row(s, "Number of channels"), "4");
    EXPECT_EQ(Row(s, "Object location"), "Vessel");
}

TEST(TemplateReport, SystemPartsWithTheirInterfacing)
{
    auto doc = viewstest::NewTemplate();
    viewstest::AddSystem(*doc, 77, 44, 123456, 2, "Chirp");
    // The second system has no description. Its part must go straight from the title to
    // "Interfacing", whereas the first one prints "Chirp" and a rule between the two.
    viewstest::AddSystem(*doc, 78, 43, 0, 0, "");
    const std::string text = ReportText(BuildTemplateReport(*doc, MonoMetrics(2000)));
    const std::size_t part =
        text.find("Sub Bottom Profiling\n----\nChirp\n----\nInterfacing\n----\nType : Sub Bottom Profiling\n"
                  "Driver : Unknown driver (123456)");
    EXPECT_NE(part, std::string::npos) << text;
    EXPECT_NE(text.find("PPS Pulse System\n----\nInterfacing"), std::string::npos) << text;
    EXPECT_LT(text.find("SYSTEM DEFINITIONS"), part);
}

TEST(PropertySheet, ObservationRowsShowTheValuesEntered)
{
    auto doc = viewstest::NewTemplate();
    const auto o = Observation([](codecs::ObservationDefinitionRecord& r) {
        r.name = "Range A";
        r.unit = 25;
        r.slot2 = "second";  // a second slot without a first is not shown
    });
    // With the scale factor applied first, the corrections are shown after multiplication by that
    // factor: 0.5 x 2 gives the fixed 1.0 and 0.25 x 2 gives the variable 0.5. The reference level
    // 7 is outside the known values and must read "Undefined".
    const auto q = Parameters([](codecs::ObservationParametersRecord& r) {
        r.scale = 2.0;
        r.fixedCorrection = 0.5;
        r.variableCorrection = 0.25;
        r.order = codecs::ObservationParametersRecord::kScaleFirst;
        r.referenceLevel = 7;
    });
    const int index = AddItemWithBlocks(*doc, 27, {{recObservation, o}, {recObservationParameters, q}});
    const PropertySheet s = BuildPropertySheet(*doc, index);
    EXPECT_EQ(s.heading, "Observation");
    EXPECT_EQ(Row(s, "Observation description"), "Range A");
    EXPECT_EQ(Row(s, "(C-O) option"), "Scale factor applied first");
    EXPECT_EQ(Row(s, "Fixed system (C-O)"), "1.0000000000 m");  // in the observation's unit
    EXPECT_EQ(Row(s, "Variable (C-O)"), "0.50000000 m");
    EXPECT_EQ(Row(s, "Reference level"), "Undefined");
    EXPECT_EQ(Row(s, "Slot 2"), "<none>");
    EXPECT_EQ(Row(s, "'To' node 1"), "<none>");
    // Without its parameters nothing is shown, heading included.
    const PropertySheet bare = BuildPropertySheet(*doc, AddItemWithBlocks(*doc, 27, {{recObservation, o}}));
    EXPECT_TRUE(bare.Empty());
}

TEST(TemplateReport, NetworkSections)
{
    auto doc = viewstest::NewTemplate();
    viewstest::AddObject(*doc, 3, "Vessel");
    AddVariableNode(*doc, 40, "GPS", 3);
    // The -1 in toNode and link means that the observation has neither, and the report must then
    // print no "'To' node 1" line. The id 501 appears in the definition and in the parameters, as
    // the two records describe the same observation.
    const auto o = Observation([](codecs::ObservationDefinitionRecord& r) {
        r.type = 12;
        r.id = 501;
        r.name = "Range A";
        r.toNode = -1;
        r.link = -1;
    });
    const auto q = Parameters([](codecs::ObservationParametersRecord& r) {
        r.id = 501;
        r.scale = 2.0;
        r.fixedCorrection = 0.5;
        r.variableCorrection = 0.25;
        r.sd = 12345.0f;  // cut to its first four characters this would read 1234
        r.order = codecs::ObservationParametersRecord::kScaleFirst;
    });
    AddItemWithBlocks(*doc, 27, {{recObservation, o}, {recObservationParameters, q}});
    const std::string text = ReportText(BuildTemplateReport(*doc, MonoMetrics(2000)));
    EXPECT_NE(text.find("Variable Node Definitions\n----\nGPS\nObject location : Vessel\nX  (Stbd = Positive) :"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Fixed system (C-O) : 1.00000000"), std::string::npos) << text;
    EXPECT_NE(text.find("Variable (C-O) : 0.500000"), std::string::npos) << text;
    EXPECT_NE(text.find("A-priori SD : 12345"), std::string::npos) << text;
    EXPECT_EQ(text.find("'To' node 1"), std::string::npos);

    // Numbers wider than their column are rounded to the decimals that fit, not cut.
    const auto fine = Parameters([](codecs::ObservationParametersRecord& r) {
        r.id = 502;
        r.scale = 1.0;
        r.fixedCorrection = 0.0;
        r.variableCorrection = 20.123456;
        r.sd = 18.16f;
        r.order = codecs::ObservationParametersRecord::kCorrectionsFirst;
    });
    const auto second = Observation([](codecs::ObservationDefinitionRecord& r) {
        r.type = 12;
        r.id = 502;
        r.name = "Range B";
        r.toNode = -1;
        r.link = -1;
    });
    AddItemWithBlocks(*doc, 27, {{recObservation, second}, {recObservationParameters, fine}});
    const std::string rounded = ReportText(BuildTemplateReport(*doc, MonoMetrics(2000)));
    EXPECT_NE(rounded.find("Variable (C-O) : 20.12346"), std::string::npos) << rounded;
    EXPECT_NE(rounded.find("A-priori SD : 18.2"), std::string::npos) << rounded;
}

TEST(PropertySheet, TargetsChannelsAndReferenceStations)
{
    auto doc = viewstest::NewTemplate();
    viewstest::AddObject(*doc, 3, "Vessel");
    AddVariableNode(*doc, 40, "Fish", 3);

    // The target has a node but no object of its own; the name "Fish" is reached through node 40.
    // Its second slot is filled while the first is empty, and then neither slot may show.
    const auto target = Record<codecs::UsblTargetRecord>(recUsbl, [](codecs::UsblTargetRecord& r) {
        r.node = 40;
        r.slot2 = "only second";  // without a first slot no slot rows
    });
    const PropertySheet t = BuildPropertySheet(*doc, AddItemWithBlocks(*doc, 28, {{recUsbl, target}}));
    EXPECT_EQ(t.heading, "Target");
    EXPECT_EQ(Row(t, "Node name"), "Fish");
    EXPECT_EQ(Row(t, "Slot 2"), "<none>");
    // An empty label marks a separator, so this checks that the last group of the target sheet is
    // closed.
    EXPECT_FALSE(t.rows.back().label.size());

    const auto channel =
        Record<codecs::SideScanChannelRecord>(recSideScanChannel, [](codecs::SideScanChannelRecord& r) {
            r.node = 40;
            r.slot = 7;
            r.orientation = 1;
            r.frequency = 410.0f;
        });
    const PropertySheet c = BuildPropertySheet(*doc, AddItemWithBlocks(*doc, 30, {{recSideScanChannel, channel}}));
    EXPECT_EQ(c.heading, "Side-scan Sonar");
    EXPECT_EQ(Row(c, "Slot ID"), "7");
    EXPECT_EQ(Row(c, "Frequency"), "410.000 kHz");
    EXPECT_EQ(Row(c, "Node name"), "Fish");

    // With both slots filled both rows appear, in contrast to the target above. No component
    // record exists for the station, so the row for the system operator is missing altogether and
    // not shown as "N/A".
    const auto station =
        Record<codecs::ReferenceStationRecord>(recReferenceStation, [](codecs::ReferenceStationRecord& r) {
            r.name = "Ref A";
            r.slot1 = "S1";
            r.slot2 = "S2";
        });
    const PropertySheet r = BuildPropertySheet(*doc, AddItemWithBlocks(*doc, 38, {{recReferenceStation, station}}));
    EXPECT_EQ(Row(r, "DCS name"), "Ref A");
    EXPECT_EQ(Row(r, "Slot 1"), "S1");
    EXPECT_EQ(Row(r, "Slot 2"), "S2");
    EXPECT_EQ(Row(r, "DCS system operator"), "<none>");
}

TEST(PropertySheet, VelocityProfilesAndObjectsWithTheirNodeTable)
{
    auto doc = viewstest::NewTemplate();
    // The seconds are set to 59.9 to show that the time is cut to hours and minutes: 07:05 and not
    // 07:06. The item has a header and no samples, so the number of entries is 0.
    const auto header = Record<codecs::VelocityProfileHeader>(recSoundVelocity, [](codecs::VelocityProfileHeader& h) {
        h.profileId = 4;
        h.date = {2026, 3, 9};
        h.hour = 7, h.minute = 5, h.seconds = 59.9;
    });
    const PropertySheet p = BuildPropertySheet(*doc, AddItemWithBlocks(*doc, 22, {{193, header}}));
    EXPECT_TRUE(p.heading.empty());
    EXPECT_EQ(Row(p, "Profile date"), "2026-03-09");
    EXPECT_EQ(Row(p, "Profile time"), "07:05");
    EXPECT_EQ(Row(p, "Number of entries"), "0");

    const auto object = Record<codecs::ObjectRecord>(recObjectParameters, [](codecs::ObjectRecord& r) {
        r.objectId = 9;
        r.type = 13;  // a pipe bundle: no standard deviations
    });
    // The record stores a radius while the row shows a diameter, so 0.5 must come out as 1.000 m.
    const auto bundle = Record<codecs::BundleRecord>(recBundle, [](codecs::BundleRecord& r) { r.radius = 0.5; });
    const auto squat =
        Record<codecs::SquatParameters>(recSquatParameters, [](codecs::SquatParameters& r) { r.method = 103; });
    const int index = AddItemWithBlocks(
        *doc, typeObject, {{recObjectParameters, object}, {recBundle, bundle}, {recSquatParameters, squat}});
    // Two nodes of the object; the first carries two observations.
    for (auto [id, y] : {std::pair{70, 5.0f}, std::pair{71, 1.0f}}) {
        AddVariableNode(*doc, id, id == 70 ? "Bow" : "Stern", 9, 0.0f, y, 0.0f);
    }
    // Both observations point at node 70, and none at node 71. The observations are found from the
    // node's side, so their items need no entry in the object itself.
    for (const char* name : {"Obs A", "Obs B"}) {
        const auto o = Observation([&](codecs::ObservationDefinitionRecord& r) {
            r.name = name;
            r.node = 70;
        });
        AddItemWithBlocks(*doc, 27, {{recObservation, o}});
    }
    const PropertySheet s = BuildPropertySheet(*doc, index);
    EXPECT_EQ(s.heading, "Object");
    EXPECT_EQ(Row(s, "Object type"), "Pipe Bundle");
    EXPECT_EQ(Row(s, "SD draft"), "<none>");
    EXPECT_EQ(Row(s, "Squat model"), "Polynomial (Second Order)");
    EXPECT_EQ(Row(s, "Squat table"), "Not Defined");
    EXPECT_EQ(Row(s, "Bundle Diameter"), "1.000 m");
    // The node table is held by column, and the lines of the columns must stay level. Bow has two
    // observations and takes two lines, so the name column has an empty cell below "Bow". Stern
    // has none and gets an empty cell in the observation column. The size is asserted first
    // because the columns are read by index below.
    ASSERT_EQ(s.tables.size(), 7u);
    EXPECT_EQ(s.tables[0], (PropertyColumn{"=", "Node name", "-", "Bow", "", "Stern"}));
    EXPECT_EQ(s.tables[4], (PropertyColumn{"=", "Observation Name", "-", "Obs A", "Obs B", ""}));
}

TEST(TemplateReport, SingleBeamPrintsLengthsAndTheCalibratedVelocity)
{
    auto doc = viewstest::NewTemplate();
    viewstest::AddObject(*doc, 3, "Vessel");
    AddVariableNode(*doc, 40, "Transducer", 3, 1.25f, 0.0f, 0.0f);
    const int sbe = viewstest::AddSystem(*doc, 77, 1, 10001, 1, "Echo");
    // The channel is found on the system's first two record keys: its object and channel.
    SetSystemKeys(*doc, sbe, {6, 1, 0});
    // The two velocities differ, so a row that showed the used velocity as the calibrated one
    // would be noticed. The node id 40 leads to the transducer offsets, which the report prints as
    // lengths.
    const auto channel = Record<codecs::TransducerRecord>(recSingleBeam, [](codecs::TransducerRecord& r) {
        r.created = 5;
        r.objectId = 6;
        r.channel = 1;
        r.nodeId = 40;
        r.usedVelocity = 1500.0f;
        r.calibratedVelocity = 1480.5f;
        r.name = "Low";
    });
    AddItemRecordBlock(&doc->items[static_cast<std::size_t>(sbe)], recSingleBeam, channel.data(),
                       static_cast<std::int32_t>(channel.size()));

    const PropertySheet pane = BuildPropertySheet(*doc, sbe);
    EXPECT_EQ(Row(pane, "Echosounder description"), "Low");
    EXPECT_EQ(Row(pane, "Calibrated propagation velocity").substr(0, 8), "1480.500");
    EXPECT_EQ(Row(pane, "Node name"), "Transducer");

    const std::string text = ReportText(BuildTemplateReport(*doc, MonoMetrics(2000)));
    EXPECT_NE(text.find("Transducer offset X : 1.250  m"), std::string::npos) << text;
    EXPECT_NE(text.find("Propagation velocity used : 1500.00"), std::string::npos) << text;
    EXPECT_NE(text.find("Calibrated propagation velocity : 1480.50"), std::string::npos) << text;
    // The stabilisation lines twice: once with the velocity source, beam width and velocity unit
    // before the slot and SDs, once with the beam width applied after the draft correction.
    const auto count = [&text](const std::string& line) {
        int n = 0;
        for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++n;
        return n;
    };
    for (const char* line : {"Unit is roll stabilized : No", "Unit is pitch stabilized : No",
                             "Unit is heave compensated : No", "Beam angle width : 0.000"})
        EXPECT_EQ(count(line), 2) << line << "\n" << text;
    EXPECT_EQ(count("Use sound velocity from unit : No"), 1) << text;
    EXPECT_EQ(count("Velocity unit : m/s"), 1) << text;
    // The two lines belong to the first group, and their order shows that the velocity source
    // stands before the velocity that is used.
    EXPECT_LT(text.find("Use sound velocity from unit"), text.find("Propagation velocity used"));
}

TEST(TemplateReport, ReferenceStationsWithTheirComponents)
{
    auto doc = viewstest::NewTemplate();
    const auto station =
        Record<codecs::ReferenceStationRecord>(recReferenceStation, [](codecs::ReferenceStationRecord& r) {
            r.stationId = 8;
            r.name = "Ref A";
            r.datumId = 77;  // no datum with that key
        });
    AddItemWithBlocks(*doc, 38, {{recReferenceStation, station}});
    // Two component records name station 8, one with an operator and one with an empty text. Each
    // sits in its own item, so they are joined to the station by id and not by their place in the
    // document.
    for (const char* op : {"Operator", ""}) {
        const auto c = Record<codecs::ReferenceStationAdminRecord>(recReferenceStationAdmin,
                                                                   [&](codecs::ReferenceStationAdminRecord& r) {
                                                                       r.stationId = 8;
                                                                       r.systemOperator = op;
                                                                       r.componentName = "Beacon";
                                                                   });
        AddItemWithBlocks(*doc, 1, {{recReferenceStationAdmin, c}});
    }
    const std::string text = ReportText(BuildTemplateReport(*doc, MonoMetrics(2000)));
    EXPECT_NE(text.find("Reference Station Definitions\n----\nRef A\nDCS datum : Undefined"), std::string::npos)
        << text;
    EXPECT_NE(text.find("DCS system operator : Operator\nDCS component name : Beacon\n----"), std::string::npos)
        << text;
    // The component has no description, and in this section an empty text drops its line instead
    // of printing a label without a value.
    EXPECT_EQ(text.find("DCS component description"), std::string::npos);
}

TEST(PropertySheet, LocalGridRowsByGridType)
{
    struct Case {
        std::int32_t type;
        bool present;
        std::vector<std::string> labels;
    };
    // The rows grow with the type of grid. Type 1001 lists two common points of six rows each,
    // 1003 has the short form with a list of points, and an unknown type stops after the name. The
    // first two cases have the same labels but differ in value: without a record the type is
    // "Undefined", and with a record of type 0 it is "Not Applicable".
    const Case cases[] = {
        {0, false, {"Construction grid type: "}},
        {0, true, {"Construction grid type: "}},
        {1001,
         true,
         {"Construction grid type: ", "Conversion factor to metres: ", "Construction grid name: ", "Common Point: ",
          "Easting: ", "Northing: ", "Height: ", "Azimuth: ", "Scale Easting: ", "Scale Northing: ", "Common Point: ",
          "Easting: ", "Northing: ", "Height: ", "Azimuth: ", "Scale Easting: ", "Scale Northing: "}},
        {1003,
         true,
         {"Construction grid type: ", "Conversion factor to metres: ", "Construction grid name: ", "Common Point: ",
          "Common Points: "}},
        {5, true, {"Construction grid type: ", "Conversion factor to metres: ", "Construction grid name: "}},
    };
    for (const Case& c : cases) {
        auto doc = viewstest::NewTemplate();
        // The grid blocks of the template are given an unused type so that the case without a
        // record really has none, and so that the other cases find the record they add.
        for (auto& item : doc->items)
            if (item.blocks)
                for (auto& b : *item.blocks)
                    if (b.type == 236)
                        b.type = 9999;
        if (c.present) {
            const auto g =
                Record<geodetic::LocalGridHeader>(recLocalGrid, [&](geodetic::LocalGridHeader& h) { h.kind = c.type; });
            AddItemWithBlocks(*doc, 6, {{recLocalGrid, g}});
        }
        const PropertySheet s = BuildPropertySheet(*doc, AddItemWithBlocks(*doc, 18, {}));
        std::vector<std::string> labels;
        // Separators are skipped here, so the comparison covers the order and number of the
        // labelled rows and not how they are grouped.
        for (const auto& r : s.rows)
            if (!r.IsSeparator())
                labels.push_back(r.label);
        EXPECT_EQ(labels, c.labels) << c.type << " " << c.present;
        EXPECT_EQ(Row(s, "Construction grid type"), !c.present    ? "Undefined"
                                                    : c.type == 0 ? "Not Applicable"
                                                                  : Row(s, "Construction grid type"));
    }
}

TEST(PropertySheet, UsblMotionPositioningAndPulseSections)
{
    auto doc = viewstest::NewTemplate();
    viewstest::AddObject(*doc, 3, "Vessel");
    AddVariableNode(*doc, 40, "Pole", 3, 0.0f, 0.0f, -2.0f);
    // Takes the bytes by value so that a section can be given either as a named record or directly
    // as the result of Position.
    const auto addSection = [&](int system, std::int32_t type, std::vector<std::uint8_t> data) {
        AddItemRecordBlock(&doc->items[static_cast<std::size_t>(system)], type, data.data(),
                           static_cast<std::int32_t>(data.size()));
    };

    // USBL whose reference node is its transducer: one node block, reference node "Yes".
    const int usbl = viewstest::AddSystem(*doc, 80, 2, 20001, 0, "HiPAP");
    const auto d = Record<codecs::UsblSystemRecord>(recUsblSystem, [](codecs::UsblSystemRecord& r) {
        r.objectId = 3;
        r.headingCorrections = 4;  // bit 2: transducer alignment not corrected
        r.referenceNode = 40;
    });
    const auto p = Record<codecs::UsblTransducerRecord>(recUsblPositioning, [](codecs::UsblTransducerRecord& r) {
        r.transducerNode = 40;
        r.sdKind = 5;  // an SD type other than 1 and 2: only the offset SDs
    });
    addSection(usbl, recUsblSystem, d);
    addSection(usbl, recUsblPositioning, p);
    const PropertySheet u = BuildPropertySheet(*doc, usbl);
    // The transducer node and the reference node are both 40. One node block is enough then, so a
    // second "Node name" must not exist.
    EXPECT_EQ(Row(u, "Reference node"), "Yes");
    EXPECT_EQ(Row(u, "Node name", 2), "<none>");
    EXPECT_EQ(Row(u, "Transducer alignment"), "Not corrected");
    EXPECT_EQ(Row(u, "SD range"), "<none>");
    EXPECT_NE(Row(u, "SD heading offset"), "<none>");

    // Motion sensor in degrees and feet: no factor is typed for them, the pane shows none; on a node
    // with an offset the filter length shows.
    const int prh = viewstest::AddSystem(*doc, 81, 3, 30001, 0, "MRU");
    const auto m = Record<codecs::MotionSensorRecord>(recMotionSensor, [](codecs::MotionSensorRecord& r) {
        r.nodeId = 40;
        r.rotationUnit = 3;
        r.rotationFactor = 1.0;
        r.heaveUnit = 1;
        r.heaveFactor = 0.3048;
        r.heaveFilterLength = 2.5f;
    });
    addSection(prh, recMotionSensor, m);
    const PropertySheet s = BuildPropertySheet(*doc, prh);
    // The factors 1.0 and 0.3048 are stored in the record, but the units themselves already fix
    // them. The rows stay in place and show "N/A", so the stored numbers must not be printed.
    EXPECT_EQ(Row(s, "Conversion factor to degrees decimal"), "N/A");
    EXPECT_EQ(Row(s, "Conversion factor to metres"), "N/A");
    EXPECT_EQ(Row(s, "Heave filter length"), "2.500 s");

    // Positioning in the oldest form: no datum rows but the position datum, no SDs.
    const int gnss = viewstest::AddSystem(*doc, 82, 12, 120001, 0, "GNSS");
    // The position record names datum key 9, and the record with that key is added afterwards in
    // an item of its own. The name "GPS" is found because the whole document is complete before
    // the sheet is built.
    addSection(gnss, recPositioningOldest, Position(recPositioningOldest, [](codecs::PositionRecord& r) {
                   r.datumId = 9;
                   r.node = 40;
               }));
    AddItemWithBlocks(*doc, 1, {{recDatumKey, DatumKey(9, "GPS")}});
    const PropertySheet g = BuildPropertySheet(*doc, gnss);
    EXPECT_EQ(Row(g, "Satellite system name"), "GPS");
    EXPECT_EQ(Row(g, "Horizontal datum"), "<none>");
    EXPECT_EQ(Row(g, "SD height"), "<none>");
    EXPECT_EQ(Row(g, "Node name"), "Pole");

    // Texts that fill their fields without a terminator end with their fields.
    constexpr std::int32_t kFilled = 0x78787878;  // the key of a record of 'x' bytes
    const int filled = viewstest::AddSystem(*doc, 84, 12, 120002, 0, "GNSS 2");
    addSection(filled, recPositioningOldest,
               Position(recPositioningOldest, [](codecs::PositionRecord& r) { r.datumId = kFilled; }));
    const std::vector<std::uint8_t> xs(geodetic::DatumKeyRecord::kSize, 'x');
    AddItemWithBlocks(*doc, 1, {{recDatumKey, xs}});
    // The expected texts come from decoding the same bytes with the codec. The point of the
    // comparison is that the pane shows each text up to the end of its own field and does not run
    // on into the next one.
    const auto key = geodetic::DatumKeyRecord::Read(xs);
    const PropertySheet f = BuildPropertySheet(*doc, filled);
    EXPECT_EQ(Row(f, "Satellite system name"), key.shortName);
    EXPECT_EQ(Row(f, "Differential system operator"), key.differentialOperator);
    EXPECT_EQ(Row(f, "Differential system name"), key.differentialName);
    EXPECT_EQ(Row(f, "Software description, version number and additional information"), key.software);
    EXPECT_LE(Row(f, "Differential system operator").size(), geodetic::DatumKeyRecord::kOperatorSize);

    // A pulse system with a single system entry does not use the adapter.
    const int pps = viewstest::AddSystem(*doc, 83, 18, 180001, 0, "PPS");
    const auto pulse =
        Record<codecs::PpsOptionsRecord>(recPpsTimeTag, [](codecs::PpsOptionsRecord& o) { o.method = 3; });
    addSection(pps, recPpsTimeTag, pulse);
    const PropertySheet ps = BuildPropertySheet(*doc, pps);
    EXPECT_EQ(Row(ps, "Use ZEL PPS Adapter"), "Not Used");
    EXPECT_EQ(Row(ps, "PPS time tag pulse matching"), "Automatic Matching");
}

TEST(PropertySheet, MultibeamHeadsSteeringAndStandardDeviations)
{
    auto doc = viewstest::NewTemplate();
    // The two heads need different names, as the rows add "TX" and "RX" to them. An exchange of
    // the transmit and receive nodes would then show as "Rx - TX".
    for (auto [id, name] : {std::pair{41, "Tx"}, std::pair{42, "Rx"}}) {
        AddVariableNode(*doc, id, name, 0);
    }
    const int mbe = viewstest::AddSystem(*doc, 90, 20, 200001, 0, "EM");
    auto m = Record<codecs::MultibeamRecord>(recMultibeam, [](codecs::MultibeamRecord& r) {
        r.setup = 2;
        r.txNode = 41, r.rxNode = 42;
        // Different roll angles for the two heads must be combined in one row, each marked with
        // its head.
        r.txRoll = 1.0f, r.rxRoll = 2.0f;
        r.minSteering = 180.0f;    // no steering
        r.headingObservation = 0;  // no dynamic observations: no separator for them
    });
    // The span looks straight into the bytes of the multibeam record, so writing through it
    // changes that record and no copying back is needed. The vector must not be resized while the
    // span is in use, and the write has to come before the record is attached to the system.
    const auto accuracy = std::span(m).subspan(codecs::MultibeamRecord::kAccuracyOffset, codecs::AccuracyRecord::kSize);
    auto sd = codecs::AccuracyRecord::Read(accuracy);
    sd.typeWord = 3;   // SD type pulse/frequency
    // Each code decides the label and the unit of the value at the same index. Code 4 with value 0
    // shows 0.000 kHz, and code 17 with 0.05 shows 0.050 m, so a zero value does not hide its row
    // but a wrong code would change the unit.
    sd.codes[0] = 4;   // sampling frequency of value 0
    sd.codes[1] = 17;  // heave compensation, a length
    sd.values[1] = 0.05f;
    sd.WriteTo(accuracy);
    AddItemRecordBlock(&doc->items[static_cast<std::size_t>(mbe)], 220, m.data(), static_cast<std::int32_t>(m.size()));
    const PropertySheet s = BuildPropertySheet(*doc, mbe);
    EXPECT_EQ(Row(s, "Node name"), "Tx - TX");
    EXPECT_EQ(Row(s, "Node name", 2), "Rx - RX");
    EXPECT_EQ(Row(s, "Roll offset"), "TX 1.000 \u00b0, RX 2.000 \u00b0");
    EXPECT_EQ(Row(s, "Beam steering (flat transducer)"), "No");
    EXPECT_EQ(Row(s, "Minimum steering angle"), "<none>");
    EXPECT_EQ(Row(s, "SD type"), "Pulse, Frequency");
    EXPECT_EQ(Row(s, "SD sampling frequency"), "0.000 kHz");
    EXPECT_EQ(Row(s, "SD heave compensation"), "0.050 m");
}

// A given sound velocity is held in the survey unit per second: the pane and the report say so.
TEST(PropertySheet, MultibeamGivenSoundVelocityInTheSurveyUnit)
{
    auto doc = viewstest::NewTemplate();
    // The unit is 1200 / 3937 of a metre, for which 4921.25 units per second is exactly 1500 m/s.
    // The expected text shows that the stored number is printed as it is and gets the survey unit,
    // with no conversion.
    viewstest::UseSurveyUnit(*doc, "US Survey Feet", 1200.0 / 3937.0);
    const int mbe = viewstest::AddSystem(*doc, 90, 20, 200001, 0, "EM");
    auto m = Record<codecs::MultibeamRecord>(recMultibeam, [](codecs::MultibeamRecord& r) {
        r.systemId = 90;
        r.velocitySource = 1;
        r.velocity = 4921.25f;  // 1500 m/s
        r.minSteering = 180.0f;
    });
    AddItemRecordBlock(&doc->items[static_cast<std::size_t>(mbe)], 220, m.data(), static_cast<std::int32_t>(m.size()));
    const std::string unit = doc->GetUnitAbbreviation(false) + "/s";
    // If the survey unit had not been taken over, the label would be m/s and the comparisons below
    // could pass without proving anything. The test stops here in that case.
    ASSERT_NE(unit, "m/s");
    EXPECT_EQ(Row(BuildPropertySheet(*doc, mbe), "Use given sound velocity"), "4921.250 " + unit);
    const std::string text = ReportText(BuildTemplateReport(*doc, viewstest::MonoMetrics(3000)));
    const auto at = text.find("Use given sound velocity");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_NE(line.find("4921.25"), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - unit.size()), unit) << line;
}

TEST(PropertySheet, DredgingSectionByDredgerType)
{
    struct Case {
        std::int32_t type;
        const char* status;
        const char* backfill;
    };
    // Status and back-fill rows depend on the type: 5 has the first, 7 the second, 8 both, and 4
    // and 12 neither. A row that belongs to the type but has no observation reads "Not Used",
    // which is different from having no row.
    const Case cases[] = {{4, "<none>", "<none>"},
                          {5, "Not Used", "<none>"},
                          {7, "<none>", "Not Used"},
                          {8, "Not Used", "Not Used"},
                          {12, "<none>", "<none>"}};
    for (const Case& c : cases) {
        auto doc = viewstest::NewTemplate();
        const int dredge = viewstest::AddSystem(*doc, 95, 29, 290001, 0, "Dredger");
        const auto d = Record<codecs::DredgeMainRecord>(recDredge, [&](codecs::DredgeMainRecord& r) {
            r.systemId = 7;
            r.type = c.type;
            r.bays = 1;
        });
        AddItemRecordBlock(&doc->items[static_cast<std::size_t>(dredge)], recDredge, d.data(),
                           static_cast<std::int32_t>(d.size()));
        // The bay is joined to the dredger by the id 7 in both records and lies in an item of its
        // own. Its shape is left at 0, which shows as "Triangle", and only type 4 among these
        // cases prints bays.
        const auto bay = Record<codecs::DredgeBayRecord>(recDredgeBay, [](codecs::DredgeBayRecord& r) {
            r.number = 1;
            r.systemId = 7;
        });
        AddItemWithBlocks(*doc, 1, {{recDredgeBay, bay}});
        const PropertySheet s = BuildPropertySheet(*doc, dredge);
        EXPECT_EQ(Row(s, "Use Status from"), c.status) << c.type;
        EXPECT_EQ(Row(s, "Back fill observation"), c.backfill) << c.type;
        EXPECT_EQ(Row(s, "Bay1 Dump Shape"), c.type == 4 ? "Triangle" : "<none>") << c.type;
        EXPECT_EQ(Row(s, "Dredger Type"), c.type == 12 ? "Undefined" : Row(s, "Dredger Type"));
        // The offsets of the dredge head are expected for every case, the unknown type 12
        // included.
        EXPECT_NE(Row(s, "Dredge Head Heading Offset"), "<none>");
    }
}

// Every line of each dredger type in order, with every option on and one observation used
// throughout, in the pane and the report.
TEST(PropertySheet, DredgingLinesOfEachTypeInOrder)
{
    auto doc = viewstest::NewTemplate();
    AddItemWithBlocks(*doc, 27, {{recObservation, Observation([](codecs::ObservationDefinitionRecord& r) {
                                      r.id = 301;
                                      r.name = "Sensor";
                                  })}});
    const std::int32_t id = 7;
    // Every option is switched on for each type, so the differences between the lists below come
    // from the dredger type alone and not from an option that is off.
    const auto record = [&](std::int32_t type) {
        return Record<codecs::DredgeMainRecord>(recDredge, [&](codecs::DredgeMainRecord& r) {
            r.systemId = id;
            r.type = type;
            r.densityVelocity = 1;
            r.tds = 1;
            r.pmo = 1;
            r.bays = 2;
            r.backfillArea = 2.5f;
            r.currentVelocityObservation = 301;
            r.headRoll = 1.25f;
        });
    };
    // Only the first density and the second valve have an observation. The lists therefore contain
    // "Density 1" and "Poor Mixture Valve (PMO) 2" and no line for the sensors left at 0. The two
    // pipe diameters differ so that their lines cannot be confused.
    const auto production = Record<codecs::DredgeProductionRecord>(recDredgeProduction, [&](auto& r) {
        r.systemId = id;
        r.density1 = 301;
        r.pmoValve2 = 301;
        r.pipeDiameter1 = 0.75;
        r.pipeDiameter2 = 0.5;
    });
    // The bays differ on purpose. The first has no switch observation and shape 1, the second has
    // the switch 301 and shape 2, which give "Not Used" with "Rectangle" and "Sensor" with "Heap".
    const auto bay = [&](std::int32_t number, std::int32_t shape) {
        return Record<codecs::DredgeBayRecord>(recDredgeBay, [&](codecs::DredgeBayRecord& r) {
            r.systemId = id;
            r.number = number;
            r.volume = 100;
            r.switchObservation = number == 2 ? 301 : 0;
            r.dumpShape = shape;
        });
    };
    const auto tds = Record<codecs::DredgeTdsRecord>(recDredgeTds, [&](codecs::DredgeTdsRecord& r) {
        r.systemId = id;
        r.volumeMode = 2;
        r.loadObservation = 301;
        r.displacementMode = 2;
        r.displacementObservation = 301;
    });
    const auto gaussian = Record<codecs::DredgeGaussianRecord>(recDumping, [&](codecs::DredgeGaussianRecord& r) {
        r.systemId = id;
        r.observations[2] = 301;
        r.cellSize = 0.5f;
    });
    // All the extra records lie in one item apart from the dredger and carry its id 7.
    // DredgingLines has to collect them from the document by that id, since the block passed to it
    // holds the main record alone.
    AddItemWithBlocks(*doc, 1,
                      {{recDredgeProduction, production},
                       {recDredgeBay, bay(1, 1)},
                       {recDredgeBay, bay(2, 2)},
                       {recDredgeTds, tds},
                       {recDumping, gaussian}});
    const std::vector<std::string> bays = {"Current Velocity (m/s)",
                                           "Current True Direction",
                                           "Number of Bays",
                                           "Bay1 Volume",
                                           "Bay1 Length",
                                           "Bay1 Width",
                                           "Bay1 Open/Close Switch",
                                           "Bay1 Dump Shape",
                                           "Bay2 Volume",
                                           "Bay2 Length",
                                           "Bay2 Width",
                                           "Bay2 Open/Close Switch",
                                           "Bay2 Dump Shape",
                                           "TDS Calculated by",
                                           "Hopper Volume Calculation",
                                           "Load Observation",
                                           "Hopper Displacement Calculation",
                                           "Displacement Observation"};
    // The first list is taken by value, extended and returned, so calls can be nested without
    // changing the shared lists.
    const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> sensors = {"Density 1", "Poor Mixture Valve (PMO) 2"};
    const std::vector<std::string> pipe = {"Use Status from", "Pipe Diameter 1"};
    // The lines between the node name and the head offsets, by dredger type.
    const std::map<std::int32_t, std::vector<std::string>> middle = {
        {0, {}},
        {1, join(sensors, pipe)},
        {2, join(join(sensors, pipe), bays)},
        {3, join(join(join(sensors, pipe), {"Pipe Diameter 2"}), bays)},
        {4, join(join(sensors, {"Pipe Diameter 1"}), bays)},
        {5, join(sensors, pipe)},
        {6, join({"Use Status from"}, bays)},
        {7, {"Back fill observation", "Back fill Area Size"}},
        {8, {"Use Status from", "Back fill observation", "Back fill Area Size"}},
        {9, {"Gaussian Y-offset Observation", "Gaussian Cell Size"}},
        {10, {}}};
    for (const auto& [type, expected] : middle) {
        const auto main = record(type);
        // The block is made by hand because DredgingLines takes a block directly. The allocated
        // bytes are handed to the block's data member, and the block is a local that lives until
        // both calls below are done.
        sP2Block block;
        block.type = recDredge;
        block.length = static_cast<std::int32_t>(main.size());
        block.data.reset(new std::uint8_t[main.size()]);
        std::memcpy(block.Data(), main.data(), main.size());
        // The last argument chooses the form of the lines: false for the pane, with separators,
        // and true for the report, without them. All the other arguments are equal, so any other
        // difference between the two lists is an error.
        const std::vector<DredgeLine> pane = DredgingLines(*doc, &block, 2, 1, false);
        const std::vector<DredgeLine> report = DredgingLines(*doc, &block, 2, 1, true);
        // Two lists are kept from one pass. labels holds the names with "--" for a separator and
        // checks the order, while shown holds label, value and unit without separators, so that it
        // can be compared line by line with the report.
        std::vector<std::string> labels, shown;
        for (const DredgeLine& line : pane)
            if (line.separator)
                labels.push_back("--");
            else
                labels.push_back(line.label), shown.push_back(line.label + "=" + line.value + " " + line.unit);
        const std::vector<std::string> head = {"Dredger Type",
                                               "Use density/velocity sensors",
                                               "Use Tons Dry Solid (TDS)",
                                               "Use Poor Mixture Overboard (PMO)",
                                               "--",
                                               "Object",
                                               "Node name"};
        const std::vector<std::string> tail = {"Dredge Head Roll Offset", "Dredge Head Pitch Offset",
                                               "Dredge Head Heading Offset", "--"};
        EXPECT_EQ(labels, join(join(head, expected), tail)) << type;
        // The report has the same lines without the separators.
        std::vector<std::string> printed;
        for (const DredgeLine& line : report) {
            EXPECT_FALSE(line.separator) << type;
            printed.push_back(line.label + "=" + line.value + " " + line.unit);
        }
        EXPECT_EQ(printed, shown) << type;
        if (type == 3) {
            // Values are checked for type 3 because it has the most lines. Each string is built as
            // label, "=", value, a space and the unit, so a line without a unit ends in a space.
            // The roll of 1.25 lies exactly halfway and prints with one decimal as 1.2.
            const std::vector<std::string> values = {"Pipe Diameter 2=0.50 m",     "Current Velocity (m/s)=301 ",
                                                     "Bay1 Volume=100.00 m³",      "Bay1 Open/Close Switch=Not Used ",
                                                     "Bay1 Dump Shape=Rectangle ", "Bay2 Open/Close Switch=Sensor ",
                                                     "Bay2 Dump Shape=Heap ",      "TDS Calculated by=Velmo ",
                                                     "Load Observation=Sensor ",   "Dredge Head Roll Offset=1.2 °"};
            for (const std::string& v : values)
                EXPECT_NE(std::find(shown.begin(), shown.end(), v), shown.end()) << v;
        }
    }
}

TEST(TemplateReport, UsblAlignmentAsAnglesWithThePanesBit)
{
    auto doc = viewstest::NewTemplate();
    const int usbl = viewstest::AddSystem(*doc, 80, 2, 20001, 0, "HiPAP");
    // The keys 11 and 12 are repeated as object id and number in both section records. Without
    // this match the report would not connect the records to the system, even though they are
    // stored in the same item.
    SetSystemKeys(*doc, usbl, {11, 12, 0});
    const auto d = Record<codecs::UsblSystemRecord>(recUsblSystem, [](codecs::UsblSystemRecord& r) {
        r.objectId = 11;
        r.number = 12;
        r.headingCorrections = 4;
    });
    const auto p = Record<codecs::UsblTransducerRecord>(recUsblPositioning, [](codecs::UsblTransducerRecord& r) {
        r.objectId = 11;
        r.number = 12;
        r.rollOffset = 1.5f;
    });
    for (auto& [type, data] :
         std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>>{{recUsblSystem, d}, {recUsblPositioning, p}})
        AddItemRecordBlock(&doc->items[static_cast<std::size_t>(usbl)], type, data.data(),
                           static_cast<std::int32_t>(data.size()));
    const std::string text = ReportText(BuildTemplateReport(*doc, MonoMetrics(3000)));
    // The value 4 sets bit 2, and a set bit means that the alignment is not corrected. The report
    // has to read the bit in the same sense as the pane.
    EXPECT_NE(text.find("Transducer alignment : Not corrected"), std::string::npos) << text;
    EXPECT_NE(text.find("Roll alignment offset : 1.500  \u00b0"), std::string::npos) << text;
    // No target item is added, so the list of connected targets must print its heading and
    // "Undefined" and not vanish.
    EXPECT_NE(text.find("Connected Targets\n----\n----\nUndefined"), std::string::npos) << text;
    EXPECT_EQ(BuildPropertySheet(*doc, usbl).rows.empty(), false);
}

TEST(TemplateReport, ArpaOnAFixedNode)
{
    auto doc = viewstest::NewTemplate();
    const auto fixed = Record<geodetic::FixedNodeRecord>(recFixedNode, [](geodetic::FixedNodeRecord& r) {
        r.id = 61;
        r.name = "Radar mast";
    });
    AddItemWithBlocks(*doc, 41, {{recFixedNode, fixed}});
    const int arpa = viewstest::AddSystem(*doc, 66, 33, 330001, 0, "ARPA");
    // Node 61 is a fixed node and not a variable one, so the lookup of the name must cover both
    // kinds of node.
    const auto a = Record<codecs::ArpaRecord>(recArpa, [](codecs::ArpaRecord& r) {
        r.systemId = 66;
        r.nodeId = 61;
        r.orientation = 12.5;
    });
    AddItemRecordBlock(&doc->items[static_cast<std::size_t>(arpa)], recArpa, a.data(),
                       static_cast<std::int32_t>(a.size()));
    const std::string text = ReportText(BuildTemplateReport(*doc, MonoMetrics(3000)));
    EXPECT_NE(text.find("Orientation : 12.500  \u00b0\nNode name : Radar mast"), std::string::npos) << text;
    const PropertySheet s = BuildPropertySheet(*doc, arpa);
    EXPECT_EQ(Row(s, "Orientation"), "12.500 \u00b0");
}

TEST(TemplateReport, EverySystemTypeWithZeroedParameterRecords)
{
    // Every system type, with each of its parameter records present but zeroed (and short records
    // nowhere): the pane and the report build without reading past a record.
    auto doc = viewstest::NewTemplate();
    // Builds a maker for one form of the position record. The block number is captured by value
    // because the returned function is used long after this call has ended; the id can be captured
    // by reference, as the inner function is used up within the call.
    const auto position = [](std::int32_t block) {
        return
            [block](std::int32_t id) { return Position(block, [&](codecs::PositionRecord& r) { r.systemId = id; }); };
    };
    // Each entry pairs a record type with a function that makes the record for a given system id.
    // The datum key ignores the id because it is not tied to a system, and the plain ForSystem
    // functions fit the same signature.
    const std::pair<std::int32_t, std::function<std::vector<std::uint8_t>(std::int32_t)>> records[] = {
        {recSingleBeam, ForSystem<codecs::TransducerRecord>},
        {recMultibeam, ForSystem<codecs::MultibeamRecord>},
        {recMultiTransducer, ForSystem<codecs::MultiTransducerRecord>},
        {recSideScan, ForSystem<codecs::SideScanRecord>},
        {recSideScanChannel, ForSystem<codecs::SideScanChannelRecord>},
        {recSubBottom, ForSystem<codecs::ProfilerRecord>},
        {recSubBottomChannel, ForSystem<codecs::ProfilerChannelRecord>},
        {recAdcp, ForSystem<codecs::AdcpRecord>},
        {recUsblSystem, ForSystem<codecs::UsblSystemRecord>},
        {recUsblPositioning, ForSystem<codecs::UsblTransducerRecord>},
        {recUsblQuality, ForSystem<codecs::UsblQualityRecord>},
        {recMotionSensor, ForSystem<codecs::MotionSensorRecord>},
        {recPositioning, position(recPositioning)},
        {recPositioningOld, position(recPositioningOld)},
        {recPositioningOldest, position(recPositioningOldest)},
        {recDatumKey, [](std::int32_t) { return Block(recDatumKey); }},
        {recPpsTimeTag, ForSystem<codecs::PpsOptionsRecord>},
        {recDredge, ForSystem<codecs::DredgeMainRecord>},
        {recDredgeBay, ForSystem<codecs::DredgeBayRecord>},
        {recDredgeProduction, ForSystem<codecs::DredgeProductionRecord>},
        {recDredgeTds, ForSystem<codecs::DredgeTdsRecord>},
        {recDumping, ForSystem<codecs::DredgeGaussianRecord>},
        {recArpa, ForSystem<codecs::ArpaRecord>},
    };
    // Type, id and driver are derived from one number: type 20 gets the id 520 and the driver
    // 200001. Distinct ids keep the records of the 48 systems apart. Each system receives every
    // kind of record, even those that do not belong to its type, which must do no harm.
    for (std::int32_t type = 0; type <= 47; ++type) {
        const int index = viewstest::AddSystem(*doc, 500 + type, type, type * 10000 + 1, 1, "S");
        for (const auto& [r, make] : records) {
            const auto data = make(500 + type);
            AddItemRecordBlock(&doc->items[static_cast<std::size_t>(index)], r, data.data(),
                               static_cast<std::int32_t>(data.size()));
        }
        // A truncated record of the same kind is read as far as it goes.
        std::vector<std::uint8_t> shortRecord(6, 0xFF);
        AddItemRecordBlock(&doc->items[static_cast<std::size_t>(index)], 219, shortRecord.data(), 6);
        EXPECT_FALSE(BuildPropertySheet(*doc, index).Empty()) << type;
    }
    // The pages are short, with a body of 80 x 10 - 80 = 720 units, so that the many systems
    // spread over many pages and the last loop can check that none is overfull.
    const ReportLayout layout = BuildTemplateReport(*doc, MonoMetrics(80));
    EXPECT_GT(layout.pages.size(), 5u);
    const std::string text = ReportText(layout);
    EXPECT_NE(text.find("Multibeam Echosounder"), std::string::npos);
    EXPECT_NE(text.find("Number of transducers : Single"), std::string::npos);
    EXPECT_NE(text.find("SD type : Undefined"), std::string::npos);
    for (const ReportPage& p : layout.pages)
        EXPECT_LE(p.end - p.start, layout.BodyHeight());
}

TEST(TemplateReport, DredgingPrinterSharesThePanesLines)
{
    auto doc = viewstest::NewTemplate();
    const int dredge = viewstest::AddSystem(*doc, 95, 29, 290001, 0, "Dredger");
    const auto d = Record<codecs::DredgeMainRecord>(recDredge, [](codecs::DredgeMainRecord& r) {
        r.systemId = 95;  // the dredge id is the system's key
        r.type = 8;       // backhoe without status and back-fill observations
        // The two outputs use the same lines but not the same precision. As a float the value lies
        // just above 12.345, so the report with two decimals prints 12.35 and the pane with three
        // prints 12.345.
        r.backfillArea = 12.345f;
    });
    AddItemRecordBlock(&doc->items[static_cast<std::size_t>(dredge)], recDredge, d.data(),
                       static_cast<std::int32_t>(d.size()));
    const std::string text = ReportText(BuildTemplateReport(*doc, MonoMetrics(3000)));
    EXPECT_NE(text.find("Dredger Type : Backhoe"), std::string::npos) << text;
    EXPECT_NE(text.find("Use Status from : Not Used\nBack fill observation : Not Used\nBack fill Area Size : 12.35  m"),
              std::string::npos)
        << text;
    EXPECT_EQ(Row(BuildPropertySheet(*doc, dredge), "Back fill Area Size"), "12.345 m");
}

// Two hoppers, each with its own TDS record: each shows its own, in the pane and the report.
TEST(TemplateReport, EachDredgeShowsItsOwnTdsRecord)
{
    auto doc = viewstest::NewTemplate();
    const auto observation = [&](std::int32_t id, const char* name) {
        AddItemWithBlocks(*doc, 27, {{recObservation, Observation([&](codecs::ObservationDefinitionRecord& r) {
                                          r.id = id;
                                          r.name = name;
                                      })}});
    };
    observation(301, "Volume A");
    observation(302, "TDS B");
    struct Dredge {
        std::int32_t id;
        const char* name;
        std::int32_t mode;
        std::int32_t observation;
    };
    std::vector<int> items;
    // The two systems differ in mode as well as in observation. Mode 0 shows "Velmo" with the
    // volume observation and mode 1 shows "Dredge Computer" with the TDS observation, so a sheet
    // that took the other system's record would be wrong in both rows.
    for (const Dredge& dr : {Dredge{95, "Hopper A", 0, 301}, Dredge{96, "Hopper B", 1, 302}}) {
        const int item = viewstest::AddSystem(*doc, dr.id, 29, 290001, 0, dr.name);
        const auto d = Record<codecs::DredgeMainRecord>(recDredge, [&](codecs::DredgeMainRecord& r) {
            r.systemId = dr.id;
            r.type = 2;
            r.tds = 1;
        });
        const auto t = Record<codecs::DredgeTdsRecord>(recDredgeTds, [&](codecs::DredgeTdsRecord& r) {
            r.systemId = dr.id;
            r.mode = dr.mode;
            // Both observation fields get the same id. Which of the two labels appears is then
            // decided by the mode alone.
            r.volumeObservation = dr.observation;
            r.tdsObservation = dr.observation;
        });
        // The loop runs over the addresses of the two records and finds the record type by
        // comparing the address, so the main record is attached before the TDS record.
        for (const auto* block : {&d, &t})
            AddItemRecordBlock(&doc->items[static_cast<std::size_t>(item)], block == &d ? recDredge : recDredgeTds,
                               block->data(), static_cast<std::int32_t>(block->size()));
        items.push_back(item);
    }
    const PropertySheet a = BuildPropertySheet(*doc, items[0]);
    EXPECT_EQ(Row(a, "TDS Calculated by"), "Velmo");
    // The dump is searched with a line break on both sides, so the whole row must match and a
    // longer label that ends in the same words does not count.
    EXPECT_NE(a.Dump().find("\nVolume Observation: Volume A\n"), std::string::npos) << a.Dump();
    const PropertySheet b = BuildPropertySheet(*doc, items[1]);
    EXPECT_EQ(Row(b, "TDS Calculated by"), "Dredge Computer");
    EXPECT_EQ(Row(b, "TDS Observation"), "TDS B");
    const std::string text = ReportText(BuildTemplateReport(*doc, MonoMetrics(3000)));
    const std::size_t first = text.find("TDS Calculated by : Velmo");
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find("TDS Calculated by : Dredge Computer\nTDS Observation : TDS B"), std::string::npos) << text;
}

TEST(TemplateReport, GyroWithItsObservationsAndNodes)
{
    auto doc = viewstest::NewTemplate();
    viewstest::AddObject(*doc, 3, "Vessel");
    AddVariableNode(*doc, 40, "Gyro pos", 3);
    viewstest::AddSystem(*doc, 70, 5, 50001, 0, "Gyro");
    viewstest::AddSystem(*doc, 71, 5, 50001, 0, "Spare gyro");
    // The observation connects the system to the node: it names system 70 and node 40, and node 40
    // belongs to object 3. The report must follow this chain to print "Gyro pos : Vessel". System
    // 71 has no observation and thus no nodes.
    const auto o = Observation([](codecs::ObservationDefinitionRecord& r) {
        r.id = 300;
        r.name = "Heading";
        r.node = 40;
        r.systemId = 70;
    });
    AddItemWithBlocks(*doc, 27, {{recObservation, o}});
    const std::string text = ReportText(BuildTemplateReport(*doc, MonoMetrics(3000)));
    const std::size_t gyro = text.find("Connected Nodes\n----\nGyro pos : Vessel\n----");
    EXPECT_NE(gyro, std::string::npos) << text;
    // The search starts behind the first match, so "Undefined" must belong to the second gyro,
    // which is printed after the first.
    EXPECT_NE(text.find("Connected Nodes\n----\nUndefined", gyro + 1), std::string::npos) << text;
}

TEST(TemplateReport, MagneticVariationGridPointsByCoordinateType)
{
    auto doc = viewstest::NewTemplate();
    std::string text = ReportText(BuildTemplateReport(*doc, MonoMetrics(3000)));
    EXPECT_NE(text.find("Magnetic Variation Information\n----\nUndefined\n----"), std::string::npos) << text;

    // The header is decoded into a variable that stays in use to the end of the test, because its
    // coordinate type is changed later and written again.
    auto header = Block(recMagneticVariation);
    auto grid = codecs::MagneticVariationGrid::Read(header);
    grid.date = {2021, 4, 31};  // no 31 April: the date prints empty, never as 1 May
    grid.pointCount = 2;
    grid.source = "IGRF-13";
    grid.WriteTo(header);
    auto point = [](std::int32_t number, float variation) {
        return Record<codecs::MagneticVariationRecord>(recMagneticVariationRates,
                                                       [&](codecs::MagneticVariationRecord& p) {
                                                           p.point = number;
                                                           // Each point holds both geographic and grid
                                                           // coordinates. The header alone decides which pair
                                                           // is printed, so the same points serve for both
                                                           // halves of the test.
                                                           p.latitude = {52, 5, 30.0f, 'S'};
                                                           p.longitude = {4, 30, 0.0f, 'E'};
                                                           p.easting = 500000.0;
                                                           p.northing = 5800000.0;
                                                           p.variation = variation;
                                                           p.secularChange = 0.125f;
                                                       });
    };
    const int item = AddItemWithBlocks(*doc, 6,
                                       {{recMagneticVariation, header},
                                        {recMagneticVariationRates, point(1, 1.5f)},
                                        {recMagneticVariationRates, point(2, -2.25f)}});
    text = ReportText(BuildTemplateReport(*doc, MonoMetrics(3000)));
    EXPECT_NE(
        text.find("Date of magnetic variation :\nNumber of points in grid : 2\nSource of magnetic variation : IGRF-13"),
        std::string::npos)
        << text;
    // Geographic grid points carry the hemisphere letter in the unit position.
    EXPECT_NE(text.find("Point number : 1\nLatitude : 52;05;30.00000  S\nLongitude :   4;30;00.00000  E\n"
                        "Magnetic variation : 1.500  °\nSecular change : 0.125  °/y\nPoint number : 2"),
              std::string::npos)
        << text;

    // Grid coordinates for coordinate types 1 and 9.
    grid.coordinateKind = 9;
    // The new coordinate type is written into the block inside the document, since a change to the
    // local bytes would not reach it. The header was given first in the list of blocks, so it is
    // the front block. Type 9 must then print easting and northing in place of latitude and
    // longitude.
    grid.WriteTo(doc->items[static_cast<std::size_t>(item)].blocks->front().Bytes());
    text = ReportText(BuildTemplateReport(*doc, MonoMetrics(3000)));
    EXPECT_NE(
        text.find(
            "Point number : 2\nEasting : 500000.000  m\nNorthing : 5800000.000  m\nMagnetic variation : -2.250  °"),
        std::string::npos)
        << text;
}

TEST(TemplateReport, ObjectsWithTheirCountsTextsAndOutline)
{
    auto doc = viewstest::NewTemplate();
    auto head = Outline(recObjectOld, 300, " Survey ship ");
    // The stored counts are all different from zero and from each other. The report must show 0
    // for everything except one network node, so any stored count that slipped through would be
    // recognised by its number.
    codecs::OutlineHeader::WriteContents(head, {11, 12, 13, 14, 15, 16, 17, 18});
    // Two outline points: the first with the pen up, the second filled in an unknown line style.
    codecs::OutlinePoint outline[2];
    // The values cover both sides of each setting. The first point has the pen up, no fill and
    // style 0, which prints "Up Off Solid"; the second has the pen down, is filled and has the
    // unknown style 7, which prints "Down On Unknown".
    outline[0].x = 1.0f, outline[0].y = -2.5f, outline[0].first = 1;
    outline[1].x = 3.0f, outline[1].filled = 1, outline[1].penStyle = 7;
    std::vector<std::uint8_t> points(2 * codecs::OutlinePoint::kSize, 0);
    for (std::size_t i = 0; i < 2; ++i)
        outline[i].WriteTo(std::span(points).subspan(i * codecs::OutlinePoint::kSize, codecs::OutlinePoint::kSize));
    // In the old form the points are stored in the same block as the header. The count has to
    // agree with the number of points written after it, here two, and both must be in place before
    // the block is attached to the item.
    codecs::OutlineHeader::WriteOldPointCount(head, 2);
    codecs::OutlineHeader::WriteOldPoints(head, points);
    const auto object = ObjectParameters(300, 0, 1.25f, "Deck mark");
    const auto time =
        Record<codecs::ObjectTimeCorrection>(recObjectTimeCorrection, [](codecs::ObjectTimeCorrection& t) {
            t.objectId = 300;
            t.hoursToUtc = 2.0f;
            t.secondsToMaster = 0.5;
        });
    const auto steered = Record<codecs::ObjectText>(recSteeredPoint, [](codecs::ObjectText& t) {
        t.objectId = 300;
        t.text = "Bow";
    });
    const auto quality = Record<codecs::ObjectQualityTypes>(recNavigationQuality,
                                                            [](codecs::ObjectQualityTypes& q) { q.objectId = 300; });
    AddItemWithBlocks(*doc, typeObject,
                      {{recObjectOld, head},
                       {recObjectParameters, object},
                       {recObjectTimeCorrection, time},
                       {recSteeredPoint, steered},
                       {recNavigationQuality, quality}});
    AddVariableNode(*doc, 41, "Antenna", 300);  // the stored counts (11 to 18) give way to the items

    // An object of type 10 or more: no time corrections, texts or quality types; but the survey
    // vessel (10) prints them as a vessel does.
    AddItemWithBlocks(*doc, typeObject,
                      {{recObject, Outline(recObject, 302, "Launch")},
                       {recObjectParameters, ObjectParameters(302, 10, 0.75f, "Keel mark")}});
    AddItemWithBlocks(
        *doc, typeObject,
        {{recObject, Outline(recObject, 301, "Buoy")}, {recObjectParameters, ObjectParameters(301, 20, 0.0f, "Top")}});

    const std::string text = ReportText(BuildTemplateReport(*doc, MonoMetrics(3000)));
    EXPECT_NE(text.find("Vessel Definitions\n----\nSurvey ship\nStreamers :   0 Gun arrays :   0\n"
                        "Buoys :   0 Echosounders :   0\nSatellite receivers :   0 USBL systems :   0\n"
                        "Network nodes :   1 P/R/H sensors :   0\n----\n"
                        "Correction to GMT (UTC) : 2.000  h\nCorrection to master vessel's time : 0.500  s\n"
                        "Height above draft reference : 1.250  m\nDescription of reference point : Deck mark\n"
                        "Description of steered point : Bow\nQuality indicator types : Undefined\n----\n"
                        "Squat model : Not Defined\n----\nSD draft : 0.000  m\nSD squat : 0.000  m\n"
                        "SD load : 0.000  m\nSD tide : 0.000  m\nTime latency navigation : 0.000  s\n----\n"
                        "Point X Y Z Pen Fill Style\n1 1.000 -2.500 0.000 Up Off Solid\n"
                        "2 3.000 0.000 0.000 Down On Unknown\n----\nLaunch\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Height above draft reference : 0.750  m\nDescription of reference point : Keel mark\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Description of reference point : Top"), std::string::npos) << text;
    // The text is limited to the part of the buoy before the missing lines are looked for. The
    // vessels print the same labels, so a search of the whole report would find theirs.
    const std::size_t buoyAt = text.find("\nBuoy\n");
    const std::string buoyPart = text.substr(buoyAt, text.find("Gun Array") - buoyAt);
    EXPECT_EQ(buoyPart.find("Correction to GMT"), std::string::npos) << buoyPart;
    EXPECT_EQ(buoyPart.find("Description of reference point"), std::string::npos) << buoyPart;
}

TEST(TemplateReport, GunArraysOnlyWithTheirTowRecord)
{
    auto doc = viewstest::NewTemplate();
    auto array = [](std::int32_t tow, std::int32_t id, const char* name) {
        auto g = Record<codecs::GunArray>(recGunArray, [&](codecs::GunArray& a) {
            a.towingObjectId = tow;
            a.name = name;
            a.arrayId = id;
        });
        codecs::GunArray::WriteContents(g, {0, 1, 2, 3});
        return g;
    };
    const auto tow = Record<codecs::GunArrayParameters>(recGunArrayGeometry, [](codecs::GunArrayParameters& g) {
        g.towingObjectId = 300;
        g.arrayId = 7;
        // The towing figures run from 1 to 8 over the fields, so each printed number tells which
        // field it came from: the first offset must read 1.000 and the last one 8.000.
        for (int i = 0; i < 3; ++i) {
            g.towPointVessel[i] = static_cast<float>(i + 1);
            g.towPointSea[i] = static_cast<float>(i + 4);
        }
        g.centreOffset[0] = 7.0f, g.centreOffset[1] = 8.0f;
        g.pressure = 140.5f;
    });
    // The counts come from the items (a node of the array and its depth sensor record 57), not the stored words.
    AddItemWithBlocks(*doc, typeObject,
                      {{recGunArray, array(300, 7, "Starboard array")}, {recGunArrayGeometry, tow}, {57, Block(57)}});
    // The second array has its own record but no towing record. It must be left out altogether,
    // name included, and not printed with empty offsets.
    AddItemWithBlocks(*doc, typeObject, {{recGunArray, array(300, 8, "Untowed array")}});
    // The owner of this node is 7, the id of the array and not of an object, so it is counted as
    // one of the array's network nodes.
    AddVariableNode(*doc, 40, "Gun 1", 7);
    const std::string text = ReportText(BuildTemplateReport(*doc, MonoMetrics(3000)));
    // The array is towed by object 300, which does not exist in this document, so the name reads
    // "Undefined" while the rest of the section prints as usual.
    EXPECT_NE(text.find("Gun Array Definitions\n----\nStarboard array\nTowed by : Undefined\nNumber of buoys :   0\n"
                        "Number of satellite receivers :   0\nNumber of network nodes :   1\n"
                        "Number of depth sensors :   1\nOffset A to towpoint on towing body : 1.000  m\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Local offset B to CGA : 8.000  m\n----"), std::string::npos) << text;
    EXPECT_NE(text.find("Working pressure : 140.50  kgf/cm2\n"), std::string::npos) << text;  // as typed, not 140
    EXPECT_EQ(text.find("Untowed array"), std::string::npos);
}

// Every object kind has its sheet in the pane and its lines in the report, from one set of rows:
// a vessel with a Froude squat model, a dredging tool with its head model, a pipe bundle and a
// gun array with its guns and depth sensors; the objects are all counted.
TEST(TemplateReport, EveryObjectKindInThePaneAndTheReport)
{
    auto doc = viewstest::NewTemplate();
    // Method 1 selects the Froude model, and the fields with combined names are then read as its
    // factors Kv and Kf. With another method the same fields would have another meaning.
    const auto squat = Record<codecs::SquatParameters>(recSquatParameters, [](codecs::SquatParameters& q) {
        q.objectId = 1;
        q.B0 = 11.5f;
        q.L0 = 30.25f;
        q.T = 2.5f;
        q.KvOrX1 = 1.1f;  // prints as typed, not as 1.100000023842
        q.KfOrCbOrX2 = 0.95f;
        q.method = 1;
    });
    const int vessel = AddItemWithBlocks(*doc, typeObject,
                                         {{recObject, Outline(recObject, 1, "Hopper")},
                                          {recObjectParameters, ObjectParameters(1, 10, 1.0f, "CRP")},
                                          {recSquatParameters, squat}});
    // A head of 7 x 5 cells, 3.5 m x 2.0 m between the outer cell centres, every cell 2.5 m deep.
    const auto header = Record<codecs::HeadModelHeader>(recHeadModelHeader, [](codecs::HeadModelHeader& h) {
        h.objectId = 2;
        h.rows = 5;
        h.columns = 7;
        // The lengths are those of one cell, so the width between the outer centres has one step
        // less than there are cells: 6 x 3.5 / 6 = 3.5 m over seven columns and 4 x 0.5 = 2.0 m
        // over five rows.
        h.cellLengthStarboard = 3.5f / 6;
        h.cellLengthForward = 0.5f;
        h.description = "Drag head";
    });
    std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> head{
        {recObject, Outline(recObject, 2, "Drag head")},
        {recObjectParameters, ObjectParameters(2, 12, 0.0f, "Heel")},
        {recHeadModelHeader, header}};
    // Adds one block per cell, 35 in all, each with its own row and column. The cell at row 0 and
    // column 0 has status 1 and is left out of the count and the volume, so the sheet must say 34
    // of 35 and calculate with 34.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c)
            head.push_back(
                {recHeadModelCell, Record<codecs::HeadModelCell>(recHeadModelCell, [&](codecs::HeadModelCell& x) {
                     x.objectId = 2;
                     x.row = r;
                     x.column = c;
                     x.z = -2.5f;
                     x.status = r == 0 && c == 0 ? 1 : 0;  // one excluded
                 })});
    const int tool = AddItemWithBlocks(*doc, typeObject, head);
    const auto bundle = Record<codecs::BundleRecord>(recBundle, [](codecs::BundleRecord& b) {
        b.objectId = 3;
        b.name = "Bundle";
        b.radius = 0.25;
        b.lengthBeforeCrp = 100;
    });
    const int pipe = AddItemWithBlocks(*doc, typeObject,
                                       {{recBundle, bundle}, {recObjectParameters, ObjectParameters(3, 13, 0.0f, "")}});
    auto array = Record<codecs::GunArray>(recGunArray, [](codecs::GunArray& a) {
        a.towingObjectId = 1;
        a.arrayId = 300;
        a.name = "Port array";
    });
    const auto tow = Record<codecs::GunArrayParameters>(recGunArrayGeometry, [](codecs::GunArrayParameters& g) {
        g.towingObjectId = 1;
        g.arrayId = 300;
        // Both unit codes are 1 here, which prints lbs/in2 and in3. In the earlier gun array test
        // the pressure code is left at 0 and the unit is kgf/cm2.
        g.pressure = 2000;
        g.pressureUnit = 1;
        g.volumeUnit = 1;
    });
    std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> guns{{recGunArray, array},
                                                                         {recGunArrayGeometry, tow}};
    // Position and volume depend on the gun number, so each line can be matched to its gun: gun 3
    // has Y 3.000 and a volume of 450.
    for (int n = 1; n <= 3; ++n)
        guns.push_back(
            {recGunDefinition, Record<codecs::GunDefinition>(recGunDefinition, [&](codecs::GunDefinition& g) {
                 g.towingObjectId = 1;
                 g.arrayId = 300;
                 g.gunNumber = n;
                 g.x = -8.25f;
                 g.y = static_cast<float>(n);
                 g.volume = 150 * n;
             })});
    guns.push_back({recGunArrayDepthSensor,
                    Record<codecs::DepthSensorDefinition>(recGunArrayDepthSensor, [](codecs::DepthSensorDefinition& d) {
                        d.towingObjectId = 1;
                        d.arrayId = 300;
                        d.sensorNumber = 1;
                        d.serialNumber = "DS-12345";
                        d.depthCorrection = 0.125f;
                    })});
    // A sensor without a serial number.
    guns.push_back({recGunArrayDepthSensor,
                    Record<codecs::DepthSensorDefinition>(recGunArrayDepthSensor, [](codecs::DepthSensorDefinition& d) {
                        d.towingObjectId = 1;
                        d.arrayId = 300;
                        d.sensorNumber = 2;
                        d.x = 1.5f;
                    })});
    const int gunArray = AddItemWithBlocks(*doc, typeObject, guns);

    const PropertySheet v = BuildPropertySheet(*doc, vessel);
    EXPECT_EQ(Row(v, "Squat model"), "Froude (Dutch RWS Method)");
    EXPECT_EQ(Row(v, "Width on water line (B0)"), "11.500 m");
    EXPECT_EQ(Row(v, "Froude scaling factor (Kf)"), "0.950000000000");
    const PropertySheet d = BuildPropertySheet(*doc, tool);
    EXPECT_EQ(Row(d, "Dredge head model"), "Drag head");
    EXPECT_EQ(Row(d, "Overall width (outer cell centres)"), "3.500 m");
    EXPECT_EQ(Row(d, "Included cells"), "34 of 35");
    // Each cell 0.583 x 0.5 m: 34 x 0.2917 x 2.5.
    EXPECT_EQ(Row(d, "Volume"), "24.792 m\u00b3");
    const PropertySheet b = BuildPropertySheet(*doc, pipe);
    EXPECT_EQ(Row(b, "Bundle Diameter"), "0.500 m");
    EXPECT_EQ(Row(b, "SD draft"), "<none>");
    const PropertySheet g = BuildPropertySheet(*doc, gunArray);
    EXPECT_EQ(Row(g, "Towed by"), "Hopper");
    EXPECT_EQ(Row(g, "Number of guns"), "3");
    EXPECT_EQ(Row(g, "Gun 1"), "X -8.250, Y 1.000, Z 0.000 m, volume 150 in3");
    EXPECT_EQ(Row(g, "Depth sensor 1"), "serial DS-12345, X 0.000, Y 0.000 m, depth correction 0.125 m");
    // Without a serial number the whole "serial" part falls away, comma included, and the text
    // starts with the position.
    EXPECT_EQ(Row(g, "Depth sensor 2"), "X 1.500, Y 0.000 m, depth correction 0.000 m");
    EXPECT_EQ(Row(g, "Working pressure"), "2000.00 lbs/in2");

    const std::string text = ReportText(BuildTemplateReport(*doc, MonoMetrics(3000)));
    for (const char* line : {// the gun array (id from 300) is no survey vessel or object
                             "Number of survey vessels or objects :   3", "Squat model : Froude (Dutch RWS Method)",
                             "Shape factor (Kv) : 1.100000000000", "Dredge head model : Drag head",
                             "Volume : 24.792  m\u00b3", "Bundle Diameter : 0.500  m", "Port array\nTowed by : Hopper",
                             "Number of guns :   3", "Gun 3 : X -8.250, Y 3.000, Z 0.000 m, volume 450 in3",
                             "Depth sensor 1 : serial DS-12345", "Depth sensor 2 : X 1.500, Y 0.000 m"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(TemplateReport, SatelliteSystemsWithReceiverAndReferenceStations)
{
    auto doc = viewstest::NewTemplate();
    viewstest::AddObject(*doc, 3, "Vessel");
    AddVariableNode(*doc, 40, "Antenna", 3, 0.5f, 1.5f, 2.5f);
    const int gnss = viewstest::AddSystem(*doc, 110, 11, 110001, 0, "GNSS");
    // The three keys are the datum key, the node and the receiver number, and the receiver record
    // below repeats all of them. The reference station is connected by the first key alone.
    SetSystemKeys(*doc, gnss, {77, 40, 2});
    const auto system = DatumKey(77, "GPS", 999, "Operator");  // no datum 999
    const auto receiver = Position(recPositioning, [](codecs::PositionRecord& r) {
        r.datumId = 77;
        r.node = 40;
        r.receiver = 2;
        r.objectId = 3;
        r.nodeOffsets[0] = 0.5f;
        // With the grid flag set, the two deviations appear under the names of the grid axes. The
        // copy 0.75 belongs to "SD Rechtswert" and the first value 0.25 to "SD Hochwert", so the
        // unequal values show that neither is printed twice.
        r.sdHorizontal = 0.25f;
        r.sdHorizontalCopy = 0.75f;  // shown apart from the first
        r.gridFlag = 1;              // grid standard deviations
        r.name = "Primary";
    });
    const auto station = Record<codecs::DgpsStationRecord>(recDgpsStation, [](codecs::DgpsStationRecord& d) {
        d.systemKey = 77;
        d.name = "Delft";
        d.latitude = {52, 0, 0.0f, 'N'};
        d.height = 45.5f;
        d.geoidModel = "EGM96";
    });
    AddItemRecordBlock(&doc->items[static_cast<std::size_t>(gnss)], recDatumKey, system.data(),
                       static_cast<std::int32_t>(system.size()));
    AddItemRecordBlock(&doc->items[static_cast<std::size_t>(gnss)], recPositioning, receiver.data(),
                       static_cast<std::int32_t>(receiver.size()));
    AddItemRecordBlock(&doc->items[static_cast<std::size_t>(gnss)], recDgpsStation, station.data(),
                       static_cast<std::int32_t>(station.size()));

    // The oldest receiver form prints no standard deviations and no heights.
    const int old = viewstest::AddSystem(*doc, 120, 12, 120001, 0, "Old position");
    // Neither a datum key 5 nor a node 41 is in the document. The receiver must still be printed
    // from its own record, with "Undefined" where a value would come from the node.
    SetSystemKeys(*doc, old, {5, 41, 1});
    const auto oldest = Position(recPositioningOldest, [](codecs::PositionRecord& r) {
        r.datumId = 5;
        r.node = 41;
        r.receiver = 1;
        r.name = "Old receiver";
    });
    AddItemRecordBlock(&doc->items[static_cast<std::size_t>(old)], recPositioningOldest, oldest.data(),
                       static_cast<std::int32_t>(oldest.size()));

    const std::string text = ReportText(BuildTemplateReport(*doc, MonoMetrics(5000)));
    // The searches that follow start at this title, so that equal text in an earlier section, such
    // as the node definitions, cannot satisfy them.
    const std::size_t part = text.find("Satellite Navigation System");
    ASSERT_NE(part, std::string::npos) << text;
    EXPECT_NE(text.find("Satellite System Definition\n----\nPosition datum : Undefined\nSatellite system name : GPS\n"
                        "Differential system operator : Operator\n----\nSatellite Receiver Definition\n----\n"
                        "Receiver number : 2\nReceiver description : Primary\nNode identifier : Antenna\n"
                        "Object location : Vessel\nX  (Stbd = Positive) : 0.500  m\n",
                        part),
              std::string::npos)
        << text.substr(part);
    EXPECT_NE(text.find("SD Rechtswert : 0.750", part), std::string::npos) << text.substr(part);
    EXPECT_NE(text.find("SD Hochwert : 0.250", part), std::string::npos) << text.substr(part);
    EXPECT_NE(text.find("Connected Reference Stations\n----\nDelft\nLatitude  : 52;00;00.00000  N\n", part),
              std::string::npos)
        << text.substr(part);
    EXPECT_NE(
        text.find("Spheroidal height : 45.500  m\nGeoid-ellipsoid separation : 0.000  m\nGeoidal model : EGM96\n----",
                  part),
        std::string::npos);
    const std::size_t position = text.find("Position Navigation System", part);
    ASSERT_NE(position, std::string::npos);
    // The old system is the last of the two, so its part runs to the end of the text. The checks
    // for missing lines are confined to it, because the newer system prints some of the same
    // labels.
    const std::string oldPart = text.substr(position);
    EXPECT_NE(oldPart.find("Receiver description : Old receiver"), std::string::npos) << oldPart;
    // No antenna node record: the a-priori SD is undefined.
    EXPECT_NE(oldPart.find("A-priori SD : Undefined"), std::string::npos) << oldPart;
    EXPECT_EQ(oldPart.find("SD latitude"), std::string::npos);
    EXPECT_EQ(oldPart.find("Height offset"), std::string::npos);
    EXPECT_EQ(oldPart.find("Connected Reference Stations"), std::string::npos);
}

TEST(TemplateReport, CorrectionSourcesClosurePortsAndNodeCorrections)
{
    auto doc = viewstest::NewTemplate();
    const int dgps = viewstest::AddSystem(*doc, 130, 13, 130001, 0, "DGPS");
    doc->items[static_cast<std::size_t>(dgps)].sys.SetSlotCount(2);
    const auto station =
        Record<codecs::ReferenceStationRecord>(recReferenceStation, [](codecs::ReferenceStationRecord& r) {
            r.systemId = 130;
            r.name = "Ref A";
            r.slot1 = "S1";
            r.slot2 = "S2";
        });
    AddItemWithBlocks(*doc, 38, {{recReferenceStation, station}});

    const int closure = viewstest::AddSystem(*doc, 170, 17, 170001, 0, "Closure");
    // All ports are zero in the first record and the section says "Unused" once. In the second
    // record index 2 is set, which is printed as port 3 because the array counts from 0 and the
    // ports from 1.
    auto ports = Record<codecs::ClosureRecord>(recClosure, [](codecs::ClosureRecord& c) { c.systemId = 170; });
    AddItemRecordBlock(&doc->items[static_cast<std::size_t>(closure)], recClosure, ports.data(),
                       static_cast<std::int32_t>(ports.size()));
    const int closure2 = viewstest::AddSystem(*doc, 171, 17, 170001, 0, "Closure 2");
    ports = Record<codecs::ClosureRecord>(recClosure, [](codecs::ClosureRecord& c) {
        c.systemId = 171;
        c.ports[2] = 1;  // port 3
    });
    AddItemRecordBlock(&doc->items[static_cast<std::size_t>(closure2)], recClosure, ports.data(),
                       static_cast<std::int32_t>(ports.size()));

    // A composite observation and a gyro whose node has an instrument correction.
    viewstest::AddObject(*doc, 3, "Vessel");
    AddVariableNode(*doc, 40, "Gyro pos", 3);
    viewstest::AddSystem(*doc, 70, 5, 50001, 0, "Gyro");
    const auto o = Observation([](codecs::ObservationDefinitionRecord& r) {
        r.id = 300;
        r.name = "Heading";
        r.node = 40;
        r.toNode = -1;
        r.link = -1;
        r.systemId = 70;
    });
    // The composite refers to its parts by observation id. The first is the heading observation
    // and shows its name; the second does not exist and must read "Undefined" without losing the
    // description.
    const auto composite =
        Record<codecs::CompositeObservationRecord>(recCompositeObservation, [](codecs::CompositeObservationRecord& c) {
            c.id = 300;
            c.first = 300;
            c.second = 999;  // no such observation
            c.description = "Sum";
        });
    auto correction = Record<codecs::InstrumentCorrectionRecord>(codecs::InstrumentCorrectionRecord::kId,
                                                                 [](codecs::InstrumentCorrectionRecord& r) {
                                                                     r.node = 40;
                                                                     r.systemId = 70;
                                                                     r.correction = 0.125;
                                                                     r.description = "Mount";
                                                                 });
    // This record is filled from its own defaults and written into a zeroed buffer of the codec's
    // size, without the read step of the Record helper. Node 40 and system 70 are the same pair as
    // in the instrument correction, so both are printed under the one connected node.
    Zel::Codecs::GnssHeightRecord height;
    height.nodeId = 40;
    height.systemId = 70;
    height.antennaHeight = 12.5;
    height.source = "Levelled";
    std::vector<std::uint8_t> antenna(Zel::Codecs::GnssHeightRecord::kSize, 0);
    height.WriteTo(antenna);
    AddItemWithBlocks(*doc, 27,
                      {{recObservation, o},
                       {recCompositeObservation, composite},
                       {codecs::InstrumentCorrectionRecord::kId, correction},
                       {78, antenna}});

    // A total station of the optical driver with its corrections, one of them per reflector node.
    const int optical = viewstest::AddSystem(*doc, 72, 10, 100081, 0, "Total station");
    // The index of a correction is the number in its printed label, so index 0 appears as H0 and
    // index 5 as H5. The other entries stay at 0.
    const auto axes = Record<codecs::OpticalCorrectionsRecord>(codecs::OpticalCorrectionsRecord::kId,
                                                               [](codecs::OpticalCorrectionsRecord& o) {
                                                                   o.systemId = 72;
                                                                   o.corrections[0] = 0.25f;
                                                                   o.corrections[5] = -1.5f;
                                                               });
    // The reflector record adds its own pair of lines for node 40, named after the node and not
    // after the reflector unit. Its length of 0.125 is the C4 line, and the height, left at 0, is
    // still printed as H5.
    const auto reflector = Record<codecs::ReflectorCorrectionRecord>(codecs::ReflectorCorrectionRecord::kId,
                                                                     [](codecs::ReflectorCorrectionRecord& r) {
                                                                         r.systemId = 72;
                                                                         r.node = 40;
                                                                         r.length = 0.125f;
                                                                     });
    for (const auto& [type, data] : {std::pair{140, axes}, std::pair{141, reflector}})
        AddItemRecordBlock(&doc->items[static_cast<std::size_t>(optical)], type, data.data(),
                           static_cast<std::int32_t>(data.size()));

    const std::string text = ReportText(BuildTemplateReport(*doc, MonoMetrics(5000)));
    EXPECT_NE(text.find("Corrections\n----\nH0:  dH  Minilir optical axis - Station node height :    0.250  m\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("H5:  dH  Fennel prism - Minilir spot  (reflector unit) :   -1.500  m\n----\n"
                        "C4:  dL  Fennel prism - Minilir spot  (Gyro pos) :    0.125  m\n"
                        "H5:  dH  Fennel prism - Minilir spot  (Gyro pos) :    0.000  m\n----"),
              std::string::npos)
        << text;
    // The slots are printed on one line with the second before the first, so the expected text has
    // S2 ahead of S1.
    EXPECT_NE(text.find("Connected Differential Correction Sources\n----\nRef A\nSlot 2 : S2 Slot 1 : S1\n----"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Closure Parameters\n----\nUnused\n----"), std::string::npos) << text;
    EXPECT_NE(text.find("Closure Parameters\n----\nPort 3 : Used\n----"), std::string::npos) << text;
    EXPECT_NE(text.find("Observation 1 : Heading\nObservation 2 : Undefined\nDescription : Sum\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Gyro pos : Vessel\nInstrument correction : 0.125\nInstrument description : Mount\n"
                        "Node identifier : Gyro pos\nEllipsoidal height of antenna : 12.500  m\n"
                        "Description of source of value : Levelled\n----"),
              std::string::npos)
        << text;
}

}  // namespace property_sheet_test
