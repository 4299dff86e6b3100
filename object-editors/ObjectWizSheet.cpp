/*
 * Drives the wizard through which a user defines an object: its type, name and reference data,
 * then vessel or bundle details. The sheet holds one model, and the pages here read from it in
 * activate and write edits back through its Store calls, so control moves from widgets to model
 * and back to widgets. Storing the definition comes first, because the model is asked afterwards
 * which pages follow and the sheet rebuilds its page list from the answer. The definition and
 * bundle pages also react while the user edits, and both keep a flag that silences their own
 * signals while code fills the controls.
 */
#include "object-editors/ObjectWizSheet.h"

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
#include <cmath>
#include <filesystem>
#include <limits>

#include "controls/core/FileDialogRules.h"
#include "document/ComboSources.h"
#include "controls/grid/ColourWidgets.h"
#include "foundation/misc/ColorPalettes.h"
#include "foundation/settings/ProjectSettings.h"
#include "foundation/text/StringFunctions.h"
#include "object-editors/DxfSettingsDialog.h"
#include "object-editors/GunArrayPages.h"
#include "object-editors/HeadModelPage.h"
#include "foundation/settings/Registry.h"
#include "object-editors/OutlineEditorDialog.h"
#include "object-editors/core/OutlinePageSettings.h"
#include "object-editors/ShapeDrawing.h"
#include "object-editors/ShapeToolDialogs.h"
#include "object-editors/core/HeadModelPage.h"
#include "object-editors/SquatPage.h"
#include "objects/outline/OutlineFiles.h"
#include "objects/outline/DxfDrawingExchange.h"
#include "platform/Prompt.h"

namespace Zel::ObjectEditors {

using Zel::Controls::Leave;
using namespace Zel::Objects;

namespace {

NumberEdit* Number(const char* name, QWidget* parent, int decimals = 3)
{
    return new NumberEdit(name, parent, decimals);
}

// The object name set here is the key by which Focus later finds the field, so it has to agree
// with the name the model returns in a refused StoreResult.
QLineEdit* TextEdit(const char* name, int maxChars, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    Zel::Controls::LimitFieldLength(e, maxChars);
    return e;
}

// Searches the page's descendants by object name. A name that matches no widget leaves the focus
// where it is.
void Focus(QWidget* page, const std::string& name)
{
    if (QWidget* w = page->findChild<QWidget*>(QString::fromStdString(name)))
        w->setFocus();
}

QString ToQString(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---- Sheet ---------------------------------------------------------------------------------

CObjectWizSheet::CObjectWizSheet(int mode, const EditorContext& context, int index, QWidget* parent)
    : WizardSheet(Mode::Wizard, parent), m_model(mode, context, index)
{
    setObjectName("objectWizard");
    setWindowTitle("Wizard");
    // Pages are registered once, up front, and registration alone does not put them in the
    // sequence; setPages decides that by id. Several pages keep a reference to m_model, which is
    // why it is constructed in the initialiser list before them.
    registerPage(new ObjectPageDefinition(*this));
    registerPage(new VesselPageParam(*this));
    registerPage(new VesselPageShape(*this));
    registerPage(new BundlePageParameters(*this));
    registerPage(new VesselPageSquat(m_model));
    registerPage(new GunPageGeometry(m_model));
    registerPage(new GunPageParameters(m_model));
    registerPage(new GunPageList(m_model, false));
    registerPage(new GunPageList(m_model, true));
    registerPage(new DredgeModelPage(m_model));
    // Until a definition is stored the type is not settled, so the sequence starts with the
    // definition page alone and RebuildPages extends it.
    setPages({static_cast<int>(ObjectPage::Definition)});
}

// Builds the sequence as the definition page followed by whatever the model lists. Call it after
// StoreDefinition has succeeded, since the answer comes from the model and not from the controls.
void CObjectWizSheet::RebuildPages()
{
    std::vector<int> ids{static_cast<int>(ObjectPage::Definition)};
    for (ObjectPage p : m_model.PagesAfterDefinition())
        ids.push_back(static_cast<int>(p));
    setPages(ids);
}

void CObjectWizSheet::onCancel() { m_model.Discard(); }

// ---- Definition page -------------------------------------------------------------------------

ObjectPageDefinition::ObjectPageDefinition(CObjectWizSheet& sheet)
    : WizardPage(static_cast<int>(ObjectPage::Definition), ToQString(ObjectPageTitle(ObjectPage::Definition))),
      m_sheet(sheet)
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    m_type = new QComboBox(this);
    m_type->setObjectName("type");
    m_name = TextEdit("name", 35, this);
    top->addRow("&Type:", m_type);
    top->addRow("&Name:", m_name);
    layout->addLayout(top);

    auto* frame = new QGroupBox("Object Reference Point", this);
    frame->setObjectName("frame");
    m_frame = frame;
    auto* frameLayout = new QVBoxLayout(frame);
    // The vessel rows and the gun rows are two containers in the same frame. layoutForType shows
    // one and hides the other, so the rows of a group are switched together.
    m_vesselRows = new QWidget(frame);
    auto* vessel = new QFormLayout(m_vesselRows);
    m_description = TextEdit("description", 71, m_vesselRows);
    auto* heightRow = new QHBoxLayout;
    m_height = Number("height", m_vesselRows);
    m_height->setRange(-9999, 9999);
    m_unit = new QLabel(m_vesselRows);
    m_unit->setObjectName("unit");
    heightRow->addWidget(m_height);
    heightRow->addWidget(m_unit);
    vessel->addRow("&Description:", m_description);
    vessel->addRow("&Height above Draft Reference:", heightRow);
    m_squat = new QComboBox(m_vesselRows);
    m_squat->setObjectName("squatMethod");
    auto* squatGroup = new QGroupBox("Object Squat Model", m_vesselRows);
    auto* squatLayout = new QFormLayout(squatGroup);
    squatLayout->addRow("Squat Method:", m_squat);
    vessel->addRow(squatGroup);
    m_gunRows = new QWidget(frame);
    auto* gun = new QFormLayout(m_gunRows);
    m_towing = new QComboBox(m_gunRows);
    m_towing->setObjectName("towing");
    m_gunMask = TextEdit("gunMask", 8, m_gunRows);
    // Limits typing to the digits 0 and 1: "0110" is accepted, "012" is not. The star also lets an
    // empty mask through.
    m_gunMask->setValidator(new QRegularExpressionValidator(QRegularExpression("[01]*"), m_gunMask));
    gun->addRow("Towed &by:", m_towing);
    gun->addRow("&Gun Mask:", m_gunMask);
    frameLayout->addWidget(m_vesselRows);
    frameLayout->addWidget(m_gunRows);
    layout->addWidget(frame);
    layout->addStretch(1);

    connect(m_type, &QComboBox::currentIndexChanged, this, [this] {
        // Filling the list or setting its index from code emits this signal as well. Without the
        // guard, showFields would re-enter onTypeChanged, which itself calls showFields.
        if (m_loading)
            return;
        // A stored vessel's type changes only once the user heard what goes with the old one.
        if (!m_typeChangeAgreed) {
            // The combo box already shows the new type here, while m_fields still holds the old
            // one until onTypeChanged runs. An empty question means there is nothing to confirm.
            const std::string question = m_sheet.model().TypeChangeQuestion(m_type->currentData().toInt());
            if (!question.empty()) {
                if (Zel::ShowMessage(question, "Change Object Type",
                                     Zel::MB_YESNO | Zel::MB_ICONWARNING | Zel::MB_DEFBUTTON2) != Zel::IDYES) {
                    // Declining puts the old type back from m_fields.type. The flag keeps that
                    // correction from arriving here as another type change.
                    m_loading = true;
                    m_type->setCurrentIndex(m_type->findData(m_fields.type));
                    m_loading = false;
                    return;
                }
                // Remembered in the page, so after one Yes further type changes go ahead without
                // asking again.
                m_typeChangeAgreed = true;
            }
        }
        onTypeChanged();
    });
    connect(m_name, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            onNameChanged();
    });
}

void ObjectPageDefinition::initOnce()
{
    Zel::Controls::ArrangeWizardButtonsWithFinish(*sheet());
    // Adding the first item to an empty combo box selects it and emits currentIndexChanged, which
    // would start a type change before a definition has been loaded.
    m_loading = true;
    m_type->clear();
    for (const auto& [text, code] : m_sheet.model().TypeList())
        m_type->addItem(ToQString(text), code);
    m_squat->clear();
    for (const auto& [text, code] : ObjectSheetModel::SquatMethodList())
        m_squat->addItem(ToQString(text), code);
    m_loading = false;
}

void ObjectPageDefinition::activate()
{
    setWizardButtons(false, true, false);
    ObjectSheetModel& model = m_sheet.model();
    m_unit->setText(ToQString(model.UnitAbbreviation()));
    m_loading = true;
    // The towing list is refilled on each activation rather than in initOnce, so it reflects the
    // objects the model knows at that moment. It has to be ready before showFields looks up the
    // towing object in it.
    m_towing->clear();
    for (const ComboItem& entry : model.comboSources().FillObjectCombo(false, -1))
        m_towing->addItem(ToQString(entry.text), entry.data);
    m_fields = model.LoadDefinition();
    m_type->setEnabled(model.TypeListEnabled());
    m_loading = false;
    // Passing the loaded name as the previous one tells the name rule that the name has not
    // changed on entry to the page.
    const std::string previous = m_fields.name;
    model.ApplyNameRule(m_fields, previous);
    showFields();
    m_name->selectAll();
    m_name->setFocus();
}

// Copies m_fields into the controls with the change handlers silenced. findData gives -1 for a
// value that is not in a list, which leaves that combo box without a selection. The layout is
// updated last because it reads the type from the combo box.
void ObjectPageDefinition::showFields()
{
    m_loading = true;
    m_type->setCurrentIndex(m_type->findData(m_fields.type));
    m_name->setText(ToQString(m_fields.name));
    m_description->setText(ToQString(m_fields.description));
    m_height->setValue(m_fields.height);
    m_gunMask->setText(ToQString(m_fields.gunMask));
    m_squat->setCurrentIndex(m_squat->findData(m_fields.squatMethod));
    m_towing->setCurrentIndex(m_towing->findData(m_fields.towingObject));
    m_loading = false;
    layoutForType();
}

// Starts from a copy of m_fields so that values without a control on this page survive the round
// trip. A combo box without a selection reads as -1 for the type and the towing object, but as 0
// for the squat method.
DefinitionFields ObjectPageDefinition::takeFields() const
{
    DefinitionFields f = m_fields;
    f.type = m_type->currentIndex() >= 0 ? m_type->currentData().toInt() : -1;
    f.name = m_name->text().toStdString();
    f.description = m_description->text().toStdString();
    f.height = static_cast<float>(m_height->value());
    f.gunMask = m_gunMask->text().toStdString();
    f.squatMethod = m_squat->currentIndex() >= 0 ? m_squat->currentData().toInt() : 0;
    f.towingObject = m_towing->currentIndex() >= 0 ? m_towing->currentData().toInt() : -1;
    return f;
}

// Type 2 swaps in the gun rows and the gun title. Types 0 and 10 show the vessel rows with height
// and squat enabled; other values, including -1 for no selection, show the same rows with those
// two disabled. Disabled fields keep their values and are still read by takeFields.
void ObjectPageDefinition::layoutForType()
{
    const int type = m_type->currentIndex() >= 0 ? m_type->currentData().toInt() : -1;
    static_cast<QGroupBox*>(m_frame)->setTitle(type == 2 ? "Gun Array Parameters" : "Object Reference Point");
    m_gunRows->setVisible(type == 2);
    m_vesselRows->setVisible(type != 2);
    const bool vessel = type == 0 || type == 10;
    m_height->setEnabled(vessel);
    m_squat->setEnabled(vessel);
}

void ObjectPageDefinition::onTypeChanged()
{
    // The name is taken before ApplyType runs, so the name rule can compare the name the user saw
    // with the one in the fields afterwards. showFields comes last, once both model calls have had
    // their turn.
    const std::string previous = m_name->text().toStdString();
    m_fields = takeFields();
    m_sheet.model().ApplyType(m_fields);
    m_sheet.model().ApplyNameRule(m_fields, previous);
    showFields();
    m_name->selectAll();
    m_name->setFocus();
}

void ObjectPageDefinition::onNameChanged()
{
    // Must be read before takeFields overwrites m_fields. When "A" becomes "AB", the rule receives
    // "A" as previous and "AB" in the fields.
    const std::string previous = m_fields.name;
    m_fields = takeFields();
    m_sheet.model().ApplyNameRule(m_fields, previous);
    m_loading = true;
    // Only the description is written back. Setting the name field as well would move the cursor
    // to the end while the user is typing in the middle of it.
    m_description->setText(ToQString(m_fields.description));
    m_loading = false;
}

// Shared by Next and Finish. A failed number check or a refusal by the model returns false and
// keeps the page sequence as it was; pages are rebuilt only after the model has accepted the
// definition.
bool ObjectPageDefinition::store()
{
    if (!NumberEdit::CheckAll(this))
        return false;
    m_fields = takeFields();
    const StoreResult r = m_sheet.model().StoreDefinition(m_fields);
    if (!r.ok) {
        Focus(this, r.focus);
        return false;
    }
    m_sheet.RebuildPages();
    return true;
}

Leave ObjectPageDefinition::next() { return store() ? Leave::go() : Leave::stay(); }
bool ObjectPageDefinition::finish() { return store(); }

// ---- Vessel parameter page -----------------------------------------------------------------

VesselPageParam::VesselPageParam(CObjectWizSheet& sheet)
    : WizardPage(static_cast<int>(ObjectPage::VesselParameters),
                 ToQString(ObjectPageTitle(ObjectPage::VesselParameters))),
      m_sheet(sheet)
{
    auto* layout = new QVBoxLayout(this);
    auto* sd = new QGroupBox("Standard Deviations Height ", this);
    auto* sdForm = new QFormLayout(sd);
    // Builds one labelled row and sets the member pointer passed by reference, so the member is
    // unusable until its row has been made.
    auto row = [&](QFormLayout* form, const char* label, NumberEdit*& edit, const char* name, const char* unit) {
        // The decimals follow from the first two letters of the name: "secondsToMaster" starts
        // with "se" and gets 3, while "sdDraft", "latency" and "hoursToUtc" get 4. Renaming a
        // field can therefore change its precision.
        edit = Number(name, this, name[0] == 's' && name[1] == 'e' ? 3 : 4);
        auto* h = new QHBoxLayout;
        h->addWidget(edit);
        auto* u = new QLabel(unit, this);
        h->addWidget(u);
        // A label without fixed text is remembered here, and activate writes the model's unit
        // abbreviation into it. Fixed units such as "s" and "h" stay as they are.
        if (!*unit)
            m_units.push_back(u);
        form->addRow(label, h);
    };
    row(sdForm, "SD &Draft:", m_sdDraft, "sdDraft", "");
    row(sdForm, "SD &Squat:", m_sdSquat, "sdSquat", "");
    row(sdForm, "SD &Load:", m_sdLoad, "sdLoad", "");
    row(sdForm, "SD &Tide:", m_sdTide, "sdTide", "");
    row(sdForm, "Relative timing error between systems:", m_latency, "latency", "s");
    layout->addWidget(sd);
    auto* texts = new QGroupBox("Descriptions (Administrative) ", this);
    auto* textForm = new QFormLayout(texts);
    m_steered = TextEdit("steeredPoint", 73, this);
    m_nav = TextEdit("navigationSystems", 73, this);
    textForm->addRow("Description of Steered &Point:", m_steered);
    textForm->addRow("Onboard &Navigation Systems:", m_nav);
    layout->addWidget(texts);
    auto* time = new QGroupBox("Vessel Time Definition (Administrative) ", this);
    auto* timeForm = new QFormLayout(time);
    row(timeForm, "Time correction in hours to convert the vessel's time to UTC:", m_hours, "hoursToUtc", "h");
    row(timeForm, "Time correction to convert the vessel's time to the master vessel's time:", m_seconds,
        "secondsToMaster", "s");
    for (NumberEdit* e : {m_sdDraft, m_sdSquat, m_sdLoad, m_sdTide, m_latency})
        e->setRange(0, 9999);
    // This correction has no bounds and is handled as a double. store likewise passes it on
    // without the narrowing to float that the other numbers get.
    m_seconds->setRange(-HUGE_VAL, HUGE_VAL, Zel::NumberWidth::Double);
    layout->addWidget(time);
    layout->addStretch(1);
}

void VesselPageParam::activate()
{
    setWizardButtons(true, true, true);
    for (QLabel* u : m_units)
        u->setText(ToQString(m_sheet.model().UnitAbbreviation()));
    const VesselParameters v = m_sheet.model().LoadVesselParameters();
    m_sdDraft->setValue(v.sdDraft);
    m_sdSquat->setValue(v.sdSquat);
    m_sdLoad->setValue(v.sdLoad);
    m_sdTide->setValue(v.sdTide);
    m_latency->setValue(v.latency);
    m_steered->setText(ToQString(v.steeredPoint));
    m_nav->setText(ToQString(v.navigationSystems));
    m_hours->setValue(v.hoursToUtc);
    m_seconds->setValue(v.secondsToMaster);
}

// Collects the controls into a fresh VesselParameters, so a new field has to be added both here
// and in activate. The validate flag governs the entry check on this page and is also handed to
// the model. On refusal the focus goes to the field the model names.
bool VesselPageParam::store(bool validate)
{
    if (validate && !NumberEdit::CheckAll(this))
        return false;
    VesselParameters v;
    v.sdDraft = static_cast<float>(m_sdDraft->value());
    v.sdSquat = static_cast<float>(m_sdSquat->value());
    v.sdLoad = static_cast<float>(m_sdLoad->value());
    v.sdTide = static_cast<float>(m_sdTide->value());
    v.latency = static_cast<float>(m_latency->value());
    v.steeredPoint = m_steered->text().toStdString();
    v.navigationSystems = m_nav->text().toStdString();
    v.hoursToUtc = static_cast<float>(m_hours->value());
    v.secondsToMaster = m_seconds->value();
    const StoreResult r = m_sheet.model().StoreVesselParameters(v, validate);
    if (!r.ok)
        Focus(this, r.focus);
    return r.ok;
}

Leave VesselPageParam::back()
{
    // The result is not used, so a refused value does not hold the user here. If the entry check
    // fails, nothing reaches the model and the next activate shows the model's values again.
    store(true);
    return Leave::go();
}
Leave VesselPageParam::next() { return store(true) ? Leave::go() : Leave::stay(); }
bool VesselPageParam::finish() { return store(true); }

// ---- Bundle page ---------------------------------------------------------------------------

namespace {

// The editor of a value cell starts with the bare number.
class BareNumberDelegate : public QStyledItemDelegate {
public:
    // The page becomes the delegate's parent and so deletes it; the table does not take ownership
    // of a delegate set on a column.
    BareNumberDelegate(BundlePageParameters& page) : QStyledItemDelegate(&page), m_page(page) {}
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // atof stops at the first character that cannot belong to a number, which drops the
            // unit: "12.500 [m]" gives 12.5, shown in the editor as "12.500" under a three-decimal
            // format. Text that does not start with a number gives 0.
            const double v = std::atof(index.data().toString().toStdString().c_str());
            line->setText(QString::asprintf(qPrintable(m_page.numberFormat()), v));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

private:
    BundlePageParameters& m_page;
};

}  // namespace

BundlePageParameters::BundlePageParameters(CObjectWizSheet& sheet)
    : WizardPage(static_cast<int>(ObjectPage::Bundle), ToQString(ObjectPageTitle(ObjectPage::Bundle))), m_sheet(sheet)
{
    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(5, 2, this);
    m_grid->setObjectName("bundleGrid");
    m_grid->setHorizontalHeaderLabels({"Description", "Value"});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->setItemDelegateForColumn(1, new BareNumberDelegate(*this));
    const char* labels[5] = {"Bundle Diameter", "Length Before CRP", "Length After CRP", "Paired Node Distance",
                             "Bundle Color"};
    for (int r = 0; r < 5; ++r) {
        auto* label = new QTableWidgetItem(labels[r]);
        // Enabled without the editable flag keeps the description fixed. readValues passes this
        // text to the model along with the cell's value.
        label->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(r, 0, label);
        // The colour row gets no item in the value column because a widget covers that cell. Code
        // that walks the values must stop at row 3, as item(4, 1) is null.
        if (r < 4) {
            auto* value = new QTableWidgetItem;
            value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, 1, value);
        }
    }
    m_colour = new S52ColourSelector(1);
    m_colour->setObjectName("colour");
    // The selector is created without a parent; the table takes ownership of it here.
    m_grid->setCellWidget(4, 1, m_colour);
    layout->addWidget(m_grid);
    m_note = new QLabel(this);
    m_note->setObjectName("note");
    m_note->setWordWrap(true);
    layout->addWidget(m_note);
    layout->addStretch(1);
    connect(m_grid, &QTableWidget::cellChanged, this, [this](int, int column) {
        // showValues changes cell texts and so emits cellChanged too; m_showing breaks that loop.
        // After a user's edit the values are stored and then redrawn, which adds the unit again
        // or, after a refusal, restores the stored numbers.
        if (!m_showing && column == 1) {
            readValues();
            showValues();
        }
    });
    // activated is emitted for a choice by the user and not when code changes the index, so this
    // handler needs no m_showing check.
    connect(m_colour, &QComboBox::activated, this, [this] { readValues(); });
}

// The result is used as a printf format with a single double, so it must contain exactly one
// matching conversion. Without project settings the fallback has three decimals, turning 2.5 into
// "2.500".
QString BundlePageParameters::numberFormat() const
{
    const TemplateModel& doc = m_sheet.model().templateModel();
    return QString::fromStdString(doc.projectSettings ? doc.projectSettings->GetPrecisionFormat(-1) : "%.3lf");
}

void BundlePageParameters::activate()
{
    setWizardButtons(true, false, true);
    const char* d = "Bundle Diameter";
    const char* before = "Length Before CRP";
    const char* after = "Length After CRP";
    const char* paired = "Paired Node Distance";
    // The paired distance is passed last, as %5, because the text sets it apart from the four
    // display values. These names repeat the row labels given in the constructor, so a renamed row
    // has to be changed in both places.
    m_note->setText(QString("%1, %2, %3, %4 are used for displays only. %5 is used for computations only. Its value "
                            "determines the maximum offset between nodes for which observations may be combined in "
                            "the bundle computations. Use this parameter to pair for example USBL transponder nodes "
                            "and bathy depth nodes. Zero value means that this option is not used. ")
                        .arg(d, before, after, "Bundle Color", paired));
    showValues();
}

void BundlePageParameters::showValues()
{
    const BundleFields f = m_sheet.model().LoadBundle();
    // Combines number format and unit into one printf format: "%.3lf" and "m" become "%.3lf [m]",
    // which prints 2.5 as "2.500 [m]". Since the unit ends up inside a format, it must not contain
    // a percent sign.
    const QString t = QString("%1 [%2]").arg(numberFormat(), ToQString(m_sheet.model().UnitAbbreviation()));
    m_showing = true;
    const double values[4] = {f.diameter, f.lengthBeforeCrp, f.lengthAfterCrp, f.pairedNodeDistance};
    for (int r = 0; r < 4; ++r)
        m_grid->item(r, 1)->setText(QString::asprintf(qPrintable(t), values[r]));
    m_colour->selectValue(f.colourIndex);
    m_showing = false;
}

bool BundlePageParameters::readValues()
{
    // Works on a loaded copy and stores it only after the four cells have been accepted. If the
    // third is refused, the first two are dropped with it and the model keeps its old bundle.
    BundleFields f = m_sheet.model().LoadBundle();
    double* values[4] = {&f.diameter, &f.lengthBeforeCrp, &f.lengthAfterCrp, &f.pairedNodeDistance};
    for (int r = 0; r < 4; ++r) {
        // A cell that is not being edited still carries its unit, for example "2.500 [m]", so
        // BundleCellValue receives that form as well as the bare number from an editor.
        const std::string text = m_grid->item(r, 1)->text().toStdString();
        const Zel::NumberEntry v = ObjectSheetModel::BundleCellValue(text, m_grid->item(r, 0)->text().toStdString());
        if (!v) {
            // Refused: the stored values stay and are shown again.
            Zel::ShowMessage(v.refusal, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
            return false;
        }
        *values[r] = *v.value;
    }
    f.colourIndex = m_colour->value();
    m_sheet.model().StoreBundle(f);
    return true;
}

// The argument is ignored, so the cells are checked in either case. showValues runs after a
// refusal too, replacing the rejected text with the stored values, while the return value still
// reports the failure.
bool BundlePageParameters::save(bool)
{
    const bool stored = readValues();
    showValues();
    return stored;
}

}  // namespace Zel::ObjectEditors
