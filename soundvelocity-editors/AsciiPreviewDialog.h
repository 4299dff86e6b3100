#pragma once
// The ASCII file preview: the first lines of a file under a column ruler.
#include <QDialog>
#include <string>

class QPlainTextEdit;

namespace Zel::Format::ASCII::ui {

class CDiaASCIIPreview : public QDialog {
    Q_OBJECT
public:
    explicit CDiaASCIIPreview(QWidget* parent = nullptr);
    void ShowFile(const std::string& path);
    QString Text() const;

private:
    QPlainTextEdit* m_text;
    std::string m_file;
};

}  // namespace Zel::Format::ASCII::ui
