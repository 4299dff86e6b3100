/*
 * Builds a modal dialog out of a PromptRequest, runs it and returns the id of the chosen button
 * with the state of the check box. A button click and Escape both go through finishWith, while
 * closing the window goes through closeEvent; all of them record the id in m_answer, which
 * answer() reads. An escapeAnswer of 0 means that the box can only be left by one of its buttons.
 */
#include "controls/common/MessageBoxDialog.h"

#include "controls/core/MessageBoxRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

using namespace Zel;

namespace {
QStyle::StandardPixmap IconOf(unsigned style)
{
    switch (style & MB_ICONMASK) {
    case MB_ICONERROR: return QStyle::SP_MessageBoxCritical;
    case MB_ICONQUESTION: return QStyle::SP_MessageBoxQuestion;
    case MB_ICONWARNING: return QStyle::SP_MessageBoxWarning;
    case MB_ICONINFORMATION: return QStyle::SP_MessageBoxInformation;
    // SP_CustomBase serves as the "no icon" value: the constructor then adds no icon label and
    // leaves the icon metrics at their defaults.
    default: return QStyle::SP_CustomBase;
    }
}
}  // namespace

MessageBoxDialog::MessageBoxDialog(const PromptRequest& request, QWidget* parent) : QDialog(parent)
{
    setObjectName("messageBox");
    setWindowTitle(QString::fromStdString(request.caption));
    setModal(true);
    m_escapeAnswer = request.escapeAnswer;
    if (m_escapeAnswer == 0)
        setWindowFlag(Qt::WindowCloseButtonHint, false);

    Controls::MessageBoxMetrics metrics;
    metrics.frameX = metrics.frameY = style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
    if (const QScreen* s = screen())
        metrics.screenWidth = s->geometry().width();

    auto* top = new QHBoxLayout;
    const QStyle::StandardPixmap icon = IconOf(request.style);
    if (icon != QStyle::SP_CustomBase) {
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        metrics.iconWidth = metrics.iconHeight = size;
        auto* iconLabel = new QLabel(this);
        iconLabel->setObjectName("icon");
        iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(size, size));
        iconLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        top->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    auto* message = new QLabel(QString::fromStdString(request.text), this);
    message->setObjectName("message");
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    // Uses the icon size set above, so the metrics have to be filled in before the text label is
    // made.
    message->setMaximumWidth(Controls::MessageTextWidthLimit(metrics));
    top->addWidget(message, 1);

    auto* row = new QHBoxLayout;
    row->addStretch();
    for (std::size_t i = 0; i < request.buttons.size(); ++i) {
        const auto& b = request.buttons[i];
        auto* button = new QPushButton(QString::fromStdString(b.text), this);
        button->setObjectName(QString("button%1").arg(b.id));
        // defaultButton is an index into the buttons, not an id; an index past the end leaves the
        // box without a default button.
        const bool isDefault = i == request.defaultButton;
        button->setDefault(isDefault);
        // A push button in a dialog is auto-default unless told otherwise, and would take over
        // Enter as soon as it had the focus.
        button->setAutoDefault(isDefault);
        if (isDefault)
            button->setFocus();
        // The id is captured by value, as b refers into the caller's request.
        connect(button, &QPushButton::clicked, this, [this, id = b.id] { finishWith(id); });
        row->addWidget(button);
    }
    row->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(row);
    if (!request.checkText.empty()) {
        m_check = new QCheckBox(QString::fromStdString(request.checkText), this);
        m_check->setObjectName("checkBox");
        m_check->setChecked(request.checked);
        layout->addWidget(m_check);
    }
    const QFontMetrics fm(message->font());
    // Measures the wrapped text at the same width limit the label has; the height of 100000 only
    // leaves room for any number of lines.
    const QRect text = fm.boundingRect(QRect(0, 0, Controls::MessageTextWidthLimit(metrics), 100000), Qt::TextWordWrap,
                                       message->text());
    const auto pixels =
        Controls::LayOutMessageBox(metrics, text.width(), text.height(), static_cast<int>(request.buttons.size()),
                                   m_check ? fm.horizontalAdvance(m_check->text()) : 0);
    setMinimumSize(pixels.width, pixels.height);
}

void MessageBoxDialog::finishWith(int id)
{
    m_answer = id;
    done(id);
}

PromptAnswer MessageBoxDialog::answer() const { return {m_answer, m_check && m_check->isChecked()}; }

void MessageBoxDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape never reaches QDialog, which would reject the box without recording an answer.
        // With no escape answer the key is swallowed and the box stays open.
        if (m_escapeAnswer != 0)
            finishWith(m_escapeAnswer);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MessageBoxDialog::closeEvent(QCloseEvent* event)
{
    // Hiding the close button is not enough, since a close can also be asked for by the window
    // system or by code.
    if (m_escapeAnswer == 0) {
        event->ignore();
        return;
    }
    // This path does not pass through finishWith, so the answer is stored here before the base
    // class ends the dialog.
    m_answer = m_escapeAnswer;
    setResult(m_escapeAnswer);
    QDialog::closeEvent(event);
}

PromptAnswer RunMessageBoxDialog(QWidget* parent, const PromptRequest& request)
{
    MessageBoxDialog box(request, parent ? parent : QApplication::activeWindow());
    box.exec();
    return box.answer();
}
