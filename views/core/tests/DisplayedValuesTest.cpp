// What the properties pane and the printed report show of values a surveyor
// entered, or never entered: unset port settings, units, angles and counts.
#include <gtest/gtest.h>

#include <algorithm>

#include "views/core/PropertySheet.h"
#include "views/core/TemplateReport.h"
#include "views/core/tests/SurveyTemplateFixture.h"

namespace displayed_values_test {

using namespace Zel::Views;

namespace {

// Runs the whole report with the fixture's fixed metrics and flattens it to text, so the tests can
// search for lines as printed.
std::string Report(const CTamsoraDoc& doc) { return ReportText(BuildTemplateReport(doc, viewstest::MonoMetrics())); }

std::string Row(const PropertySheet& s, const std::string& label)
{
    for (const auto& r : s.rows)
        if (r.label == label + ": ")
            return r.value;
    return "<none>";
}

// The report's part of one system: from its name to the next system's interfacing.
std::string SystemPart(const std::string& report, const std::string& name)
{
    // The newlines on both sides make the name match only as a line of its own, not as part of a
    // longer line.
    const std::size_t at = report.find("\n" + name + "\n");
    if (at == std::string::npos)
        return {};
    // The first heading after the name belongs to this system and the second to the next one,
    // where the part ends. For the last system there is no second heading and the rest of the
    // report is returned.
    const std::size_t own = report.find("\nInterfacing\n", at);
    const std::size_t next = own == std::string::npos ? own : report.find("\nInterfacing\n", own + 1);
    return report.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

}  // namespace

TEST(DisplayedValues, SerialSettingsNeverGivenShowAsNotSet)
{
    struct Case {
        std::int32_t port, baud, dataBits, stop, parity, slots;
        const char *portText, *baudText, *bitsText, *frame, *rate, *slotText;
    };
    // A frame is one start bit, the data bits, a parity bit if used and the stop bits. With 8 data
    // bits that is 10 bits, 10 / 9600 = 1.042 ms and 960 bytes a second. Row five has 1 + 7 + 1 +
    // 1.5 = 10.5 bits, as stop code 1 counts as one and a half: 1.094 ms and 914 bytes. The last
    // row counts unset stop and parity as one stop bit and no parity. A baud rate of 0 reads as
    // not set, but 0 slots is a real value.
    const Case cases[] = {
        {-1, -1, -1, 0, 0, -1, "not set", "not set", "not set", "not set", "not set", "not set"},
        {-1, 0, 8, 0, 0, 0, "not set", "not set", "8", "not set", "not set", "0"},
        {0, 4800, -1, 0, 0, 1, "0", "4800", "not set", "not set", "not set", "1"},
        {1, 9600, 8, 0, 0, 1, "1", "9600", "8", "10 bits (1.042 ms)", "960 bytes / second", "1"},
        {3, 9600, 7, 1, 2, 2, "3", "9600", "7", "10.5 bits (1.094 ms)", "914 bytes / second", "2"},
        {4, 4800, 8, -1, -1, 1, "4", "4800", "8", "10 bits (2.083 ms)", "480 bytes / second", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("port ") + std::to_string(c.port) + ", baud " + std::to_string(c.baud) + ", bits " +
                     std::to_string(c.dataBits));
        // A new template for each row keeps the settings of one case from reaching the next.
        viewstest::SurveyTemplate t = viewstest::NewSurveyTemplate();
        sSysEntry& e = t.doc->items[static_cast<std::size_t>(t.gnss)].sys;
        e.SetPort(c.port);
        // The serial parameters are consecutive 32-bit values: baud rate at 0, data bits at 4,
        // stop bits at 8 and parity at 12 from the start of the block.
        e.SetInt32(sSysEntry::OffIoParams, c.baud);
        e.SetInt32(sSysEntry::OffIoParams + 4, c.dataBits);
        e.SetInt32(sSysEntry::OffIoParams + 8, c.stop);
        e.SetInt32(sSysEntry::OffIoParams + 12, c.parity);
        e.SetSlotCount(c.slots);

        const PropertySheet s = BuildPropertySheet(*t.doc, t.gnss);
        EXPECT_EQ(Row(s, "Port"), c.portText);
        EXPECT_EQ(Row(s, "Baud rate"), c.baudText);
        EXPECT_EQ(Row(s, "Data bits"), c.bitsText);
        EXPECT_EQ(Row(s, "Byte frame length (time)"), c.frame);
        EXPECT_EQ(Row(s, "Maximum data transfer rate"), c.rate);
        EXPECT_EQ(Row(s, "Number of slots"), c.slotText);
        // Only the unset text is checked for stop bits and parity; the wording of valid codes is
        // not covered by this table.
        if (c.stop < 0) {
            EXPECT_EQ(Row(s, "Stop bits"), "not set");
        }
        if (c.parity < 0) {
            EXPECT_EQ(Row(s, "Parity"), "not set");
        }

        const std::string part = SystemPart(Report(*t.doc), "GNSS");
        ASSERT_FALSE(part.empty());
        EXPECT_NE(part.find(std::string("Port : ") + c.portText + "\n"), std::string::npos) << part;
        // The report prints these two values on one line, so they are matched together with the
        // line end.
        EXPECT_NE(part.find(std::string("Baud rate : ") + c.baudText + " Data bits : " + c.bitsText + "\n"),
                  std::string::npos)
            << part;
        EXPECT_NE(part.find(std::string("Number of slots : ") + c.slotText + "\n"), std::string::npos) << part;
        // These are the forms in which an unset -1 could leak out: 4294967295 is -1 read as
        // unsigned 32 bits, and 4294967297 is that value plus a start and a stop bit in wider
        // arithmetic.
        for (const char* raw : {"4294967295", "4294967297", ": -1", "-1 bits"}) {
            EXPECT_EQ(part.find(raw), std::string::npos) << raw << "\n" << part;
            // Label and value are joined because ": -1" spans both: the label ends in ": " and the
            // value would start with -1.
            for (const PropertyRow& r : s.rows)
                EXPECT_EQ((r.label + r.value).find(raw), std::string::npos) << raw << " in " << r.label << r.value;
        }
    }
}

TEST(DisplayedValues, NetworkAddressAsTypedAndPortNotSet)
{
    viewstest::SurveyTemplate t = viewstest::NewSurveyTemplate();
    PropertySheet s = BuildPropertySheet(*t.doc, t.multibeam);
    EXPECT_EQ(Row(s, "IP address"), "192.168.1.50");
    EXPECT_EQ(Row(s, "Port"), "5602");
    std::string part = SystemPart(Report(*t.doc), "Multibeam");
    EXPECT_NE(part.find("IP address : 192.168.1.50\n"), std::string::npos) << part;
    // In the report the port shares its line with the latency, so the following word is part of
    // the match and proves that nothing trails the number.
    EXPECT_NE(part.find("Port : 5602 Latency"), std::string::npos) << part;

    t.doc->items[static_cast<std::size_t>(t.multibeam)].sys.SetPort(-1);
    s = BuildPropertySheet(*t.doc, t.multibeam);
    EXPECT_EQ(Row(s, "Port"), "not set");
    part = SystemPart(Report(*t.doc), "Multibeam");
    EXPECT_NE(part.find("Port : not set Latency"), std::string::npos) << part;
}

TEST(DisplayedValues, ValuesCarryTheirUnitsAndAnglesTheDegreeSign)
{
    viewstest::SurveyTemplate t = viewstest::NewSurveyTemplate();
    CTamsoraDoc& doc = *t.doc;
    // The degree sign in UTF-8, two bytes.
    const std::string degree = "\xC2\xB0";
    // An observation in metres (unit code 0) and one in feet (1), in a metres template.
    struct Case {
        std::int32_t code;
        const char* unit;
    };
    // Code 25 is expected to read as metres, just like code 0.
    for (const Case& c : {Case{0, "m"}, Case{1, "ft"}, Case{25, "m"}}) {
        SCOPED_TRACE(c.code);
        // Writes the unit code straight into the observation's record 65, where it takes bytes 40
        // to 43. The change stays in the document, so each pass overwrites the code of the one
        // before.
        std::memcpy(GetItemRecordBlock(doc.items[static_cast<std::size_t>(t.observation)], 65, 1) + 40, &c.code, 4);
        const PropertySheet s = BuildPropertySheet(doc, t.observation);
        // Pane and report format the same number differently: the pane gives ten decimals and one
        // space before the unit, the report eight decimals and two spaces. The standard deviation
        // has four decimals against two.
        EXPECT_EQ(Row(s, "Fixed system (C-O)"), std::string("0.7000000000 ") + c.unit);
        EXPECT_EQ(Row(s, "A-priori SD"), std::string("0.7000 ") + c.unit);
        const std::string report = Report(doc);
        EXPECT_NE(report.find(std::string("Fixed system (C-O) : 0.70000000  ") + c.unit + "\n"), std::string::npos)
            << report;
        EXPECT_NE(report.find(std::string("A-priori SD : 0.70  ") + c.unit + "\n"), std::string::npos) << report;
    }

    // Multibeam heads: roll, pitch and heading offsets in degrees, in the pane and the report.
    const PropertySheet mb = BuildPropertySheet(doc, t.multibeam);
    EXPECT_EQ(Row(mb, "Roll offset"), "1.500 " + degree);
    EXPECT_EQ(Row(mb, "Pitch offset"), "-0.500 " + degree);
    EXPECT_EQ(Row(mb, "Heading offset"), "0.250 " + degree);
    const std::string part = SystemPart(Report(doc), "Multibeam");
    EXPECT_NE(part.find("Roll offset : 1.500  " + degree + "\n"), std::string::npos) << part;

    // Node rows keep one colon after their own ("X  (Stbd = Positive):").
    const PropertySheet node = BuildPropertySheet(doc, t.node);
    EXPECT_EQ(Row(node, "X  (Stbd = Positive)"), "2.000 m");
    // Goes through every item of the template, since a doubled colon could come from the rows of
    // any item type.
    for (int i = 0; i < static_cast<int>(doc.items.size()); ++i)
        for (const PropertyRow& r : BuildPropertySheet(doc, i).rows)
            EXPECT_EQ(r.label.find("::"), std::string::npos) << r.label;
}

TEST(DisplayedValues, ReportCountsTheItemsOfAnUnsavedTemplate)
{
    viewstest::SurveyTemplate t = viewstest::NewSurveyTemplate();
    CTamsoraDoc& doc = *t.doc;
    // Cuts out the summary between two headings. The search is case-sensitive, so the line "Gun
    // arrays :" inside the summary does not end it early; only "Gun Array" with a capital A does.
    const auto counts = [](const std::string& report) {
        const std::size_t from = report.find("General Summary");
        const std::size_t to = report.find("Gun Array", from);
        return report.substr(from, to - from);
    };
    // The stored counts (99) are from no save at all; the report counts what the template holds.
    const std::string before = counts(Report(doc));
    EXPECT_NE(before.find("Number of survey vessels or objects :   1\n"), std::string::npos) << before;
    EXPECT_NE(before.find("Survey ship\nStreamers :   0 Gun arrays :   0\nBuoys :   0 Echosounders :   1\n"
                          "Satellite receivers :   1 USBL systems :   0\nNetwork nodes :   1 P/R/H sensors :   0\n"),
              std::string::npos)
        << before;
    // What a save stores is what was printed.
    doc.UpdateOffsetConventionCounters();
    // Together with the calls around it this replaces the stale stored counts. The identical text
    // afterwards shows that the printed numbers do not depend on them.
    doc.UpdateObjectCounts();
    doc.UpdateObjectSystemCounts();
    EXPECT_EQ(counts(Report(doc)), before);
}

TEST(DisplayedValues, ReportShowsTheVelocityProfile)
{
    viewstest::SurveyTemplate t = viewstest::NewSurveyTemplate();
    const std::string report = Report(*t.doc);
    const std::size_t at = report.find("Velocity Profile Definitions\n");
    ASSERT_NE(at, std::string::npos) << report;
    // The section has to stand between these two headings. A missing first heading fails here too,
    // because find then returns the largest possible position.
    EXPECT_LT(report.find("Offset Convention"), at);
    EXPECT_LT(at, report.find("OBJECT DEFINITIONS"));
    const std::string part = report.substr(at, report.find("OBJECT DEFINITIONS") - at);
    for (const char* line :
         {"Profile ID : 1\n", "Profile latitude : 52;30;15.00000  N\n", "Profile longitude :   4;15;30.00000  E\n",
          "Profile date : 2026-03-09\n", "Profile time : 07:05\n", "SD depth data : 0.100  m\n",
          "SD velocity data : 0.500  m/s\n", "Number of entries : 3\n", "Entry Depth Velocity\n[m] [m/s]\n",
          "1 0.000 1500.000\n", "2 10.000 1495.500\n", "3 25.000 1490.250\n"})
        EXPECT_NE(part.find(line), std::string::npos) << line << "\n" << part;

    // Without a profile the section says so.
    viewstest::SurveyTemplate bare = viewstest::NewSurveyTemplate();
    // Erasing moves the items behind the profile down by one, so the fixture's indexes for those
    // no longer fit. Only the whole report is used from here on.
    bare.doc->items.erase(bare.doc->items.begin() + bare.profile);
    const std::string none = Report(*bare.doc);
    EXPECT_NE(none.find("Velocity Profile Definitions\n----\nNot Applicable\n"), std::string::npos) << none;
}

TEST(DisplayedValues, ReportLabelsAreNeverCut)
{
    // Narrow columns: a label wider than its column moves its colon and value on, it is never clipped.
    viewstest::SurveyTemplate t = viewstest::NewSurveyTemplate();
    for (int width : {1000, 500}) {
        ReportMetrics m = viewstest::MonoMetrics();
        // Half the page width squeezes the columns, which is where a long label no longer fits its
        // planned place.
        m.pageWidth = width;
        const ReportLayout layout = BuildTemplateReport(*t.doc, m);
        bool executable = false;
        for (const ReportItem& item : layout.items) {
            if (item.kind != ReportItem::Text || item.align != ReportAlign::Left)
                continue;
            // Labels are the left-aligned texts that a colon follows on their line.
            const bool label = std::any_of(layout.items.begin(), layout.items.end(), [&](const ReportItem& other) {
                // The colon must be on the same line and start exactly where the label's box ends.
                // Headings and values have no such neighbour and are skipped.
                return other.kind == ReportItem::Text && other.text == ":" && other.y == item.y && other.x1 == item.x2;
            });
            if (!label)
                continue;
            // Remembers that this long label was met, so the test cannot pass just because no
            // label was recognised.
            executable |= item.text == "Executable and Cmdline";
            // The text is measured in its own weight, bold or not, and must fit inside the box it
            // was given.
            EXPECT_LE(m.textWidth(item.text, item.bold), item.x2 - item.x1) << item.text << " at width " << width;
        }
        EXPECT_TRUE(executable);
    }
}

}  // namespace displayed_values_test
