/*
 * Builds an about box for a program path and checks that its labels show the version strings of
 * that program, or empty values when the path has none. A click on the OK button then has to close
 * the box as accepted.
 */
#include "controls/common/AboutBox.h"

#include "platform/Folders.h"
#include "tamsora/Version.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Zel::Controls;

namespace {
// A label that is not there gives "<missing>", so it cannot pass for one that is there but empty,
// such as c50710 of the second box.
QString Text(QDialog& box, const char* name)
{
    auto* label = box.findChild<QLabel*>(name);
    return label ? label->text() : QString("<missing>");
}
}  // namespace

TEST(AboutBox, ShowsTheProgramsVersionStrings)
{
    // The running program's strings are the generated ones.
    AboutBoxDialog box("Tamsora", QString::fromStdString(Zel::ExecutablePath()));
    EXPECT_EQ(box.windowTitle(), "About Tamsora");
    EXPECT_EQ(Text(box, "c50708"), "Tamsora");
    EXPECT_EQ(Text(box, "c50709"), QString("Version %1 (Build %2)").arg(TAMSORA_PRODUCT_VERSION, TAMSORA_FILE_VERSION));
    EXPECT_EQ(Text(box, "c50710"), TAMSORA_LEGAL_COPYRIGHT);
    ASSERT_NE(box.findChild<QLabel*>("c50707"), nullptr);
    EXPECT_FALSE(box.findChild<QLabel*>("c50707")->pixmap().isNull());

    // Only the version part changes; the build number stays as it was.
    box.setProductVersion("9.1");
    EXPECT_EQ(Text(box, "c50709"), QString("Version 9.1 (Build %1)").arg(TAMSORA_FILE_VERSION));

    // A file without version strings keeps the words with empty values.
    AboutBoxDialog other("Other", "/no/such/program");
    EXPECT_EQ(other.windowTitle(), "About Other");
    EXPECT_EQ(Text(other, "c50709"), "Version  (Build )");
    EXPECT_EQ(Text(other, "c50710"), "");

    auto* ok = box.findChild<QPushButton*>("c1");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    // show() returns at once where exec() would wait, so the click below can be sent.
    box.show();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_FALSE(box.isVisible());
}
