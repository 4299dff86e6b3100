/*
 * Exercises the general sheet model on a small hand-built item list. The tests add the blocks a
 * page would need, write values at and just beyond each limit, and read them back through the
 * getters. Some look at the raw block bytes as well, because the layout and the bytes between
 * fields must survive an edit.
 */
#include "survey/general/GeneralSheetModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

using namespace Zel::General;

namespace {

// Builds a list with a system item at index 0 and the general item at index 1, so the model has to
// search past the first entry. The general item carries a line block and nothing else.
CItemDataArray ItemsWithGeneral()
{
    CItemData general(typeGeneral);
    std::vector<std::uint8_t> line(120, 0);
    // Copies the 12 characters without a terminator; the zeros already in the buffer end the name.
    std::memcpy(line.data(), "No line name", 12);
    const std::uint32_t one = 1;
    // The sequence number is stored at byte 84 of the line block.
    std::memcpy(line.data() + 84, &one, 4);
    general.AddBlock(176, line.data(), 120);
    CItemDataArray items;
    items.push_back(CItemData(typeSystem).Record());
    sItemData record;
    general.DetachRecord(record);
    items.push_back(record);
    return items;
}

}  // namespace

TEST(GeneralSheetModelTest, ANewTemplateShowsItsLineAndEmptyBlocksAreAdded)
{
    const CItemDataArray items = ItemsWithGeneral();
    GeneralSheetModel model(items);
    EXPECT_EQ(model.GetLine().name, "No line name");
    EXPECT_EQ(model.GetLine().sequence, 1u);
    EXPECT_EQ(model.Item().CountBlocks(2), 0);
    model.EnsureBlocks({2, 3});
    // Types 2 and 3 are asked for a second time; the counts of 1 below show that they were not
    // added twice.
    model.EnsureBlocks({2, 3, 4, 5, 6, 7, 8});
    for (ItemBlockType t : {2, 3, 4, 5, 6, 7, 8})
        EXPECT_EQ(model.Item().CountBlocks(t), 1) << t;
    EXPECT_EQ(model.GetProject().identifier, "");
    EXPECT_EQ(model.GetMedia().revision, 0.0f);
    // The document's item is untouched: the model works on a copy.
    EXPECT_EQ(GetItemRecordBlock(items[1], 2, 1), nullptr);

    EXPECT_THROW(GeneralSheetModel(CItemDataArray{}), std::invalid_argument);
}

TEST(GeneralSheetModelTest, PagesWriteTheirBlocksAndRefuseValuesOutsideTheLimits)
{
    const CItemDataArray items = ItemsWithGeneral();
    GeneralSheetModel model(items);
    model.EnsureBlocks({2, 3, 4, 5, 6, 7, 8});

    // The name "L1" is acceptable, but the sequence is refused, and the next line shows the stored
    // 1 is still there.
    EXPECT_EQ(model.SetLine({"L1", 10000, "d"}), "Please enter an integer between 0 and 9999.");
    EXPECT_EQ(model.GetLine().sequence, 1u);
    EXPECT_EQ(model.SetLine({std::string(81, 'x'), 5, "d"}), "Enter no more than 80 characters.");
    // Each value sits exactly on its limit, so this fails if a check uses >= instead of >.
    EXPECT_EQ(model.SetLine({std::string(80, 'x'), 9999, std::string(30, 'y')}), "");
    EXPECT_EQ(model.GetLine().name, std::string(80, 'x'));
    EXPECT_EQ(model.GetLine().description, std::string(30, 'y'));

    ProjectInfo p{"ID345678", std::string(25, 'n'), {2024, 1, 2}, {2024, 12, 31}, std::string(52, 'p')};
    EXPECT_EQ(model.SetProject(p), "");
    const ProjectInfo back = model.GetProject();
    EXPECT_EQ(back.identifier, "ID345678");
    EXPECT_EQ(back.name, std::string(25, 'n'));
    EXPECT_EQ(back.end, (Date{2024, 12, 31}));
    EXPECT_EQ(back.description, std::string(52, 'p'));
    // Nine characters, one over the limit; the earlier identifier has to remain.
    p.identifier = "123456789";
    EXPECT_EQ(model.SetProject(p), "Enter no more than 8 characters.");
    EXPECT_EQ(model.GetProject().identifier, "ID345678");

    // A start after the end is refused by name and stores nothing; a date left empty is no bound.
    struct DateCase {
        Date start, end;
        const char* message;
    };
    for (const DateCase& d :
         {DateCase{{2027, 2, 1}, {2027, 1, 15}, "The start date 2027-02-01 is after the end date 2027-01-15."},
          DateCase{{2027, 1, 16}, {2027, 1, 15}, "The start date 2027-01-16 is after the end date 2027-01-15."},
          DateCase{{2027, 1, 15}, {2027, 1, 15}, ""}, DateCase{{2027, 2, 1}, {0, 0, 0}, ""},
          DateCase{{0, 0, 0}, {2027, 1, 15}, ""}}) {
        ProjectInfo dated{"ID345678", "n", d.start, d.end, "p"};
        // Stores a known range before each case, so a refusal shows as an end date still at
        // 2026-12-31.
        model.SetProject({"ID345678", "n", {2026, 1, 1}, {2026, 12, 31}, "p"});
        EXPECT_EQ(model.SetProject(dated), d.message);
        // A message that is not empty means the case is refused, so the earlier end date is
        // expected; otherwise the new one, even when it is unset.
        const Date stored = *d.message ? Date{2026, 12, 31} : d.end;
        EXPECT_EQ(model.GetProject().end, stored) << d.message;
    }

    CompanyInfo c{{"Client", "Geo", "Pos", "Proc"}};
    EXPECT_EQ(model.SetCompany(c), "");
    EXPECT_EQ(model.GetCompany().names[3], "Proc");
    c.names[1] = std::string(53, 'g');
    EXPECT_EQ(model.SetCompany(c), "Enter no more than 52 characters.");
    EXPECT_EQ(model.GetCompany().names[0], "Client");

    // A label of the full 11 characters has no terminator and reads back alone.
    MediaInfo m{{2023, 5, 6}, "LABEL678901", "Preparer", "FMT", 2.5f};
    EXPECT_EQ(model.SetMedia(m), "");
    const MediaInfo mb = model.GetMedia();
    EXPECT_EQ(mb.label, "LABEL678901");
    EXPECT_EQ(mb.preparedBy, "Preparer");
    EXPECT_EQ(mb.format, "FMT");
    EXPECT_EQ(mb.revision, 2.5f);
    EXPECT_EQ(mb.issued, (Date{2023, 5, 6}));
    const std::uint8_t* media = model.Item().GetBlock(4, 1);
    // The date takes bytes 0 to 11 and the label 12 to 22, so byte 22 is the label's last
    // character and byte 23 already begins the preparer.
    EXPECT_EQ(media[22], '1');
    EXPECT_EQ(media[23], 'P');
    // Twelve characters, one more than the label field holds.
    m.label = "LABEL6789012";
    EXPECT_EQ(model.SetMedia(m), "Enter no more than 11 characters.");
}

TEST(GeneralSheetModelTest, MaskedDatesAndRevisionCodes)
{
    EXPECT_EQ(ParseMaskedDate("2024-03-15"), (Date{2024, 3, 15}));
    EXPECT_EQ(ParseMaskedDate("____-__-__"), (Date{0, 0, 0}));
    // A missing day reads as 0 here instead of being refused.
    EXPECT_EQ(ParseMaskedDate("2024-3"), (Date{2024, 3, 0}));
    EXPECT_EQ(FormatMaskedDate({2024, 3, 5}), "2024-03-05");
    EXPECT_EQ(ParseRevision("1.5"), 1.5f);
    EXPECT_EQ(ParseRevision("_1.5"), 1.5f);
    EXPECT_EQ(ParseRevision("x"), 0.0f);
    EXPECT_EQ(ParseRevision(""), 0.0f);
    EXPECT_EQ(FormatRevision(2.0f), "2.0");
}

// Guards against an edit that rebuilds a whole block: stray bytes behind a terminator and bytes
// outside the fields have to stay as they were.
TEST(GeneralSheetModelTest, AChangedValueChangesOnlyItsBytes)
{
    // A media block as a program wrote it: issued 2019-11-04, "TAPE 3" with stray bytes
    // behind its terminator, "A. Prepper", "UKOOA", revision 1.5, and two bytes behind the
    // format name no field holds.
    std::vector<std::uint8_t> media = {
        0xE3, 0x07, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,                                // issued
        'T',  'A',  'P',  'E',  ' ',  '3',  0x00, 0x5A, 0x5A, 0x5A, 0x5A,                                      // label
        'A',  '.',  ' ',  'P',  'r',  'e',  'p',  'p',  'e',  'r',  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // by
        'U',  'K',  'O',  'O',  'A',  0x00, 0x00, 0x00, 0x00, 0x00, 0xC1, 0xC2,                                // format
        0x00, 0x00, 0xC0, 0x3F,  // revision
    };
    // 12 bytes of date, 11 of label, 17 of preparer, 12 of format and 4 of revision make 56.
    ASSERT_EQ(media.size(), 56u);
    CItemDataArray items = ItemsWithGeneral();
    // Added before the model is constructed, because the model copies the item at that moment.
    AddItemRecordBlock(&items[1], 4, media.data(), static_cast<std::int32_t>(media.size()));
    GeneralSheetModel model(items);

    MediaInfo m = model.GetMedia();
    EXPECT_EQ(m.issued, (Date{2019, 11, 4}));
    EXPECT_EQ(m.label, "TAPE 3");
    EXPECT_EQ(m.preparedBy, "A. Prepper");
    EXPECT_EQ(m.format, "UKOOA");
    EXPECT_EQ(m.revision, 1.5f);

    // Fetches the block anew on each call, so it shows the state after the latest SetMedia.
    const auto written = [&] {
        const std::uint8_t* b = model.Item().GetBlock(4, 1);
        return std::vector<std::uint8_t>(b, b + media.size());
    };
    ASSERT_EQ(model.SetMedia(m), "");
    // Compares the full block, including the 0x5A bytes behind "TAPE 3" and the 0xC1 and 0xC2
    // behind the format name.
    EXPECT_EQ(written(), media) << "written back unchanged";

    m.preparedBy = "B. Other";
    ASSERT_EQ(model.SetMedia(m), "");
    const std::vector<std::uint8_t> bytes = written();
    // Bytes 23 to 39 are the 17 of the preparer (12 + 11 = 23, 23 + 17 = 40); outside that range
    // nothing may differ.
    for (std::size_t i = 0; i < media.size(); ++i)
        if (i < 23 || i >= 40) {
            EXPECT_EQ(bytes[i], media[i]) << "byte " << i;
        }
    EXPECT_EQ(model.GetMedia().preparedBy, "B. Other");
}
