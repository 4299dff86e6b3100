/*
 * Shows the layouts of an editor request in two grids and passes what the user changes to the
 * layout model, which holds the state. Refill is the one path from model to widgets: it rebuilds
 * the layout combo and both grids, then sets the button states. Most handlers change the model and
 * then call Refill, so the screen shows what the model made of the edit. While Refill runs,
 * m_filling is true and the change handlers ignore signals caused by the filling itself. Run wraps
 * this in a modal dialog and returns the index of the chosen layout.
 */
#include "soundvelocity-editors/LayoutEditorDialog.h"
#include "soundvelocity-editors/RegisteredIcons.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "soundvelocity-editors/AsciiPreviewDialog.h"

namespace Zel::Format::ASCII::ui {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The position is the settings row number handed to the model, so entries can't be moved or
// dropped on their own. An empty label makes FillSettings hide the row: rows 1, 3, 7 and 9 exist
// in the grid but never show.
const char* const kSettingsLabels[10] = {
    "Name:", "", "Delimited:", "", "Alignment:", "Start Row:", "End Row:", "", "Header:", ""};

// Each item carries its option's integer as item data, and the edit handlers send that integer to
// the model instead of the text. The data list must be at least as long as the texts.
QComboBox* OptionCombo(const OptionList& options, const std::string& current)
{
    auto* combo = new QComboBox;
    for (size_t i = 0; i < options.texts.size(); ++i)
        combo->addItem(Q(options.texts[i]), options.data[i]);
    // The match is exact and case-sensitive. Text that isn't among the options gives -1, which
    // leaves the combo with nothing selected; FillFields relies on that to detect a value outside
    // the list.
    combo->setCurrentIndex(combo->findText(Q(current)));
    return combo;
}

}  // namespace

// The dialog keeps a reference to the request, so the request must outlive it. Signals are
// connected before the first Refill, which is why the handlers need the m_filling check from the
// start.
CDiaLayoutAscii::CDiaLayoutAscii(LayoutEditorRequest& request, int current, IPrompt& prompt, QWidget* parent)
    : ResizableDialog(parent), m_model(request, current, prompt), m_request(request)
{
    setObjectName("layoutEditor");
    setPlacementRegistryKey(kDialogProductKind, kAsciiDialogsGroup, "DiaLayout");
    m_layouts = new QComboBox;
    m_layouts->setObjectName("layouts");
    m_settings = new QTableWidget(10, 2);
    m_settings->setObjectName("settings");
    m_fields = new QTableWidget(0, 7);
    m_fields->setObjectName("fields");
    m_fields->setHorizontalHeaderLabels(
        {"Field", m_model.Import() ? "Category" : "Attribute", "Start", "End", "Length", "Scalefactor", "Format"});
    m_settings->horizontalHeader()->hide();
    m_settings->verticalHeader()->hide();
    m_fields->verticalHeader()->hide();

    auto button = [](const char* text, const char* name) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        return b;
    };
    auto* newLayout = button("New", "newLayout");
    auto* deleteLayout = m_deleteLayout = button("Delete", "deleteLayout");
    auto* ok = button("OK", "ok");
    auto* cancel = button("Cancel", "cancel");
    m_preview_button = button("Preview", "preview");
    auto* add = m_add = button("Add", "addField");
    auto* del = m_deleteField = button("Delete", "deleteField");
    auto* insert = m_insert = button("Insert", "insertField");
    auto* up = m_up = button("Up", "up");
    auto* down = m_down = button("Dn", "down");

    auto* layoutBox = new QGroupBox("Current Layout");
    auto* layoutRow = new QHBoxLayout(layoutBox);
    layoutRow->addWidget(m_layouts, 1);
    layoutRow->addWidget(newLayout);
    layoutRow->addWidget(deleteLayout);
    auto* settingsBox = new QGroupBox("Settings");
    (new QVBoxLayout(settingsBox))->addWidget(m_settings);
    auto* fieldsBox = new QGroupBox("Fields");
    auto* fieldsLayout = new QVBoxLayout(fieldsBox);
    fieldsLayout->addWidget(m_fields);
    auto* fieldButtons = new QHBoxLayout;
    for (QPushButton* b : {add, del, insert, up, down})
        fieldButtons->addWidget(b);
    fieldButtons->addStretch();
    fieldsLayout->addLayout(fieldButtons);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {ok, cancel, m_preview_button})
        side->addWidget(b);
    side->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(layoutBox, 0, 0);
    grid->addWidget(settingsBox, 1, 0);
    grid->addWidget(fieldsBox, 2, 0);
    grid->addLayout(side, 0, 1, 3, 1);

    // Clearing and refilling the combo also emits this signal, for instance with -1 when it is
    // emptied. Without the check, Refill would change the current layout and call itself again.
    connect(m_layouts, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (!m_filling) {
            m_model.SetCurrent(index);
            Refill();
        }
    });
    connect(newLayout, &QPushButton::clicked, this, [this] {
        m_model.New();
        Refill();
        m_settings->setCurrentCell(RowName, 1);
        m_settings->setFocus();
    });
    // The list is rebuilt only when the model reports that it really deleted the layout.
    connect(deleteLayout, &QPushButton::clicked, this, [this] {
        if (m_model.DeleteLayout())
            Refill();
    });
    connect(add, &QPushButton::clicked, this, [this] {
        m_model.AddField();
        Refill();
    });
    connect(del, &QPushButton::clicked, this, [this] {
        m_model.DeleteField(m_fields->currentRow());
        Refill();
    });
    // The focused row is read before Refill, and the model answers with the row to focus
    // afterwards. Up and Down work the same way, so the focus follows a moved field and repeated
    // clicks keep moving it.
    connect(insert, &QPushButton::clicked, this, [this] {
        const int row = m_model.InsertField(m_fields->currentRow());
        Refill();
        SelectFieldRow(row);
    });
    connect(up, &QPushButton::clicked, this, [this] {
        const int row = m_model.MoveUp(m_fields->currentRow());
        Refill();
        SelectFieldRow(row);
    });
    connect(down, &QPushButton::clicked, this, [this] {
        const int row = m_model.MoveDown(m_fields->currentRow());
        Refill();
        SelectFieldRow(row);
    });
    // What the buttons allow depends on the focused field row, so moving through the grid has to
    // update them even when no data changes.
    connect(m_fields, &QTableWidget::currentCellChanged, this, [this] { UpdateButtons(); });
    connect(m_preview_button, &QPushButton::clicked, this, &CDiaLayoutAscii::ShowPreview);
    connect(ok, &QPushButton::clicked, this, &CDiaLayoutAscii::Accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_settings, &QTableWidget::cellChanged, this, &CDiaLayoutAscii::SettingsEdited);
    connect(m_fields, &QTableWidget::cellChanged, this, &CDiaLayoutAscii::FieldEdited);

    setWindowIcon(RegisteredIcon(m_model.Import() ? kIconImportLayout : kIconExportLayout));
    // Loading comes before the title is read and before Refill, as both show the model's state.
    m_model.Load();
    setWindowTitle(Q(m_model.Title()));
    m_preview_button->setVisible(m_model.Import() && !request.dataFile.empty());
    std::error_code error;
    // The error_code overload returns false on a file system error instead of throwing out of the
    // constructor. The check is made once, when the dialog is built.
    m_preview_button->setEnabled(std::filesystem::exists(request.dataFile, error));
    resize(720, 520);
    setMinimumSize(688, 377);
    restoreWindowRect();
    Refill();
}

// With no focused field, currentRow is -1, and the model has to accept that as a row.
LayoutEditorButtons CDiaLayoutAscii::Buttons() const { return m_model.Buttons(m_fields->currentRow()); }

void CDiaLayoutAscii::UpdateButtons()
{
    const LayoutEditorButtons b = Buttons();
    m_layouts->setEnabled(b.layouts);
    m_deleteLayout->setEnabled(b.deleteLayout);
    m_add->setEnabled(b.addField);
    m_insert->setEnabled(b.insertField);
    m_deleteField->setEnabled(b.deleteField);
    m_up->setEnabled(b.up);
    m_down->setEnabled(b.down);
}

void CDiaLayoutAscii::SizeFieldColumns()
{
    // The viewport width leaves out the frame and a visible scroll bar, so the widths are shared
    // out over the space the columns really have.
    const std::vector<int> widths = FieldColumnWidths(m_fields->viewport()->width());
    for (int column = 0; column < static_cast<int>(widths.size()); ++column)
        m_fields->setColumnWidth(column, widths[static_cast<size_t>(column)]);
}

void CDiaLayoutAscii::SelectFieldRow(int row)
{
    // A row of -1, or one past the end after a refill, leaves the focus and selection as they
    // were.
    if (row < 0 || row >= m_fields->rowCount())
        return;
    m_fields->setCurrentCell(row, ColCategory);
    // setCurrentCell selects a single cell; this widens the selection to the whole span from
    // Category to Format.
    m_fields->setRangeSelected(QTableWidgetSelectionRange(row, ColCategory, row, ColFormat), true);
    m_fields->setFocus();
    UpdateButtons();
}

void CDiaLayoutAscii::resizeEvent(QResizeEvent* event)
{
    ResizableDialog::resizeEvent(event);
    SizeFieldColumns();
}

CDiaLayoutAscii::~CDiaLayoutAscii() = default;

// Anything but OK returns the index passed in, whichever layout was being looked at when the
// dialog closed.
int CDiaLayoutAscii::Run(LayoutEditorRequest& request, int current, IPrompt& prompt, QWidget* parent)
{
    CDiaLayoutAscii dialog(request, current, prompt, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.m_model.Current() : current;
}

// The flag stays set until both grids are filled, because setItem emits cellChanged and would
// otherwise be taken for typing. The buttons come last, when the row count is final.
void CDiaLayoutAscii::Refill()
{
    m_filling = true;
    m_layouts->clear();
    for (const std::string& name : m_model.LayoutNames())
        m_layouts->addItem(Q(name));
    m_layouts->setCurrentIndex(m_model.Current());
    FillSettings();
    FillFields();
    SizeFieldColumns();
    m_filling = false;
    UpdateButtons();
}

void CDiaLayoutAscii::FillSettings()
{
    // With no current layout the grid shrinks to zero rows and the loop doesn't run.
    const bool any = m_model.CurrentLayout() != nullptr;
    m_settings->setRowCount(any ? 10 : 0);
    for (int row = 0; row < (any ? 10 : 0); ++row) {
        auto* label = new QTableWidgetItem(kSettingsLabels[row]);
        label->setFlags(Qt::ItemIsEnabled);
        label->setToolTip(Q(SettingsTip(row)));
        m_settings->setItem(row, 0, label);
        // A row shows only if the model wants it shown and it has a label.
        m_settings->setRowHidden(row, !m_model.SettingsRowShown(row) || kSettingsLabels[row][0] == '\0');
        const Cell cell = m_model.SettingsCell(row);
        const OptionList* options = row == RowDelimited   ? &m_model.Separators()
                                    : row == RowAlignment ? &m_model.Alignments()
                                    : row == RowHeader    ? &m_model.Headers()
                                                          : nullptr;
        if (options != nullptr) {
            QComboBox* combo = OptionCombo(*options, cell.text);
            combo->setEnabled(cell.editable);
            // activated fires only when the user picks an item, so no m_filling check is needed.
            // Refill replaces this very combo, so its value is read first. A picked option goes to
            // the model as an integer with empty text, while typed text goes with nullopt in place
            // of the integer.
            connect(combo, qOverload<int>(&QComboBox::activated), this, [this, row, combo](int) {
                m_model.EditSettings(row, "", combo->currentData().toInt());
                Refill();
            });
            m_settings->setCellWidget(row, 1, combo);
        } else if (row == RowStartRow || row == RowEndRow) {
            // A number with step buttons that never go below 0.
            auto* step = new QSpinBox;
            step->setObjectName(row == RowStartRow ? "startRow" : "endRow");
            step->setRange(0, std::numeric_limits<int>::max());
            // Empty or non-numeric text becomes 0, and the range turns a negative number into 0.
            step->setValue(std::atoi(cell.text.c_str()));
            step->setEnabled(cell.editable);
            // There is no Refill here, so the spin box survives while the user steps or types.
            // Typing 12 over a 0 sends 1 and then 12 to the model.
            connect(step, qOverload<int>(&QSpinBox::valueChanged), this, [this, row](int value) {
                if (m_filling)
                    return;
                m_model.EditSettings(row, std::to_string(value), std::nullopt);
            });
            m_settings->setCellWidget(row, 1, step);
        } else {
            m_settings->removeCellWidget(row, 1);
            auto* item = new QTableWidgetItem(Q(cell.text));
            if (!cell.editable)
                item->setFlags(Qt::ItemIsEnabled);
            m_settings->setItem(row, 1, item);
        }
    }
    m_settings->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void CDiaLayoutAscii::FillFields()
{
    // The count must be 0 when there is no current layout, and must not exceed its fields, since
    // the Format column reads the layout's field at each row.
    const int count = m_model.FieldCount();
    m_fields->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        for (int column = 0; column < 7; ++column) {
            const Cell cell = m_model.FieldCell(row, column);
            if (column == ColCategory || column == ColFormat) {
                const CLayout* layout = m_model.CurrentLayout();
                // The formats on offer depend on the field's category, so choosing another
                // category needs the Refill below to rebuild the Format list.
                const OptionList options =
                    column == ColCategory ? m_model.Categories()
                                          : m_model.FormatChoices(layout->fields[static_cast<size_t>(row)].category);
                QComboBox* combo = OptionCombo(options, cell.text);
                // A value outside the options is appended so that it stays visible. With options A
                // and B and the text C, the lookup gives -1, C is added as the third item and
                // index 2 is selected.
                if (combo->currentIndex() < 0 && !cell.text.empty()) {
                    combo->addItem(Q(cell.text));
                    combo->setCurrentIndex(combo->count() - 1);
                }
                combo->setEnabled(cell.editable);
                connect(combo, qOverload<int>(&QComboBox::activated), this, [this, row, column, combo](int) {
                    m_model.EditField(row, column, "", combo->currentData().toInt());
                    Refill();
                });
                m_fields->setCellWidget(row, column, combo);
                continue;
            }
            auto* item = new QTableWidgetItem(Q(cell.text));
            // Locked cells stay selectable, so the row highlight set by SelectFieldRow covers them
            // too.
            if (!cell.editable)
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_fields->setItem(row, column, item);
        }
    }
}

void CDiaLayoutAscii::SettingsEdited(int row, int column)
{
    // Only typed values in column 1 count. Rows holding a combo or spin box have no item there and
    // report through their own signals.
    if (m_filling || column != 1 || m_settings->item(row, 1) == nullptr)
        return;
    m_model.EditSettings(row, m_settings->item(row, 1)->text().toStdString(), std::nullopt);
    // The table is still finishing the edit when it emits cellChanged, and Refill deletes the
    // edited item. Queuing the call lets the table finish first; if the dialog is destroyed before
    // then, Qt drops the call.
    QMetaObject::invokeMethod(
        this, [this] { Refill(); }, Qt::QueuedConnection);
}

void CDiaLayoutAscii::FieldEdited(int row, int column)
{
    // Category and Format cells hold combos rather than items, so they stop here.
    if (m_filling || m_fields->item(row, column) == nullptr)
        return;
    m_model.EditField(row, column, m_fields->item(row, column)->text().toStdString(), std::nullopt);
    QMetaObject::invokeMethod(
        this, [this] { Refill(); }, Qt::QueuedConnection);
}

void CDiaLayoutAscii::contextMenuEvent(QContextMenuEvent* event)
{
    const CLayout* layout = m_model.CurrentLayout();
    // The menu opens only over the bare dialog or a group box's own surface; over a grid, button
    // or combo nothing happens.
    QWidget* under = childAt(event->pos());
    if (layout == nullptr || (under != nullptr && qobject_cast<QGroupBox*>(under) == nullptr))
        return;
    QMenu menu(this);
    QAction* readOnly = menu.addAction("Read Only");
    readOnly->setCheckable(true);
    readOnly->setChecked(layout->readOnly);
    menu.addSeparator();
    QAction* duplicate = menu.addAction("Create Duplicate");
    menu.addSeparator();
    menu.addAction("Cancel");
    // Closing the menu without a choice gives null, which ends in the same branch as Cancel: no
    // change and no Refill.
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == readOnly)
        m_model.ToggleReadOnly();
    else if (chosen == duplicate)
        m_model.CreateDuplicate();
    else
        return;
    Refill();
}

void CDiaLayoutAscii::ShowPreview()
{
    // The preview window is created on first use and then reused, so Preview() is null until the
    // button has been pressed. Each press hands it the data file again.
    if (m_preview == nullptr)
        m_preview = new CDiaASCIIPreview(this);
    m_preview->ShowFile(m_request.dataFile);
    m_preview->show();
    m_preview->activateWindow();
}

void CDiaLayoutAscii::Accept()
{
    // An empty result from the model closes the dialog as accepted. Any other result keeps it open
    // with the edits in place.
    if (m_model.Ok().empty())
        accept();
}

}  // namespace Zel::Format::ASCII::ui
