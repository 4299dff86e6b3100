#pragma once
// The Qt face of the message box with the program's own buttons: shows a
// PromptRequest (controls/core/MessageBoxRules.h builds it from the flags). A Qt
// prompt answers IPrompt::ShowButtons with RunMessageBoxDialog.
#include <QDialog>

#include "platform/Prompt.h"

class QCheckBox;

// Object names: "icon", "message", "button<id>" (e.g. "button6" for Yes), "checkBox".
class MessageBoxDialog : public QDialog {
    Q_OBJECT
public:
    MessageBoxDialog(const Zel::PromptRequest& request, QWidget* parent = nullptr);
    // The button that closed the box and the check box's state.
    Zel::PromptAnswer answer() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void finishWith(int id);
    int m_escapeAnswer = 0;
    int m_answer = 0;
    QCheckBox* m_check = nullptr;
};

Zel::PromptAnswer RunMessageBoxDialog(QWidget* parent, const Zel::PromptRequest& request);
