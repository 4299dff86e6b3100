#include "controls/wizard/WizardSheet.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/common/ContentFit.h"
#include "controls/common/EntryDialog.h"
#include "controls/common/Mnemonics.h"
#include "controls/common/ScreenFit.h"
#include "controls/wizard/WizardPage.h"
#include "platform/Prompt.h"

namespace Zel::Controls {

namespace {

std::function<void(WizardSheet&)>& OpenHook()
{
    static std::function<void(WizardSheet&)> hook;
    return hook;
}

constexpr const char* kButtonText = "sheetButtonText";

QPushButton* MakeButton(const QString& text, const char* name, QHBoxLayout* row, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setProperty(kButtonText, text);  // its own mnemonic, given back whenever a page comes
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

// The frame of the pages: as large as the page it shows asks, up to a limit
// (the room the screen leaves), and scrolled beyond it. Within the limit the
// sheet follows the page's minimum size as it grows.
class PageScroll final : public QScrollArea {
public:
    explicit PageScroll(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName("pageScroll");
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
    }
    void setLimit(const QSize& limit)
    {
        if (limit != m_limit) {
            m_limit = limit;
            updateGeometry();
        }
    }
    QSize sizeHint() const override { return pageSize(widget() ? widget()->sizeHint() : QSize()); }
    QSize minimumSizeHint() const override
    {
        QSize least = widget() ? widget()->minimumSizeHint() : QSize();
        // Wrapped texts take their lines at the page's narrowest.
        if (widget() && widget()->hasHeightForWidth())
            least.setHeight(std::max(least.height(), widget()->heightForWidth(least.width())));
        const QSize page = pageSize(least);
        return m_limit.isValid() ? page.boundedTo(m_limit) : page;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A page whose minimum grew (lists filled, rows shown) lets the sheet grow with it.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    QSize pageSize(const QSize& page) const
    {
        const int f = 2 * frameWidth();
        return page.expandedTo(QSize(0, 0)) + QSize(f, f);
    }
    QSize m_limit;
};

}  // namespace

WizardSheet::WizardSheet(Mode mode, QWidget* parent) : QDialog(parent), m_mode(mode)
{
    setObjectName("sheet");
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    if (mode == Mode::Wizard) {
        m_scroll = new PageScroll(this);
        m_stack = new QStackedWidget;
        m_stack->setObjectName("pages");
        m_scroll->setWidget(m_stack);
        layout->addWidget(m_scroll, 1);
        m_back = MakeButton(tr("< &Back"), "back", row, this);
        m_next = MakeButton(tr("&Next >"), "next", row, this);
        m_finish = MakeButton(tr("&Finish"), "finish", row, this);
        m_cancel = MakeButton(tr("Cancel"), "cancel", row, this);
        connect(m_back, &QPushButton::clicked, this, &WizardSheet::pressBack);
        connect(m_next, &QPushButton::clicked, this, &WizardSheet::pressNext);
        connect(m_finish, &QPushButton::clicked, this, &WizardSheet::pressFinish);
        m_next->setDefault(true);
    } else {
        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName("pages");
        layout->addWidget(m_tabs, 1);
        m_ok = MakeButton(tr("OK"), "ok", row, this);
        m_cancel = MakeButton(tr("Cancel"), "cancel", row, this);
        m_apply = MakeButton(tr("&Apply"), "apply", row, this);
        connect(m_ok, &QPushButton::clicked, this, &WizardSheet::pressOk);
        connect(m_apply, &QPushButton::clicked, this, &WizardSheet::pressApply);
        connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
            if (m_switchingTab)
                return;
            // Leaving a tab takes its values with checks; a failure keeps it.
            WizardPage* leaving = activePage();
            if (leaving && index != m_list.ActiveIndex() && !leaving->save(true)) {
                m_switchingTab = true;
                m_tabs->setCurrentIndex(m_list.ActiveIndex());
                m_switchingTab = false;
                return;
            }
            showPage(index);
        });
        m_ok->setDefault(true);
    }
    connect(m_cancel, &QPushButton::clicked, this, &WizardSheet::pressCancel);
    layout->addLayout(row);
}

WizardSheet::~WizardSheet() = default;

void WizardSheet::registerPage(WizardPage* page)
{
    if (!page)
        return;
    auto it = m_pages.find(page->pageId());
    if (it != m_pages.end() && it->second != page) {
        delete it->second;
        m_pages.erase(it);
    }
    page->m_sheet = this;
    page->m_host = this;
    page->setParent(this);
    page->hide();
    m_pages[page->pageId()] = page;
}

void WizardSheet::addPage(WizardPage* page)
{
    registerPage(page);
    std::vector<int> ids = m_list.Pages();
    ids.push_back(page->pageId());
    setPages(ids);
}

void WizardSheet::setPages(const std::vector<int>& ids)
{
    std::vector<int> shown;
    for (int id : ids) {
        if (!m_pages.count(id))
            registerPage(makePage(id));
        if (m_pages.count(id) && std::find(shown.begin(), shown.end(), id) == shown.end())
            shown.push_back(id);
    }
    const int before = m_list.Active();
    m_list.SetPages(shown);
    if (m_stack) {
        while (m_stack->count())
            m_stack->removeWidget(m_stack->widget(0));
        for (int id : shown)
            m_stack->addWidget(m_pages[id]);
        if (WizardPage* p = activePage())
            m_stack->setCurrentWidget(p);
    } else {
        m_switchingTab = true;
        while (m_tabs->count())
            m_tabs->removeTab(0);
        for (int id : shown)
            m_tabs->addTab(m_pages[id], m_pages[id]->caption());
        m_tabs->setCurrentIndex(m_list.ActiveIndex());
        m_switchingTab = false;
    }
    for (auto& [id, p] : m_pages)
        if (std::find(shown.begin(), shown.end(), id) == shown.end())
            p->hide();
    // A list that lost its active page shows its first page (once the sheet runs).
    if (isVisible() && m_list.Active() != before && m_list.Active() >= 0)
        showPage(m_list.ActiveIndex());
}

WizardPage* WizardSheet::page(int id) const
{
    auto it = m_pages.find(id);
    return it == m_pages.end() ? nullptr : it->second;
}

WizardPage* WizardSheet::activePage() const { return page(m_list.Active()); }

bool WizardSheet::setActivePage(int id)
{
    const int index = m_list.IndexOf(id);
    if (index < 0)
        return false;
    showPage(index);
    return true;
}

void WizardSheet::showPage(int index)
{
    if (!m_list.Activate(index))
        return;
    WizardPage* p = activePage();
    if (m_stack) {
        m_stack->setCurrentWidget(p);
    } else if (m_tabs->currentIndex() != index) {
        m_switchingTab = true;
        m_tabs->setCurrentIndex(index);
        m_switchingTab = false;
    }
    p->show();
    if (m_list.TakeFirstActivation(p->pageId()))
        p->initOnce();
    if (std::find(m_visited.begin(), m_visited.end(), p->pageId()) == m_visited.end())
        m_visited.push_back(p->pageId());
    setWindowTitle(p->caption());
    p->activate();
    // Pages set their texts up when they come; their labels' mnemonics follow.
    ApplyMnemonics(p);
    // The sheet's buttons keep their letters (Alt+N is Next) whatever a page held before; the
    // page's controls give way.
    for (QPushButton* b : {m_back, m_next, m_finish, m_cancel, m_ok, m_apply})
        if (b)
            b->setText(b->property(kButtonText).toString());
    MakeMnemonicsUnique(this, {m_back, m_next, m_finish, m_cancel, m_ok, m_apply});
    SizeCombosToContents(p);
    fitToContents();
    takeInitialState(p, false);
    focusFirstInput(p);
}

void WizardSheet::fitToContents()
{
    if (!isVisible())
        return;
    // The first page shown sets the size (rows it hides take no room); a later
    // page that needs more room makes the sheet grow, never shrink.
    // Rows the page hid or showed just now are still counted as they were until the layouts
    // hear of it: the layouts' cached sizes of every widget go, and the layouts are redone.
    for (QWidget* w : findChildren<QWidget*>())
        w->updateGeometry();
    for (QLayout* l : findChildren<QLayout*>())
        l->invalidate();
    // The sheet's minimum size follows its layout only once the layout is redone.
    if (layout())
        layout()->activate();
    // No larger than the screen: the page scrolls, with room for its scroll bar.
    const QSize room = AvailableClientSize(*this);
    if (m_scroll && room.isValid() && !room.isEmpty()) {
        // What the sheet needs around its pages: margins and the row of buttons.
        auto* scroll = static_cast<PageScroll*>(m_scroll);
        scroll->setLimit({});
        const QSize around = sizeHint() - scroll->sizeHint();
        scroll->setLimit(room - around);
        if (layout())
            layout()->activate();
    }
    QSize hint = sizeHint().expandedTo(minimumSizeHint());
    if (room.isValid() && !room.isEmpty()) {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        if (hint.height() > room.height())
            hint.rwidth() += bar;
        if (hint.width() > room.width())
            hint.rheight() += bar;
        hint = hint.boundedTo(room);
    }
    if (!m_fitted) {
        m_fitted = true;
        resize(hint);
    } else if (hint.width() > width() || hint.height() > height()) {
        resize(size().expandedTo(hint));
    }
    KeepWindowInsideScreen(*this);
}

void WizardSheet::focusFirstInput(WizardPage* page)
{
    // Every page its first input (Enter presses the default button there); a page without one
    // the default button.
    if (QWidget* input = FirstInput(page))
        FocusInput(input);
    else if (m_mode == Mode::Wizard)
        (m_next->isEnabled() ? m_next : m_finish)->setFocus(Qt::OtherFocusReason);
}

void WizardSheet::updateDefaultButton()
{
    if (m_mode != Mode::Wizard)
        return;
    // Enter presses Next while there is one, Finish after it.
    const bool finishFirst = !m_next->isEnabled() && m_finish->isEnabled();
    m_next->setDefault(!finishFirst);
    m_finish->setDefault(finishFirst);
}

void WizardSheet::takeInitialState(WizardPage* page, bool again)
{
    if (again || !m_initialState.count(page->pageId()))
        m_initialState[page->pageId()] = EntryState(page);
}

bool WizardSheet::hasChanges() const
{
    if (m_changed)
        return true;
    for (const auto& [id, state] : m_initialState) {
        const WizardPage* p = page(id);
        if (p && EntryState(p) != state)
            return true;
    }
    return false;
}

bool WizardSheet::confirmDiscard() { return !hasChanges() || ConfirmDiscard(*this); }

void WizardSheet::keyPressEvent(QKeyEvent* event)
{
    // Escape that no control took (a closed list, a field): the sheet asks before it discards.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        if (confirmDiscard())
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WizardSheet::closeEvent(QCloseEvent* event)
{
    if (isVisible() && !confirmDiscard()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void WizardSheet::setButtons(bool back, bool next, bool finish)
{
    if (m_mode != Mode::Wizard)
        return;
    QWidget* focused = focusWidget();
    m_back->setEnabled(back);
    m_next->setEnabled(next);
    m_finish->setEnabled(finish);
    updateDefaultButton();
    // A button that lost the focus by being disabled hands it to the default button, not to Cancel.
    if (focused && (focused == m_back || focused == m_next || focused == m_finish) && !focused->isEnabled())
        (m_next->isEnabled() ? m_next : m_finish)->setFocus(Qt::OtherFocusReason);
}

WizardButtons WizardSheet::buttons() const
{
    if (m_mode != Mode::Wizard)
        return {};
    return {m_back->isEnabled(), m_next->isEnabled(), m_finish->isEnabled()};
}

void WizardSheet::setTitleText(const QString& text) { setWindowTitle(text); }

void WizardSheet::setOpenHook(std::function<void(WizardSheet&)> hook) { OpenHook() = std::move(hook); }

void WizardSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first showing activates the page the list starts at.
    if (m_visited.empty() && m_list.Count() > 0)
        showPage(std::max(m_list.ActiveIndex(), 0));
    if (OpenHook()) {
        auto hook = std::move(OpenHook());
        OpenHook() = nullptr;
        QTimer::singleShot(0, this, [this, hook] { hook(*this); });
    }
}

void WizardSheet::pressBack()
{
    WizardPage* p = activePage();
    if (!p || (m_back && !m_back->isEnabled()))
        return;
    const int target = m_list.TargetOfBack(p->back());
    if (target >= 0)
        showPage(target);
}

void WizardSheet::pressNext()
{
    WizardPage* p = activePage();
    if (!p || (m_next && !m_next->isEnabled()))
        return;
    const int target = m_list.TargetOfNext(p->next());
    if (target >= 0)
        showPage(target);
}

void WizardSheet::pressFinish()
{
    WizardPage* p = activePage();
    if (!p || (m_finish && !m_finish->isEnabled()))
        return;
    if (!p->finish())
        return;
    m_finished = true;
    accept();
}

void WizardSheet::pressCancel()
{
    if (confirmDiscard())
        reject();
}

void WizardSheet::reject()
{
    m_finished = false;
    onCancel();
    QDialog::reject();
}

bool WizardSheet::applyAll()
{
    // The active page first, then every other page that was shown, in list order.
    WizardPage* active = activePage();
    if (active && !active->save(true))
        return false;
    for (int id : m_list.Pages()) {
        WizardPage* p = page(id);
        if (p == active || std::find(m_visited.begin(), m_visited.end(), id) == m_visited.end())
            continue;
        if (!p->save(true)) {
            showPage(m_list.IndexOf(id));
            return false;
        }
    }
    return true;
}

void WizardSheet::pressOk()
{
    if (!applyAll())
        return;
    m_finished = true;
    accept();
}

void WizardSheet::pressApply()
{
    // What was applied is kept: Escape asks only about what comes after.
    if (!applyAll())
        return;
    m_changed = false;
    for (auto& [id, state] : m_initialState)
        if (WizardPage* p = page(id))
            state = EntryState(p);
}

void EnableWizardButtons(WizardSheet& sheet, bool back, bool next, bool finish)
{
    sheet.setButtons(back, next, finish);
}

void ArrangeWizardButtonsWithFinish(WizardSheet& sheet)
{
    // The sheet's row holds Back, Next, Finish and Cancel side by side from
    // the start; Finish is only made visible.
    if (auto* finish = sheet.findChild<QPushButton*>("finish"))
        finish->setVisible(true);
}

}  // namespace Zel::Controls
