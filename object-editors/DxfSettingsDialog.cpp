/*
 * Shows the DXF import or export settings as a two-column grid over a settings model. Opening
 * loads the stored settings, reads the layers of the stored file and then fills the grid. An edit
 * goes from a cell through editCell() to the model, whose answer decides whether the cell is
 * rewritten, the file is read or the whole grid is rebuilt. Rebuilding from within a cell's own
 * edit signal is queued, since it removes the widget that is still sending. File reads go through
 * readLayers(), which adds progress and cancelling. OK saves the settings and then checks them.
 */
#include "object-editors/DxfSettingsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "foundation/settings/Registry.h"
#include "object-editors/DialogParts.h"
#include "object-editors/ProgressDialog.h"
#include "objects/outline/DxfDrawingExchange.h"
#include "platform/Prompt.h"

namespace Zel::ObjectEditors {

using Kind = DxfSettingsModel::Kind;

DxfSettingsDialog::DxfSettingsDialog(int mode, Zel::Objects::IDrawingExchange& io,
                                     std::unique_ptr<ISettingsProvider> store, QWidget* parent)
    : ResizableDialog(parent), m_model(mode), m_io(io), m_store(std::move(store))
{
    setPlacementRegistryKey(kDialogProductKind, kObjectDialogsGroup, "DXF Settings Dialog");
    // The caller may supply its own store; without one the settings live in the registry.
    if (!m_store)
        m_store = std::make_unique<CZELRegistry>("DXF Settings Dialog");
    LoadDxfSettings(m_model.settings, m_store.get());
    // Keeps the settings as loaded, so that browse() can still find the earlier file's folder when
    // the current file name is empty.
    m_model.stored = m_model.settings;
    setObjectName("dxfSettings");
    setWindowTitle(mode == DxfSettingsModel::Import ? "DXF Import Settings" : "DXF Export Settings");
    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName("settingsGrid");
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(mode == DxfSettingsModel::Import ? "Import" : "Export");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(460, 480);
    // Comes after the placement key is set and after the default size, which a restored rectangle
    // may replace.
    restoreWindowRect();
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == 0)
            toggleRow(row);
    });
    // cellChanged is also emitted when the code itself sets an item, so m_filling tells those
    // changes from the user's. Cells that hold a widget report through their own signals instead.
    connect(m_grid, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (!m_filling && column == 1 && m_grid->item(row, 1))
            editCell(row, m_grid->item(row, 1)->text());
    });
}

DxfSettingsDialog::~DxfSettingsDialog() = default;

void DxfSettingsDialog::start()
{
    // The stored file may be gone or refused since: its error is not shown again, the file choice opens.
    if (!m_model.settings.fileName.empty())
        readLayers([this] { m_model.ReadLayers(m_io, true); });
    // Set only after the stored file was read: the layer lists come from that file, while the
    // export goes to the name given by the caller.
    if (m_model.mode == DxfSettingsModel::Export && !m_exportFile.empty())
        m_model.settings.fileName = m_exportFile;
    fill();
    // With no layers to choose from, the file choice opens straight away.
    if (m_model.layerIds.empty())
        browse();
}

int DxfSettingsDialog::exec()
{
    // Runs before QDialog::exec shows the window, so a file choice or a message from here comes up
    // ahead of the settings dialog.
    start();
    return QDialog::exec();
}

// Rebuilds the grid from the model. Grid row r and m_rows[r] describe the same setting, and the
// handlers connected below capture r, so the two must be replaced together.
void DxfSettingsDialog::fill()
{
    m_filling = true;
    m_rows = m_model.FillRows();
    m_grid->clearContents();
    m_grid->setRowCount(static_cast<int>(m_rows.size()));
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        const DxfSettingsModel::Row& row = m_rows[static_cast<std::size_t>(r)];
        auto* label = new QTableWidgetItem(QString::fromStdString(row.label));
        // Enabled alone, without the editable flag, keeps the label read-only.
        label->setFlags(Qt::ItemIsEnabled);
        if (row.kind == Kind::Header) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        m_grid->setItem(r, 0, label);
        const QString value = QString::fromStdString(row.value);
        switch (row.kind) {
        case Kind::Header: {
            auto* empty = new QTableWidgetItem;
            empty->setFlags(Qt::ItemIsEnabled);
            m_grid->setItem(r, 1, empty);
            break;
        }
        case Kind::File: {
            auto* cell = new QWidget;
            auto* h = new QHBoxLayout(cell);
            h->setContentsMargins(0, 0, 0, 0);
            auto* edit = new QLineEdit(value, cell);
            edit->setObjectName("fileName");
            auto* button = new QToolButton(cell);
            button->setObjectName("browse");
            button->setText("...");
            h->addWidget(edit, 1);
            h->addWidget(button);
            m_grid->setCellWidget(r, 1, cell);
            connect(edit, &QLineEdit::editingFinished, this, [this, r, edit] { editCell(r, edit->text()); });
            connect(button, &QToolButton::clicked, this, &DxfSettingsDialog::browse);
            break;
        }
        case Kind::Layer:
        case Kind::YesNo: {
            // An import whose file gave no layers has nothing to offer, so the value is plain
            // text. An export still gets a box here, because its layer names can be typed.
            if (row.kind == Kind::Layer && m_model.layerTexts.empty() && m_model.mode == DxfSettingsModel::Import) {
                auto* text = new QTableWidgetItem(value);
                text->setFlags(Qt::ItemIsEnabled);
                m_grid->setItem(r, 1, text);
                break;
            }
            auto* combo = new QComboBox;
            combo->setObjectName(row.kind == Kind::Layer ? QString("layer%1").arg(row.section)
                                                         : QString("exclude%1").arg(row.item));
            if (row.kind == Kind::Layer) {
                // layerTexts and layerIds are parallel lists: entry i of one belongs to entry i of
                // the other.
                for (std::size_t i = 0; i < m_model.layerTexts.size(); ++i)
                    combo->addItem(QString::fromStdString(m_model.layerTexts[i]), m_model.layerIds[i]);
                combo->setEditable(m_model.mode == DxfSettingsModel::Export);
            } else {
                combo->addItem("No", 0);
                combo->addItem("Yes", 1);
            }
            // findText gives -1 for a value that is not in the list, which leaves no entry
            // selected; an editable box then shows the value as its text.
            combo->setCurrentIndex(combo->findText(value));
            if (combo->isEditable())
                combo->setEditText(value);
            m_grid->setCellWidget(r, 1, combo);
            // activated is emitted for a choice by the user, not for the setCurrentIndex above, so
            // filling does not come back as an edit.
            connect(combo, &QComboBox::activated, this, [this, r, combo] { editCell(r, combo->currentText()); });
            if (combo->isEditable())
                connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, r, combo] {
                    // editingFinished also arrives when the focus merely leaves. With "A" selected
                    // and unchanged nothing is sent; with "Walls" typed over it the text differs
                    // from the entry and is passed on.
                    if (combo->currentIndex() < 0 || combo->currentText() != combo->itemText(combo->currentIndex()))
                        editCell(r, combo->currentText());
                });
            break;
        }
        // The remaining kinds are edited in the cell itself and arrive through cellChanged.
        default: m_grid->setItem(r, 1, new QTableWidgetItem(value)); break;
        }
    }
    m_grid->resizeColumnToContents(0);
    m_ok->setEnabled(m_model.OkEnabled());
    m_filling = false;
}

// Passes one entry to the model and acts on the first answer that applies: a refusal, a typed file
// name, a rebuild, or else the text the model returned, which may differ from the text typed.
void DxfSettingsDialog::editCell(int row, const QString& text)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    const DxfSettingsModel::Row r = m_rows[static_cast<std::size_t>(row)];
    if (r.kind == Kind::Header)
        return;
    bool rebuild = false;
    const std::string after = m_model.Edit(r.section, r.item, text.toStdString(), rebuild);
    if (!m_model.refusal.empty()) {
        // Once the cell's editor has closed (it would otherwise put its text back): the cell
        // shows the value kept, then the refusal is said.
        const std::string why = m_model.refusal;
        // The queued call has the dialog as its context, so it is dropped if the dialog is
        // destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, row, after, why] {
                // The item is looked up again here because the grid may have been rebuilt since
                // the call was queued.
                if (QTableWidgetItem* item = m_grid->item(row, 1); item && !m_grid->cellWidget(row, 1)) {
                    m_filling = true;
                    item->setText(QString::fromStdString(after));
                    m_filling = false;
                }
                Zel::ShowMessage(why, "Tamsora", Zel::MB_OK | Zel::MB_ICONERROR);
            },
            Qt::QueuedConnection);
        return;
    }
    if (m_model.fileTyped) {
        // A typed file name is read as a chosen one is, once the edit's signal has returned
        // (or by Import/Export, when the button comes first).
        const std::string path = text.toStdString();
        // Kept for accept(), which may run before the queued read below.
        m_typedFile = path;
        QMetaObject::invokeMethod(
            this,
            [this, path] {
                readLayers([this, path] { m_model.ChangeFile(path, m_io); });
                fill();
            },
            Qt::QueuedConnection);
        return;
    }
    if (rebuild) {
        // Rebuilt after the edit's signal has returned.
        QMetaObject::invokeMethod(
            this, [this] { fill(); }, Qt::QueuedConnection);
        return;
    }
    if (QTableWidgetItem* item = m_grid->item(row, 1); item && !m_grid->cellWidget(row, 1)) {
        // Without the guard, setText would emit cellChanged and lead back into this method.
        m_filling = true;
        item->setText(QString::fromStdString(after));
        m_filling = false;
    }
}

void DxfSettingsDialog::keyPressEvent(QKeyEvent* event)
{
    // Return in a cell's editor ends the edit (its editor has taken the entry); it does not
    // press Import or Export.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only widgets inside the grid are held back; with the focus on the grid itself or on a
    // button, the key goes on to the base class.
    if (QWidget* focus = focusWidget(); enter && focus && focus != m_grid && m_grid->isAncestorOf(focus)) {
        event->accept();
        return;
    }
    ResizableDialog::keyPressEvent(event);
}

void DxfSettingsDialog::toggleRow(int row)
{
    if (row >= 0 && row < static_cast<int>(m_rows.size()) && m_model.Toggle(m_rows[static_cast<std::size_t>(row)]))
        fill();
}

void DxfSettingsDialog::browse()
{
    const bool save = m_model.mode == DxfSettingsModel::Export;
    std::string proposed = m_model.settings.fileName;
    if (proposed.empty() && !m_model.stored.fileName.empty()) {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::path(m_model.stored.fileName).parent_path();
        // If the earlier file was "C:/plans/site.dxf" and "C:/plans" still exists, the choice
        // starts in that folder. A folder that is gone leaves the proposal empty.
        if (!folder.empty() && std::filesystem::is_directory(folder, ec))
            proposed = folder.string();
    }
    const std::string chosen = ChooseFile(save, "AutoCAD Files (*.dxf)|*.dxf|", proposed, "dxf");
    // Cancel leaves the model and the grid as they were.
    if (chosen.empty())
        return;
    // An export writes the file the dialog asked about replacing, under the name chosen.
    readLayers([this, &chosen, save] {
        m_model.ChangeFile(save ? chosen : DxfSettingsModel::WithDxfExtension(chosen), m_io);
    });
    fill();
}

// Runs a read with a progress callback hooked into the exchange. Returns false when the user
// cancelled; other exceptions pass through to the caller.
bool DxfSettingsDialog::readLayers(const std::function<void()>& read)
{
    using clock = std::chrono::steady_clock;
    const auto started = clock::now();
    auto served = started;
    std::unique_ptr<ProgressDialog> progress;
    m_io.SetReadProgress([&](double fraction) {
        const auto now = clock::now();
        if (!progress) {
            // A read that ends within half a second shows no window. Once it is up, it is served
            // at most every 30 ms, so that frequent callbacks do not slow the read.
            if (now - started < std::chrono::milliseconds(500))
                return true;
            progress = std::make_unique<ProgressDialog>(this, "Reading the layers of the DXF file...");
            progress->SetRange(0, 1000);
        } else if (now - served < std::chrono::milliseconds(30)) {
            return true;
        }
        served = now;
        // The fraction is mapped to the range 0 to 1000: 0.256 becomes 256, and 1.3 is held at
        // 1000.
        progress->SetPos(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000));
        return !progress->CheckCancel();
    });
    // The callback refers to local variables of this function, so it has to be removed on every
    // way out, exceptions included. Being declared after `progress`, this object is destroyed
    // first, and the callback is gone before the window is.
    struct Unhook {
        Zel::Objects::IDrawingExchange& io;
        ~Unhook() { io.SetReadProgress({}); }
    } unhook{m_io};
    try {
        read();
    } catch (const Zel::Objects::DxfDrawingExchange::ReadCancelled&) {
        // The file's layers stay unread; the lists are those the change of file left.
        return false;
    }
    return true;
}

void DxfSettingsDialog::storeSettings(const Zel::Objects::DxfSettings& settings)
{
    // Writes the settings passed in, not those of the model.
    SaveDxfSettings(settings, m_store.get());
}

void DxfSettingsDialog::accept()
{
    // A typed file name whose queued read has not run yet is read now, so that the checks below
    // see that file's layers.
    if (m_model.fileTyped) {
        readLayers([this] { m_model.ChangeFile(m_typedFile, m_io); });
        fill();
    }
    if (m_model.mode == DxfSettingsModel::Import)
        m_model.CollectChosenLayers();
    // Saved before the two checks, so the entries are kept even when a check refuses and the
    // dialog stays open.
    SaveDxfSettings(m_model.settings, m_store.get());
    if (!m_model.LayerNamesFilled()) {
        Zel::ShowMessage("Please fill in the layer names.", "Tamsora", Zel::MB_OK | Zel::MB_ICONERROR);
        return;
    }
    // Views on one layer come back mixed from an import of the file: only when chosen for each.
    if (const std::string shared = m_model.mode == DxfSettingsModel::Export ? m_model.SharedLayers() : "";
        !shared.empty()) {
        Zel::ShowMessage(shared, "Tamsora", Zel::MB_OK | Zel::MB_ICONERROR);
        return;
    }
    QDialog::accept();
}

}  // namespace Zel::ObjectEditors
