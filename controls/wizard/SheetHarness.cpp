#include "controls/wizard/SheetHarness.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controls/common/EntryDialog.h"
#include "controls/wizard/WizardPage.h"
#include "controls/wizard/WizardSheet.h"
#include "platform/Prompt.h"

namespace Zel::Controls {

namespace {

// Answers the discard question Yes and hands every other question on.
class DiscardingPrompt final : public IPrompt {
public:
    explicit DiscardingPrompt(std::shared_ptr<IPrompt> inner) : m_inner(std::move(inner)) {}
    int Show(const std::string& text, const std::string& caption, unsigned style) override
    {
        if (text == DiscardQuestion()) {
            ++asked;
            return IDYES;
        }
        return m_inner ? m_inner->Show(text, caption, style) : DefaultAnswer(style);
    }
    PromptAnswer ShowButtons(const PromptRequest& request) override
    {
        return m_inner ? m_inner->ShowButtons(request) : IPrompt::ShowButtons(request);
    }
    int asked = 0;

private:
    std::shared_ptr<IPrompt> m_inner;
};

}  // namespace

SheetHarness::SheetHarness(WizardSheet& sheet) : m_sheet(sheet)
{
    if (!m_sheet.isVisible() && m_sheet.result() == 0)
        m_sheet.show();
}

QWidget* SheetHarness::control(const QString& name) const
{
    if (WizardPage* p = m_sheet.activePage())
        if (auto* w = p->findChild<QWidget*>(name))
            return w;
    return m_sheet.findChild<QWidget*>(name);
}

bool SheetHarness::setText(const QString& name, const QString& text)
{
    QWidget* w = control(name);
    if (!w || !w->isEnabled())
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
        emit edit->textEdited(text);
        emit edit->editingFinished();
        return true;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->setPlainText(text);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable()) {
        combo->setEditText(text);
        return true;
    }
    return false;
}

bool SheetHarness::setChecked(const QString& name, bool checked)
{
    auto* b = control<QAbstractButton>(name);
    if (!b || !b->isEnabled() || !b->isCheckable())
        return false;
    if (b->isChecked() != checked)
        b->click();
    return b->isChecked() == checked;
}

bool SheetHarness::selectData(const QString& name, int data)
{
    auto* combo = control<QComboBox>(name);
    if (!combo || !combo->isEnabled())
        return false;
    const int index = combo->findData(data);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
}

bool SheetHarness::selectIndex(const QString& name, int index)
{
    auto* combo = control<QComboBox>(name);
    if (!combo || !combo->isEnabled() || index < -1 || index >= combo->count())
        return false;
    combo->setCurrentIndex(index);
    if (index >= 0)
        emit combo->activated(index);
    return true;
}

QString SheetHarness::text(const QString& name) const
{
    QWidget* w = control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (w)
        return w->property("text").toString();
    return {};
}

bool SheetHarness::press(const char* name)
{
    auto* b = m_sheet.findChild<QPushButton*>(name);
    if (!b || !b->isEnabled() || !m_sheet.isVisible())
        return false;
    b->click();
    return true;
}

bool SheetHarness::back()
{
    const int before = activePage();
    return press("back") && activePage() != before;
}

bool SheetHarness::next()
{
    const int before = activePage();
    return press("next") && activePage() != before;
}

bool SheetHarness::finish() { return press("finish") && closed(); }

bool SheetHarness::cancel()
{
    auto previous = SetPrompt(nullptr);
    auto discarding = std::make_shared<DiscardingPrompt>(previous);
    SetPrompt(discarding);
    const bool pressed = press("cancel");
    SetPrompt(previous);
    m_discardAsked = discarding->asked > 0;
    return pressed && closed();
}

int SheetHarness::activePage() const
{
    WizardPage* p = m_sheet.activePage();
    return p ? p->pageId() : -1;
}

WizardPage* SheetHarness::page() const { return m_sheet.activePage(); }

QString SheetHarness::title() const { return m_sheet.windowTitle(); }

WizardButtons SheetHarness::buttons() const { return m_sheet.buttons(); }

bool SheetHarness::finished() const { return m_sheet.finished(); }

bool SheetHarness::closed() const { return !m_sheet.isVisible(); }

ScriptedSheetRun::ScriptedSheetRun(std::function<void(SheetHarness&)> script)
{
    auto ran = m_ran;
    auto leftOpen = m_leftOpen;
    WizardSheet::setOpenHook([script = std::move(script), ran, leftOpen](WizardSheet& sheet) {
        *ran = true;
        SheetHarness harness(sheet);
        if (script)
            script(harness);
        if (sheet.isVisible()) {
            *leftOpen = true;
            sheet.reject();
        }
    });
}

ScriptedSheetRun::~ScriptedSheetRun() { WizardSheet::setOpenHook(nullptr); }

}  // namespace Zel::Controls
