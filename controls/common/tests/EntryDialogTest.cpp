/*
 * Shows an EntryDialog with two fields and checks its focus, the Enter key and the question asked
 * before entered text is thrown away. Fixture builds and shows the dialog; a scripted prompt
 * answers the question and records it for the checks.
 */
#include "controls/common/EntryDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "platform/Prompt.h"

using namespace Zel::Controls;

namespace {

// A dialog whose first control in tab order is a button, then two fields and OK/Cancel.
struct Fixture {
    EntryDialog dialog;
    QPushButton* browse;
    QLineEdit* name;
    QLineEdit* depth;
    QDialogButtonBox* box;
    Fixture()
    {
        dialog.setWindowTitle("Node");
        auto* form = new QFormLayout(&dialog);
        // Created first and therefore first in the tab order, which Qt takes from the order of
        // creation.
        browse = new QPushButton("Browse...", &dialog);
        name = new QLineEdit("pier", &dialog);
        depth = new QLineEdit("2.5", &dialog);
        box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        form->addRow(browse);
        form->addRow("Name:", name);
        form->addRow("Depth:", depth);
        form->addRow(box);
        QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        // The fields have their text before this call, and that text counts as unchanged: the
        // untouched cases close without a question.
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }
};

TEST(EntryDialog, TheFirstInputHasTheFocusAndEnterPressesOk)
{
    Fixture f;
    EXPECT_EQ(f.dialog.focusWidget(), f.name) << "not the button before it";
    EXPECT_EQ(f.name->selectedText(), "pier");
    QTest::keyClicks(f.name, "quay");
    EXPECT_EQ(f.name->text(), "quay") << "typing replaces the selected text";
    QTest::keyClick(f.name, Qt::Key_Return);
    EXPECT_EQ(f.dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(f.dialog.isVisible());
}

// Cancel, Escape and the close button ask once something was entered; No keeps the dialog and
// what was typed, Yes discards; untouched, or typed back, nothing is asked.
TEST(EntryDialog, CancelEscapeAndCloseAskBeforeDiscarding)
{
    enum class Way { Cancel, Escape, Close, Reject };
    struct Case {
        const char* label;
        Way way;
        bool change;
        // 0 means that no answer is prepared, because no question is expected.
        int answer;
        bool closes;
    };
    const Case cases[] = {
        {"cancel untouched", Way::Cancel, false, 0, true},
        {"cancel, kept", Way::Cancel, true, Zel::IDNO, false},
        {"cancel, discarded", Way::Cancel, true, Zel::IDYES, true},
        {"escape, kept", Way::Escape, true, Zel::IDNO, false},
        {"escape untouched", Way::Escape, false, 0, true},
        {"close button, kept", Way::Close, true, Zel::IDNO, false},
        {"close button, discarded", Way::Close, true, Zel::IDYES, true},
        {"reject by the program, kept", Way::Reject, true, Zel::IDNO, false},
    };
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Questions add up in the prompt; without this the count checked below would include those
        // of the cases before.
        prompt->Clear();
        Fixture f;
        // The key is added at the end, so "2.5" becomes "2.50". The number is the same, but the
        // text differs, and that counts as a change.
        if (c.change)
            QTest::keyClicks(f.depth, "0");
        if (c.answer)
            prompt->Push(c.answer);
        switch (c.way) {
        case Way::Cancel: f.box->button(QDialogButtonBox::Cancel)->click(); break;
        case Way::Escape: QTest::keyClick(f.depth, Qt::Key_Escape); break;
        case Way::Close: f.dialog.close(); break;
        case Way::Reject: f.dialog.reject(); break;
        }
        // One question, not two, also where one way out leads into another: QDialog handles Escape
        // and the close button through reject().
        ASSERT_EQ(prompt->Questions().size(), c.change ? 1u : 0u);
        if (c.change) {
            EXPECT_EQ(prompt->Questions()[0].text, DiscardQuestion());
            EXPECT_EQ(prompt->Questions()[0].caption, "Node");
        }
        EXPECT_EQ(f.dialog.isVisible(), !c.closes);
        EXPECT_EQ(f.depth->text(), c.change ? "2.50" : "2.5");
    }
    prompt->Clear();
    Fixture f;
    // Going back to the first text leaves nothing to ask about: the values are compared, and a
    // change in between is not remembered.
    f.name->setText("quay");
    f.name->setText("pier");
    EXPECT_FALSE(f.dialog.hasChanges()) << "typed back";
    // Makes the dialog count as changed although both fields show what they started with.
    f.dialog.markChanged();
    EXPECT_TRUE(f.dialog.hasChanges());
    f.dialog.discard();
    EXPECT_FALSE(f.dialog.isVisible());
    EXPECT_TRUE(prompt->Questions().empty()) << "discard() does not ask";
    Zel::SetPrompt(nullptr);
}

}  // namespace
