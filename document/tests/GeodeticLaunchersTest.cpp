// The geodetic configuration and height settings launchers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "document/tests/DocTestSupport.h"
#include "document/tests/GeodeticEditorsScript.h"
#include "foundation/settings/Registry.h"

namespace {

using namespace geotest;
using Hint = std::pair<int, int>;

// Fixture for both launchers. It swaps the process-wide geodesy library for the stamping one,
// builds a default template around the scripted editors and the recording geodesy, and logs each
// view hint. A test scripts what the wizard hands back, runs a launcher, then reads the items,
// hints and recorded set-ups.
class GeodeticLaunchersTest : public doctest::DocTest {
protected:
    // The stamping library goes in before the document is built, so the template is created with
    // that library already in place. The one it displaces is kept for TearDown.
    void SetUp() override
    {
        DocTest::SetUp();
        previousLibrary = SetGeodesyLibrary(library);
        doc = MakeDocument(wizards);
    }
    // The document goes first, while the library it was built with is still installed. Message
    // boxes are switched off here as well, because a test that turns them on may stop early at a
    // failed ASSERT.
    void TearDown() override
    {
        doc.reset();
        SetGeodesyLibrary(previousLibrary);
        ZLog::EnableMessageBoxes(false);
        DocTest::TearDown();
    }

    // A new default template with the scripted editors and geodesy; views record hints.
    std::unique_ptr<CTamsoraDoc> MakeDocument(std::shared_ptr<Zel::Doc::IGeodeticEditors> editors)
    {
        // A copy of the host, so the geodesy and editors set here belong to this document alone.
        auto h = Host();
        h.geodesy = geodesy;
        h.geodeticEditors = std::move(editors);
        auto d = std::make_unique<CTamsoraDoc>(h);
        d->state.buildDefaults = 1;
        EXPECT_TRUE(d->OnNewDocument());
        d->settings.options.legacyGeodeticWizard = 1;
        // Building the defaults may mark the document as changed. Clearing the flag lets a test
        // read a later true as the launcher's doing.
        d->state.modified = false;
        // Connected after OnNewDocument, so hints sent while the defaults are built are not
        // recorded. The list belongs to the fixture and not to the document: a test that builds
        // several documents has to clear it between passes.
        d->onUpdateViews = [this](int hint, int index) { hints.emplace_back(hint, index); };
        return d;
    }

    // Item indexes in ascending order. They hold until an item is inserted or deleted ahead of
    // them, so take them again after a launcher has run.
    std::vector<int> IndexesOf(std::int32_t type) const
    {
        std::vector<int> out;
        for (std::size_t i = 0; i < doc->items.size(); ++i)
            if (doc->items[i].type == type)
                out.push_back(static_cast<int>(i));
        return out;
    }
    void RemoveAll(std::int32_t type)
    {
        // Runs from the end down, since a deletion shifts the items behind it and would make a
        // forward loop skip one. The index is signed so that an empty list starts at -1 and the
        // loop does not run.
        for (int i = static_cast<int>(doc->items.size()) - 1; i >= 0; --i)
            if (doc->items[static_cast<std::size_t>(i)].type == type)
                doc->DeleteItem(i);
    }
    const std::uint8_t* BlockOf(int index, std::int32_t blockType) const
    {
        // Null when the item has no block of that type, so a caller that reads words from the
        // result must know the block exists. The pointer leads into the item's own record; do not
        // keep it across an edit.
        return GetItemRecordBlock(doc->items[static_cast<std::size_t>(index)], blockType, 1);
    }
    // Indexes in the order the hints were sent, each as it stood at that moment. Later deletions
    // may have given the index to another item.
    std::vector<int> HintIndexes(int hint) const
    {
        std::vector<int> out;
        for (const auto& [h, i] : hints)
            if (h == hint)
                out.push_back(i);
        return out;
    }

    // Shared, so the test can still script and inspect these objects while a document holds them.
    // They live through the whole test, and their counters and lists add up over all documents
    // made in it.
    std::shared_ptr<ScriptedGeodeticEditors> wizards = std::make_shared<ScriptedGeodeticEditors>();
    std::shared_ptr<RecordingGeodesy> geodesy = std::make_shared<RecordingGeodesy>();
    std::shared_ptr<StampingGeodesyLibrary> library = std::make_shared<StampingGeodesyLibrary>();
    std::shared_ptr<IGeodesyLibrary> previousLibrary;
    std::unique_ptr<CTamsoraDoc> doc;
    std::vector<Hint> hints;
};

// The setting is tried both ways with a project that has a coordinate system. Once editing is
// allowed, the modes 0, 2 and 5 must still be turned away by both launchers before a wizard opens;
// the other tests use modes 1 and 3.
TEST_F(GeodeticLaunchersTest, LegacySettingOffWithAProjectCoordinateSystemAndOtherModesOpenNothing)
{
    // The project supplies the coordinate system: the setting decides.
    auto project = std::make_shared<doctest::FixedProject>();
    project->wkt = "GEOGCRS[\"WGS 84\"]";
    doc->Host().project = project;
    doc->settings.options.legacyGeodeticWizard = 0;
    EXPECT_FALSE(doc->IsGeodeticEditMode());
    EXPECT_FALSE(doc->EditGeodeticConfigurationChecked(3, 0));
    EXPECT_EQ(wizards->geodeticRuns, 0);

    doc->settings.options.legacyGeodeticWizard = 1;
    EXPECT_TRUE(doc->IsGeodeticEditMode());
    for (int mode : {0, 2, 5}) {
        EXPECT_FALSE(doc->EditGeodeticConfiguration(mode, 0)) << mode;
        EXPECT_FALSE(doc->EditHeightSettings(mode, 0, typeHeightDatum)) << mode;
    }
    EXPECT_EQ(wizards->geodeticRuns, 0);
    EXPECT_TRUE(wizards->heightPages.empty());
    EXPECT_TRUE(hints.empty());
}

TEST_F(GeodeticLaunchersTest, WithoutAProjectCoordinateSystemTheWizardEditsTheGeodesy)
{
    // No project (the program on its own), or a project without a coordinate system:
    // the geodesy is edited here whatever the setting says.
    auto project = std::make_shared<doctest::FixedProject>();
    for (const bool withProject : {false, true}) {
        if (withProject)
            doc->Host().project = project;
        doc->settings.options.legacyGeodeticWizard = 0;
        EXPECT_TRUE(doc->IsGeodeticEditMode()) << withProject;
        // Cancel makes the launcher return false, just as a refusal would. The run counter is what
        // tells the two apart: one run per pass gives 2 at the end.
        wizards->end = GeodeticEditorEnd::Cancel;
        EXPECT_FALSE(doc->EditGeodeticConfigurationChecked(3, 0));
    }
    EXPECT_EQ(wizards->geodeticRuns, 2);
}

// The scripted editors fill in their results even when they end with Cancel, so this shows that
// the launcher goes by the way the wizard ended and not by whether records came back.
TEST_F(GeodeticLaunchersTest, CancelChangesNothing)
{
    AppendItem(*doc, typeDatum, {{13, Pattern(200, 0, {{0, 1}})}});
    std::vector<std::int32_t> types;
    for (const auto& item : doc->items)
        types.push_back(item.type);
    const std::string text = doc->geodesyState.settingsText;
    // Preset to 1 so that a launcher clearing the flag before it opens the wizard would be
    // noticed.
    doc->geodesyState.valid = 1;
    wizards->end = GeodeticEditorEnd::Cancel;
    wizards->fillGeodetic = [](Zel::Doc::GeodeticWizardResult& r) {
        r.datums.push_back(MakeItem(typeDatum, {{13, Pattern(200, 0, {{0, 5}})}}));
    };
    wizards->makeHeightDatum = [] { return MakeItem(typeHeightDatum, {{228, Pattern(1168, 0)}}); };

    EXPECT_FALSE(doc->EditGeodeticConfiguration(1, 0));
    EXPECT_FALSE(doc->EditHeightSettings(3, 0, typeMslModel));

    EXPECT_EQ(wizards->geodeticRuns, 1);
    EXPECT_EQ(wizards->heightPages, std::vector<std::int32_t>{typeMslModel});
    std::vector<std::int32_t> after;
    for (const auto& item : doc->items)
        after.push_back(item.type);
    // Compares the sequence of types, which catches an added, removed or reordered item but not a
    // change inside one.
    EXPECT_EQ(after, types);
    EXPECT_TRUE(hints.empty());
    EXPECT_FALSE(doc->state.modified);
    EXPECT_EQ(doc->geodesyState.valid, 1);
    EXPECT_EQ(doc->geodesyState.settingsText, text);
    EXPECT_TRUE(geodesy->setUps.empty());
}

TEST_F(GeodeticLaunchersTest, EditorsNotBuiltYetSayTheyAreNotAvailable)
{
    doc = MakeDocument(nullptr);
    // Drops whatever was asked while the document was being made, so the list below holds one text
    // per launcher, in call order.
    prompt->Clear();
    EXPECT_FALSE(doc->EditGeodeticConfiguration(1, 0));
    EXPECT_FALSE(doc->EditHeightSettings(1, 0, typeHeightDatum));
    EXPECT_EQ(QuestionTexts(), (std::vector<std::string>{"Geodetic wizard: this editor is not available yet.",
                                                         "Height wizard: this editor is not available yet."}));
    EXPECT_TRUE(hints.empty());
}

// Old datums and shifts go (hint 4, last to first), whether a tree removes
// them or not; the wizard's come in its order.
TEST_F(GeodeticLaunchersTest, DatumsAndShiftsAreReplacedInWizardOrder)
{
    for (const bool treeRemoves : {false, true}) {
        SCOPED_TRACE(treeRemoves ? "with a tree" : "without a tree");
        // A fresh document per pass, because the first pass has already replaced the datums and
        // shifts.
        doc = MakeDocument(wizards);
        const int a = AppendItem(*doc, typeDatum, {{13, Pattern(200, 0, {{0, 1}})}});
        const int s = AppendItem(*doc, typeDatumShift, {{206, Pattern(200, 0, {{0, 1}, {1, 2}})}});
        AppendItem(*doc, typeVelocityProfile, {{193, Pattern(120, 0)}});
        // The second datum sits behind the velocity profile, so the items to be removed are not
        // one contiguous run. The profile itself must get no delete hint.
        const int b = AppendItem(*doc, typeDatum, {{13, Pattern(200, 0, {{0, 2}})}});
        if (treeRemoves)
            doc->onUpdateViews = [this](int hint, int index) {
                // Plays a tree that deletes the item itself on the hint. The launcher then has to
                // notice that the item is gone, as a second deletion at the same index would hit
                // whatever moved up into it.
                hints.emplace_back(hint, index);
                if (hint == hintDeleteItem)
                    doc->DeleteItem(index);
            };
        hints.clear();
        wizards->fillGeodetic = [](Zel::Doc::GeodeticWizardResult& r) {
            for (std::int32_t id : {11, 12, 13})
                r.datums.push_back(MakeItem(typeDatum, {{13, Pattern(200, 0, {{0, id}})}}));
            r.datumShifts.push_back(MakeItem(typeDatumShift, {{206, Pattern(200, 0, {{0, 11}, {1, 12}})}}));
        };

        ASSERT_TRUE(doc->EditGeodeticConfiguration(3, -1));

        // Last to first keeps the remaining indexes true. With a, s, profile and b at 40 to 43 the
        // hints are 43, 41, 40; going forward, deleting 40 would move the shift to 40 and the
        // second datum to 42.
        EXPECT_EQ(HintIndexes(hintDeleteItem), (std::vector<int>{b, s, a}));
        std::vector<std::int32_t> ids, inserted;
        for (int i : IndexesOf(typeDatum))
            ids.push_back(WordOf(BlockOf(i, 13), 0));
        for (int i : IndexesOf(typeDatumShift))
            ids.push_back(WordOf(BlockOf(i, 206), 0));
        // The first word of each record: the three datums, then the shift, whose first word is 11
        // as well.
        EXPECT_EQ(ids, (std::vector<std::int32_t>{11, 12, 13, 11}));
        for (int i : HintIndexes(hintInsertItem))
            inserted.push_back(doc->items[static_cast<std::size_t>(i)].type);
        EXPECT_EQ(inserted, (std::vector<std::int32_t>{typeDatum, typeDatum, typeDatum, typeDatumShift}));
        EXPECT_TRUE(doc->state.modified);
        ASSERT_EQ(geodesy->setUps.size(), 1u);
        // These are block types in header order, not the ids stored in the records: three datum
        // blocks, then one shift block.
        EXPECT_EQ(geodesy->setUps[0].recordIds, (std::vector<std::int32_t>{13, 13, 13, 206}));
        // One reset per run. This counter is carried over from the first pass, while the set-up
        // list is cleared at the end of each.
        EXPECT_EQ(geodesy->modelListResets, treeRemoves ? 2 : 1);
        geodesy->setUps.clear();
    }
}

TEST_F(GeodeticLaunchersTest, ProjectionReplacedInPlaceHeightDatumAppended)
{
    // With no height datum to replace, the wizard's one has to be appended.
    RemoveAll(typeHeightDatum);
    const int p = AppendItem(*doc, typeProjection, {{16, Pattern(400, 0, {{0, 1}})}, {17, Pattern(100, 0)}});
    // Arbitrary tree links. The replacement brings none of its own, so finding them again shows
    // that the item kept its place and changed just its contents.
    doc->items[static_cast<std::size_t>(p)].treeItem = 77;
    doc->items[static_cast<std::size_t>(p)].parent = 5;
    wizards->fillGeodetic = [](Zel::Doc::GeodeticWizardResult& r) {
        r.projection = MakeItem(typeProjection, {{16, Pattern(400, 0, {{0, 999}})}});
        r.heightDatum = MakeItem(typeHeightDatum, {{228, Pattern(1168, 0, {{2, 4}})}});
    };

    ASSERT_TRUE(doc->EditGeodeticConfiguration(1, 0));

    EXPECT_EQ(IndexesOf(typeProjection), std::vector<int>{p});
    const sItemData& projection = doc->items[static_cast<std::size_t>(p)];
    EXPECT_EQ(projection.treeItem, 77);
    EXPECT_EQ(projection.parent, 5);
    EXPECT_EQ(WordOf(BlockOf(p, 16), 0), 999);
    // The wizard's projection has no block 17, and the old one must not linger: the blocks are
    // replaced as a set, not merged.
    EXPECT_EQ(BlockOf(p, 17), nullptr);
    const std::vector<int> heights = IndexesOf(typeHeightDatum);
    ASSERT_EQ(heights.size(), 1u);
    EXPECT_NE(std::find(hints.begin(), hints.end(), Hint{hintRefreshItem, p}), hints.end());
    EXPECT_NE(std::find(hints.begin(), hints.end(), Hint{hintInsertItem, heights[0]}), hints.end());
    EXPECT_EQ(geodesy->setUps.at(0).recordIds, (std::vector<std::int32_t>{16, 228}));
}

// Lengths follow the wizard's unit only when the template has a unit convention item.
TEST_F(GeodeticLaunchersTest, UnitConventionConvertsLengthsOnlyWhenTemplateHasOne)
{
    for (const bool hasUnitItem : {true, false}) {
        SCOPED_TRACE(hasUnitItem ? "unit convention item" : "no unit convention item");
        doc = MakeDocument(wizards);
        RemoveAll(typeUnitConvention);
        if (hasUnitItem)
            AppendItem(*doc, typeUnitConvention, {{153, UnitRecordBytes("Metre", 1.0)}});
        std::vector<std::uint8_t> node = Pattern(688, 0, {{0, 7}});
        const double ten = 10.0;
        // Byte 584 is word 146, the first of the words that a fixed node keeps from the template
        // in the test of recomputed records. A real double is needed here, since the pattern's
        // integers would read as a meaningless length.
        std::memcpy(node.data() + 584, &ten, 8);
        const int n = AppendItem(*doc, typeFixedNode, {{204, node}});
        wizards->fillGeodetic = [](Zel::Doc::GeodeticWizardResult& r) {
            r.unitConvention = MakeItem(typeUnitConvention, {{153, UnitRecordBytes("Foot", 0.3048)}});
        };
        hints.clear();

        ASSERT_TRUE(doc->EditGeodeticConfiguration(1, 0));

        double stored = 0.0;
        std::memcpy(&stored, BlockOf(n, 204) + 584, 8);
        const std::vector<int> units = IndexesOf(typeUnitConvention);
        if (hasUnitItem) {
            // The value is rescaled by old factor over new: 10 * 1.0 / 0.3048 is about 32.808, the
            // same length in feet.
            EXPECT_NEAR(stored, 10.0 / 0.3048, 1e-9);
            ASSERT_EQ(units.size(), 1u);
            EXPECT_STREQ(reinterpret_cast<const char*>(BlockOf(units[0], 153)), "Foot");
            EXPECT_NE(std::find(hints.begin(), hints.end(), Hint{hintRefreshItem, units[0]}), hints.end());
            // The recorder is not cleared between passes, so the last entry is the one that
            // belongs to this run.
            EXPECT_EQ(geodesy->setUps.back().recordIds, std::vector<std::int32_t>{153});
        } else {
            // Compared exactly, because the bytes must not have been touched at all. The wizard's
            // unit is dropped too: no item is added, and the set-up still runs but without a unit
            // record.
            EXPECT_EQ(stored, 10.0);
            EXPECT_TRUE(units.empty());
            EXPECT_TRUE(geodesy->setUps.back().recordIds.empty());
        }
    }
}

// Each recomputed record goes into the template's record of the same keys,
// which keeps its own values in the words the wizard does not own.
TEST_F(GeodeticLaunchersTest, RecomputedRecordsKeepTheTemplatesWords)
{
    // One record type per case. Keys are (word, value) pairs that identify the record, kept ranges
    // include both ends, and writtenWords counts the leading words the wizard may write; those
    // behind it stay the template's.
    struct Case {
        std::int32_t type;
        std::size_t size;
        std::vector<std::pair<int, std::int32_t>> keys;
        std::vector<std::pair<int, std::int32_t>> otherKeys;  // a decoy that must stay as it is
        std::vector<std::pair<int, int>> kept;
        int writtenWords;
    };
    const Case cases[] = {
        {258, 712, {{2, 5}, {3, 6}, {4, 7}}, {{2, 5}, {3, 6}, {4, 8}}, {{146, 157}}, 178},
        {205, 664, {{0, 5}, {1, 6}, {2, 7}}, {{0, 5}, {1, 9}, {2, 7}}, {{142, 153}}, 166},
        {200, 160, {{1, 5}}, {{1, 6}}, {}, 28},
        {204, 688, {{0, 5}}, {{0, 6}}, {{146, 149}, {160, 170}}, 172},
    };
    std::vector<std::pair<int, int>> placed;  // (target item, decoy item)
    // The decoy differs from the target in a single key and comes first, so matching on the type
    // alone, or on part of the keys, would overwrite the wrong record.
    for (const Case& c : cases) {
        const int decoy = AppendItem(*doc, typeObjectSystem, {{c.type, Pattern(c.size, 1000, c.otherKeys)}});
        const int target = AppendItem(*doc, typeObjectSystem, {{c.type, Pattern(c.size, 1000, c.keys)}});
        placed.emplace_back(target, decoy);
    }
    wizards->fillGeodetic = [&cases](Zel::Doc::GeodeticWizardResult& r) {
        for (const Case& c : cases) {
            auto item = MakeItem(typeObjectSystem, {{c.type, Pattern(c.size, 5000, c.keys)}});
            // Type 200 goes to the reference stations, 204 to the fixed nodes, and 258 and 205
            // share the system parameters, so that list mixes two layouts.
            auto& list = c.type == 200 ? r.referenceStations : c.type == 204 ? r.fixedNodes : r.systemParameters;
            list.push_back(std::move(item));
        }
    };

    ASSERT_TRUE(doc->EditGeodeticConfiguration(1, 0));

    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.type);
        const std::vector<std::uint8_t> before = Pattern(c.size, 1000, c.keys);
        const std::vector<std::uint8_t> wizard = Pattern(c.size, 5000, c.keys);
        const std::uint8_t* target = BlockOf(placed[k].first, c.type);
        for (int w = 0; w < static_cast<int>(c.size / 4); ++w) {
            // The template's words count from 1000 and the wizard's from 5000, so each word shows
            // its origin. In type 258, word 145 becomes 5145, words 146 to 157 stay 1146 to 1157,
            // and 158 becomes 5158. In type 200, word 27 becomes 5027 and word 28 stays 1028.
            const bool kept = w >= c.writtenWords || std::any_of(c.kept.begin(), c.kept.end(),
                                                                 [w](auto r) { return w >= r.first && w <= r.second; });
            ASSERT_EQ(WordOf(target, w), WordOf(kept ? before.data() : wizard.data(), w)) << "word " << w;
        }
        const std::vector<std::uint8_t> decoy = Pattern(c.size, 1000, c.otherKeys);
        EXPECT_EQ(std::memcmp(BlockOf(placed[k].second, c.type), decoy.data(), c.size), 0);
    }
}

TEST_F(GeodeticLaunchersTest, MissingGeodeticParentIsAppendedBothWizards)
{
    wizards->makeHeightDatum = [] { return MakeItem(typeHeightDatum, {{228, Pattern(1168, 0)}}); };
    for (const bool height : {false, true}) {
        SCOPED_TRACE(height ? "height wizard" : "geodetic wizard");
        // Needed in the second pass too, since the first run has put a parent back into the same
        // document.
        RemoveAll(typeGeodeticParent);
        hints.clear();
        ASSERT_TRUE(height ? doc->EditHeightSettings(1, 0, typeHeightDatum) : doc->EditGeodeticConfiguration(1, 0));

        const std::vector<int> parents = IndexesOf(typeGeodeticParent);
        ASSERT_EQ(parents.size(), 1u);
        EXPECT_NE(std::find(hints.begin(), hints.end(), Hint{hintInsertItem, parents[0]}), hints.end());
        // The geodetic wizard ends with its parent selected, the height wizard with the height
        // datum. Either way the last two hints are a refresh and then a select of that same item.
        const int selected = height ? IndexesOf(typeHeightDatum).at(0) : parents[0];
        ASSERT_GE(hints.size(), 2u);
        EXPECT_EQ(hints[hints.size() - 2], (Hint{hintRefreshItem, selected}));
        EXPECT_EQ(hints.back(), (Hint{hintSelectItem, selected}));
    }
}

// The text is the library's WKT of the header list under "general", stamped
// with the host's time, stored in the geodetic parent with its id kept.
TEST_F(GeodeticLaunchersTest, GeodeticTextIsRewrittenWithANewTimeStamp)
{
    wizards->fillGeodetic = [](Zel::Doc::GeodeticWizardResult& r) {
        for (std::int32_t id : {1, 2})
            r.datums.push_back(MakeItem(typeDatum, {{13, Pattern(200, 0, {{0, id}})}}));
    };
    ASSERT_TRUE(doc->EditGeodeticConfiguration(1, 0));
    const std::string first = doc->geodesyState.settingsText;
    const std::int32_t id = doc->geodesyState.settingsTextId;
    // Label, host time, then record type and number of images: "13x2" stands for the two datums.
    EXPECT_EQ(first, "general 20240517T123045 13x2");
    EXPECT_NE(id, -1);
    std::string stored;
    std::int32_t storedId = -1;
    doc->BuildGeodeticHeaderList(stored, storedId);
    EXPECT_EQ(stored, first);
    EXPECT_EQ(storedId, id);

    // Moves the host's clock from 45 to 46 seconds, so a text left over from the first run cannot
    // pass for a new one.
    clock->now.wSecond += 1;
    ASSERT_TRUE(doc->EditGeodeticConfiguration(3, 0));
    // Still 13x2 and not 13x4, as the second run replaces the datums of the first.
    EXPECT_EQ(doc->geodesyState.settingsText, "general 20240517T123046 13x2");
    EXPECT_EQ(doc->geodesyState.settingsTextId, id);

    wizards->makeHeightDatum = [] { return MakeItem(typeHeightDatum, {{228, Pattern(1168, 0)}}); };
    clock->now.wSecond += 1;
    ASSERT_TRUE(doc->EditHeightSettings(3, 0, typeHeightDatum));
    EXPECT_EQ(doc->geodesyState.settingsText, "general 20240517T123047 13x2 228x1");
    doc->BuildGeodeticHeaderList(stored, storedId);
    EXPECT_EQ(stored, doc->geodesyState.settingsText);
    // Neither launcher may leave the library active after writing the text.
    EXPECT_FALSE(library->active);
}

// An empty result means that the library could not describe the records. The edit itself still
// succeeds, and both the stored text and the one in memory stay as they were.
TEST_F(GeodeticLaunchersTest, EmptyTextFromTheLibraryKeepsTheStoredText)
{
    wizards->fillGeodetic = [](Zel::Doc::GeodeticWizardResult& r) {
        r.datums.push_back(MakeItem(typeDatum, {{13, Pattern(200, 0, {{0, 1}})}}));
    };
    ASSERT_TRUE(doc->EditGeodeticConfiguration(1, 0));
    const std::string first = doc->geodesyState.settingsText;
    ASSERT_FALSE(first.empty());

    library->writesNothing = true;
    // With the clock moved on, a rewritten text would carry second 46 and differ from the first.
    clock->now.wSecond += 1;
    ASSERT_TRUE(doc->EditGeodeticConfiguration(3, 0));
    std::string stored;
    std::int32_t storedId = -1;
    doc->BuildGeodeticHeaderList(stored, storedId);
    EXPECT_EQ(stored, first);
    EXPECT_EQ(doc->geodesyState.settingsText, first);
}

TEST_F(GeodeticLaunchersTest, StoredTextTakesAnObjectIdNoObjectUses)
{
    RemoveAll(typeGeodeticParent);
    std::string text;
    std::int32_t id = 0;
    doc->BuildGeodeticHeaderList(text, id);
    EXPECT_EQ(text, "");
    // Without a parent the call overwrites both outputs: the 0 passed in comes back as -1, the
    // mark for no stored text.
    EXPECT_EQ(id, -1);
    // An object's outline blob with id 1 held only by its item.
    AppendItem(*doc, typeObject, {{269, Pattern(12, 0, {{0, 1}, {1, 0}, {2, 0}})}});

    // Passing -1 asks for a new id, which is handed back through the same variable. Id 1 is taken
    // by the outline blob, so the text gets 2.
    std::int32_t newId = -1;
    doc->StoreGeodeticText("GEOGCS[]", newId, true);
    EXPECT_EQ(newId, 2);
    const std::vector<int> parents = IndexesOf(typeGeodeticParent);
    ASSERT_EQ(parents.size(), 1u);
    // The whole list is compared: creating the parent sends one insert hint and nothing else.
    EXPECT_EQ(hints, (std::vector<Hint>{{hintInsertItem, parents[0]}}));
    doc->BuildGeodeticHeaderList(text, id);
    EXPECT_EQ(text, "GEOGCS[]");
    EXPECT_EQ(id, 2);

    // The id is now 2, so the text is replaced under that id in the existing parent, which calls
    // for a refresh instead of an insert.
    doc->StoreGeodeticText("PROJCS[]", newId, true);
    EXPECT_EQ(newId, 2);
    EXPECT_EQ(IndexesOf(typeGeodeticParent), parents);
    EXPECT_EQ(hints.back(), (Hint{hintRefreshItem, parents[0]}));
    doc->BuildGeodeticHeaderList(text, id);
    EXPECT_EQ(text, "PROJCS[]");
}

// The valid flag is the set-up's outcome; the set-up uses the alternate datum
// with a satellite navigation system; the log's message boxes are on during
// the set-up only when not suppressed, and off afterwards.
TEST_F(GeodeticLaunchersTest, ChartDatumSetUpGivesTheValidFlag)
{
    struct Case {
        std::int32_t suppress;
        bool ready;
        bool gnss;
    };
    wizards->makeHeightDatum = [] { return MakeItem(typeHeightDatum, {{228, Pattern(1168, 0)}}); };
    // Four cases, each through both launchers, make eight runs, every one on a new document.
    for (const Case c : {Case{0, true, true}, Case{1, false, false}, Case{0, false, false}, Case{1, true, true}}) {
        for (const bool height : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "suppress " << c.suppress << " ready " << c.ready << " height " << height);
            CZELRegistry programKey(2, 1);
            // Written before the document is made, so the value is in place whether it is read at
            // creation or at the set-up.
            ASSERT_TRUE(programKey.Write("Suppress Message Boxes", c.suppress));
            doc = MakeDocument(wizards);
            if (c.gnss) {
                // A system item without blocks is enough; its type 11 is what makes the set-up use
                // the alternate datum.
                const int s = AppendItem(*doc, typeSystem, {});
                doc->items[static_cast<std::size_t>(s)].sys.SetSystemType(11);
            }
            geodesy->ready = c.ready;
            // Making the document may already have run a set-up. Clearing here leaves just the
            // launcher's own to be counted.
            geodesy->setUps.clear();
            // Starts at the opposite of the expected outcome: with ready true it goes from 0 to 1,
            // otherwise from 1 to 0. A launcher that left the flag alone would fail in every case.
            doc->geodesyState.valid = c.ready ? 0 : 1;
            // On beforehand, so a suppressed run has to switch the boxes off for the set-up, and
            // finding them off at the end is a real change.
            ZLog::EnableMessageBoxes(true);

            ASSERT_TRUE(height ? doc->EditHeightSettings(1, 0, typeHeightDatum) : doc->EditGeodeticConfiguration(1, 0));

            ASSERT_EQ(geodesy->setUps.size(), 1u);
            EXPECT_EQ(geodesy->setUps[0].messageBoxesDuring, c.suppress == 0);
            EXPECT_EQ(geodesy->setUps[0].useAlternateDatum, c.gnss);
            EXPECT_FALSE(ZLog::MessageBoxesEnabled());
            EXPECT_EQ(doc->geodesyState.valid, c.ready ? 1 : 0);
        }
    }
}

// The height wizard opens at the chosen page, replaces the first height datum
// and sets up from the height, datum, shift and projection items, last first.
TEST_F(GeodeticLaunchersTest, HeightWizardReplacesTheHeightDatum)
{
    RemoveAll(typeHeightDatum);
    AppendItem(*doc, typeDatum, {{13, Pattern(200, 0, {{0, 1}})}});
    const int h = AppendItem(*doc, typeHeightDatum, {{228, Pattern(1168, 0, {{2, 1}})}});
    AppendItem(*doc, typeProjection, {{16, Pattern(400, 0)}});
    wizards->makeHeightDatum = [] { return MakeItem(typeHeightDatum, {{228, Pattern(1168, 0, {{2, 42}})}}); };

    ASSERT_TRUE(doc->EditHeightSettings(3, 0, typeDtmMode));

    EXPECT_EQ(wizards->heightPages, std::vector<std::int32_t>{typeDtmMode});
    // The index is unchanged, so the item was replaced where it stood, between the datum and the
    // projection.
    EXPECT_EQ(IndexesOf(typeHeightDatum), std::vector<int>{h});
    EXPECT_EQ(WordOf(BlockOf(h, 228), 2), 42);
    EXPECT_EQ(hints.front(), (Hint{hintRefreshItem, h}));
    EXPECT_TRUE(doc->state.modified);
    // The items lie as datum 13, height 228, projection 16, and the header lists them from the
    // last to the first.
    EXPECT_EQ(geodesy->setUps.at(0).recordIds, (std::vector<std::int32_t>{16, 228, 13}));
    // No DTM mode item without a tree: nothing to select.
    EXPECT_NE(hints.back().first, hintSelectItem);
}

}  // namespace

// The geodetic items are read before the systems: a template holding a satellite navigation
// system is set up again on its WGS 84 datum, as when it was edited (ED50 / UTM 31N, GNSS).
TEST_F(GeodeticLaunchersTest, AnOpenedTemplateWithASatelliteSystemComputesOnItsWgs84Datum)
{
    const std::string path = temp.File("gnss.db");
    // Opens a copy in the temporary folder, so that nothing done to the database on opening
    // reaches the shared test data.
    std::filesystem::copy_file(std::string(TAMSORA_TEST_DATA_DIR) + "/document/ed50-utm31-gnss.db", path);
    auto h = Host();
    h.geodesy = geodesy;
    // A second document beside the fixture's. It reports to the same recorder, which is why the
    // list is cleared before opening.
    CTamsoraDoc opened(h);
    geodesy->setUps.clear();
    ASSERT_TRUE(opened.OnOpenDocument(path));
    ASSERT_TRUE(opened.HasGnssSystem());
    // Must be an ASSERT: reading the last element of an empty vector is undefined.
    ASSERT_FALSE(geodesy->setUps.empty());
    // An earlier set-up may have run before the systems were known and used the other datum. The
    // last one decides what the opened document computes on.
    EXPECT_TRUE(geodesy->setUps.back().useAlternateDatum);
    EXPECT_EQ(opened.geodesyState.valid, 1);
}
