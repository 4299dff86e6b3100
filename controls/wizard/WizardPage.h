#pragma once
// A page of a WizardSheet. The sheet calls initOnce() before a page's first
// activation (and again after the page list was rebuilt), activate() every
// time the page becomes active, and back(), next() or finish() when the user
// leaves it. A page enables the sheet's buttons itself (setWizardButtons).
#include <QString>
#include <QWidget>

#include "controls/core/SheetProtocol.h"
#include "controls/wizard/PageHost.h"

namespace Zel::Controls {

class WizardSheet;

class WizardPage : public QWidget {
    Q_OBJECT
public:
    WizardPage(int id, const QString& caption, QWidget* parent = nullptr);

    int pageId() const { return m_id; }
    // The dialog caption, shown in the sheet's title bar while the page is active.
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }

    // Sets the controls up once per page list.
    virtual void initOnce() {}
    // Enables the buttons and loads the controls; by default the buttons by
    // the page's place in the list.
    virtual void activate();
    // Back leaves without saving; pages that keep what was entered save
    // without checks and go.
    virtual Leave back() { return Leave::go(); }
    // Next and Finish save with checks and stay when they fail.
    virtual Leave next() { return save(true) ? Leave::go() : Leave::stay(); }
    virtual bool finish() { return save(true); }
    // Takes the controls' values into the working copy; with `validate`,
    // checks them first and changes nothing when one fails.
    virtual bool save(bool validate) { return true; }

    // The sheet the page is shown in (null before it is added).
    WizardSheet* sheet() const { return m_sheet; }

protected:
    // The buttons of the sheet (Back, Next, Finish), enabled or not.
    void setWizardButtons(bool back, bool next, bool finish);
    // The buttons by the page's place in the list.
    void setStandardButtons();

private:
    friend class WizardSheet;
    int m_id;
    QString m_caption;
    WizardSheet* m_sheet = nullptr;
    PageHost* m_host = nullptr;  // the same sheet, as far as the page needs it
};

}  // namespace Zel::Controls
