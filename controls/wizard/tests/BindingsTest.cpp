/*
 * Binds line edits to plain numbers, types text the bindings must refuse, and checks what the user
 * is told and that the bound values stay put. A scripted prompt records each question, so a test
 * can read its exact wording. The first test puts one bad entry at a time into a page of six
 * fields; the second takes a single float field past the range of its type, with and without
 * validation.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <memory>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "platform/Prompt.h"

using namespace Zel::Controls;

namespace {

// Each default lies inside the limits Page binds it with, so in a case only the field overwritten
// there can fail.
struct Values {
    std::int32_t port = 4001;
    double latency = 0.25;
    float rate = 10;
    std::int32_t slot = 3;
    double offset = -1;
    double cell = 7.5;
};

// Fields named each way a page names them: a buddy label with a mnemonic, a
// form row, a form row holding the edit beside its unit, a grid row, a grid
// cell beside a check box named at bind time and an edit without any label.
class Page : public QWidget {
public:
    // The bindings write into v later, when toModel runs, so v must outlive the page.
    explicit Page(Values& v)
    {
        auto* form = new QFormLayout(this);
        port = Edit("port");
        auto* portLabel = new QLabel("P&ort number:", this);
        portLabel->setBuddy(port);
        form->addRow(portLabel, port);
        latency = Edit("latency");
        form->addRow("&Latency:", latency);
        rate = Edit("rate");
        auto* rateRow = new QHBoxLayout;
        rateRow->addWidget(rate);
        rateRow->addWidget(new QLabel("Hz", this));
        // Unlike the string row above, a row whose field is a layout gets no buddy from Qt, so the
        // name must be found through the row.
        form->addRow(new QLabel("Update &rate:", this), rateRow);
        auto* grid = new QGridLayout;
        offset = Edit("offset");
        grid->addWidget(new QLabel("Offset &X:", this), 0, 0);
        grid->addWidget(offset, 0, 1);
        grid->addWidget(new QLabel("m", this), 0, 2);
        cell = Edit("cell");
        grid->addWidget(new QCheckBox("Status 1", this), 1, 0);
        grid->addWidget(cell, 1, 1);
        grid->addWidget(new QLabel("m", this), 1, 2);
        form->addRow(grid);
        slot = Edit("slot");
        form->addRow(slot);
        // named() applies to the binding just before it, here cell, so its place in the chain
        // matters. Its ampersand is literal and shows in the message, while those in the labels
        // mark mnemonics and drop out.
        bind.integer(port, v.port, 1, 65535)
            .real(latency, v.latency, 0, 10)
            .real(rate, v.rate, 0.1, 100, 0, RealFieldMessage())
            .real(offset, v.offset, -100, 100)
            .real(cell, v.cell, -100, 100)
            .named("Draft & trim")
            .integer(slot, v.slot, 0, 8);
        // Left blank, the other fields would be refused too, and a case would no longer test just
        // its own entry.
        bind.toView();
    }
    QLineEdit* Edit(const char* name)
    {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    }
    Bindings bind;
    QLineEdit *port, *latency, *rate, *offset, *cell, *slot;
};

}  // namespace

TEST(Bindings, EveryRefusedValueNamesItsFieldKeepsTheFocusAndChangesNothing)
{
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    // Text must be read whole: 56ab02 does not pass as 56. 1e400 overflows a double and
    // 12345678901234567890 a signed 64-bit integer, yet both get the plain range message; the
    // comma adds the hint about the separator.
    const struct {
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {
        {"port", "56ab02", "Port number: please enter an integer between 1 and 65535."},
        {"port", "0", "Port number: please enter an integer between 1 and 65535."},
        {"latency", "1,5", "Latency: please enter a number between 0 and 10, with \".\" as the decimal separator."},
        {"latency", "1e400", "Latency: please enter a number between 0 and 10."},
        {"latency", "11", "Latency: please enter a number between 0 and 10."},
        {"rate", "", "Update rate: please enter a number between 0.1 and 100."},
        {"port", "12345678901234567890", "Port number: please enter an integer between 1 and 65535."},
        {"offset", "1e3", "Offset X: please enter a number between -100 and 100."},
        {"cell", "x", "Draft & trim: please enter a number between -100 and 100."},
        {"slot", "9", "Please enter an integer between 0 and 8."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.text + "\"");
        Values v;
        Page page(v);
        page.show();
        page.activateWindow();
        prompt->Clear();
        auto* edit = page.findChild<QLineEdit*>(c.field);
        edit->setText(c.text);
        EXPECT_FALSE(page.bind.toModel(true));
        ASSERT_EQ(prompt->Questions().size(), 1u);
        EXPECT_EQ(prompt->Questions()[0].text, c.message);
        EXPECT_EQ(page.bind.failedControl(), edit);
        // Qt returns the child last asked to take the focus, so this does not depend on the window
        // being active.
        EXPECT_EQ(page.focusWidget(), edit);
        const Values before;
        EXPECT_EQ(v.port, before.port);
        EXPECT_EQ(v.latency, before.latency);
        EXPECT_EQ(v.rate, before.rate);
        EXPECT_EQ(v.offset, before.offset);
        EXPECT_EQ(v.cell, before.cell);
        EXPECT_EQ(v.slot, before.slot);
    }
    Zel::SetPrompt(nullptr);
}

// A single-precision field without limits of its own still refuses what its record cannot
// hold: checked, by name; left with Back, by keeping the old value (never +inf).
TEST(Bindings, AFloatFieldRefusesWhatAFloatCannotHold)
{
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    QWidget page;
    auto* form = new QFormLayout(&page);
    auto* x = new QLineEdit(&page);
    form->addRow("&X:", x);
    float value = 2.5f;
    Bindings bind;
    // These limits are far wider than a float, whose largest value is about 3.4e38, so 1e39 lies
    // within them and must be refused for the field's type.
    bind.real(x, value, -1e300, 1e300, 0, RealFieldMessage());
    for (const char* typed : {"1e39", "99999999999999999999999999999999999999999", "inf"}) {
        SCOPED_TRACE(typed);
        prompt->Clear();
        x->setText(typed);
        EXPECT_FALSE(bind.toModel(true));
        ASSERT_EQ(prompt->Questions().size(), 1u);
        EXPECT_EQ(prompt->Questions()[0].text.rfind("X: please enter a number between", 0), 0u);
        EXPECT_TRUE(bind.toModel(false));
        EXPECT_EQ(value, 2.5f);
    }
    // Still below the float's ceiling, so it is stored, rounded to the nearest float; hence the
    // comparison with 1e38f.
    x->setText("1e38");
    EXPECT_TRUE(bind.toModel(true));
    EXPECT_EQ(value, 1e38f);
    Zel::SetPrompt(nullptr);
}
