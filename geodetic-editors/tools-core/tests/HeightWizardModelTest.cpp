// The height wizard's pages on copies: page sequence, DTM mode, model lists,
// model checks against the datums and the stores of the two references.
#include <gtest/gtest.h>

#include "geodetic-editors/tools-core/HeightWizardModel.h"
#include "geodetic-editors/tools-core/tests/ToolTestSupport.h"

namespace height_wizard_model_test {

using namespace Zel::GeodeticTools;
using Zel::geo2::codecs::HeightSettings;
using HW = HeightWizardModel;

namespace {

// Geoid models 2 (on a continental datum, 0.03 m) and 5 (on WGS 84, 0.04 m), level model 1001 (0.04 m).
class Catalogue : public Zel::GeodeticTools::IHeightModelCatalogue, public HeightModelFacts {
public:
    // Position matters as well as id: a view's selection is an index into this list. Ids 0, 1 and
    // 900 have no file in OwnFile, while 2 and 5 do, so both kinds of model can be tested.
    std::vector<HeightModelEntry> GeoidModels() const override
    {
        return {{0, "Survey Datum"}, {1, "Height Offset"}, {2, "EGG08"}, {5, "EGM96"}, {900, "Offset Model"}};
    }
    std::vector<HeightModelEntry> LevelModels() const override
    {
        return {{1000, "None"}, {1001, "NLLAT"}, {1900, "File"}};
    }
    // Answers through OwnFile so that the two interfaces cannot disagree about a model's file; the
    // model under test is given this one object for both.
    std::string ModelFile(std::int32_t id) const override { return OwnFile(id); }
    bool NeedsContinentalDatum(std::int32_t id) const override { return id == 2; }
    bool NeedsWgs84Datum(std::int32_t id) const override { return id == 5; }
    // The two file datums differ from each other and from the 0 of other models, so a stored
    // reference shows which model its file datum came from.
    std::int32_t FileDatum(std::int32_t id) const override { return id == 5 ? -2 : id == 2 ? -3 : 0; }
    // The deviations 0.03 and 0.04 are chosen to combine to a round figure: the root of 0.0009 +
    // 0.0016 is 0.05. Models without a deviation give 0.0 and leave the other one unchanged.
    double StDev(std::int32_t id) const override { return id == 2 ? 0.03 : id == 5 || id == 1001 ? 0.04 : 0.0; }
    std::string OwnFile(std::int32_t id) const override
    {
        return id == 2 ? "egg08.gtx" : id == 5 ? "egm96.gtx" : id == 1001 ? "nllat.grd" : std::string();
    }
};

// Fills both references with the same values. The store tests depend on this equality, because a
// water level store carries over only the parts that were equal before it.
HeightSettings Stored(std::int32_t geoid, std::int32_t level, const std::string& file = {})
{
    HeightSettings s;
    s.output.geoidModel = s.input.geoidModel = geoid;
    s.output.geoidFile = s.input.geoidFile = file;
    s.output.levelModel = s.input.levelModel = level;
    return s;
}

}  // namespace

TEST(HeightWizard, PagesButtonsAndDtmMode)
{
    Catalogue c;
    // The last argument picks the pages: 0 gives all three, 15 the DTM page alone and 7 none. The
    // catalogue is passed twice because it implements both interfaces.
    HW all({}, std::nullopt, c, c, 0);
    EXPECT_EQ(all.Pages(), (std::vector<int>{HW::kVerticalDatumPage, HW::kWaterLevelPage, HW::kDtmPage}));
    EXPECT_EQ(all.ButtonsOf(HW::kVerticalDatumPage), (HW::Buttons{false, true, false}));
    EXPECT_EQ(all.ButtonsOf(HW::kDtmPage), (HW::Buttons{true, false, true}));
    HW dtm({}, std::nullopt, c, c, 15);
    EXPECT_EQ(dtm.Pages(), std::vector<int>{HW::kDtmPage});
    EXPECT_EQ(dtm.ButtonsOf(HW::kDtmPage), (HW::Buttons{false, false, true}));
    EXPECT_TRUE(HW({}, std::nullopt, c, c, 7).Pages().empty());

    // Without a height item a new record is made.
    ASSERT_TRUE(dtm.HasHeightSettings());
    EXPECT_EQ(dtm.Result(), HeightSettings{}.ToImage());
    // The new record must be usable before any page is stored, with its defaults in place.
    EXPECT_EQ(dtm.Settings()->predefinedId, -999);

    struct Case {
        bool relative, perBeam;
        std::int32_t mode;
    };
    // Relative wins over per beam: {true, true} is stored as mode 1, and reading it back gives
    // perBeam false and disabled. The per-beam choice is therefore not kept. One model runs
    // through all three cases, so each store must fully replace the mode before it.
    for (const Case& k : {Case{true, true, 1}, Case{false, true, 2}, Case{false, false, 0}}) {
        dtm.StoreDtm(k.relative, k.perBeam);
        EXPECT_EQ(dtm.Settings()->dtmMode, k.mode);
        const HW::DtmState s = dtm.ActivateDtm();
        EXPECT_EQ(s.relative, k.mode == 1);
        EXPECT_EQ(s.perBeam, k.mode == 2);
        EXPECT_EQ(s.perBeamEnabled, k.mode != 1);
    }
}

TEST(HeightWizard, DatumLevels)
{
    Catalogue c;
    using tooltest::Datum;
    // Two datums: one whose ellipsoid alone matches WGS 84 suffices; with three it takes names too.
    const tooltest::Bytes ellipsoidOnly = Datum(2, "Local", "WGS 84", 6378137.0, 298.257223563);
    HW two({tooltest::Ed50(1), ellipsoidOnly}, std::nullopt, c, c, 0);
    // The argument is the strength of match asked for, not a datum id. Below, the same three
    // datums fail at 2 and pass at 1, although the local datum is the one numbered 2.
    EXPECT_TRUE(two.HasWgs84OrItrfDatum(2));
    HW three({tooltest::Ed50(1), ellipsoidOnly, tooltest::Ed50(3)}, std::nullopt, c, c, 0);
    EXPECT_FALSE(three.HasWgs84OrItrfDatum(2));
    EXPECT_TRUE(three.HasWgs84OrItrfDatum(1));
    HW etrs({tooltest::Ed50(1), tooltest::Etrs89(2), tooltest::Wgs84(3)}, std::nullopt, c, c, 0);
    EXPECT_TRUE(etrs.HasContinentalDatum(2));
    EXPECT_TRUE(etrs.HasWgs84OrItrfDatum(2));
}

TEST(HeightWizard, ListsAndModelChecks)
{
    Catalogue c;
    {
        // A stored picked file shows its own entry; without a file the catalogue's 900 entry.
        HW m({}, Stored(900, 1000, "/geoid/north.zgfvom").ToImage(), c, c, 0);
        // Activate comes before any view, choice or store in these tests; it gives the page, the
        // unit's name and its metres per unit.
        m.Activate(HW::kVerticalDatumPage, "Meter", 1.0);
        HW::ReferenceView v = m.InitialView();
        // The selection can be negative when nothing matches, and the cast below would turn that
        // into a huge index, so the test stops here first.
        ASSERT_GE(v.geoid.selected, 0);
        // The record holds 900, but the list shows the picked file under 999, an id used for the
        // list entry, with the folder cut from the caption.
        EXPECT_EQ(v.geoid.entries[static_cast<std::size_t>(v.geoid.selected)], (HeightModelEntry{999, "north.zgfvom"}));
        EXPECT_TRUE(v.geoidBrowse);
        HW none({}, Stored(900, 1000).ToImage(), c, c, 0);
        none.Activate(HW::kVerticalDatumPage, "Meter", 1.0);
        v = none.InitialView();
        EXPECT_EQ(v.geoid.entries[static_cast<std::size_t>(v.geoid.selected)].id, 900);
    }
    {
        // Geoid 0: the level list goes to its first entry and is disabled with the offset.
        HW m({}, Stored(5, 1001).ToImage(), c, c, 0);
        m.Activate(HW::kVerticalDatumPage, "Meter", 1.0);
        HW::ReferenceView v = m.View(0, std::nullopt);
        EXPECT_EQ(v.level.selected, 0);
        EXPECT_FALSE(v.levelEnabled);
        EXPECT_FALSE(v.offsetEnabled);
        // The enabled state follows the models passed to each call, so the level list comes back
        // once a geoid model other than 0 is given.
        v = m.View(5, 1001);
        EXPECT_TRUE(v.levelEnabled);
        // Storing geoid 0 leaves level 1000 and offset 0.
        ASSERT_TRUE(m.Store(HW::kVerticalDatumPage, 0, 1001, 2.5).ok);
        EXPECT_EQ(m.Settings()->output.levelModel, 1000);
        EXPECT_EQ(m.Settings()->output.offset, 0.0);
    }
    {
        // Only WGS 84 datums: a model on a continental datum is refused on selection (the store
        // asks less: the WGS 84 ellipsoid rates 1 as GRS 1980).
        HW m({tooltest::Wgs84(1), tooltest::Ed50(2), tooltest::Ed50(3)}, std::nullopt, c, c, 0);
        m.Activate(HW::kVerticalDatumPage, "Meter", 1.0);
        // A check answers with the message to show; an empty string means the model is accepted.
        EXPECT_EQ(m.CheckSelection(2, false), kModelNeedsContinentalDatum);
        EXPECT_EQ(m.CheckSelection(5, false), "");
        EXPECT_TRUE(m.Store(HW::kVerticalDatumPage, 2, 1000, 0.0).ok);
        // Without either datum both checks refuse.
        HW ed50({tooltest::Ed50(1), tooltest::Ed50(2), tooltest::Ed50(3)}, std::nullopt, c, c, 0);
        ed50.Activate(HW::kVerticalDatumPage, "Meter", 1.0);
        EXPECT_EQ(ed50.Store(HW::kVerticalDatumPage, 5, 1000, 0.0).message, kModelNeedsWgs84Datum);
        const HW::StoreResult r = ed50.Store(HW::kVerticalDatumPage, 2, 1000, 0.0);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, kModelNeedsContinentalDatum);
        EXPECT_EQ(r.focus, 1261);
        // Zero is both the id and the position of the first geoid entry, which needs neither
        // datum.
        EXPECT_EQ(r.resetTo, 0);
        // Model 5 would also be refused here for its datum, as above. Getting the level message
        // instead shows that a missing choice is reported before the datums are checked.
        const HW::StoreResult missing = ed50.Store(HW::kVerticalDatumPage, 5, std::nullopt, 0.0);
        EXPECT_EQ(missing.message, kNoHeightLevel);
        EXPECT_EQ(ed50.Store(HW::kVerticalDatumPage, std::nullopt, 1000, 0.0).message, kNoHeightDatum);
    }
    {
        // The picked-file entry asks for a file; a cancel keeps the model chosen before.
        HW m({}, Stored(5, 1000).ToImage(), c, c, 0);
        m.Activate(HW::kWaterLevelPage, "Meter", 1.0);
        // Choose returns true only when a file must still be asked for. Model 2 has its own file,
        // so it is taken over at once.
        EXPECT_FALSE(m.Choose(2, false));
        EXPECT_EQ(m.Working().geoidFile, "egg08.gtx");
        EXPECT_TRUE(m.Choose(900, false));
        // No path stands for a cancelled file dialog. The model must remember what was chosen
        // before Choose(900), here model 2, to return to it.
        m.TakePickedFile(std::nullopt, false);
        EXPECT_EQ(m.Working().geoidModel, 2);
        EXPECT_TRUE(m.Choose(900, false));
        m.TakePickedFile("/geoid/north.zgfvom", false);
        EXPECT_EQ(m.Working().geoidModel, 900);
        // Choosing 999 asks for a file again, yet the working reference holds 900: the list's id
        // never reaches it.
        EXPECT_TRUE(m.Choose(999, false));
        m.TakePickedFile(std::nullopt, false);
        EXPECT_EQ(m.Working().geoidModel, 900) << "a cancel keeps the picked file chosen before";
        EXPECT_EQ(m.Working().geoidFile, "/geoid/north.zgfvom");
    }
}

TEST(HeightWizard, StoresOfTheTwoReferences)
{
    Catalogue c;
    {
        // Water level page: parts equal before follow into the vertical datum.
        HW m({tooltest::Wgs84(1), tooltest::Etrs89(2)}, Stored(2, 1000).ToImage(), c, c, 0);
        m.Activate(HW::kWaterLevelPage, "US survey foot", 0.3048);
        ASSERT_TRUE(m.Store(HW::kWaterLevelPage, 2, 1001, 1.5).ok);
        const HeightSettings& s = *m.Settings();
        EXPECT_EQ(s.input.geoidModel, 2);
        EXPECT_EQ(s.input.geoidFile, "egg08.gtx");
        EXPECT_EQ(s.input.geoidFileDatum, -3);
        EXPECT_EQ(s.input.levelModel, 1001);
        EXPECT_EQ(s.input.levelFile, "nllat.grd");
        // 0.05 m of combined accuracy is 0.164042 feet.
        EXPECT_NEAR(s.input.accuracy, 0.05 / 0.3048, 1e-9);
        // Both references held geoid 2, level 1000 and the same offset before the store, so the
        // vertical datum takes the new level and offset too.
        EXPECT_EQ(s.output.geoidModel, 2);
        EXPECT_EQ(s.output.levelModel, 1001);
        EXPECT_EQ(s.output.offset, 1.5);
    }
    {
        // Vertical datum page: the water-level reference stays; files only for picked models.
        HW m({tooltest::Wgs84(1), tooltest::Etrs89(2)}, Stored(5, 1000).ToImage(), c, c, 0);
        m.Activate(HW::kVerticalDatumPage, "Meter", 1.0);
        ASSERT_TRUE(m.Store(HW::kVerticalDatumPage, 2, 1000, 0.25).ok);
        const HeightSettings& s = *m.Settings();
        EXPECT_EQ(s.output.geoidModel, 2);
        EXPECT_EQ(s.output.geoidFile, "egg08.gtx");
        EXPECT_EQ(s.output.offset, 0.25);
        // Level model 1000 has no deviation, so only the geoid's 0.03 counts, and the unit factor
        // of 1.0 leaves it as it is.
        EXPECT_NEAR(s.output.accuracy, 0.03, 1e-12);
        // Following goes one way: the references were equal here too, but a store from the
        // vertical datum page leaves the water level at model 5.
        EXPECT_EQ(s.input.geoidModel, 5);
    }
    {
        // Geoid id 1 (an offset) keeps the datum id as file datum.
        const auto r = FillHeightReference(Catalogue(), 3, 1, "", 1000, "", 0.5, 0.0);
        // The catalogue gives file datum 0 for model 1, so the 3 can only come from the datum id
        // passed in.
        EXPECT_EQ(r.geoidFileDatum, 3);
        EXPECT_EQ(r.levelFileDatum, 3);
        EXPECT_EQ(r.offset, 0.5);
        // With geoid -1 the level model 1001 and the offset 0.5 passed in are dropped for 1000 and
        // 0.0, and the file datum is 2 rather than the datum id 3.
        const auto none = FillHeightReference(Catalogue(), 3, -1, "", 1001, "", 0.5, 0.0);
        EXPECT_EQ(none.geoidFileDatum, 2);
        EXPECT_EQ(none.levelModel, 1000);
        EXPECT_EQ(none.offset, 0.0);
    }
}

TEST(HeightModelLists, PickedFileCaption)
{
    struct Named : BuiltInHeightModels {
        std::vector<HeightModelEntry> GeoidModels() const override
        {
            return {{0, "Survey Datum"}, {900, "Local - Vertical Offset Model"}};
        }
    };
    // The caption keeps the catalogue's text up to " - " and puts the file's name in place of the
    // rest. The path has backslashes, so the name must be cut at those on every platform.
    const HeightModelList list = GeoidModelList(Named(), 900, "C:\\geoid\\north.zgfvom");
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.entries.back(), (HeightModelEntry{999, "Local - north.zgfvom"}));
    // The picked file is appended after the two catalogue entries, so its index is 2.
    EXPECT_EQ(list.selected, 2);
    // A stored 999 is accepted like 900, and a built-in caption without a prefix leaves just the
    // file's name.
    const HeightModelList plain = GeoidModelList(BuiltInHeightModels(), 999, "/geoid/south.zgfvom");
    EXPECT_EQ(plain.entries.back(), (HeightModelEntry{999, "south.zgfvom"}));
    EXPECT_EQ(LevelModelList(BuiltInHeightModels(), 1900, "").selected, 1);
}

}  // namespace height_wizard_model_test
