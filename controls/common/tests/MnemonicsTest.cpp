/*
 * Tests how ampersand marks in label and button texts become working Alt keys. Qt gives a label's
 * mark a meaning only when the label has a buddy, so the code finds the input that follows each
 * label in its layout and strips the mark where there is none. A second step then gives controls
 * that share a letter different ones. An application filter does the first step when a window is
 * shown and also swallows Alt keys that no enabled control takes. The keyboard tests need an
 * active window, since shortcuts are matched only there.
 */
#include "controls/common/Mnemonics.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace mnemonics_test {

using namespace Zel::Controls;

namespace {

// The object name matters: the layouts take the label directly and the tests look it up again by
// that name.
QLabel* Label(const char* name, const char* text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

TEST(Mnemonics, MarksAndPlainText)
{
    // A doubled ampersand counts as a mark and collapses to one when stripped. An ampersand before
    // a space or at the end of the text marks nothing and stays.
    struct Case {
        const char* text;
        bool marks;
        const char* plain;
    } cases[] = {
        {"&Data bits:", true, "Data bits:"},
        {"P&ort:", true, "Port:"},
        {"R && D", true, "R & D"},
        {"A & B", false, "A & B"},
        {"Latency (s):", false, "Latency (s):"},
        {"&1st", true, "1st"},
        {"end&", false, "end&"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasMnemonicMarks(c.text), c.marks) << c.text;
        EXPECT_EQ(StripMnemonic(c.text), c.plain) << c.text;
    }
}

// A dialog laid out the ways the editors lay out their labels.
TEST(Mnemonics, EachLabelGetsTheInputThatFollowsItInItsLayout)
{
    QDialog dialog;
    auto* outer = new QVBoxLayout(&dialog);
    // A form row whose field is a layout (an edit and its unit).
    auto* form = new QFormLayout;
    auto* height = new QLineEdit(&dialog);
    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(height);
    unitRow->addWidget(Label("unit", "m", &dialog));
    // The field here is a layout and not a widget, so the search has to go inside it to reach the
    // edit.
    form->addRow(Label("height", "&Height above Draft Reference:", &dialog), unitRow);
    // A form row given as label and field widgets.
    auto* port = new QComboBox(&dialog);
    form->addRow(Label("port", "P&ort:", &dialog), port);
    outer->addLayout(form);
    // A grid row: the next cell to the right.
    auto* grid = new QGridLayout;
    auto* bits = new QComboBox(&dialog);
    grid->addWidget(Label("bits", "&Data bits:", &dialog), 0, 0);
    grid->addWidget(bits, 0, 1);
    // Row 1 has no second cell, so this label finds no input and loses its mark, although another
    // row of the grid has one.
    grid->addWidget(Label("lone", "&Nothing after me", &dialog), 1, 0);
    outer->addLayout(grid);
    // A box: the next item, past a label.
    auto* box = new QHBoxLayout;
    auto* name = new QLineEdit(&dialog);
    box->addWidget(Label("name", "&Name:", &dialog));
    // An unmarked label between a label and its input is passed over, not taken for the input.
    box->addWidget(Label("hint", "(16 characters)", &dialog));
    box->addWidget(name);
    outer->addLayout(box);
    auto* check = new QCheckBox("&Filter", &dialog);
    outer->addWidget(check);
    // A note without an input after it, and texts that keep their ampersands.
    outer->addWidget(Label("note", "R && D notes", &dialog));
    outer->addWidget(Label("plain", "Fish & chips", &dialog));
    // In rich text the ampersand begins an entity, so stripping it would damage the markup.
    outer->addWidget(Label("rich", "<b>&amp;Bold</b>", &dialog));

    // Counts the labels with a mark and no buddy: height, port, bits, lone, name and note. The
    // check box is left out because it handles its own mnemonic.
    EXPECT_EQ(LiteralMnemonicTexts(&dialog).size(), 6);
    ApplyMnemonics(&dialog);
    auto label = [&](const char* n) { return dialog.findChild<QLabel*>(n); };
    EXPECT_EQ(label("height")->buddy(), height);
    EXPECT_EQ(label("port")->buddy(), port);
    EXPECT_EQ(label("bits")->buddy(), bits);
    EXPECT_EQ(label("name")->buddy(), name);
    EXPECT_EQ(label("lone")->buddy(), nullptr);
    EXPECT_EQ(label("lone")->text(), "Nothing after me");
    EXPECT_EQ(label("note")->text(), "R & D notes");
    EXPECT_EQ(label("plain")->text(), "Fish & chips");
    EXPECT_EQ(label("rich")->text(), "<b>&amp;Bold</b>");
    EXPECT_EQ(label("height")->text(), "&Height above Draft Reference:");
    EXPECT_EQ(check->text(), "&Filter");
    // Each of the six has by now either gained a buddy or lost its marks.
    EXPECT_TRUE(LiteralMnemonicTexts(&dialog).isEmpty()) << LiteralMnemonicTexts(&dialog).join(", ").toStdString();

    // The mnemonic moves the focus to the buddy.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_D, Qt::AltModifier);
    // Alt+D belongs to the label, which hands the focus to its buddy.
    EXPECT_EQ(QApplication::focusWidget(), bits);
}

TEST(Mnemonics, InstalledFilterFixesWindowsAsTheyAreShown)
{
    InstallMnemonicFilter(*qApp);
    QDialog dialog;
    auto* form = new QFormLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    // Qt makes the label itself here and sets no buddy, because the field is a layout; this is the
    // case the filter has to repair.
    form->addRow("&Latency:", row);
    dialog.setWindowTitle("Settings");
    // Nothing has changed yet: the filter acts when the window is shown, and is done by the time
    // show returns.
    EXPECT_EQ(LiteralMnemonicTexts(&dialog).size(), 1);
    dialog.show();
    EXPECT_TRUE(LiteralMnemonicTexts(&dialog).isEmpty());
    auto* label = qobject_cast<QLabel*>(form->itemAt(0, QFormLayout::LabelRole)->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), edit);
    EXPECT_EQ(dialog.windowTitle(), "Settings");
    QDialog untitled;
    untitled.show();
    // A window without a title is given one as it is shown, while the title set above was left
    // alone.
    EXPECT_EQ(untitled.windowTitle(), "Tamsora");
}

TEST(Mnemonics, SetTextWithOrWithoutBuddy)
{
    QWidget parent;
    QLabel label(&parent);
    QLineEdit edit(&parent);
    SetMnemonicText(&label, "&Baud rate:", &edit);
    EXPECT_EQ(label.text(), "&Baud rate:");
    EXPECT_EQ(label.buddy(), &edit);
    QLabel alone(&parent);
    SetMnemonicText(&alone, "&Baud rate:");
    // Without a buddy Qt would draw the ampersand as a plain character, so the mark is removed.
    EXPECT_EQ(alone.text(), "Baud rate:");
}

// No two controls of a window share a mnemonic: the window's own buttons keep theirs, a later
// control takes the first free letter of its text (a word start first) or none.
TEST(Mnemonics, SharedLettersGiveWayToTheButtonsKept)
{
    QDialog dialog;
    auto* form = new QFormLayout(&dialog);
    auto* name = new QLineEdit(&dialog);
    auto* number = new QLineEdit(&dialog);
    auto* nn = new QLineEdit(&dialog);
    form->addRow(Label("name", "&Name:", &dialog), name);
    form->addRow(Label("number", "&Number of beams:", &dialog), number);
    form->addRow(Label("nn", "&NN:", &dialog), nn);
    auto* filter = new QCheckBox("&Filter && smooth", &dialog);
    form->addRow(filter);
    auto* next = new QPushButton("&Next >", &dialog);
    auto* back = new QPushButton("< &Back", &dialog);
    // Greyed on purpose: a disabled button still holds its letter, so that no other control takes
    // it over.
    back->setEnabled(false);
    auto* fine = new QPushButton("&Fine", &dialog);
    form->addRow(back, next);
    form->addRow(fine);
    ApplyMnemonics(&dialog);
    // Push buttons are listed before the other controls that share their letter. B is missing
    // because only Back uses it.
    EXPECT_EQ(SharedMnemonics(&dialog).join("|").toStdString(),
              "f: Fine, Filter & smooth|n: Next >, Name:, Number of beams:, NN:");
    // The listed buttons claim B and N first, then Fine takes F as a push button, and the
    // remaining controls choose from what is left.
    MakeMnemonicsUnique(&dialog, {back, next});
    EXPECT_TRUE(SharedMnemonics(&dialog).isEmpty()) << SharedMnemonics(&dialog).join("|").toStdString();
    EXPECT_EQ(next->text(), "&Next >");
    EXPECT_EQ(back->text(), "< &Back") << "a greyed button keeps its letter";
    // N is taken and the text has no second word, so the next free letter inside the word is used.
    EXPECT_EQ(dialog.findChild<QLabel*>("name")->text(), "N&ame:");
    // After N the word starts come before the inner letters, so the o of "of" is chosen ahead of
    // the u in "Number".
    EXPECT_EQ(dialog.findChild<QLabel*>("number")->text(), "Number &of beams:") << "a word start first";
    EXPECT_EQ(dialog.findChild<QLabel*>("nn")->text(), "NN:") << "no letter left";
    // F went to Fine although Filter stands earlier in the form. The next word start is the s, and
    // the doubled ampersand stays doubled.
    EXPECT_EQ(filter->text(), "Filter && &smooth") << "a push button keeps its letter first";
    EXPECT_EQ(fine->text(), "&Fine");
    // Without buttons to keep the push buttons still go first: Next stays Alt+N.
    next->setText("&Next >");
    // Restores the clash between the label and the button, this time resolved without a list of
    // buttons to keep.
    dialog.findChild<QLabel*>("name")->setText("&Name:");
    MakeMnemonicsUnique(&dialog);
    EXPECT_EQ(next->text(), "&Next >");
    EXPECT_EQ(dialog.findChild<QLabel*>("name")->text(), "N&ame:");
}

// Under the program's filter an Alt+key that no enabled control takes types nothing: the
// greyed Back's Alt+B neither types "b" into the focused field nor moves a list.
TEST(Mnemonics, AGreyedControlsMnemonicDoesNothing)
{
    // Installed here as well, so that the test also holds when it is run by itself.
    InstallMnemonicFilter(*qApp);
    QDialog dialog;
    auto* form = new QFormLayout(&dialog);
    auto* name = new QLineEdit("Vessel", &dialog);
    auto* type = new QComboBox(&dialog);
    // Benchmark is there as the entry a stray b would jump to, so an unchanged Vessel shows that
    // the key was swallowed.
    type->addItems({"Vessel", "Benchmark", "ROV"});
    auto* depth = new QLineEdit(&dialog);
    depth->setEnabled(false);
    form->addRow(Label("name", "&Name:", &dialog), name);
    form->addRow(Label("type", "&Type:", &dialog), type);
    form->addRow(Label("depth", "&Depth:", &dialog), depth);
    auto* back = new QPushButton("< &Back", &dialog);
    back->setEnabled(false);
    int backs = 0;
    QObject::connect(back, &QPushButton::clicked, [&] { ++backs; });
    form->addRow(back);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    name->setFocus();
    // With everything selected, a b that got through would replace the whole text and could not be
    // missed.
    name->selectAll();
    QTest::keyClick(name, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(name->text(), "Vessel");
    type->setFocus();
    QTest::keyClick(type, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(type->currentText(), "Vessel");
    QTest::keyClick(type, Qt::Key_D, Qt::AltModifier);
    // The label's buddy is disabled, so Alt+D finds no taker and is swallowed like Alt+B.
    EXPECT_EQ(dialog.focusWidget(), type) << "the greyed field's label does not move the focus";
    EXPECT_EQ(backs, 0);
    // An enabled control's mnemonic still works.
    QTest::keyClick(type, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(dialog.focusWidget(), name);
}

}  // namespace mnemonics_test
