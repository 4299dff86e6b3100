// The predefined coordinate-system dialog: a filter that finds a system by a part of
// its name or by its EPSG code, and the EPSG code of every system in the list; from
// the geodetic wizard's datum page a typed code chooses the template's system.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "controls/wizard/SheetHarness.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/records/ItemRecord.h"
#include "document/TamsoraDoc.h"
#include "database/codecs/GeodeticRecords.h"
#include "geodetic-editors/core/GeodeticWizardModel.h"
#include "geodetic-editors/wizard/GeodeticDialogs.h"
#include "geodetic-editors/wizard/GeodeticWizSheet.h"
#include "geodetic-editors/wizard/QtGeodeticEditors.h"
#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"

#ifdef TAMSORA_CRS_CATALOGUES

using namespace Zel::GeodeticEditors;
using namespace Zel::geo2::codecs;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;

// A named namespace: test classes derive from the fixture.
namespace predefineddialogtest {

// Fixture that sets up the predefined-system choice without a document: a scripted prompt, the
// loaded catalogue, a wizard model over one unit record, and the choice that ties them together.
// Tests read the prompt's recorded questions instead of facing a real message box.
class PredefinedDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompt = std::make_shared<Zel::ScriptedPrompt>();
        // SetPrompt hands back the prompt it replaces, and TearDown reinstalls it so that later
        // tests don't inherit the scripted one. This has to come before the ASSERT below: gtest
        // runs TearDown even after a fatal failure in SetUp, and it would then restore a null
        // prompt.
        previous = Zel::SetPrompt(prompt);
        const std::string data = std::string(TAMSORA_SOURCE_DIR) + "/resources/data/geodesy/";
        predefined.UseCatalogues(data + "DATUM.DAT", data + "SPHEROID.DAT", data + "DATUMSHIFTS.DAT");
        ASSERT_TRUE(predefined.LoadFromFile(std::string(TAMSORA_CRS_CATALOGUES) + "/PREDEFINED.DAT"));
        CItemData unit(typeUnitConvention);
        const auto u = UnitConventionRecord{"Metres", 1.0}.ToImage();
        unit.AddBlock(blockUnitConvention, u.data(), static_cast<std::int32_t>(u.size()));
        sItemData out;
        unit.DetachRecord(out);
        items.push_back(out);
        sheet = std::make_unique<GeodeticWizardModel>(items, GeodeticWizardEnvironment{});
        // Built last, because it takes the projection and unit items of the sheet made just above.
        // The same empty item fills all three record arguments between the flag and those two.
        choice = std::make_unique<PredefinedSystemChoice>(predefined, false, none, none, none, sheet->projectionItem,
                                                          sheet->unitItem);
    }
    void TearDown() override { Zel::SetPrompt(previous); }

    std::shared_ptr<Zel::ScriptedPrompt> prompt;
    std::shared_ptr<Zel::IPrompt> previous;
    // Declaration order matters from here on: members are destroyed in reverse, so the choice goes
    // first, then the sheet, and only then the items and the catalogue they were built from.
    CPreDefined predefined;
    CItemDataArray items;
    CItemData none;
    std::unique_ptr<GeodeticWizardModel> sheet;
    std::unique_ptr<PredefinedSystemChoice> choice;
};

QStringList Texts(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

}  // namespace predefineddialogtest

using namespace predefineddialogtest;

TEST_F(PredefinedDialog, TheCatalogueCarriesTheEpsgCodes)
{
    const auto matches = choice->MatchingSystems("32631");
    // Fatal, because matches[0] is read next. The matches are indexes into Systems(), not EPSG
    // codes.
    ASSERT_EQ(matches.size(), 1u);
    const CCrdSysInfo* utm = choice->Systems()[static_cast<std::size_t>(matches[0])].second;
    ASSERT_NE(utm, nullptr);
    EXPECT_EQ(utm->epsgCode, 32631);
    // rfind with position 0 can match only at the start, so this is a prefix test; the name may go
    // on after the zone, as with the "[M]" in the dialog's text.
    EXPECT_EQ(utm->name.rfind("WGS 84 / UTM zone 31N", 0), 0u) << utm->name;
    EXPECT_EQ(choice->MatchingSystems("EPSG:32631"), matches);
    // Outer blanks, lower case and a space in place of the colon must not change the result.
    EXPECT_EQ(choice->MatchingSystems(" epsg 32631 "), matches);
    // Every system of the catalogue has its code; the list is ordered by it.
    int last = 0;
    // Entry 0 is "Not Defined", so the check starts at 1. With last starting at 0, the strict
    // comparison rejects a missing code of 0, a duplicate and a wrong order alike: 32631 followed
    // by 32631 fails.
    for (std::size_t i = 1; i < choice->Systems().size(); ++i) {
        const int code = choice->Systems()[i].second->epsgCode;
        EXPECT_GT(code, last) << choice->Systems()[i].first;
        last = code;
    }
    EXPECT_EQ(choice->MatchingSystems("").size(), choice->Systems().size());
    EXPECT_TRUE(choice->MatchingSystems("no such system").empty());
}

TEST_F(PredefinedDialog, TypingACodeOrANameNarrowsTheListAndOkTakesTheSystem)
{
    PredefinedSystemDialog dialog(*choice, false);
    auto* filter = dialog.findChild<QLineEdit*>("predefinedFilter");
    auto* systems = dialog.findChild<QComboBox*>("predefinedSystem");
    auto* options = dialog.findChild<QComboBox*>("systemOption");
    auto* ok = dialog.findChild<QPushButton*>("ok");
    // findChild gives null when no child has that object name, so a renamed widget stops the test
    // here rather than crashing it below.
    ASSERT_TRUE(filter && systems && options && ok);

    // The whole list, each system with its EPSG code.
    ASSERT_EQ(static_cast<std::size_t>(systems->count()), choice->Systems().size());
    EXPECT_EQ(systems->itemText(0), "Not Defined");
    for (int i = 1; i < systems->count(); ++i)
        EXPECT_TRUE(systems->itemText(i).contains("(EPSG:")) << systems->itemText(i).toStdString();

    QTest::keyClicks(filter, "32631");
    ASSERT_EQ(systems->count(), 1);
    EXPECT_EQ(systems->currentText().toStdString(), "WGS 84 / UTM zone 31N [M]  (EPSG:32631)");
    // Nothing was picked in the combo box: narrowing the list to one system must by itself update
    // the choice.
    EXPECT_EQ(choice->Entry()->epsgCode, 32631) << "the one system shown is the chosen one";

    // A part of a name, in any case.
    filter->clear();
    QTest::keyClicks(filter, "utm zone 31n");
    const QStringList found = Texts(*systems);
    EXPECT_TRUE(found.contains("WGS 84 / UTM zone 31N [M]  (EPSG:32631)")) << found.join("|").toStdString();
    EXPECT_TRUE(found.contains("ETRS89 / UTM zone 31N [M]  (EPSG:25831)")) << found.join("|").toStdString();
    for (const QString& text : found)
        EXPECT_TRUE(text.contains("UTM zone 31N", Qt::CaseInsensitive)) << text.toStdString();

    // Nothing found: no system is selected, the dialog says why, and OK waits and says it again.
    auto* why = dialog.findChild<QLabel*>("predefinedNoMatch");
    ASSERT_NE(why, nullptr);
    // The dialog is never shown in this test, so isVisible() would be false throughout;
    // isVisibleTo asks whether the label would appear if the dialog did.
    EXPECT_FALSE(why->isVisibleTo(&dialog));
    filter->clear();
    QTest::keyClicks(filter, "xyz");
    EXPECT_EQ(systems->count(), 0);
    EXPECT_EQ(systems->currentIndex(), -1);
    EXPECT_TRUE(why->isVisibleTo(&dialog));
    EXPECT_EQ(why->text().toStdString(), choice->NoMatchText("xyz"));
    ok->click();
    // 0 is also the result of a dialog not yet closed, so this shows that OK did not accept.
    EXPECT_EQ(dialog.result(), 0);
    // Exactly one question: typing only updates the label, and the prompt comes from the OK click.
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, choice->NoMatchText("xyz"));

    filter->clear();
    QTest::keyClicks(filter, "EPSG:32631");
    ASSERT_EQ(systems->count(), 1);
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_NE(choice->Entry(), nullptr);
    EXPECT_EQ(choice->Entry()->epsgCode, 32631);
    EXPECT_EQ(choice->projection.Record().type, typeProjection);
}

TEST_F(PredefinedDialog, TheWizardsDatumPageTakesASystemFoundByItsCode)
{
    Zel::Doc::DocumentHost host;
    host.geodeticEditors = std::make_shared<QtGeodeticEditors>();
    host.driverCataloguePath = std::string(TAMSORA_TEST_DATA_DIR) + "/drivers/catalogue/public/Drivers/drivers.io.json";
    CTamsoraDoc doc(host);
    doc.state.buildDefaults = 1;
    ASSERT_TRUE(doc.OnNewDocument());
    bool dialogSeen = false;
    // The script is set up before the wizard opens and runs while EditGeodeticConfiguration is
    // executing below.
    ScriptedSheetRun run([&](SheetHarness& h) {
        EXPECT_EQ(h.activePage(), pageDatum);
        // Queued before the selection, because selecting the entry opens a modal dialog and does
        // not return until it closes. The timer fires inside that dialog's event loop, types the
        // code and presses OK.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<PredefinedSystemDialog*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves only this lambda, and the timer might never fire, hence the
            // dialogSeen check after the run.
            ASSERT_NE(d, nullptr);
            dialogSeen = true;
            QTest::keyClicks(d->findChild<QLineEdit*>("predefinedFilter"), "32631");
            d->findChild<QPushButton*>("ok")->click();
        });
        ASSERT_TRUE(h.selectData("predefinedSystem", 2)) << "the page offers the predefined systems";
        // Finish is tried first on each page and Next pressed only if it is refused; the limit of
        // 8 keeps a wizard that never finishes from looping forever.
        for (int page = 0; page < 8 && !h.finish(); ++page)
            ASSERT_TRUE(h.next()) << "page " << h.activePage();
    });
    ASSERT_TRUE(doc.EditGeodeticConfiguration(1, 0));
    ASSERT_TRUE(run.ran());
    EXPECT_TRUE(dialogSeen);
    // The template's geodesy is WGS 84 / UTM zone 31N.
    const std::uint8_t* header = doc.items.FindBlock(blockProjectionHeader, 1);
    const std::uint8_t* tm = doc.items.FindBlock(blockTransverseMercator, 1);
    const std::uint8_t* datum = doc.items.FindBlock(recDatum, 1);
    // The spans below read kSize bytes from these pointers, so a missing block must stop the test
    // first.
    ASSERT_TRUE(header && tm && datum);
    EXPECT_EQ(ProjectionHeader::Read(std::span(header, ProjectionHeader::kSize)).type, 1);
    EXPECT_EQ(TransverseMercatorParams::Read(std::span(tm, TransverseMercatorParams::kSize)).zone, 31);
    EXPECT_EQ(DatumRecord::Read(std::span(datum, DatumRecord::kSize)).name, "WGS 84");
    // UTM zone 31 has its central meridian at 31 * 6 - 183 = 3 degrees. The closing comma keeps a
    // value such as 33 from matching.
    EXPECT_NE(doc.geodesyState.settingsText.find("\"central_meridian\",3,"), std::string::npos)
        << doc.geodesyState.settingsText;
}

#endif
