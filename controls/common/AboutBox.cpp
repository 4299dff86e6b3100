#include "controls/common/AboutBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "controls/core/AboutBoxRules.h"
#include "foundation/settings/FileVersion.h"

namespace Zel::Controls {

AboutBoxDialog::AboutBoxDialog(const QString& programName, const QString& programPath, const QIcon& icon,
                               QWidget* parent)
    : QDialog(parent), m_name(programName), m_path(programPath)
{
    setObjectName("aboutBox");
    m_icon = new QLabel(this);
    m_icon->setObjectName("c50707");
    QIcon shown = !icon.isNull() ? icon : QApplication::windowIcon();
    if (shown.isNull())
        shown = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    m_icon->setPixmap(shown.pixmap(32, 32));
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName("c50708");
    m_version = new QLabel(this);
    m_version->setObjectName("c50709");
    m_legal = new QLabel(this);
    m_legal->setObjectName("c50710");
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("c1");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_nameLabel);
    texts->addWidget(m_version);
    texts->addWidget(m_legal);
    auto* top = new QHBoxLayout;
    top->addWidget(m_icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    fill();
}

void AboutBoxDialog::setProductVersion(const QString& version)
{
    m_productVersion = version;
    fill();
}

void AboutBoxDialog::fill()
{
    CFileVersion version(m_path.toStdString().c_str(), "040904B0", "040904E4");
    const AboutBoxTexts texts = AboutBoxTextsFor(m_name.toStdString(), version, m_productVersion.toStdString());
    setWindowTitle(QString::fromStdString(texts.title));
    m_nameLabel->setText(QString::fromStdString(texts.name));
    m_version->setText(QString::fromStdString(texts.version));
    m_legal->setText(QString::fromStdString(texts.legal));
}

int ShowAboutBox(const QString& programName, const QString& programPath, const QIcon& icon,
                 const QString& productVersion)
{
    AboutBoxDialog box(programName, programPath, icon);
    if (!productVersion.isEmpty())
        box.setProductVersion(productVersion);
    return box.exec();
}

}  // namespace Zel::Controls
