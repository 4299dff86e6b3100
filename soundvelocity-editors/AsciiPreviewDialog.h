#pragma once
// The ASCII file preview: the first lines of a file under a column ruler. Its window
// rectangle is kept in the section "DiaAsciiPreview".
#include <string>

#include "controls/common/ResizableDialog.h"

class QPlainTextEdit;

namespace Zel::Format::ASCII::ui {

class CDiaASCIIPreview : public ResizableDialog {
    Q_OBJECT
public:
    explicit CDiaASCIIPreview(QWidget* parent = nullptr);
    ~CDiaASCIIPreview() override;
    void ShowFile(const std::string& path);
    QString Text() const;

private:
    QPlainTextEdit* m_text;
    std::string m_file;
};

}  // namespace Zel::Format::ASCII::ui
