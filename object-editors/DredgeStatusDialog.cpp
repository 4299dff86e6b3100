/*
 * Edits five status rows, each a tick box and a value, on a private copy of the record. load()
 * carries the copy into the widgets and accept() carries the widgets back, so typed text reaches
 * the record only through OK. The default table is different: it goes into the copy at once, so
 * the copy may have changed even when the dialog is then cancelled, and the opener must look at
 * the result code before taking the record.
 */
#include "object-editors/DredgeStatusDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "object-editors/core/StatusTranslation.h"
#include "objects/dredging/DredgeTypes.h"
#include "platform/Prompt.h"

namespace Zel::ObjectEditors {

DredgeStatusDialog::DredgeStatusDialog(std::span<const std::uint8_t> record, bool eventMode, QWidget* parent)
    : EntryDialog(parent), m_record(record.begin(), record.end())
{
    // A short record is padded with zero bytes to the full size, while a longer one keeps its
    // tail. With a size of 552, a 500-byte record gains 52 zeros.
    m_record.resize(std::max(m_record.size(), Zel::Dredging::kDredgingMainRecordSize), 0);
    setObjectName("dredgeStatus");
    setWindowTitle("Dredging Status Translation");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel("Please enter the translation table of the dredging status below. Uncheck statuses that "
                            "are not supported by the dredging computer or eventing system.",
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Velmo:", this), 0, 0);
    auto* column = new QLabel(eventMode ? "Event ID:" : "Dredging Computer:", this);
    column->setObjectName("valueColumn");
    grid->addWidget(column, 0, 1);
    for (int i = 0; i < 5; ++i) {
        m_boxes[i] = new QCheckBox(QString::fromStdString(StatusLabels()[static_cast<std::size_t>(i)]), this);
        // Object names count from 1 and the array from 0: m_boxes[0] is "status1", in grid row 1
        // below the captions.
        m_boxes[i]->setObjectName(QString("status%1").arg(i + 1));
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setObjectName(QString("value%1").arg(i + 1));
        m_edits[i]->setAlignment(Qt::AlignRight);
        grid->addWidget(m_boxes[i], i + 1, 0);
        grid->addWidget(m_edits[i], i + 1, 1);
        connect(m_boxes[i], &QCheckBox::toggled, this, [this] { updateEnabling(); });
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* defaults = buttons->addButton("&Default...", QDialogButtonBox::ResetRole);
    defaults->setObjectName("defaults");
    // Must be set before load(): its setChecked calls emit toggled, which runs updateEnabling()
    // and uses m_ok.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, &DredgeStatusDialog::setDefaults);
    layout->addWidget(buttons);
    load();
}

void DredgeStatusDialog::load()
{
    const StatusTranslationFields f = LoadStatusTranslation(m_record);
    for (int i = 0; i < 5; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m_boxes[i]->setChecked(f.ticked[k]);
        m_edits[i]->setText(QString::number(f.values[k]));
    }
    // Needed although the boxes are connected: toggled is emitted only on a change, so a table
    // with no ticks would otherwise leave OK and the edits enabled.
    updateEnabling();
}

void DredgeStatusDialog::updateEnabling()
{
    // OK needs at least one ticked status.
    bool any = false;
    for (int i = 0; i < 5; ++i) {
        m_edits[i]->setEnabled(m_boxes[i]->isChecked());
        any = any || m_boxes[i]->isChecked();
    }
    m_ok->setEnabled(any);
}

void DredgeStatusDialog::setDefaults()
{
    if (Zel::ShowMessage("Are you sure?", "Tamsora", Zel::MB_YESNO | Zel::MB_ICONINFORMATION) != Zel::IDYES)
        return;
    Zel::Dredging::SetDefaultStatusTranslation(m_record);
    // Shows the new table, replacing whatever was typed but not yet accepted.
    load();
}

void DredgeStatusDialog::accept()
{
    StatusTranslationFields f;
    Zel::Controls::Bindings b;
    for (int i = 0; i < 5; ++i) {
        const auto k = static_cast<std::size_t>(i);
        f.ticked[k] = m_boxes[i]->isChecked();
        // Only ticked rows are bound, so text left in a disabled edit cannot hold up OK. A ticked
        // row takes the whole 32-bit range, -2147483648 to 2147483647.
        if (f.ticked[k])
            b.integer(m_edits[i], f.values[k], std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max(), Zel::Controls::IntegerFieldMessage())
                .named(Zel::Controls::FieldNameFromLabel(StatusLabels()[k]));
    }
    // A refused entry keeps the dialog open with the record as it was.
    if (!b.toModel(true))
        return;
    if (!StoreStatusTranslation(m_record, f))
        return;
    QDialog::accept();
}

}  // namespace Zel::ObjectEditors
