#pragma once
// Drives a sheet the way a user does, without a display: sets controls by
// object name, presses Back, Next, Finish and Cancel, and reads back the
// active page, the title and the buttons. ScriptedSheetRun runs a script on
// the next sheet that is opened modally, for code that opens its own sheet.
#include <QString>
#include <QWidget>

#include <functional>

#include "controls/core/SheetProtocol.h"

namespace Zel::Controls {

class WizardPage;
class WizardSheet;

class SheetHarness {
public:
    // Shows the sheet (not modally) when it is not shown yet.
    explicit SheetHarness(WizardSheet& sheet);

    WizardSheet& sheet() const { return m_sheet; }

    // The control of that object name: on the active page first, else anywhere in the sheet.
    QWidget* control(const QString& name) const;
    template <typename T>
    T* control(const QString& name) const
    {
        return qobject_cast<T*>(control(name));
    }

    // Each returns false when the control is missing, of another kind, disabled or
    // lacks the entry.
    bool setText(const QString& name, const QString& text);
    bool setChecked(const QString& name, bool checked);
    bool selectData(const QString& name, int data);
    bool selectIndex(const QString& name, int index);
    QString text(const QString& name) const;

    // Presses a button as the user does (nothing when it is disabled). Back,
    // Next return whether another page became active; Finish and Cancel
    // whether the sheet closed.
    bool back();
    bool next();
    bool finish();
    // Cancel as a user who confirms the discard when asked; discardAsked() tells whether it was.
    bool cancel();
    bool discardAsked() const { return m_discardAsked; }

    int activePage() const;
    WizardPage* page() const;
    QString title() const;
    WizardButtons buttons() const;
    bool finished() const;
    bool closed() const;

private:
    bool press(const char* button);
    WizardSheet& m_sheet;
    bool m_discardAsked = false;
};

// While it lives, the next sheet shown runs `script` once the event loop
// runs; a sheet the script leaves open is cancelled.
class ScriptedSheetRun {
public:
    explicit ScriptedSheetRun(std::function<void(SheetHarness&)> script);
    ~ScriptedSheetRun();
    ScriptedSheetRun(const ScriptedSheetRun&) = delete;
    ScriptedSheetRun& operator=(const ScriptedSheetRun&) = delete;

    bool ran() const { return *m_ran; }
    // The script left the sheet open (it was cancelled for it).
    bool leftOpen() const { return *m_leftOpen; }

private:
    std::shared_ptr<bool> m_ran = std::make_shared<bool>(false);
    std::shared_ptr<bool> m_leftOpen = std::make_shared<bool>(false);
};

}  // namespace Zel::Controls
