/*
 * Lets the user choose a sound velocity profile file, its format and the import options, with a
 * preview chart. The file, formats, options and preview belong to a CImportSvpModel; the dialog
 * writes the user's choices to it and shows its answers. A new file or format ends in Refresh,
 * which shows the model's state, while a changed option goes through PreviewChanged, which updates
 * only what depends on the options. While m_filling is set, changes to the controls come from the
 * code and are not taken for the user's.
 */
#include "soundvelocity-editors/ImportSvpDialog.h"
#include "soundvelocity-editors/RegisteredIcons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <filesystem>

#include "controls/common/FieldName.h"
#include "controls/core/FileDialogRules.h"
#include "foundation/misc/ColorPalettes.h"
#include "foundation/settings/Registry.h"
#include "platform/Desktop.h"
#include "soundvelocity-editors/LayoutEditorDialog.h"
#include "soundvelocity/ProfileChart.h"
#include "soundvelocity-editors/ProfileChartWidget.h"

namespace Zel::Svp::ui {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Hands the widget back with its own type, so that a control can be created, named and stored in
// one expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

}  // namespace

// The order matters: LayOut places the controls made by CreateControls and creates the Import
// button, which ConnectControls then connects. Settings are loaded only after that, so that
// ShowOptions also sets off OptionsChanged and greys out what does not apply.
CDiaImportSvp::CDiaImportSvp(const ImportSvpSettings& settings, const std::string& file, double latitude,
                             double metresPerUnit, const std::string& userFormatsPath, IPrompt& prompt, QWidget* parent)
    : EntryDialog(parent),
      m_model(std::make_unique<CImportSvpModel>(settings, file, latitude, metresPerUnit, userFormatsPath, prompt)),
      m_userFormatsPath(userFormatsPath)
{
    setObjectName("importSvp");
    setWindowTitle(kImportSvpCaption);
    CreateControls();
    auto* browse = Named(new QPushButton("Browse..."), "browse");
    auto* view = Named(new QPushButton("View..."), "view");
    QDialogButtonBox* buttons = LayOut(browse, view);
    ConnectControls(browse, view, buttons);

    m_store = std::make_unique<CZELRegistry>("Import Svp Dialog");
    m_model->LoadSettings(*m_store);
    ShowOptions();

    m_model->FillFormatList();
    // A combo box selects its first item by itself as soon as one is added. Without the flag,
    // FormatChanged would take that for a choice of the user.
    m_filling = true;
    for (const FormatEntry& entry : m_model->FormatList())
        m_formats->addItem(Q(entry.text), entry.data);
    m_formats->setCurrentIndex(m_model->SelectedEntry());
    m_filling = false;
    // The signal of setCurrentIndex was ignored above, so the model is told of the selected entry
    // here.
    m_model->SelectEntry(m_model->SelectedEntry());
    Refresh();
    browse->setFocus();
}

void CDiaImportSvp::CreateControls()
{
    m_file = Named(new QLineEdit, "file");
    m_file->setPlaceholderText("Please select file first");
    m_file->setToolTip("Type the file's path (a name alone: beside the file read) and press Enter, or choose "
                       "it with Browse...");
    // Sends the field's key presses through eventFilter, which handles Enter.
    m_file->installEventFilter(this);
    m_formats = Named(new QComboBox, "format");
    m_status = Named(new QLabel, "status");
    m_entries = Named(new QLabel, "entries");
    m_contents = Named(new QLabel, "contents");
    m_limits = Named(new QLabel, "limits");
    m_skipped = Named(new QPlainTextEdit, "skippedLines");
    m_skipped->setReadOnly(true);
    m_skipped->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_skipped->setPlaceholderText("None");
    // Room for about four lines: with a line spacing of 15 pixels the limit is 4 * 15 + 12 = 72.
    // Longer lists scroll.
    m_skipped->setMaximumHeight(m_skipped->fontMetrics().lineSpacing() * 4 + 12);
    m_legend = Named(new QLabel("Legend:"), "legend");
    // One widget around the whole legend, so that Refresh can show or hide it with a single call.
    m_legendBox = Named(new QWidget, "legendBox");
    {
        auto* row = new QHBoxLayout(m_legendBox);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(m_legend);
        for (const auto& [text, kind] :
             {std::pair{"Downcast", kChartDowncastColourKind}, std::pair{"Upcast", kChartUpcastColourKind}}) {
            row->addWidget(new QLabel(text));
            auto* swatch = new QLabel;
            swatch->setObjectName(QString(text).toLower() + "Swatch");
            swatch->setFixedSize(24, 12);
            const COLORREF c = GetDefaultObjectColor(static_cast<unsigned>(kind), 0);
            // A COLORREF holds red in its lowest byte, then green, then blue: 0x000080FF gives
            // rgb(255,128,0).
            swatch->setStyleSheet(
                QString("background-color: rgb(%1,%2,%3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF));
            row->addWidget(swatch);
        }
        row->addStretch();
    }
    const QPixmap warning = Format::ASCII::ui::RegisteredIcon(7105).pixmap(16, 16);
    m_statusIcon = Named(new QLabel, "statusIcon");
    m_statusIcon->setPixmap(warning);
    m_entriesIcon = Named(new QLabel, "entriesIcon");
    m_entriesIcon->setPixmap(warning);
    m_chart = new CVelocityProfileChartDraw;
    m_chart->SetUsePressure(true);
    m_useInterval = Named(new QCheckBox("Use depth interval (m):"), "useDepthInterval");
    m_interval = Named(new QDoubleSpinBox, "depthInterval");
    m_interval->setDecimals(3);
    // The lower limit keeps the interval above zero, at the smallest step that three decimals can
    // show.
    m_interval->setRange(0.001, 10000.0);
    m_applyOffset = Named(new QCheckBox("Apply pressure offset (bar):"), "applyPressureOffset");
    m_applyOffset->setToolTip("Subtracted from every pressure before its depth is calculated; "
                              "1 bar = 10 dbar, about the air pressure at sea level.");
    m_offset = Named(new QDoubleSpinBox, "pressureOffset");
    m_offset->setDecimals(3);
    m_offset->setRange(-1000.0, 1000.0);
    m_convert = Named(new QCheckBox("Recalculate depth from pressure"), "convertPressureToDepth");
    m_method = Named(new QLabel(QString(kDepthFromPressureMethod) + "."), "depthFromPressureMethod");
    m_method->setWordWrap(true);
    m_duplicates = Named(new QCheckBox("Remove duplicate depths"), "removeDuplicateDepths");
    m_density = Named(new QCheckBox("Recalculate density"), "recalculateDensity");
    m_filterCast = Named(new QCheckBox("Use only downcast or upcast:"), "filterCast");
    // The two radio buttons end up in the same group box, where Qt lets only one of them be
    // checked at a time.
    m_downcast = Named(new QRadioButton("Downcast"), "downcast");
    m_upcast = Named(new QRadioButton("Upcast"), "upcast");
}

// The input file's properties and the options left, the chart and its legend right, the
// buttons below; returns the buttons.
QDialogButtonBox* CDiaImportSvp::LayOut(QPushButton* browse, QPushButton* view)
{
    auto* input = new QGroupBox("&Input File Properties");
    auto* form = new QFormLayout(input);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file);
    fileRow->addWidget(browse);
    fileRow->addWidget(view);
    form->addRow("File:", fileRow);
    form->addRow("Format:", m_formats);
    // The text takes all the spare width, so it moves to the left edge when Refresh hides the
    // icon.
    auto iconRow = [](QLabel* icon, QLabel* text) {
        auto* row = new QHBoxLayout;
        row->addWidget(icon);
        row->addWidget(text, 1);
        return row;
    };
    form->addRow("Status:", iconRow(m_statusIcon, m_status));
    form->addRow("Entries:", iconRow(m_entriesIcon, m_entries));
    form->addRow("Contents:", m_contents);
    form->addRow("Limits:", m_limits);
    form->addRow("Skipped:", m_skipped);
    auto* options = new QGroupBox("Options");
    auto* grid = new QFormLayout(options);
    grid->addRow(m_useInterval, m_interval);
    grid->addRow(m_applyOffset, m_offset);
    grid->addRow(m_convert);
    grid->addRow(m_method);
    grid->addRow(m_duplicates);
    grid->addRow(m_density);
    auto* castRow = new QHBoxLayout;
    castRow->addWidget(m_downcast);
    castRow->addWidget(m_upcast);
    grid->addRow(m_filterCast, castRow);
    auto* buttons = new QDialogButtonBox;
    // Import is kept as a member because Refresh enables it only when the model can import.
    m_import = Named(buttons->addButton("Import", QDialogButtonBox::AcceptRole), "import");
    Named(buttons->addButton(QDialogButtonBox::Cancel), "cancel");

    auto* left = new QVBoxLayout;
    left->addWidget(input);
    left->addWidget(options);
    auto* right = new QVBoxLayout;
    right->addWidget(m_chart, 1);
    right->addWidget(m_legendBox);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addLayout(right, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(buttons);
    return buttons;
}

void CDiaImportSvp::ConnectControls(QPushButton* browse, QPushButton* view, QDialogButtonBox* buttons)
{
    connect(browse, &QPushButton::clicked, this, &CDiaImportSvp::Browse);
    // The file opens in the desktop's handler of its kind; nothing for a file that is not there.
    connect(view, &QPushButton::clicked, this, [this] {
        // With an error code, exists gives false instead of throwing when the path cannot be
        // examined.
        std::error_code error;
        if (std::filesystem::exists(m_model->File(), error))
            Zel::OpenWithDesktop(m_model->File());
    });
    // Sent when the field loses the focus as well, so TakeTypedFile has to cope with text that has
    // not changed.
    connect(m_file, &QLineEdit::editingFinished, this, &CDiaImportSvp::TakeTypedFile);
    connect(m_formats, qOverload<int>(&QComboBox::currentIndexChanged), this, &CDiaImportSvp::FormatChanged);
    // Connected before PreviewChanged, and Qt calls slots in that order: the dependent controls
    // are enabled or disabled first, then the preview is calculated.
    for (QCheckBox* box : {m_useInterval, m_applyOffset, m_convert, m_filterCast})
        connect(box, &QCheckBox::toggled, this, &CDiaImportSvp::OptionsChanged);
    // The density box is not in this list: toggling it leaves the preview alone, and its state is
    // picked up by the next ReadOptions, at the latest in DoImport.
    for (QCheckBox* box : {m_useInterval, m_applyOffset, m_convert, m_duplicates, m_filterCast})
        connect(box, &QCheckBox::toggled, this, &CDiaImportSvp::PreviewChanged);
    // One of the pair is enough, as this button toggles whenever the choice between them changes.
    connect(m_upcast, &QRadioButton::toggled, this, &CDiaImportSvp::PreviewChanged);
    for (QDoubleSpinBox* edit : {m_interval, m_offset})
        connect(edit, &QDoubleSpinBox::valueChanged, this, &CDiaImportSvp::PreviewChanged);
    // Checking an option with a value moves into its edit, text selected.
    for (auto [box, edit] : {std::pair{m_useInterval, m_interval}, std::pair{m_applyOffset, m_offset}}) {
        // Uses clicked, which setChecked does not send, so loading the settings never moves the
        // focus. It comes after toggled, so OptionsChanged has already enabled the edit when
        // isEnabled is asked.
        connect(box, &QCheckBox::clicked, this, [edit = edit](bool checked) {
            if (checked && edit->isEnabled()) {
                edit->setFocus();
                edit->selectAll();
            }
        });
    }
    // The accepted signal of the button box is not connected: a click on Import closes the dialog
    // only if DoImport succeeds.
    connect(m_import, &QPushButton::clicked, this, &CDiaImportSvp::DoImport);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Replaces the store opened by the constructor and loads the options again from the new one, which
// must not be null. Later imports save to it too.
void CDiaImportSvp::SetSettingsStore(std::unique_ptr<ISettingsProvider> store)
{
    m_store = std::move(store);
    m_model->LoadSettings(*m_store);
    ShowOptions();
    Refresh();
}

// Copies the model's options to the controls. The flag keeps PreviewChanged from answering the
// first setChecked with ReadOptions, which would overwrite the options not yet shown with the old
// control values. The former flag value is put back, so the method may be called while a fill is
// under way.
void CDiaImportSvp::ShowOptions()
{
    const bool filling = m_filling;
    m_filling = true;
    const ImportSvpSettings& o = m_model->Options();
    m_useInterval->setChecked(o.useDepthInterval);
    // The spin box rounds to three decimals and keeps to its range, and ReadOptions later reads
    // that value back: a stored 0.0004 becomes 0.001.
    m_interval->setValue(o.depthInterval);
    m_applyOffset->setChecked(o.applyPressureOffset);
    m_offset->setValue(o.pressureOffset);
    m_convert->setChecked(o.convertPressureToDepth);
    m_duplicates->setChecked(o.rejectDuplicateDepths);
    m_density->setChecked(o.recalculateDensity);
    m_filterCast->setChecked(o.filterCast);
    (o.cast == 0 ? m_downcast : m_upcast)->setChecked(true);
    m_filling = filling;
}

// Opens the layout editor on the current file and the user's layouts. Returns the editor's current
// layout when it is accepted and 0 when it is cancelled; FormatChanged passes either on to the
// model.
int CDiaImportSvp::RunLayoutEditor()
{
    Zel::Format::ASCII::LayoutEditorRequest request;
    request.exportLayouts = 0;
    request.categories = m_model->Categories();
    request.layoutsFile = m_userFormatsPath;
    request.dataFile = m_model->File();
    Zel::Format::ASCII::ui::CDiaLayoutAscii editor(request, 0, m_model->Prompt(), this);
    return editor.exec() == QDialog::Accepted ? editor.Model().Current() : 0;
}

CDiaImportSvp::~CDiaImportSvp() = default;

void CDiaImportSvp::ChooseFile(const std::string& path)
{
    m_model->SetFile(path);
    Refresh();
}

// Takes over the path in the file field, either on Enter or when the field loses the focus. The
// model gets a new file only if the path names a regular file; otherwise the field goes back to
// the file read.
void CDiaImportSvp::TakeTypedFile()
{
    const std::string typed = m_file->text().trimmed().toStdString();
    // Unchanged text must not read the file again. m_taking stops a second call while the message
    // below is open, as showing it can take the focus from the field and send editingFinished
    // again.
    if (m_taking || typed == m_model->File())
        return;
    if (typed.empty()) {
        Refresh();  // the field shows the file read again
        return;
    }
    // A name without a folder is looked for beside the file read.
    std::filesystem::path path(typed);
    // With the folder "/data/svp", "cast2.txt" becomes "/data/svp/cast2.txt". An absolute path is
    // kept, and without a folder the name is looked for in the program's working directory.
    if (path.is_relative() && !m_model->Options().folder.empty())
        path = std::filesystem::path(m_model->Options().folder) / path;
    std::error_code error;
    // A folder is refused like a missing file, and an error while looking counts as "not there".
    if (!std::filesystem::is_regular_file(path, error)) {
        m_taking = true;
        // Puts the old path back before the message opens, so that the field already agrees with
        // its text.
        Refresh();
        const std::string kept = m_model->File().empty() ? std::string("no file is read")
                                                         : "the file read stays \"" + m_model->File() + "\"";
        m_model->Prompt().Show(
            Controls::FieldMessage(m_file, "there is no file \"" + path.string() + "\"; " + kept + "."),
            kImportSvpCaption, MB_OK | MB_ICONWARNING);
        m_taking = false;
        return;
    }
    ChooseFile(path.string());
}

bool CDiaImportSvp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_file && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TakeTypedFile();
            // Ends the key press here. Passed on, Enter could reach the dialog's default button
            // and set it off while the user only meant to confirm the path.
            return true;
        }
    }
    return EntryDialog::eventFilter(watched, event);
}

// Without an existing file the user is asked for one first. If there is still none, the dialog is
// not shown at all and the caller gets Rejected, as after Cancel.
int CDiaImportSvp::exec()
{
    std::error_code error;
    if (m_model->File().empty() || !std::filesystem::exists(m_model->File(), error)) {
        Browse();
        if (m_model->File().empty() || !std::filesystem::exists(m_model->File(), error))
            return QDialog::Rejected;
    }
    return QDialog::exec();
}

void CDiaImportSvp::Browse()
{
    Controls::FileDialog dialog(true, {}, {}, Controls::OFN_HIDEREADONLY | Controls::OFN_FILEMUSTEXIST,
                                "All sound velocity profile formats (*.*)|*.*|");
    dialog.ApplyFileKindKeepPath(m_model->Options().folder, true);
    dialog.SetTitle(kImportSvpCaption);
    // Cancelling leaves the model and its file as they were.
    if (dialog.DoModal() == IDOK)
        ChooseFile(dialog.GetPathName());
}

void CDiaImportSvp::FormatChanged(int index)
{
    // The index is -1 when the list has no selection, for example after clear().
    if (m_filling || index < 0)
        return;
    // Brings the model up to date before the format changes, including the density option, which
    // has no preview update of its own.
    ReadOptions();
    // False means that the entry calls for the layout editor instead of naming a format. The
    // editor may change the layouts, so the list is built anew from the model afterwards, with the
    // signals of the refill ignored.
    if (!m_model->SelectEntry(index)) {
        const int chosen = RunLayoutEditor();
        m_model->AfterLayoutEditor(chosen);
        m_filling = true;
        m_formats->clear();
        for (const FormatEntry& entry : m_model->FormatList())
            m_formats->addItem(Q(entry.text), entry.data);
        m_formats->setCurrentIndex(m_model->SelectedEntry());
        m_filling = false;
    }
    Refresh();
}

// The counterpart of ShowOptions: writes the controls straight into the model's options. Disabled
// controls are read too, so a checked pressure offset stays checked in the options while depth
// conversion is off. Fields without a control, such as the folder, are left alone.
void CDiaImportSvp::ReadOptions()
{
    ImportSvpSettings& o = m_model->Options();
    o.useDepthInterval = m_useInterval->isChecked();
    o.depthInterval = m_interval->value();
    o.applyPressureOffset = m_applyOffset->isChecked();
    o.pressureOffset = m_offset->value();
    o.convertPressureToDepth = m_convert->isChecked();
    o.rejectDuplicateDepths = m_duplicates->isChecked();
    o.recalculateDensity = m_density->isChecked();
    o.filterCast = m_filterCast->isChecked();
    o.cast = m_upcast->isChecked() ? 1 : 0;
}

// Only sets which controls can be used and never changes their values. The offset value needs both
// boxes: with conversion off, the offset box and its value are disabled even if the box is
// checked.
void CDiaImportSvp::OptionsChanged()
{
    m_interval->setEnabled(m_useInterval->isChecked());
    m_applyOffset->setEnabled(m_convert->isChecked());
    m_method->setEnabled(m_convert->isChecked());
    m_offset->setEnabled(m_convert->isChecked() && m_applyOffset->isChecked());
    const bool cast = m_model->CastChoiceEnabled();
    m_filterCast->setEnabled(cast);
    m_downcast->setEnabled(cast && m_filterCast->isChecked());
    m_upcast->setEnabled(cast && m_filterCast->isChecked());
}

void CDiaImportSvp::Refresh()
{
    // Text that is already right is not set again, as setText would move the cursor to the end.
    if (m_file->text() != Q(m_model->File()))
        m_file->setText(Q(m_model->File()));
    m_status->setText(Q(m_model->StatusText()));
    m_entries->setText(Q(m_model->EntriesText()));
    m_contents->setText(Q(m_model->ContentsText()));
    m_limits->setText(Q(m_model->LimitsText()));
    const bool filling = m_filling;
    // The box follows the model here. Without the flag, a change would run PreviewChanged in the
    // middle of the refresh.
    m_filling = true;
    m_convert->setChecked(m_model->Options().convertPressureToDepth);
    m_filling = filling;
    m_skipped->setPlainText(Q(m_model->SkippedText()));
    m_import->setEnabled(m_model->ImportEnabled());
    m_statusIcon->setVisible(m_model->StatusIcon());
    m_entriesIcon->setVisible(m_model->EntriesIcon());
    m_legendBox->setVisible(m_model->CastChoiceEnabled());
    m_chart->SetProfile(&m_model->PreviewProfile());
    // Comes last, so that the enabled controls match the conversion box just set and the model's
    // present cast choice.
    OptionsChanged();
}

// The short way for a changed option: stores the options, recalculates and shows the results.
// Status, contents and the Import button are left to Refresh. The order is fixed, since
// UpdatePreview works on the options in the model.
void CDiaImportSvp::PreviewChanged()
{
    if (m_filling)
        return;
    ReadOptions();
    m_model->UpdatePreview();
    m_entries->setText(Q(m_model->EntriesText()));
    m_entriesIcon->setVisible(m_model->EntriesIcon());
    m_limits->setText(Q(m_model->LimitsText()));
    m_skipped->setPlainText(Q(m_model->SkippedText()));
    m_chart->SetProfile(&m_model->PreviewProfile());
}

void CDiaImportSvp::DoImport()
{
    // Reads the controls once more, as not every option has been passed on by PreviewChanged.
    ReadOptions();
    if (m_model->Import()) {
        // Options are saved only after a successful import, so a cancelled dialog leaves the
        // stored ones untouched. After a failed import the dialog stays open and shows the model's
        // new state.
        if (m_store)
            m_model->SaveSettings(*m_store);
        accept();
    } else
        Refresh();
}

}  // namespace Zel::Svp::ui
