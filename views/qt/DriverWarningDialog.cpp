/*
 * Shows driver warnings between a fixed head and tail text, with two links below, and asks Yes or
 * No. QtDriverWarnings::Show runs the dialog, blocks until it closes and turns the result into
 * IDOK or IDCANCEL, so its caller needs no Qt types.
 */
#include "views/qt/DriverWarningDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "views/core/ViewStrings.h"

namespace Zel::Views {

namespace {

QLabel* Link(QWidget* parent, const char* name, std::int32_t textId, std::int32_t addressId)
{
    const QString address = QString::fromStdString(ViewString(addressId)).toHtmlEscaped();
    // Both strings are escaped because they go into HTML, where a quote in the address would end
    // the attribute. The two-argument arg() fills both places in one pass, so a percent sequence
    // in the address is not taken for a marker.
    auto* label = new QLabel(
        QString("<a href=\"%1\">%2</a>").arg(address, QString::fromStdString(ViewString(textId)).toHtmlEscaped()),
        parent);
    label->setObjectName(name);
    // Without this a click would only emit linkActivated and open nothing.
    label->setOpenExternalLinks(true);
    return label;
}

}  // namespace

DriverWarningDialog::DriverWarningDialog(const std::string& warnings, QWidget* parent) : QDialog(parent)
{
    setObjectName("driverWarningDialog");
    setWindowTitle("Tamsora");
    auto* layout = new QVBoxLayout(this);
    auto* head = new QLabel(QString::fromStdString(ViewString(kStrDriverWarningHead)).trimmed(), this);
    head->setObjectName("warningHead");
    // A plain text widget shows the warnings literally, markup characters included, and scrolls
    // when they are long.
    auto* text = new QPlainTextEdit(QString::fromStdString(warnings), this);
    text->setObjectName("warningText");
    text->setReadOnly(true);
    auto* tail = new QLabel(QString::fromStdString(ViewString(kStrDriverWarningTail)).replace("\r\n", "\n"), this);
    tail->setObjectName("warningTail");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, this);
    buttons->setObjectName("buttons");
    buttons->button(QDialogButtonBox::Yes)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(head);
    layout->addWidget(text, 1);
    layout->addWidget(tail);
    layout->addWidget(Link(this, "equipmentLink", kStrEquipmentSpace, kStrEquipmentSpaceAddress));
    layout->addWidget(Link(this, "supportLink", kStrContactSupport, kStrContactSupportAddress));
    layout->addWidget(buttons);
    resize(520, 420);
}

int QtDriverWarnings::Show(const std::string& warnings)
{
    DriverWarningDialog dialog(warnings);
    // Escape and the window's close button reject the dialog, so they count as No.
    return dialog.exec() == QDialog::Accepted ? Zel::IDOK : Zel::IDCANCEL;
}

}  // namespace Zel::Views
