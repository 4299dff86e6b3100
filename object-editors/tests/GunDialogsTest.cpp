/*
 * Drives the gun offset and depth sensor dialogs without showing them. A test builds a dialog from
 * a record, types into its line edits by object name, ends it with accept or reject, and compares
 * the members or what StoreInto copies back. The fixture installs a ScriptedPrompt, so the warning
 * for a refused entry is answered from a queue and its text can be read afterwards. The text rules
 * for units and offsets are checked on their own, without a dialog.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <memory>

#include "object-editors/GunDialogs.h"
#include "objects/wizard/ObjectRecords.h"
#include "platform/Prompt.h"

using namespace Zel::ObjectEditors;
using namespace Zel::Objects;

namespace {

// The name must be the object name of a line edit in the dialog: findChild gives null for an
// unknown name, and the result is dereferenced directly. Set has the same precondition.
QString Text(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(name)->text(); }
void Set(QDialog& d, const char* name, const char* text) { d.findChild<QLineEdit*>(name)->setText(text); }

// Compares whole texts, so a unit counts only where it is a label of its own.
bool HasLabel(QDialog& d, const QString& text)
{
    for (auto* l : d.findChildren<QLabel*>())
        if (l->text() == text)
            return true;
    return false;
}

class GunDialogs : public ::testing::Test {
protected:
    // Google Test makes a new fixture for each test, so no questions or queued answers carry over
    // from the test before.
    void SetUp() override { Zel::SetPrompt(prompt); }
    void TearDown() override { Zel::SetPrompt(nullptr); }
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
};

}  // namespace

TEST(GunDialogRules, VolumeUnitAndOffsetTexts)
{
    EXPECT_EQ(VolumeUnitLabel(0), "cm3");
    EXPECT_EQ(VolumeUnitLabel(1), "in3");
    EXPECT_EQ(VolumeUnitLabel(2), "");
    EXPECT_EQ(VolumeUnitLabel(-1), "");
    // At least one decimal is shown, and beyond that as many as the value needs: 3 becomes "3.0"
    // while 1.23456 keeps five.
    EXPECT_EQ(OffsetText(3.0f), "3.0");
    EXPECT_EQ(OffsetText(12.0f), "12.0");
    EXPECT_EQ(OffsetText(0.25f), "0.25");
    EXPECT_EQ(OffsetText(1.23456f), "1.23456");
    EXPECT_EQ(OffsetText(-2.5f), "-2.5");
}

TEST_F(GunDialogs, GunShowsValuesAndUnitsAndHandsBackOnOk)
{
    sGunArrayParameters p;
    p.volumeUnit = 1;
    sGunDefinition gun;
    gun.gunNumber = 3;
    gun.x = 3;
    gun.y = 1.23456f;
    gun.z = -0.5f;
    gun.volume = 150;
    GunOffsetDialog d(p, gun, "ft");
    EXPECT_EQ(d.windowTitle(), "Edit Gun");
    EXPECT_EQ(Text(d, "x"), "3.0");
    EXPECT_EQ(Text(d, "y"), "1.23456");
    EXPECT_EQ(Text(d, "z"), "-0.5");
    EXPECT_EQ(Text(d, "volume"), "150");
    EXPECT_TRUE(HasLabel(d, "in3"));
    EXPECT_TRUE(HasLabel(d, "ft"));

    Set(d, "x", "4.75");
    Set(d, "volume", "200");
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // StoreInto writes over a copy of the record: x and volume take the typed values, y survives
    // its trip through text, and gunNumber is still 3.
    sGunDefinition out = gun;
    d.StoreInto(out);
    EXPECT_FLOAT_EQ(out.x, 4.75f);
    EXPECT_FLOAT_EQ(out.y, 1.23456f);
    EXPECT_EQ(out.volume, 200);
    EXPECT_EQ(out.gunNumber, 3);
    EXPECT_TRUE(prompt->Questions().empty());
}

TEST_F(GunDialogs, OtherVolumeUnitLeavesTheLabelEmptyAndBadNumbersKeepTheDialogOpen)
{
    sGunArrayParameters p;
    p.volumeUnit = 7;
    sGunDefinition gun;
    gun.x = 1;
    gun.volume = 10;
    GunOffsetDialog d(p, gun, "m");
    EXPECT_FALSE(HasLabel(d, "cm3"));
    EXPECT_FALSE(HasLabel(d, "in3"));

    // "1e39" reads as a number but lies beyond the largest float, so it gets the same message as
    // letters or an empty field.
    const struct {
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {
        {"x", "abc", "X: please enter a number between -3.4e+38 and 3.4e+38."},
        {"x", "1e39", "X: please enter a number between -3.4e+38 and 3.4e+38."},
        {"z", "", "Z: please enter a number between -3.4e+38 and 3.4e+38."},
        {"volume", "1.5", "Volume: please enter an integer between 0 and 2147483647."},
        {"volume", "-40", "Volume: please enter an integer between 0 and 2147483647."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // A fresh dialog per case, since a bad text left in one field would be refused again in
        // the next case.
        GunOffsetDialog e(p, gun, "m");
        prompt->Clear();
        // Queued before accept, because the warning is asked while accept runs.
        prompt->Push(Zel::IDOK);
        Set(e, c.field, c.text);
        e.accept();
        EXPECT_NE(e.result(), QDialog::Accepted);
        ASSERT_EQ(prompt->Questions().size(), 1u);
        EXPECT_EQ(prompt->Questions()[0].text, c.message);
        // Nothing taken: the values stay those of the record.
        EXPECT_FLOAT_EQ(e.x, 1.0f);
        EXPECT_EQ(e.volume, 10);
    }
}

TEST_F(GunDialogs, DepthSensorShowsValuesKeepsTheSerialAndCancelChangesNothing)
{
    sDepthSensorDefinition s;
    s.sensorNumber = 2;
    s.serialNumber = "SN123456789";  // all the record's field holds
    s.x = 12;
    s.y = 0.25f;
    s.depthCorrection = 1.5f;
    DepthSensorDialog d(s, "m");
    EXPECT_EQ(d.windowTitle(), "Edit Depth Sensor");
    EXPECT_EQ(Text(d, "x"), "12.0");
    EXPECT_EQ(Text(d, "y"), "0.25");
    EXPECT_EQ(Text(d, "depthCorrection"), "1.5");
    EXPECT_EQ(Text(d, "serialNumber"), "SN123456789");
    EXPECT_TRUE(HasLabel(d, "m"));

    Set(d, "serialNumber", "ABCDEFGHIJ");
    Set(d, "depthCorrection", "-0.75");
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    sDepthSensorDefinition out = s;
    d.StoreInto(out);
    EXPECT_EQ(out.serialNumber, "ABCDEFGHIJ");
    EXPECT_FLOAT_EQ(out.depthCorrection, -0.75f);
    EXPECT_EQ(out.sensorNumber, 2);

    // A stored serial comes back whole from OK.
    DepthSensorDialog kept(s, "m");
    kept.accept();
    // Starts as a default record and not as a copy of s, so the serial can only have come through
    // the dialog.
    sDepthSensorDefinition again;
    kept.StoreInto(again);
    EXPECT_EQ(again.serialNumber, "SN123456789");

    DepthSensorDialog c(s, "m");
    Set(c, "x", "99");
    c.reject();
    EXPECT_EQ(c.result(), QDialog::Rejected);
    // The typed 99 stays in the line edit; the member still holds the record's 12.
    EXPECT_FLOAT_EQ(c.x, 12.0f);
}

// F1 finds a dialog's help topic by its window's name: the gun dialogs carry the names their
// topics give (they have no class name of their own to be found by).
TEST_F(GunDialogs, DialogsCarryTheNamesOfTheirHelpTopics)
{
    GunOffsetDialog gun(sGunArrayParameters{}, sGunDefinition{}, "m");
    EXPECT_EQ(gun.objectName(), "GunOffsetDialog");
    DepthSensorDialog sensor(sDepthSensorDefinition{}, "m");
    EXPECT_EQ(sensor.objectName(), "DepthSensorDialog");
}
