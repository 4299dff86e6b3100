/*
 * Builds small items from raw record blocks and checks the label, and often the image number, that
 * the document gives them through GetItemText. Some labels follow from the item alone; links,
 * targets and datum shifts also need other items, so those tests add them to the document first.
 * Geodetic names go through a fake catalogue that a test must hand to the document before it asks
 * for them. The setting tree.ids appends an id in parentheses, so the expected strings change at
 * the point where a test switches it on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/tests/ServicesFixture.h"

using namespace svc;

namespace {

// Catalogue texts with a few models and annotations.
class FakeCatalogue : public MinimalGeodeticCatalogueTexts {
public:
    // An unlisted type gives an empty string, which the document shows as "Undefined"; the
    // projection test takes that path with type 3.
    std::string ProjectionTypeName(std::int32_t type) const override
    {
        switch (type) {
        case 0: return "Not Applicable";
        case 1: return "UTM North";
        case 5: return "Lambert Conformal (2SP)";
        case 1001: return "Local Grid";
        default: return {};
        }
    }
    // The parentheses are left to the caller, which puts this text in place of a bracketed ending:
    // 17 and 3 turn "NAD83 (HARN)" into "NAD83 (model 17/3)".
    std::string ModelAnnotation(std::int32_t model, std::int32_t method) const override
    {
        return "model " + std::to_string(model) + "/" + std::to_string(method);
    }
    std::string ShiftModelAnnotation(const std::uint8_t*) const override { return "grid"; }
    // Two names end in blanks, so a caller that did not trim them would fail the comparisons with
    // "EGM2008" and "LAT". An unknown id gives an empty string.
    std::string GeoidModelName(std::int32_t id, bool datumName) const override
    {
        if (id == 5)
            return datumName ? "EGM2008 datum" : "EGM2008   ";
        if (id == 1000)
            return "No level";
        if (id == 1001)
            return "LAT  ";
        return {};
    }
    ComboList GeoidModels(std::int32_t firstId, int, bool datumName) const override
    {
        if (firstId == 0)
            return {{datumName ? "EGM2008 datum" : "EGM2008", 5}, {"Survey", 0}, {"EGM96", 6}};
        return {};
    }
};

class ItemTexts : public DocFixture {
protected:
    std::string Text(const sItemData& item, int* image = nullptr)
    {
        std::string text;
        doc.GetItemText(item, &text, image);
        return text;
    }
    int Image(const sItemData& item)
    {
        // No test expects -7, so an image that the document leaves unset shows up as a mismatch.
        // The text pointer is null here and the image pointer is null by default in Text, so
        // GetItemText has to accept either one missing.
        int image = -7;
        doc.GetItemText(item, nullptr, &image);
        return image;
    }
    // The document receives the address of this object, so it is a fixture member and lives
    // through the whole test body. Tests that never call SetGeodeticCatalogueTexts run without it.
    FakeCatalogue catalogue;
};

// The items carry no blocks, so text and image must follow from the type number alone. The types 0
// and 77 get the same answer as 43.
TEST_F(ItemTexts, FixedParentsAndSimpleItems)
{
    const struct {
        std::int32_t type;
        const char* text;
        int image;
    } cases[] = {{4, "Survey", 5},
                 {5, "General", 169},
                 {6, "Geodetic", 170},
                 {8, "Datums", 181},
                 {13, "Chart Datum / Vertical Datum", 187},
                 {19, "Survey Unit Definition", 172},
                 {21, "UTC to GPS Correction", 58},
                 {23, "Object", 2},
                 {36, "Auxiliary Systems", 1},
                 {40, "Fixed Node", 3},
                 {43, "Undefined", 0},
                 {0, "Undefined", 0},
                 {77, "Undefined", 0}};
    doc.settings.tree.ids = 1;  // parents never get an id
    for (const auto& c : cases) {
        int image = -1;
        EXPECT_EQ(Text(Item(c.type), &image), c.text) << c.type;
        EXPECT_EQ(image, c.image) << c.type;
    }
}

TEST_F(ItemTexts, IdSuffixTrimmingAndUndefined)
{
    // The stored name ends in two blanks. They must go before the id is appended, or the second
    // text would have a wide gap before "(12)".
    const sItemData node = Item(typeVariableNode, {VariableNode(12, 1, "Bow  ", 1, 0, 0)});
    EXPECT_EQ(Text(node), "Bow");
    EXPECT_EQ(Image(node), 35);
    doc.settings.tree.ids = 1;
    EXPECT_EQ(Text(node), "Bow (12)");
    // A node with its offsets left at their defaults gets image 38, while the node with an offset
    // of 1 above gets 35.
    EXPECT_EQ(Image(Item(typeVariableNode, {VariableNode(12, 1, "Origin")})), 38);

    // An object without a known object block nor 197: "Undefined", image 17, no id.
    const sItemData odd = Item(typeObject, {Blk(201)});
    EXPECT_EQ(Text(odd), "Undefined");
    EXPECT_EQ(Image(odd), 17);
}

TEST_F(ItemTexts, ObjectsSystemsAndObservations)
{
    EXPECT_EQ(Text(Item(typeObject, {Blk(166).W(0, 1).T(4, "Vessel")})), "Vessel");
    // The expected value is written as an icon number plus 17, the image that an object without a
    // known block gets.
    EXPECT_EQ(Image(Item(typeObject, {Blk(166).W(0, 1).T(4, "Vessel")})), 7 + 17);
    EXPECT_EQ(Image(Item(typeObject, {Blk(166).W(0, 2).T(4, "Second")})), 3 + 17);
    // Block 197 decides over block 166: its 13 leads to image 28, where the 2 in block 166 alone
    // gave 20.
    EXPECT_EQ(Image(Item(typeObject, {Blk(166).W(0, 2), Blk(197).W(1, 13)})), 11 + 17);
    // Both blocks carry a name, and 267 wins although 229 comes first in the item.
    EXPECT_EQ(Text(Item(typeObject, {Blk(229).W(0, 4).T(4, "Pipes"), Blk(267).W(0, 9).T(4, "Hull")})), "Hull");

    doc.settings.tree.ids = 1;
    int image = 0;
    EXPECT_EQ(Text(SystemItem(20, 15, "MBES"), &image), "MBES (15)");
    EXPECT_EQ(image, 60);
    // The leading :: reaches the global ItemTexts; the plain name would mean the fixture here.
    EXPECT_EQ(::ItemTexts::GetSystemImageIndex(20), 60);

    // Word 0 selects the image, here 93, and word 1 supplies the id for the suffix.
    const sItemData obs = Item(typeObservation, {Blk(65).W(0, 8).W(1, 3).T(8, "Angle")});
    EXPECT_EQ(Text(obs), "Angle (3)");
    EXPECT_EQ(Image(obs), 6 + 87);
}

TEST_F(ItemTexts, ChannelsLinksTargetsAndStations)
{
    // Word 2 is zero in both channel records, yet this type shows it as 0 and the next one as 1.
    // The bracketed name appears when the record has one.
    EXPECT_EQ(Text(Item(typeSSSChannel, {Blk(1, 64).W(0, 4).W(2, 0)})), "Channel 0");
    EXPECT_EQ(Text(Item(typeSBPChannel, {Blk(1, 64).W(0, 4).W(2, 0).T(12, "Low")})), "Channel 1 [Low]");

    Add(Item(typeVariableNode, {VariableNode(3, 1, "Bow ")}));
    Add(Item(typeVariableNode, {VariableNode(5, 1, "Stern")}));
    Add(Item(typeFixedNode, {FixedNode(8, "Pier")}));
    doc.settings.tree.ids = 1;
    // The link's id packs its two node ids, the second in the high half: 5 * 65536 + 3 = 327683.
    // The names are looked up among the nodes added above.
    EXPECT_EQ(Text(Item(typeObjectLink, {Blk(230).W(0, 3).W(1, 5)})), "Link Bow to Stern (327683)");
    // One missing end makes the whole link "Unknown", but the id is still built: 6 * 65536 + 3 =
    // 393219.
    EXPECT_EQ(Text(Item(typeObjectLink, {Blk(230).W(0, 3).W(1, 6)})), "Link Unknown (393219)");
    EXPECT_EQ(Text(Item(typeObjectLink, {Blk(230).W(0, 3).W(1, 0x8000)})), "Link Unknown");  // negative id
    EXPECT_EQ(Text(Item(typeObjectLink)), "Link");

    // The node id sits in word 3 of block 260 but in word 2 of block 128, and it may name a
    // variable node or a fixed one.
    EXPECT_EQ(Text(Item(typeUSBLTarget, {Blk(260).W(3, 5)})), "Stern (5)");
    EXPECT_EQ(Text(Item(typeUSBLTarget, {Blk(128).W(2, 8)})), "Pier (8)");
    EXPECT_EQ(Image(Item(typeUSBLTarget, {Blk(128).W(2, 8)})), 34);
    // A node that is not in the document still shows its id, unlike the object without a known
    // block.
    EXPECT_EQ(Text(Item(typeMTXNode, {Blk(1, 8).W(1, 44)})), "Undefined (44)");

    EXPECT_EQ(Text(Item(typeAttNode, {Blk(245).W(4, 17).T(20, "Dover")})), "Dover (17)");
    EXPECT_EQ(Text(Item(typeDCS, {Blk(200).W(1, 2).T(8, "Ref")})), "Ref (2)");
}

// A name that fills its field without a terminator ends with the field: the
// bytes of the next field are no part of it.
TEST_F(ItemTexts, FullNamesEndWithTheirField)
{
    // W counts four-byte words and T counts bytes, so each name is directly followed by other
    // data. In the station record the name fills bytes 8 to 19 and word 5 starts at byte 20; 0x33
    // is the character "3", so a read past the field would give "Reference 123".
    const struct {
        const char* what;
        sItemData item;
        const char* text;
    } cases[] = {
        {"observation: 16 characters, then four spare bytes",
         Item(typeObservation, {Blk(65).W(0, 8).T(8, "ABCDEFGHIJKLMNOP").T(24, "XYZ")}), "ABCDEFGHIJKLMNOP"},
        {"fixed node: 20 bytes, then its grid system",
         Item(typeFixedNode, {Blk(204).T(4, "ABCDEFGHIJKLMNOPQRST").W(6, 1)}), "ABCDEFGHIJKLMNOPQRST"},
        {"reference station: 12 bytes, then its datum", Item(typeDCS, {Blk(200).T(8, "Reference 12").W(5, 0x33)}),
         "Reference 12"},
        {"sub-bottom channel slot: 12 bytes, the end of the record",
         Item(typeSBPChannel, {Blk(266, 28).T(12, "Slot-twelve!").T(24, "XYZ")}), "Channel 1 [Slot-twelve!]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.item), c.text) << c.what;
}

TEST_F(ItemTexts, DatumsShiftsAndProjections)
{
    doc.SetGeodeticCatalogueTexts(&catalogue);
    Add(Item(typeDatum, {Datum(1, "WGS 84", "WGS 1984", 6378137, 298.257223563)}));
    // The shorts at bytes 44 and 46 are the model and method numbers that the catalogue is asked
    // about.
    Add(Item(typeDatum, {Datum(2, "NAD83 (HARN)", "GRS 1980", 6378137, 298.257222101).S(44, 17).S(46, 3)}));

    int image = 0;
    EXPECT_EQ(Text(doc.items[0], &image), "WGS 84");
    EXPECT_EQ(image, 182);
    EXPECT_EQ(Text(doc.items[1], &image), "NAD83 (model 17/3)");
    EXPECT_EQ(image, 181);

    EXPECT_EQ(Text(Item(typeDatumShift)), "Datum Shift");
    Add(Item(typeDatumShift, {Blk(206).W(0, 2).W(1, 1).W(4, 6)}));
    doc.settings.tree.ids = 1;
    // The item passed in is still empty, so the text comes from the shift record just added: from
    // datum 2 to datum 1, with id 6.
    EXPECT_EQ(Text(Item(typeDatumShift)), "Shift NAD83 (model 17/3) to WGS 84 <grid> (6)");
    // The text keeps the direction of the stored record, not that of the query. The last argument
    // 2 brings in the "<grid>" part, which the next call with 0 lacks.
    EXPECT_EQ(doc.GetDatumShiftText(1, 2, 13, 2), "NAD83 (HARN) to WGS 84 <grid>");  // found swapped
    EXPECT_EQ(doc.GetDatumShiftText(0, 1, 0, 0), "NAD83 (HARN) to WGS 84");          // kind 0 counts from 0
    EXPECT_EQ(doc.GetDatumShiftText(1, 3, 13, 0), "Undefined");

    EXPECT_EQ(doc.GetDatumText(0, 0, 0), "WGS 84");
    // Kind 13 counts datums from 1 and kind 0 counts from 0, so this call and the one before it
    // name the same first datum.
    EXPECT_EQ(doc.GetDatumText(1, 13, 0), "WGS 84");
    EXPECT_EQ(doc.GetDatumText(5, 13, 0), "Undefined");
    EXPECT_EQ(::ItemTexts::DatumNumbersStartAtOne(206), 1);
    EXPECT_EQ(::ItemTexts::DatumNumbersStartAtOne(205), 0);

    EXPECT_EQ(Text(Item(typeProjection)), "Projection");
    EXPECT_EQ(doc.GetProjectionText(1), "Undefined");
    Add(Item(typeMiscellaneous, {Blk(16).W(0, 5).T(16, "My Lambert ").S(76, 4).S(78, 15)}));
    // The label is the type name from the catalogue, not the stored "My Lambert", and the 5 in
    // parentheses is the projection type in word 0.
    EXPECT_EQ(Text(Item(typeProjection), &image), "Lambert Conformal (2SP) (5)");
    EXPECT_EQ(image, 184);
    EXPECT_EQ(doc.GetProjectionText(1), "My Lambert (model 4/15)");
    EXPECT_EQ(doc.GetProjectionTypeText(5, 4, 15, 1), "Lambert Conformal (model 4/15)");
    // Type 0 stays "Undefined" even though the catalogue has a name for it.
    EXPECT_EQ(doc.GetProjectionTypeText(0, 0, 0, 0), "Undefined");
    EXPECT_EQ(doc.GetProjectionTypeText(3, 0, 0, 0), "Undefined");
}

TEST_F(ItemTexts, ModelNamesAndHeightReference)
{
    doc.SetGeodeticCatalogueTexts(&catalogue);
    Add(Item(typeDatum, {Datum(1, "ETRS89", "GRS 1980", 6378137, 298.257222101)}));
    Add(Item(typeDatum, {Datum(2, "Second", "GRS 1980", 6378137, 298.257222101)}));

    EXPECT_EQ(doc.GetGeoidModelName(-3), "Not Used");
    EXPECT_EQ(doc.GetGeoidModelName(5), "EGM2008");
    // The fake catalogue has no name for 500; the expected text is the one it holds for 1000.
    EXPECT_EQ(doc.GetLevelModelName(500), "No level");
    // Here the model id 1001 is in the high half of the argument.
    EXPECT_EQ(doc.GetLevelModelName(1001 << 16), "LAT");

    EXPECT_EQ(doc.GetHeightReferenceText(0, 0, 0), "ETRS89");
    EXPECT_EQ(doc.GetHeightReferenceText(-1, 0, 0), "Second");
    // The low half, 5, selects the geoid model; the 3 in the high half does not show in the text.
    EXPECT_EQ(doc.GetHeightReferenceText((3 << 16) | 5, 0, 0), "EGM2008");
}

TEST_F(ItemTexts, ModelFileTexts)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "docq_model_files";
    std::filesystem::create_directories(folder);
    const std::string present = (folder / "geoid.zgf").string();
    // The temporary stream closes at the end of this statement, so the file exists on disk before
    // the first lookup. The folder has to be created before that.
    std::ofstream(present) << "x";

    // Ids 1 here and 1000 below give "N/A" although the file exists, so the id is judged before
    // the path.
    EXPECT_EQ(doc.GetGeoidModelFileText(1, &present), "N/A");
    EXPECT_EQ(doc.GetGeoidModelFileText(5, &present), "geoid.zgf (FOUND)");
    // The expected text needs the name after the last backslash, whatever separator the host
    // system uses.
    const std::string missing = "C:\\Models\\geoid.gtx";
    EXPECT_EQ(doc.GetGeoidModelFileText(5, &missing), "geoid.gtx (NOT FOUND)");
    EXPECT_EQ(doc.GetGeoidModelFileText(5, nullptr), "N/A");
    EXPECT_EQ(doc.GetLevelModelFileText(1000, &present), "N/A");
    EXPECT_EQ(doc.GetLevelModelFileText(1001, &present), "geoid.zgf (FOUND)");
    std::filesystem::remove_all(folder);
}

}  // namespace
