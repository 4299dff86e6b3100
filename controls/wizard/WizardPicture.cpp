#include "controls/wizard/WizardPicture.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include "controls/common/BitmapFile.h"
#include "platform/Folders.h"

namespace Zel::Controls {

namespace {

// The desktop colour of the classic system palette.
const QColor kDesktop(0x3a, 0x6e, 0xa5);

}  // namespace

WizardPicture::WizardPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName("picture");
    const QString program = QString::fromStdString(Zel::ExecutablePath());
    m_folder = QFileInfo(program).absolutePath() + "/Bitmaps";
}

void WizardPicture::setBitmap(const QString& fileName, bool stretch)
{
    m_file = fileName;
    m_stretch = stretch;
    load();
}

void WizardPicture::setFolder(const QString& folder)
{
    m_folder = folder;
    load();
}

QString WizardPicture::path() const { return QDir(m_folder).filePath(m_file); }

void WizardPicture::load()
{
    // Read once per file rather than at every paint: a file that cannot be
    // read then costs nothing more and shows no message at every paint.
    m_image = QImage();
    if (!m_file.isEmpty() && QFileInfo(path()).isFile())
        m_image = ReadBitmapFile(path());
    update();
}

void WizardPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    if (m_image.isNull()) {
        painter.fillRect(rect(), kDesktop);
        return;
    }
    if (m_stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_image);
    } else {
        painter.drawImage(QPoint(0, 0), m_image);
    }
}

}  // namespace Zel::Controls
