#pragma once
// The progress dialog of long loops on the user-interface thread: modeless,
// it disables its owner while it lives, keeps the windows responsive by
// processing events on every call and raises a cancel flag on Cancel (the
// loop decides to stop).
#include <QDialog>
#include <QPointer>

#include "object-editors/core/Progress.h"

class QLabel;
class QProgressBar;

namespace Zel::ObjectEditors {

class ProgressDialog : public QDialog, public IProgress {
public:
    // An empty caption gives "Importing points from PRO file...".
    explicit ProgressDialog(QWidget* owner, const QString& caption = {});
    ~ProgressDialog() override;

    void SetRange(int lower, int upper) override;
    int SetPos(int position) override;
    bool CheckCancel() override;

    QString percentText() const;

protected:
    void reject() override;  // Cancel and Escape: only the flag
    void closeEvent(QCloseEvent* event) override;

private:
    void pump();
    ProgressState m_state;
    QProgressBar* m_bar = nullptr;
    QLabel* m_percent = nullptr;
    QPointer<QWidget> m_owner;
    bool m_ownerDisabled = false;
};

}  // namespace Zel::ObjectEditors
