/*
 * Shows the opening lines of a text file in a read-only window. The constructor builds the window
 * and restores its place; ShowFile then loads a file, and may be called again for another one.
 */
#include "soundvelocity-editors/AsciiPreviewDialog.h"

#include <QFontDatabase>
#include <algorithm>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "soundvelocity-editors/RegisteredIcons.h"
#include "soundvelocity/ascii/Preview.h"

namespace Zel::Format::ASCII::ui {

CDiaASCIIPreview::CDiaASCIIPreview(QWidget* parent) : ResizableDialog(parent), m_text(new QPlainTextEdit(this))
{
    setObjectName("asciiPreview");
    setPlacementRegistryKey(kDialogProductKind, kAsciiDialogsGroup, "DiaAsciiPreview");
    setWindowIcon(RegisteredIcon(kIconImportLayout));
    setWindowTitle("Preview");
    m_text->setObjectName("previewText");
    m_text->setReadOnly(true);
    // Unwrapped lines in a fixed-width font keep each character under its column of the ruler.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    resize(640, 480);
    restoreWindowRect();
}

CDiaASCIIPreview::~CDiaASCIIPreview()
{
    // The window's place is saved only if a file was shown; a dialog that never got one leaves the
    // stored rectangle alone.
    if (!m_file.empty())
        saveWindowRect();
}

void CDiaASCIIPreview::ShowFile(const std::string& path)
{
    m_file = path;
    const PreviewText lines = LoadPreviewLines(path);
    std::string document = PreviewDocument(lines);
    // Drops each carriage return, so that CR LF line ends become plain LF.
    document.erase(std::remove(document.begin(), document.end(), '\r'), document.end());
    setWindowTitle(QString::fromStdString(PreviewTitle(path)));
    // The file's bytes are Latin-1.
    m_text->setPlainText(QString::fromLatin1(document.data(), static_cast<qsizetype>(document.size())));
}

QString CDiaASCIIPreview::Text() const { return m_text->toPlainText(); }

}  // namespace Zel::Format::ASCII::ui
