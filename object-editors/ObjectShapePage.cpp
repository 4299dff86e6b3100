// The object wizard's outline page: the outline drawn, generated, edited in its editor,
// imported from and exported to shape, DXF and CSV files, or taken from a dredge head model.
#include "object-editors/ObjectWizSheet.h"
#include "object-editors/DialogParts.h"

#include "controls/common/FieldLength.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include "object-editors/NumberEdit.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>

#include "controls/core/FileDialogRules.h"
#include "document/ItemQueries.h"
#include "document/UnitContext.h"
#include "geodetic-editors/wizard/GeodeticDialogs.h"
#include "controls/grid/ColourWidgets.h"
#include "foundation/misc/ColorPalettes.h"
#include "foundation/settings/ProjectSettings.h"
#include "foundation/text/StringFunctions.h"
#include "object-editors/DxfSettingsDialog.h"
#include "object-editors/GunArrayPages.h"
#include "object-editors/HeadModelPage.h"
#include "foundation/settings/Registry.h"
#include "object-editors/OutlineEditorDialog.h"
#include "object-editors/ProgressDialog.h"
#include "object-editors/core/OutlinePageSettings.h"
#include "object-editors/ShapeDrawing.h"
#include "object-editors/ShapeToolDialogs.h"
#include "object-editors/core/HeadModelPage.h"
#include "object-editors/SquatPage.h"
#include "objects/outline/OutlineFiles.h"
#include "objects/outline/DxfDrawingExchange.h"
#include "platform/Prompt.h"
#include "platform/WriteGuard.h"

namespace Zel::ObjectEditors {

using Zel::Controls::Leave;
using namespace Zel::Objects;

namespace {

// Holds the function that answers in place of the generator dialog; while it is empty, newOutline
// shows the dialog. Being a local static, it is created at the first call and shared by all pages
// of this kind.
std::function<bool(double&, double&)>& GenerateAnswer()
{
    static std::function<bool(double&, double&)> answer;
    return answer;
}

// Works like GenerateAnswer, for the DXF settings dialog; RunDxfDialog returns the hook's result
// as the dialog's.
std::function<int(DxfSettingsDialog&)>& DxfHook()
{
    static std::function<int(DxfSettingsDialog&)> hook;
    return hook;
}

// The same for the outline editor, used by RunEditor.
std::function<int(OutlineEditorDialog&)>& EditorHook()
{
    static std::function<int(OutlineEditorDialog&)> hook;
    return hook;
}

// The layer names of the views, each once: "Top, Side, Aft".
std::string ViewLayers(const DxfSettings& settings)
{
    // Keeps the order of the views and skips empty names: "Hull", "", "Hull", "Aft" give "Hull,
    // Aft". The result goes into the messages of the DXF import and export.
    std::vector<std::string> names;
    for (const DxfViewSettings& v : settings.views)
        if (!v.layerName.empty() && std::find(names.begin(), names.end(), v.layerName) == names.end())
            names.push_back(v.layerName);
    std::string text;
    for (const std::string& n : names)
        text += (text.empty() ? "" : ", ") + n;
    return text;
}

}  // namespace

// The function receives length and width with their starting values and may change them; returning
// false counts as Cancel. An empty function brings the dialog back.
void setGenerateShapeAnswer(std::function<bool(double&, double&)> answer) { GenerateAnswer() = std::move(answer); }

namespace {

// Called with the survey unit's name and its metres per unit. It returns the metres per unit of
// the file, or no value when the question is cancelled.
std::function<std::optional<double>(const std::string&, double)>& FileUnitAnswer()
{
    static std::function<std::optional<double>(const std::string&, double)> answer;
    return answer;
}

}  // namespace

void setFileUnitAnswer(std::function<std::optional<double>(const std::string&, double)> answer)
{
    FileUnitAnswer() = std::move(answer);
}

VesselPageShape::VesselPageShape(CObjectWizSheet& sheet)
    : WizardPage(static_cast<int>(ObjectPage::Shape), QString::fromStdString(ObjectPageTitle(ObjectPage::Shape))),
      m_sheet(sheet)
{
    // Activating the page again starts the delay again: the generator opens once. It opens
    // only on the page still shown with an empty outline and no other window over the sheet;
    // else a user who opens another window meanwhile gets the buttons back and New... stays.
    m_generateSoon = new QTimer(this);
    // Fires once per start, and starting it while it runs begins the 250 ms anew, so several
    // activations in a row lead to one check.
    m_generateSoon->setSingleShot(true);
    m_generateSoon->setInterval(250);
    connect(m_generateSoon, &QTimer::timeout, this, [this] {
        // The user may have left the page or filled the outline during the delay; the generator
        // would then be out of place.
        if (!isVisible() || !m_shapes.IsEmpty())
            return;
        if (ShownUncovered(*this))
            newOutline();
        else
            setWizardButtons(true, false, true);
    });
    auto* layout = new QHBoxLayout(this);
    m_preview = new ShapePreview(this);
    layout->addWidget(m_preview, 1);
    auto* side = new QVBoxLayout;
    auto* newButton = new QPushButton("&New...", this);
    newButton->setObjectName("new");
    connect(newButton, &QPushButton::clicked, this, &VesselPageShape::newOutline);
    side->addWidget(newButton);
    auto* editButton = new QPushButton("&Edit...", this);
    editButton->setObjectName("edit");
    connect(editButton, &QPushButton::clicked, this, &VesselPageShape::editOutline);
    side->addWidget(editButton);
    auto* importButton = new QToolButton(this);
    importButton->setObjectName("import");
    importButton->setText("&Import");
    importButton->setPopupMode(QToolButton::InstantPopup);
    auto* importMenu = new QMenu(importButton);
    importMenu->addAction("From Shape File...", this, &VesselPageShape::importPointFile);
    importMenu->addAction("From DXF File...", this, &VesselPageShape::importDxfFile);
    importMenu->addAction("From CSV File...", this, &VesselPageShape::importCsvFile);
    // Kept as a member because refresh shows or hides this entry by the object's type.
    m_fromDredge =
        importMenu->addAction("From Dredge Head Model...", this, &VesselPageShape::importFromDredgeHeadModel);
    importButton->setMenu(importMenu);
    side->addWidget(importButton);
    auto* exportButton = new QToolButton(this);
    exportButton->setObjectName("export");
    exportButton->setText("E&xport");
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(exportButton);
    exportMenu->addAction("To Shape File...", this, &VesselPageShape::exportPointFile);
    exportMenu->addAction("To DXF File...", this, &VesselPageShape::exportDxfFile);
    exportMenu->addAction("To CSV File...", this, &VesselPageShape::exportCsvFile);
    exportButton->setMenu(exportMenu);
    side->addWidget(exportButton);
    auto* viewGroup = new QGroupBox("View Mode", this);
    auto* viewLayout = new QVBoxLayout(viewGroup);
    m_view = new QComboBox(viewGroup);
    m_view->setObjectName("view");
    // Each entry carries its view constant as data. The code looks entries up by that value, so
    // their order in the list is free.
    m_view->addItem("Top", ViewTop);
    m_view->addItem("Starboard", ViewStarboard);
    m_view->addItem("Aft", ViewAft);
    viewLayout->addWidget(m_view);
    side->addWidget(viewGroup);
    auto* options = new QGroupBox("Options", this);
    auto* optionLayout = new QVBoxLayout(options);
    m_cog = new QCheckBox("Show CoG", options);
    m_cog->setObjectName("showCoG");
    m_cog->setChecked(true);
    m_nodes = new QCheckBox("Show Nodes", options);
    m_nodes->setObjectName("showNodes");
    optionLayout->addWidget(m_cog);
    optionLayout->addWidget(m_nodes);
    side->addWidget(options);
    auto* dims = new QGroupBox("Dimensions", this);
    auto* dimLayout = new QFormLayout(dims);
    m_label1 = new QLabel(dims);
    m_value1 = new QLabel(dims);
    m_value1->setObjectName("dimension1");
    m_label2 = new QLabel(dims);
    m_value2 = new QLabel(dims);
    m_value2->setObjectName("dimension2");
    dimLayout->addRow(m_label1, m_value1);
    dimLayout->addRow(m_label2, m_value2);
    side->addWidget(dims);
    side->addStretch(1);
    layout->addLayout(side);
    // The index is -1 when no entry matches the wanted view; there is no view to pass on then.
    connect(m_view, &QComboBox::currentIndexChanged, this, [this] {
        if (m_view->currentIndex() >= 0) {
            m_preview->setView(m_view->currentData().toInt());
            refresh();
        }
    });
    connect(m_cog, &QCheckBox::toggled, m_preview, &ShapePreview::setShowCoG);
    connect(m_nodes, &QCheckBox::toggled, m_preview, &ShapePreview::setShowNodes);

    // The stored settings are read after the widgets and connections exist, and they replace the
    // ticks set above.
    CZELRegistry store(kOutlinePageSettingsSection);
    const OutlinePageSettings settings = LoadOutlinePageSettings(&store);
    m_autoZoom = settings.autoZoom;
    m_cog->setChecked(settings.showCoG);
    m_nodes->setChecked(settings.showNodes);
    // Passed to the preview directly, since a check box emits toggled only when its state changes.
    // A stored value equal to the box's present state would not reach the preview by itself.
    m_preview->setShowCoG(settings.showCoG);
    m_preview->setShowNodes(settings.showNodes);
    m_preview->setView(settings.viewMode);
    // Without the blocker, choosing the entry would run refresh before activate has loaded an
    // outline.
    const QSignalBlocker quiet(m_view);
    m_view->setCurrentIndex(m_view->findData(settings.viewMode));
}

// Saves the view options whenever the page is destroyed, so they are kept even if the wizard was
// cancelled. The child widgets can still be read here, because QWidget's own destructor deletes
// them afterwards.
VesselPageShape::~VesselPageShape()
{
    OutlinePageSettings settings;
    settings.viewMode = m_preview->view();
    settings.showCoG = m_cog->isChecked();
    settings.showNodes = m_nodes->isChecked();
    settings.autoZoom = m_autoZoom;
    CZELRegistry store(kOutlinePageSettingsSection);
    SaveOutlinePageSettings(settings, &store);
}

// Loads the outline from the sheet's model, replacing whatever the page held. Edits reach that
// model through StoreOutline in back, next and finish.
void VesselPageShape::activate()
{
    setWizardButtons(true, false, true);
    ObjectSheetModel& model = m_sheet.model();
    m_shapes = model.LoadOutline();
    std::vector<ObjectNodeEntry> entries;
    model.queries().CollectObjectNodes(model.OutlineObjectId(), entries);
    // The page can be activated more than once, so the nodes of the last time are removed before
    // the new ones are added.
    m_nodeList.clear();
    for (const ObjectNodeEntry& e : entries)
        m_nodeList.push_back({e.x, e.y, e.z, e.name});
    m_preview->setNodes(m_nodeList);
    refresh();
    if (m_shapes.IsEmpty()) {
        // The buttons are off while the generator is pending. newOutline turns them on again on
        // both of its ways out, and so does the timer when another window covers the sheet.
        setWizardButtons(false, false, false);
        // The generator opens by itself.
        m_generateSoon->start();
    }
}

// Brings the menu, the dimensions, the view list and the preview in line with m_shapes and the
// preview's view. Call it after either of them has changed.
void VesselPageShape::refresh()
{
    // Only dredging tools take their outline from a head model.
    m_fromDredge->setVisible(m_sheet.model().ObjectType() == 12);
    // The preview holds the current view and the list follows it, so code that changes the view
    // sets it on the preview first.
    const int view = m_preview->view();
    // Only the shapes in the view's plane count, as the preview draws them.
    double first = 0, second = 0;
    // The top view shows length and width, the starboard view length and height, the aft view
    // width and height. ViewDimensions fills its two values in the same order.
    m_label1->setText(view == ViewAft ? "Width:" : "Length:");
    m_label2->setText(view == ViewAft || view == ViewStarboard ? "Height:" : "Width:");
    if (ViewDimensions(m_shapes, view, first, second)) {
        auto value = [](double v) { return QString::fromStdString(FormatString("%.3f", v)); };
        m_value1->setText(value(first));
        m_value2->setText(value(second));
    } else {
        m_value1->setText("N/A");
        m_value2->setText("N/A");
    }
    // Signals are blocked because the list's handler calls refresh again.
    m_view->blockSignals(true);
    m_view->setCurrentIndex(m_view->findData(view));
    m_view->blockSignals(false);
    m_preview->setShapes(m_shapes);
}

void VesselPageShape::setShapes(const CShapeList& shapes)
{
    m_shapes = shapes;
    shapesChanged();
}

// Takes the list over without copying it, which the DXF import uses as its outlines can be large.
void VesselPageShape::setShapes(CShapeList&& shapes)
{
    m_shapes = std::move(shapes);
    shapesChanged();
}

// The common end of each replacement of the outline: m_shapes must already hold the new shapes, as
// refresh draws from it.
void VesselPageShape::shapesChanged()
{
    // The outline shows only in the preview: the sheet is told, so that Escape asks before discarding it.
    m_sheet.markChanged();
    refresh();
}

void VesselPageShape::newOutline()
{
    // An empty outline has nothing to lose, so no question is asked. With an existing one, No is
    // the default button, and a stray Enter keeps the outline.
    if (!m_shapes.IsEmpty() &&
        Zel::ShowMessage("Are you sure you want to continue?\nThis action will replace the existing object shape "
                         "definition.",
                         "Tamsora", Zel::MB_YESNO | Zel::MB_ICONQUESTION | Zel::MB_DEFBUTTON2) != Zel::IDYES) {
        setWizardButtons(true, false, true);
        return;
    }
    // The generator starts with 20 by 5 and writes the user's values back into these variables. An
    // installed answer function is not given the colour, so the default one is used with it.
    double length = 20.0, width = 5.0;
    ColorRef colour = GetDefaultObjectColor(6, 1);
    const bool ok = GenerateAnswer() ? GenerateAnswer()(length, width)
                                     : RunGenerateShape(this, LengthDecimals(), m_sheet.model().UnitAbbreviation(),
                                                        length, width, colour);
    if (ok) {
        // The old shapes are removed after the generator was confirmed, so Cancel keeps them.
        m_shapes.RemoveAll();
        m_shapes.GenerateDefaultOutline(length, width, colour);
        shapesChanged();
    }
    setWizardButtons(true, false, true);
}

int VesselPageShape::LengthDecimals() const { return m_sheet.model().unitContext().GetDecimalsForValueKind(0); }

void VesselPageShape::editOutline()
{
    OutlineEditorDialog dialog(LengthDecimals(), m_sheet.model().UnitAbbreviation(), this);
    OutlineEditorModel& m = dialog.model();
    // The editor works on its own copy of the shapes, so the page's outline is unchanged if the
    // dialog is cancelled.
    m.shapes.CopyFrom(m_shapes);
    m.view = m_preview->view();
    m.showCoG = m_cog->isChecked();
    m.showNodes = m_nodes->isChecked();
    m.autoZoom = m_autoZoom;
    dialog.setNodes(m_nodeList);
    if (RunEditor(dialog) != QDialog::Accepted)
        return;
    m_shapes.CopyFrom(m.shapes);
    // Highlights belong to the editing session and are not carried into the page's outline.
    m_shapes.ClearHighlights();
    m_autoZoom = m.autoZoom;
    // A changed tick reaches the preview through its toggled connection, so the preview is not set
    // separately.
    m_cog->setChecked(m.showCoG);
    m_nodes->setChecked(m.showNodes);
    // Must come before shapesChanged, whose refresh takes the view from the preview for the list
    // and the dimensions. Accepting the editor marks the sheet as changed even if no shape was
    // edited.
    m_preview->setView(m.view);
    shapesChanged();
}

void VesselPageShape::setEditorHook(std::function<int(OutlineEditorDialog&)> hook) { EditorHook() = std::move(hook); }

int VesselPageShape::RunEditor(OutlineEditorDialog& dialog)
{
    // With a hook installed, the dialog is started but not executed; the hook works on it, and its
    // return value stands for the dialog's result.
    if (EditorHook()) {
        dialog.start();
        return EditorHook()(dialog);
    }
    return dialog.exec();
}

// Returns false on Cancel and leaves both arguments as they were. An accepted choice is also
// remembered in the page, so the next CSV import or export starts from it.
bool VesselPageShape::AskCsvOptions(int& layout, int& penMode)
{
    CsvOptionsDialog dialog(this);
    dialog.format = m_csvLayout;
    dialog.penMode = m_csvPenMode;
    if (dialog.run() != QDialog::Accepted)
        return false;
    layout = m_csvLayout = dialog.format;
    penMode = m_csvPenMode = dialog.penMode;
    return true;
}

void VesselPageShape::importPointFile()
{
    const std::string name = m_sheet.model().OutlineObjectName();
    // The outline object's name is proposed as the file name. An empty name stays empty, so that
    // the proposal is not a bare ".shp".
    const std::string path = ChooseFile(false, "Shape Files (*.shp)|*.shp|", name.empty() ? name : name + ".shp");
    if (path.empty())
        return;
    // The reader asks these questions through callbacks while it works, so the page decides about
    // large point counts and the file's unit without reading the file itself.
    OutlineFiles::ReadQuestions questions;
    questions.acceptPointCount = [this](int n) { return m_sheet.model().AcceptPointCount(n); };
    const double unit = m_sheet.model().templateModel().units.GetConvToMeters();
    // The unit the file was saved in, the survey unit offered first.
    const std::string unitName = m_sheet.model().unitContext().GetUnitName(false);
    // Returns metres per unit, or no value when the user cancels. An installed answer function
    // takes the place of the unit dialog.
    questions.fileUnit = [this, unit, unitName]() -> std::optional<double> {
        if (FileUnitAnswer())
            return FileUnitAnswer()(unitName, unit);
        Zel::GeodeticEditors::EditUnitDialog dialog(unitName, unit, this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.state().metresPerUnit;
    };
    // No value means that nothing was read, and the present outline stays. setShapes marks the
    // sheet as changed and redraws.
    if (auto shapes = OutlineFiles::ReadPointFile(path, unit, questions, Zel::Prompt()))
        setShapes(*shapes);
}

void VesselPageShape::importCsvFile()
{
    const std::string name = m_sheet.model().OutlineObjectName();
    const std::string path = ChooseFile(false, "CSV Files (*.csv)|*.csv|", name.empty() ? name : name + ".csv");
    if (path.empty())
        return;
    int layout = 0, penMode = 0;
    // The layout and pen mode are needed to read the lines, so they are asked first; Cancel ends
    // the import before the file is read.
    if (!AskCsvOptions(layout, penMode))
        return;
    OutlineFiles::ReadQuestions questions;
    questions.acceptPointCount = [this](int n) { return m_sheet.model().AcceptPointCount(n); };
    if (auto shapes = OutlineFiles::ReadCsvFile(path, layout, penMode, questions, Zel::Prompt()))
        setShapes(*shapes);
}

namespace {

// The drawing reader and writer of outlines.
Zel::Objects::DxfDrawingExchange& DxfFiles()
{
    // One object serves both Drawings and DxfFiles. This lets importDxfFile set readProgress on
    // the concrete type and have it act on reads made through the interface.
    static Zel::Objects::DxfDrawingExchange io;
    return io;
}

}  // namespace

Zel::Objects::IDrawingExchange& VesselPageShape::Drawings() { return DxfFiles(); }

void VesselPageShape::setDxfDialogHook(std::function<int(DxfSettingsDialog&)> hook) { DxfHook() = std::move(hook); }

// Unlike RunEditor, this gives the dialog to the hook without starting it.
int VesselPageShape::RunDxfDialog(DxfSettingsDialog& dialog) { return DxfHook() ? DxfHook()(dialog) : dialog.exec(); }

void VesselPageShape::importDxfFile()
{
    DxfSettingsDialog dialog(DxfSettingsModel::Import, Drawings(), nullptr, this);
    if (RunDxfDialog(dialog) != QDialog::Accepted)
        return;
    const UnitContext& doc = m_sheet.model().unitContext();
    // A copy, because the import may add a shift to the settings; they are stored again further
    // down if it did.
    DxfSettings settings = dialog.model().settings;
    DxfOutlineExchange exchange(Drawings(), Zel::Prompt(), doc.units.GetConvToMeters(), doc.GetUnitName(false));
    // Large drawings show their progress and can be cancelled through every stage: the read of
    // the file (the bar to 45 %) once it has taken half a second, the collection of its lines
    // (to 90 %) from 20,000 vertices or when the read showed the dialog, and the making of the
    // shapes. The window is served at most every 30 ms, so that asking costs little.
    constexpr long long kShownFrom = 20000;
    const auto shownAfter = std::chrono::milliseconds(500);
    std::unique_ptr<ProgressDialog> progress;
    const auto started = std::chrono::steady_clock::now();
    auto served = started;
    // False once cancelled.
    const auto serve = [&](int position) {
        const auto now = std::chrono::steady_clock::now();
        // The first call creates the window and passes over the 30 ms limit, so the window shows
        // its position and checks for Cancel at once.
        if (!progress) {
            progress = std::make_unique<ProgressDialog>(this, "Importing outline from DXF file...");
            progress->SetRange(0, 1000);
        } else if (now - served < std::chrono::milliseconds(30)) {
            return true;
        }
        served = now;
        progress->SetPos(position);
        return !progress->CheckCancel();
    };
    // Tells a cancelled read from one that found no lines, since both leave an empty list.
    bool readCancelled = false;
    // Runs at once as a function of its own, so each early return yields an empty list and the
    // progress hook is removed before the results are judged below.
    CShapeList shapes = [&]() -> CShapeList {
        Zel::Objects::DxfDrawingExchange& files = DxfFiles();
        files.readProgress = [&](double fraction) {
            // Returning true lets the read go on. Once the window exists the time test no longer
            // applies, and each report goes through serve.
            if (!progress && std::chrono::steady_clock::now() - started < shownAfter)
                return true;
            // The bar runs to 1000 and the read takes the first 450: a fraction of 0.5 gives 225.
            // The clamp keeps a fraction outside 0 to 1 from leaving that part.
            return serve(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 450));
        };
        // The reader outlives this function, while its callback refers to local variables here.
        // The destructor clears the callback on every way out, including an exception.
        struct Unhook {
            Zel::Objects::DxfDrawingExchange& files;
            ~Unhook() { files.readProgress = nullptr; }
        } unhook{files};
        try {
            // This callback returns true to cancel, the reverse of serve, hence the negation.
            // Below 20,000 vertices and without an open window it returns false, and the import
            // runs through unseen.
            exchange.ImportFromDxf(settings, [&](long long done, long long total) {
                if (total < kShownFrom && !progress)
                    return false;
                // Fills the part from 450 to 900: 10,000 of 40,000 give 450 + 112 = 562. The
                // minimum keeps the position within that part, and the maximum prevents a division
                // by zero.
                return !serve(450 + static_cast<int>(std::min(done, total) * 450 / std::max(total, 1LL)));
            });
        } catch (const Zel::Objects::DxfDrawingExchange::ReadCancelled&) {
            readCancelled = true;
            return {};
        }
        if (exchange.readFailed || !exchange.summary.refusal.empty())
            return {};
        // All of the polylines (SelectPolylines(0, 0)), taken rather than copied.
        const std::vector<OutlinePolyline> polylines = std::move(exchange.polylines);
        // A vector that was moved from has an unspecified content, so it is emptied explicitly.
        exchange.polylines.clear();
        // At least 1, as it is the divisor of the progress position below.
        const std::size_t count = std::max<std::size_t>(polylines.size(), 1);
        // Returning true cancels here as well. This stage uses a window that is already open and
        // does not open one itself. With 50 of 200 polylines done the bar stands at 900 + 25 =
        // 925.
        std::optional<CShapeList> made = ShapesFromPolylines(polylines, [&](std::size_t done) {
            return progress && !serve(900 + static_cast<int>(done * 100 / count));
        });
        // No value means cancelled. The reason is put into the summary so that the refusal branch
        // below reports it and keeps the outline.
        if (!made)
            exchange.summary.refusal = "the import was cancelled.";
        return made ? std::move(*made) : CShapeList{};
    }();
    // Closes the progress window before one of the messages below appears.
    progress.reset();
    // Cancelled while the file was read: nothing was read, the outline stays. A drawing that
    // could not be read has been reported; the outline stays.
    if (readCancelled || exchange.readFailed)
        return;
    // The checks below go from refused to empty to accepted. m_shapes is not touched until
    // setShapes, so each return before it keeps the present outline.
    const DxfImportSummary& summary = exchange.summary;
    if (!summary.refusal.empty()) {
        Zel::ShowMessage(summary.Describe(settings.fileName), "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        return;
    }
    if (shapes.IsEmpty()) {
        std::string text = "Nothing to import: the chosen layers (" + ViewLayers(settings) + ") of " +
                           settings.fileName + " hold no lines.";
        // Takes the part of the summary that begins with "Left out" and adds it to the message.
        // The search relies on the exact wording in Describe; if that changes, the reasons
        // disappear from this message without an error.
        const std::string details = summary.Describe(settings.fileName);
        if (const std::size_t left = details.find("\nLeft out: "); left != std::string::npos)
            text += details.substr(left);
        Zel::ShowMessage(text + "\nThe current outline is kept.", "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        return;
    }
    // The shift the import added belongs to this file's settings.
    if (std::find(summary.shifted.begin(), summary.shifted.end(), true) != summary.shifted.end())
        dialog.storeSettings(settings);
    // The settings were stored above, so a shift found for this file is kept even if the user
    // declines the number of points here.
    if (!m_sheet.model().AcceptPointCount(shapes.GetVertexCount()))
        return;
    // The list is moved, so `shapes` must not be used after this line; the message below takes its
    // text from the summary.
    setShapes(std::move(shapes));
    Zel::ShowMessage(summary.Describe(settings.fileName), "Tamsora", Zel::MB_OK | Zel::MB_ICONINFORMATION);
}

void VesselPageShape::exportDxfFile()
{
    const UnitContext& doc = m_sheet.model().unitContext();
    DxfSettingsDialog dialog(DxfSettingsModel::Export, Drawings(), nullptr, this);
    // A new file beside the template: the drawing last read is never overwritten unasked.
    dialog.setExportFile(DxfSettingsModel::ProposeExportFile(doc.databasePath, m_sheet.model().OutlineObjectName(),
                                                             dialog.model().settings.fileName));
    if (RunDxfDialog(dialog) != QDialog::Accepted)
        return;
    const DxfSettings& settings = dialog.model().settings;
    // Asked after the dialog, when the final file name is known, and before anything is written.
    if (!Zel::MayWriteChosenFile(settings.fileName))
        return;
    DxfOutlineExchange exchange(Drawings(), Zel::Prompt(), doc.units.GetConvToMeters(), doc.GetUnitName(false));
    exchange.SetFromShapes(m_shapes);
    if (!exchange.ExportToDxf(settings))
        return;
    // The settings kept for the written file give each view its layer's position in that file
    // (layer 0 comes first there), so that importing the file again finds the views' own layers.
    try {
        // Works on a copy, because `settings` refers to the dialog's own model and is still needed
        // for the message below.
        DxfSettings kept = settings;
        const Zel::Objects::Drawing written = Drawings().Read(settings.fileName, nullptr, false);
        // Matches by name: if the file holds the layers "0", "Top" and "Side", a view on "Side"
        // gets position 2. A view without a layer name, or whose name is not in the file, keeps
        // the position it had.
        for (DxfViewSettings& v : kept.views)
            for (std::size_t i = 0; i < written.layers.size(); ++i)
                if (!v.layerName.empty() && written.layers[i].name == v.layerName)
                    v.layerIndex = static_cast<std::int32_t>(i);
        dialog.storeSettings(kept);
    } catch (const std::exception&) {
        // Not readable back: the settings stay as the dialog saved them.
    }
    // The count is that of the page's outline, and the layers are those chosen in the dialog.
    Zel::ShowMessage(FormatString("Exported %d shape(s) to %s (layers %s).", static_cast<int>(m_shapes.GetCount()),
                                  settings.fileName.c_str(), ViewLayers(settings).c_str()),
                     "Tamsora", Zel::MB_OK | Zel::MB_ICONINFORMATION);
}

void VesselPageShape::importFromDredgeHeadModel()
{
    ObjectSheetModel& model = m_sheet.model();
    // The outline's own object id goes to both the dialog and the collection of the input, so that
    // the two work for the same object.
    const std::int32_t ownId = model.OutlineObjectId();
    ImportFromDredgeDialog dialog(model.comboSources(), model.OutlineObjectName(), ownId, this);
    if (dialog.run() != QDialog::Accepted)
        return;
    // The model queries supply most of the input; the cutter ladder and pitch choices are known to
    // the dialog alone and are added here. The lambda lets the finished input be constant.
    const HeadModelOutlineInput input = [&] {
        HeadModelOutlineInput in = CollectHeadModelOutlineInput(model.queries(), model.item, ownId, dialog.objectId,
                                                                dialog.headNodeId, dialog.trunnionNodeId);
        in.cutterLadder = dialog.cutterLadder;
        in.pitch90 = dialog.pitchOffset90;
        return in;
    }();
    // No value leaves the present outline in place and the sheet unmarked.
    if (std::optional<CShapeList> shapes = OutlineFromHeadModel(input, Zel::Prompt()))
        setShapes(*shapes);
}

void VesselPageShape::exportPointFile()
{
    const std::string name = m_sheet.model().OutlineObjectName();
    const std::string path = ChooseFile(true, "Shape Files (*.shp)|*.shp|", name.empty() ? name : name + ".shp", "shp");
    // An empty path means the file choice was cancelled. The permission to write is asked before
    // the writer can touch the file.
    if (!path.empty() && Zel::MayWriteChosenFile(path))
        OutlineFiles::WritePointFile(path, m_shapes, Zel::Prompt());
}

void VesselPageShape::exportCsvFile()
{
    const std::string name = m_sheet.model().OutlineObjectName();
    const std::string path = ChooseFile(true, "CSV Files (*.csv)|*.csv|", name.empty() ? name : name + ".csv", "csv");
    // Filled by AskCsvOptions, the last condition below. As the conditions are tested from left to
    // right, the options are not asked without a path or when the file may not be written.
    int layout = 0, penMode = 0;
    // Asked before the file is touched: Cancel leaves it as it was.
    if (!path.empty() && Zel::MayWriteChosenFile(path) && AskCsvOptions(layout, penMode))
        OutlineFiles::WriteCsvFile(path, m_shapes, layout, penMode, Zel::Prompt());
}

// Going back stores the outline too, and a failed store keeps the user on the page, unlike the
// dredge model page, whose back always leaves.
Leave VesselPageShape::back() { return m_sheet.model().StoreOutline(m_shapes) ? Leave::go() : Leave::stay(); }
Leave VesselPageShape::next() { return m_sheet.model().StoreOutline(m_shapes) ? Leave::go() : Leave::stay(); }
// Stores the outline as next does, but reports the result as a plain bool.
bool VesselPageShape::finish() { return m_sheet.model().StoreOutline(m_shapes); }

}  // namespace Zel::ObjectEditors
