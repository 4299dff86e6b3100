/*
 * Tests ObjectSheetModel, which holds the state behind the object wizard's pages, against a small
 * document built in memory. The model edits a working copy of one object's blocks: a definition is
 * loaded, adapted with ApplyType and ApplyNameRule, and stored, after which the pages that follow
 * and their own load and store calls have blocks to work on. A refused store returns the field to
 * focus and shows a message, which the scripted prompt records. Stored results are mostly read
 * straight from the block bytes, so the layout is tested along with the values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "object-editors/core/ObjectSheetModel.h"
#include "objects/squat/Squat.h"
#include "objects/wizard/ObjectRecords.h"
#include "platform/Prompt.h"

using namespace Zel::ObjectEditors;
using namespace Zel::Objects;

namespace {

// Copies the bytes instead of casting the pointer, so the offset need not be aligned. There is no
// length check: the block must reach at least four bytes past the offset.
std::int32_t I32(const std::uint8_t* b, std::size_t at)
{
    std::int32_t v;
    std::memcpy(&v, b + at, 4);
    return v;
}
float F32(const std::uint8_t* b, std::size_t at)
{
    float v;
    std::memcpy(&v, b + at, 4);
    return v;
}

class ObjectModel : public ::testing::Test {
protected:
    // A template of database version `version` holding survey vessel "Ship" (object 7).
    void Start(std::int32_t version)
    {
        // Start can be called again within a test. It builds a new document but installs the same
        // prompt, so a test that compares the questions per round puts a new prompt in the member
        // first.
        Zel::SetPrompt(prompt);
        doc = std::make_unique<CTamsoraDoc>(host);
        using svc::Blk;
        doc->items.push_back(svc::Item(typeMiscellaneous, {Blk(151, 8).W(0, 700).W(1, version)}));
        // ObjectSheetModel finds an object by its position in items: 0 is the miscellaneous item,
        // 1 is "Ship", and whatever a test adds next is 2. A position of -1 starts a new object.
        doc->items.push_back(svc::Item(
            typeObject, {Blk(166, sOutlineHeader::kOldBlockSize).W(0, 7).W(10, 7).T(4, "Ship"),
                         Blk(197, 104).W(0, 7).W(1, 10).F(2, 0.2f).F(4, 0.05f).F(5, 0.05f).F(6, 0.05f).F(7, 0.1f)}));
    }
    void TearDown() override { Zel::SetPrompt(nullptr); }

    // The texts in the order they were asked. Comparing the whole list also shows that no other
    // question came up.
    std::vector<std::string> Asked() const
    {
        std::vector<std::string> out;
        for (const auto& q : prompt->Questions())
            out.push_back(q.text);
        return out;
    }

    // Declared before doc, which is built on it: members are destroyed in reverse order, so the
    // document goes first.
    Zel::Doc::DocumentHost host;
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::unique_ptr<CTamsoraDoc> doc;
};

}  // namespace

TEST_F(ObjectModel, PageSequencesFollowTheKind)
{
    Start(18);
    struct Case {
        std::int32_t type;
        std::int32_t squat;
        std::vector<ObjectPage> pages;
    };
    // The pages depend on the type, and the one case with a squat method has the squat page in
    // front of the others.
    const Case cases[] = {
        {0, 0, {ObjectPage::VesselParameters, ObjectPage::Shape}},
        {10, 1, {ObjectPage::Squat, ObjectPage::VesselParameters, ObjectPage::Shape}},
        {12, 0, {ObjectPage::DredgeModel, ObjectPage::Shape}},
        {11, 0, {ObjectPage::Shape}},
        {2,
         0,
         {ObjectPage::GunGeometry, ObjectPage::GunParameters, ObjectPage::GunDefinitions,
          ObjectPage::DepthDefinitions}},
        {13, 0, {ObjectPage::Bundle}},
    };
    for (const Case& c : cases) {
        ObjectSheetModel model(1, *doc, -1);
        // The list is empty until a definition has been stored, so a sheet has to store that page
        // before it can ask what comes next.
        EXPECT_TRUE(model.PagesAfterDefinition().empty());
        DefinitionFields f = model.LoadDefinition();
        f.type = c.type;
        // ApplyType can rewrite fields to suit the new type, such as the default name, so the
        // squat method and the name are set after it.
        model.ApplyType(f);
        f.squatMethod = c.squat;
        f.name = "Obj" + std::to_string(c.type);
        ASSERT_TRUE(model.StoreDefinition(f).ok) << c.type;
        EXPECT_EQ(model.PagesAfterDefinition(), c.pages) << c.type;
    }
}

TEST_F(ObjectModel, DefaultNamesAndTheNameRule)
{
    Start(18);
    ObjectSheetModel model(1, *doc, -1);
    DefinitionFields f = model.LoadDefinition();
    // The number is one more than the objects of that kind in the template: there is no vessel of
    // type 0 yet, but one survey vessel.
    EXPECT_EQ(f.name, "Vessel 1");
    f.type = 10;
    model.ApplyType(f);
    EXPECT_EQ(f.name, "Survey 2");  // "Ship" is a survey vessel
    // The second argument is the name before the change. The description follows the new name as
    // long as it is still the one derived from the old: "Vessel 1 CoG" becomes "Survey 2 CoG".
    model.ApplyNameRule(f, "Vessel 1");
    EXPECT_EQ(f.description, "Survey 2 CoG");
    const std::string previous = f.name;
    f.name = "A very long vessel name";
    model.ApplyNameRule(f, previous);
    // The name is shortened and the suffix kept whole: "A very long" and " CoG" make 15
    // characters.
    EXPECT_EQ(f.description, "A very long CoG");
    // An edited description stays.
    f.description = "Bridge";
    model.ApplyNameRule(f, f.name);
    EXPECT_EQ(f.description, "Bridge");
    EXPECT_EQ(ObjectSheetModel::DerivedDescription("Alpha"), "Alpha CoG");
}

TEST_F(ObjectModel, DefinitionChecksRefuseAndWriteNothing)
{
    Start(18);
    struct Case {
        std::string name;
        std::int32_t type;
        std::string description;
        std::string gunMask;
        const char* focus;
        const char* message;
    };
    // Each case breaks one rule, and the focus names the field to correct. The gun mask matters
    // for type 2 only, so the other cases carry a filled one.
    const Case cases[] = {
        {"", 0, "x", "1", "name", "Please enter a name"},
        {"A/B", 0, "x", "1", "name",
         "Illegal character specified.\nPlease don't use any of the following here:\n"
         "\\ / : * ? \" < > | &"},
        {"A", 0, "", "1", "description", "Please enter a name"},
        {"Ship", 0, "x", "1", "name",
         "An object with the name Ship already exists in this template. Please enter another name for this object"},
        {"G", 2, "x", "", "gunMask", "Please enter a Gun Mask"},
        {"T", 99, "x", "1", "type", "Please select a valid object type"},
    };
    for (const Case& c : cases) {
        prompt->Clear();
        ObjectSheetModel model(1, *doc, -1);
        DefinitionFields f;
        f.name = c.name;
        f.type = c.type;
        f.description = c.description;
        f.gunMask = c.gunMask;
        const StoreResult r = model.StoreDefinition(f);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.focus, c.focus) << c.name;
        // One message per attempt: the checks stop at the first rule that is broken.
        EXPECT_EQ(Asked(), std::vector<std::string>{c.message}) << c.name;
        // Counts cannot be negative, so a sum of 0 means that neither block was created.
        EXPECT_EQ(model.item.CountBlocks(197) + model.item.CountBlocks(168), 0) << c.name;
    }
    // "A.B" is a legal name; the same name as another object is fine for gun arrays.
    EXPECT_TRUE(ObjectSheetModel::IsLegalName("A.B"));
    ObjectSheetModel gun(1, *doc, -1);
    DefinitionFields f;
    f.type = 2;
    f.name = "Ship";
    f.gunMask = "1x1";
    EXPECT_TRUE(gun.StoreDefinition(f).ok);
    // The mask is read as binary digits, and a character other than 1 counts as 0 here: "1x1" is
    // 101, which is 5.
    EXPECT_EQ(sGunMask::Read(std::span(gun.item.GetBlock(59, 1), sGunMask::kSize)).value, 5);
}

TEST_F(ObjectModel, NewVesselBlocksByDatabaseVersion)
{
    // The two versions lie on either side of a change in storage: 13 keeps the outline in block
    // 166, while 18 uses 267, 268 and 269 in its place.
    for (const std::int32_t version : {13, 18}) {
        Start(version);
        ObjectSheetModel model(1, *doc, -1);
        DefinitionFields f = model.LoadDefinition();
        f.name = "Alpha";
        f.description = "Alpha CoG";
        ASSERT_TRUE(model.StoreDefinition(f).ok);
        EXPECT_EQ(model.item.CountBlocks(166), version == 13 ? 1 : 0) << version;
        EXPECT_EQ(model.item.CountBlocks(267), version == 13 ? 0 : 1) << version;
        EXPECT_EQ(model.item.CountBlocks(268), version == 13 ? 0 : 1) << version;
        EXPECT_EQ(model.item.CountBlocks(269), version == 13 ? 0 : 1) << version;
        for (std::int32_t b : {197, 30, 31, 33})
            EXPECT_EQ(model.item.CountBlocks(b), 1) << b;
        const std::uint8_t* object = model.item.GetBlock(197, 1);
        EXPECT_FLOAT_EQ(F32(object, 16), 0.05f);  // SD draft default
        // The description starts at byte 32 and ends with a zero byte, where the string
        // constructor stops.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(object + 32)), "Alpha CoG");
        if (version == 18) {
            const std::uint8_t* settings = model.item.GetBlock(268, 1);
            EXPECT_EQ(I32(settings, 4), 1);
            EXPECT_EQ(I32(settings, 288), 63);
        }
    }
}

TEST_F(ObjectModel, SquatRecordsFollowTheMethodAndHeight)
{
    Start(18);
    struct Case {
        std::int32_t method;
        float height;
        float T, x1, x2;
    };
    // The method decides how T follows from the height: 3 gives 2 with method 1 but 3 with method
    // 2. A height of -1 gives 0, so T does not become negative.
    const Case cases[] = {
        {1, 3.0f, 2.0f, 0, 0}, {2, 3.0f, 3.0f, 0, 0.5f}, {1, -1.0f, 0, 0, 0}, {3, 1.0f, 1.0f, 0.0021f, 0.0006f}};
    for (const Case& c : cases) {
        ObjectSheetModel model(1, *doc, -1);
        DefinitionFields f = model.LoadDefinition();
        f.type = 10;
        f.name = "Sq";
        f.height = c.height;
        f.squatMethod = c.method;
        ASSERT_TRUE(model.StoreDefinition(f).ok);
        sSquatParameters p;
        ASSERT_TRUE(p.Read(std::span<const std::uint8_t>(model.item.GetBlock(213, 1), 32)));
        EXPECT_EQ(p.method, c.method);
        EXPECT_FLOAT_EQ(p.T, c.T) << c.method;
        EXPECT_FLOAT_EQ(p.KvOrX1, c.x1) << c.method;
        EXPECT_FLOAT_EQ(p.KfOrCbOrX2, c.x2) << c.method;
        EXPECT_FLOAT_EQ(p.conversionFactor, 0.01f);
        // Changing to a ROV drops the squat model and the height SDs.
        f.type = 11;
        model.ApplyType(f);
        ASSERT_TRUE(model.StoreDefinition(f).ok);
        EXPECT_EQ(model.item.CountBlocks(213), 0);
        EXPECT_FLOAT_EQ(F32(model.item.GetBlock(197, 1), 12), 0.0f);
        EXPECT_FLOAT_EQ(F32(model.item.GetBlock(197, 1), 16), 0.0f);
    }
    // A stored revolution method keeps its table form when the method still uses it.
    ObjectSheetModel model(1, *doc, -1);
    DefinitionFields f = model.LoadDefinition();
    f.type = 10;
    f.name = "Rev";
    f.squatMethod = 1;
    ASSERT_TRUE(model.StoreDefinition(f).ok);
    // 101 is method 1 in its table form, which is the method number plus 100. It is written
    // straight into the block, as if it had been read from a template.
    std::int32_t stored = 101;
    std::memcpy(model.item.GetBlock(213, 1) + 28, &stored, 4);
    f.squatMethod = 2;
    ASSERT_TRUE(model.StoreDefinition(f).ok);
    // The 100 is carried over to method 2 if that method works with revolutions, giving 102;
    // otherwise the plain 2 is stored.
    EXPECT_EQ(I32(model.item.GetBlock(213, 1), 28), CSquat::UsesRevolution(2) ? 102 : 2);
    f.squatMethod = 3;
    ASSERT_TRUE(model.StoreDefinition(f).ok);
    // Method 3 is stored plain, whatever form was in the block before.
    EXPECT_EQ(I32(model.item.GetBlock(213, 1), 28), 3);
}

TEST_F(ObjectModel, VesselParametersAreTheVesselsOwnAndLeaveOtherObjectsAlone)
{
    Start(18);
    // A ROV takes the template defaults.
    doc->items.push_back(svc::Item(typeObject, {svc::Blk(166, sOutlineHeader::kOldBlockSize).W(0, 8).T(4, "Rov"),
                                                svc::Blk(197, 104).W(0, 8).W(1, 11)}));
    ObjectSheetModel model(3, *doc, 1);
    VesselParameters v = model.LoadVesselParameters();
    EXPECT_FLOAT_EQ(v.sdTide, 0.1f);
    // Zero is refused along with negative values, since a standard deviation must be greater than
    // 0 here.
    v.sdSquat = 0;
    const StoreResult refused = model.StoreVesselParameters(v, true);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.focus, "sdSquat");
    EXPECT_EQ(Asked(), std::vector<std::string>{"SD Squat: standard Deviation should be positive number"});
    v.sdSquat = 0.07f;
    v.sdTide = 0.25f;
    v.latency = 0.0255f;
    ASSERT_TRUE(model.StoreVesselParameters(v, true).ok);
    EXPECT_FLOAT_EQ(F32(model.item.GetBlock(197, 1), 20), 0.07f);
    EXPECT_FLOAT_EQ(F32(model.item.GetBlock(197, 1), 28), 0.25f);
    EXPECT_FLOAT_EQ(F32(model.item.GetBlock(197, 1), 8), 0.0255f);
    // Another object keeps its own values, and the template defaults stay: an object of a kind
    // without this page made next takes those, never this vessel's.
    const std::uint8_t* rov = doc->items[2].blocks->at(1).data.get();
    EXPECT_FLOAT_EQ(F32(rov, 28), 0.0f);
    EXPECT_FLOAT_EQ(doc->GetDefaultTideSd(), 0.1f);
    ObjectSheetModel tool(1, *doc, -1);
    DefinitionFields f = tool.LoadDefinition();
    // Type 3 has no page for these values, so its record can get them from the template defaults
    // alone.
    f.type = 3;
    f.name = "Tool";
    ASSERT_TRUE(tool.StoreDefinition(f).ok);
    EXPECT_FLOAT_EQ(F32(tool.item.GetBlock(197, 1), 28), doc->GetDefaultTideSd());
    EXPECT_FLOAT_EQ(F32(tool.item.GetBlock(197, 1), 8), doc->GetNavLatencySeconds());
}

// A block shorter than its record (a damaged file) is refused by the store that would write it,
// with a warning and the page's field, and the item keeps its bytes: none is written past.
TEST_F(ObjectModel, StoresRefuseBlocksShorterThanTheirRecord)
{
    using svc::Blk;
    const Blk vessel(166, sOutlineHeader::kOldBlockSize);
    const Blk gun = Blk(BlockGunArray, 40), mask = Blk(BlockGunMask);
    struct Case {
        const char* what;
        std::vector<Blk> blocks;
        std::int32_t type;  // the definition stored; -1 for the vessel parameters, -2 for the bundle page
        const char* focus;
    };
    // In each case one block is too short and the others, where their length matters, are full
    // size. An object record of 40 bytes, for example, stands against the usual 104.
    const Case cases[] = {
        {"object record, definition", {vessel, Blk(BlockObject, 40)}, 0, "name"},
        {"object record, parameters", {vessel, Blk(BlockObject, 40)}, -1, "sdDraft"},
        {"steered point text", {vessel, Blk(BlockObject, 104), Blk(BlockSteeredPoint, 20)}, -1, "sdDraft"},
        {"squat parameters", {vessel, Blk(BlockObject, 104), Blk(BlockSquatParameters, 12)}, 0, "name"},
        {"gun array", {gun, mask}, 2, "name"},
        {"bundle, definition", {Blk(BlockBundle, 24), Blk(BlockObject, 104)}, 13, "name"},
        {"bundle, bundle page", {Blk(BlockBundle, 24), Blk(BlockObject, 104)}, -2, "diameter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaced before Start, which installs whatever prompt the member holds; otherwise the
        // messages of earlier cases would add up.
        prompt = std::make_shared<Zel::ScriptedPrompt>();
        Start(18);
        doc->items.push_back(svc::Item(typeObject, c.blocks));
        ObjectSheetModel model(3, *doc, 2);
        std::vector<std::vector<std::uint8_t>> before;
        // Copies the bytes and not the pointers, because the store works on the same memory and
        // the comparison would otherwise always agree.
        for (const sP2Block& b : *model.item.Record().blocks)
            before.emplace_back(b.data.get(), b.data.get() + b.length);
        StoreResult r;
        if (c.type == -1) {
            r = model.StoreVesselParameters({0.1f, 0.1f, 0.1f, 0.1f, 0.02f, "Bridge", "GNSS", 0, 0}, true);
        } else if (c.type == -2) {
            r = model.StoreBundle({2, 1, 1, 3, 4});
        } else {
            DefinitionFields f;
            f.type = c.type;
            f.name = "Damaged";
            f.description = "Damaged CoG";
            // With a squat method chosen the store has to deal with the squat block, which is the
            // short one in one of the cases.
            f.squatMethod = 1;
            f.height = 3;
            f.gunMask = "11110000";
            r = model.StoreDefinition(f);
        }
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(Asked(), std::vector<std::string>{"The object's records are damaged (a block is shorter than its "
                                                    "record) and cannot be stored"});
        std::vector<std::vector<std::uint8_t>> after;
        for (const sP2Block& b : *model.item.Record().blocks)
            after.emplace_back(b.data.get(), b.data.get() + b.length);
        // This also covers the full-length blocks next to the short one. In the steered point case
        // the object record could be written, yet it must stay as it was, so the lengths have to
        // be checked before the first write.
        EXPECT_EQ(after, before);
    }
    // An outline header of either form that is short keeps the shape page and its bytes.
    for (const Blk& outline : {Blk(BlockOutlineOld, 1000), Blk(BlockOutline, 40)}) {
        prompt = std::make_shared<Zel::ScriptedPrompt>();
        Start(18);
        doc->items.push_back(svc::Item(typeObject, {outline, Blk(BlockObject, 104)}));
        ObjectSheetModel model(3, *doc, 2);
        CShapeList shapes;
        shapes.GenerateDefaultOutline(20.0, 5.0, Rgb(10, 20, 30));
        EXPECT_FALSE(model.StoreOutline(shapes));
        EXPECT_EQ(Asked().size(), 1u);
        const sP2Block& b = model.item.Record().blocks->front();
        // Compared with the bytes the outline block was made from, so neither the header nor a
        // shortened list of points may have been written.
        EXPECT_EQ(std::vector<std::uint8_t>(b.data.get(), b.data.get() + b.length), outline.Bytes());
    }
}

// The time correction to UTC: clocks run from UTC-12 to UTC+14, so 14 hours either way at most.
TEST_F(ObjectModel, TheTimeCorrectionToUtcIsRefusedBeyond14Hours)
{
    struct Case {
        float hours;
        bool accepted;
    };
    // The limits themselves are allowed. NaN needs care: comparisons with it are false, so a check
    // for "below -14 or above 14" would let it through, and the value has to be proved inside the
    // range instead.
    const Case cases[] = {{0, true},       {-14, true},     {14, true},  {5.5f, true},
                          {14.25f, false}, {-14.5f, false}, {99, false}, {std::nanf(""), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        prompt = std::make_shared<Zel::ScriptedPrompt>();
        Start(18);
        ObjectSheetModel model(1, *doc, -1);
        DefinitionFields f = model.LoadDefinition();
        f.name = "Clock";
        // Creates the blocks that the parameters are written to, among them block 33, which is
        // read below.
        ASSERT_TRUE(model.StoreDefinition(f).ok);
        VesselParameters v = model.LoadVesselParameters();
        // Valid values for the other fields, so that the hours are the only thing left to refuse.
        v.sdTide = 0.1f;
        v.latency = 0.02f;
        v.hoursToUtc = c.hours;
        const StoreResult r = model.StoreVesselParameters(v, true);
        EXPECT_EQ(r.ok, c.accepted);
        const float stored = F32(model.item.GetBlock(33, 1), 4);
        if (c.accepted) {
            EXPECT_TRUE(Asked().empty());
            EXPECT_FLOAT_EQ(stored, c.hours);
        } else {
            EXPECT_EQ(r.focus, "hoursToUtc");
            EXPECT_EQ(Asked(),
                      std::vector<std::string>{"Please enter a time correction to UTC between -14 and 14 hours"});
            EXPECT_FLOAT_EQ(stored, 0.0f);  // nothing written
        }
    }
}

TEST_F(ObjectModel, OutlinesRoundTripInBothStorageForms)
{
    for (const std::int32_t version : {13, 18}) {
        Start(version);
        ObjectSheetModel model(1, *doc, -1);
        DefinitionFields f = model.LoadDefinition();
        f.name = "Hull";
        ASSERT_TRUE(model.StoreDefinition(f).ok);
        // Storing the definition makes the outline blocks but puts no shape in them.
        EXPECT_TRUE(model.LoadOutline().IsEmpty());
        CShapeList shapes;
        shapes.GenerateDefaultOutline(20.0, 5.0, Rgb(10, 20, 30));
        ASSERT_TRUE(model.StoreOutline(shapes));
        const CShapeList back = model.LoadOutline();
        // Checked first and fatally, because the comparisons after it make no sense if shapes were
        // lost.
        ASSERT_EQ(back.GetCount(), shapes.GetCount()) << version;
        EXPECT_EQ(back.ToOutlinePoints().size(), shapes.ToOutlinePoints().size());
        EXPECT_FLOAT_EQ(back.GetExtentY(), shapes.GetExtentY());
        // The second size given to GenerateDefaultOutline is the extent in X, so 5 must come back
        // after storage.
        EXPECT_FLOAT_EQ(back.GetExtentX(), 5.0f);
    }
}

TEST_F(ObjectModel, TooManyPointsAsksAndNoKeepsThePage)
{
    Start(13);
    ObjectSheetModel model(1, *doc, -1);
    DefinitionFields f = model.LoadDefinition();
    f.name = "Big";
    ASSERT_TRUE(model.StoreDefinition(f).ok);
    CShapeList shapes;
    CShape& s = shapes.AddNew();
    // 200 more than the 1000 points the message below gives as the maximum.
    for (int i = 0; i < 1200; ++i)
        s.AddVertex(static_cast<float>(i), 0, 0);
    // No is answered first: the store returns false and the same shapes can be offered again.
    prompt->Push(Zel::IDNO);
    EXPECT_FALSE(model.StoreOutline(shapes));
    EXPECT_EQ(Asked().back(),
              "Shape definition contains 1200 points\nMaximum number of points is 1000\nDo you wish to continue?");
    prompt->Push(Zel::IDYES);
    EXPECT_TRUE(model.StoreOutline(shapes));
    // Yes stores the outline cut off at the limit: the count at byte 76 is 1000 and not 1200, so
    // it agrees with what was kept.
    EXPECT_EQ(I32(model.item.GetBlock(166, 1), 76), 1000);
}

TEST_F(ObjectModel, CancelEmptiesTheWorkingCopy)
{
    Start(18);
    ObjectSheetModel model(3, *doc, 1);
    EXPECT_EQ(model.LoadDefinition().name, "Ship");
    EXPECT_EQ(model.TypeList().size(), 7u);  // the vessel kinds only
    model.Discard();
    EXPECT_EQ(model.item.CountBlocks(166), 0);
    // The object in the document still has both blocks, which shows that Discard emptied a copy.
    EXPECT_EQ(doc->items[1].blocks->size(), 2u);
}
