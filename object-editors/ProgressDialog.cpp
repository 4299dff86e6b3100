/*
 * Shows a progress bar with a Cancel button while a loop runs on the same thread, and keeps the
 * windows alive by processing events from inside the loop's own calls. Cancel, Escape and the
 * close box do nothing but record a request in m_state, which the loop collects through
 * CheckCancel(). The window therefore stays up until the object is destroyed, and the destructor
 * gives the owner back its input.
 */
#include "object-editors/ProgressDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace Zel::ObjectEditors {

ProgressDialog::ProgressDialog(QWidget* owner, const QString& caption)
    : QDialog(nullptr), m_owner(owner ? owner->window() : nullptr)
{
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Importing points from PRO file...") : caption);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("progress");
    m_bar->setTextVisible(false);
    m_percent = new QLabel(QStringLiteral(" 0 %"), this);
    m_percent->setObjectName("percent");
    auto* row = new QHBoxLayout;
    row->addWidget(m_bar, 1);
    row->addWidget(m_percent);
    layout->addLayout(row);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName("cancel");
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, [this] { m_state.RequestCancel(); });
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    m_bar->setRange(m_state.Lower(), m_state.Upper());
    m_bar->setValue(m_state.Lower());
    // An owner that is already disabled, by an outer dialog for example, is left alone and is not
    // enabled at the end either.
    if (m_owner && m_owner->isEnabled()) {
        m_owner->setEnabled(false);
        m_ownerDisabled = true;
    }
    // A window of its own, so that disabling the owner leaves it usable.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Above the owner, which may be a modal sheet that covers every window not its own.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
}

ProgressDialog::~ProgressDialog()
{
    // m_owner is a QPointer and turns null if the owner is destroyed while events are being
    // processed.
    if (m_ownerDisabled && m_owner)
        m_owner->setEnabled(true);
    m_ownerDisabled = false;
}

void ProgressDialog::SetRange(int lower, int upper)
{
    m_state.SetRange(lower, upper);
    m_bar->setRange(lower, upper);
}

int ProgressDialog::SetPos(int position)
{
    pump();
    const int previous = m_state.SetPos(position);
    m_bar->setValue(position);
    const QString text = QString::fromStdString(m_state.PercentText());
    if (m_percent->text() != text)
        m_percent->setText(text);
    return previous;
}

bool ProgressDialog::CheckCancel()
{
    // Events go first, so a click still waiting in the queue counts in this very call.
    pump();
    return m_state.TakeCancel();
}

QString ProgressDialog::percentText() const { return m_percent->text(); }

void ProgressDialog::reject() { m_state.RequestCancel(); }

void ProgressDialog::closeEvent(QCloseEvent* event)
{
    m_state.RequestCancel();
    event->ignore();
}

void ProgressDialog::pump() { QCoreApplication::processEvents(); }

}  // namespace Zel::ObjectEditors
