#pragma once
// A sheet of pages: in wizard mode one page at a time with Back, Next,
// Finish and Cancel in one row; in tab mode (property sheets) the pages as
// tabs with OK, Cancel and Apply. The sheet owns its pages; the list of pages
// shown can be rebuilt while it runs. Pages decide the buttons and where a
// move goes (see WizardPage).
//
// The sheet fits the available area of its screen: a page taller or wider
// than that is scrolled inside the sheet, and the sheet opens inside the
// area. Each page that becomes active gives its first input the focus; Enter
// presses Next while it is enabled, else Finish. Cancel, Escape and the
// window's close button ask before discarding what was entered (no question
// when nothing changed); reject() discards without asking.
#include <QDialog>
#include <QString>

#include <functional>
#include <map>
#include <vector>

#include "controls/core/SheetProtocol.h"
#include "controls/wizard/PageHost.h"

class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabWidget;

namespace Zel::Controls {

class WizardPage;

class WizardSheet : public QDialog, public PageHost {
    Q_OBJECT
public:
    enum class Mode { Wizard, Tabs };
    explicit WizardSheet(Mode mode = Mode::Wizard, QWidget* parent = nullptr);
    ~WizardSheet() override;

    Mode mode() const { return m_mode; }

    // Takes a page into the sheet without showing it; a page with the id of
    // one held already replaces it.
    void registerPage(WizardPage* page);
    // Registers the page and appends it to the list shown.
    void addPage(WizardPage* page);
    // The pages shown, by id: registered pages, and those makePage makes for
    // ids not registered yet. The active page stays active when the list
    // holds it; every other page of the old list sets itself up again at its
    // next activation.
    void setPages(const std::vector<int>& ids);
    std::vector<int> pages() const { return m_list.Pages(); }
    WizardPage* page(int id) const;
    WizardPage* activePage() const;
    int activeIndex() const override { return m_list.ActiveIndex(); }
    int pageCount() const override { return m_list.Count(); }
    // Makes the page with that id active without leaving the current one.
    bool setActivePage(int id);

    // The wizard buttons (Back, Next, Finish), enabled or not; nothing else
    // of them changes.
    void setButtons(bool back, bool next, bool finish) override;
    WizardButtons buttons() const;
    // The title bar text.
    void setTitleText(const QString& text);

    // True after the sheet closed with Finish (or OK).
    bool finished() const { return m_finished; }

    // Whether anything was entered: a control of a page shown differs from
    // what it held when the page was first shown, or a page said so.
    bool hasChanges() const;
    // For changes made outside the pages' controls (a dialog a page opened).
    void markChanged() { m_changed = true; }

    // Called (once, through the event loop) when the next sheet is shown:
    // lets tests drive a sheet that runs modally.
    static void setOpenHook(std::function<void(WizardSheet&)> hook);

public slots:
    void pressBack();
    void pressNext();
    void pressFinish();
    void pressCancel();
    // Tab mode.
    void pressOk();
    void pressApply();
    // Ends the sheet as Cancel does, without asking: onCancel(), then the dialog ends.
    void reject() override;

protected:
    // Called on Cancel before the sheet closes.
    virtual void onCancel() {}
    // Makes the page of an id that a list of pages holds and no page was
    // registered for (none by default); the sheet registers and keeps it.
    virtual WizardPage* makePage(int /*id*/) { return nullptr; }
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showPage(int index);
    void fitToContents();
    void focusFirstInput(WizardPage* page);
    void updateDefaultButton();
    bool applyAll();
    // Asks before changes are discarded; true when the sheet may close.
    bool confirmDiscard();
    void takeInitialState(WizardPage* page, bool again);

    Mode m_mode;
    std::map<int, WizardPage*> m_pages;
    SheetPages m_list;
    std::vector<int> m_visited;
    bool m_finished = false;
    bool m_switchingTab = false;
    bool m_fitted = false;
    bool m_changed = false;
    std::map<int, QString> m_initialState;  // page id: its controls' values when first shown
    QScrollArea* m_scroll = nullptr;
    QStackedWidget* m_stack = nullptr;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_finish = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_apply = nullptr;
};

// The wizard page helpers: Back, Next and Finish enabled in one call (their
// places and visibility stay), and the buttons laid out so that all three
// stand in a row before Cancel (the sheet's own layout; calling it again
// changes nothing).
void EnableWizardButtons(WizardSheet& sheet, bool back, bool next, bool finish);
void ArrangeWizardButtonsWithFinish(WizardSheet& sheet);

}  // namespace Zel::Controls
