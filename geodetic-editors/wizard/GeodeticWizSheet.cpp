#include "geodetic-editors/wizard/GeodeticWizSheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstdio>

#include "controls/common/FieldLength.h"
#include "controls/wizard/Bindings.h"
#include "controls/wizard/WizardPage.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/ClassicRecordFixes.h"
#include "database/codecs/GeodeticRecords.h"
#include "document/BlockRecords.h"
#include "geodesy/ProjectionTypes.h"
#include "geodesy/ShiftMethods.h"
#include "geodetic-editors/core/DatumPageRules.h"
#include "geodetic-editors/core/PredefinedSystems.h"
#include "geodetic-editors/core/ProjectionFamilies.h"
#include "geodetic-editors/wizard/GeodeticDialogs.h"
#include "geodetic-editors/tools/HeightReferenceControls.h"
#include "geodetic-editors/tools/SmallToolDialogs.h"
#include "geodetic-editors/wizard/GeodeticWidgets.h"
#include "geodetic-editors/wizard/GeodeticWizPages.h"
#include "platform/Prompt.h"
#include "platform/units/SurveyUnits.h"

using namespace Zel::geo2::codecs;

namespace Zel::GeodeticEditors {

namespace {

using Controls::Leave;
using Controls::WizardPage;
using namespace WizardPages;

// ---------------------------------------------------------------------------------------------
class DatumPage : public WizardPage {
public:
    DatumPage() : WizardPage(pageDatum, "Datum Parameters")
    {
        auto* top = new QVBoxLayout(this);
        top->addWidget(new GeodeticPicture(this), 0, Qt::AlignLeft);
        auto* predefined = new QGroupBox("Predefined Coordinate System", this);
        auto* pl = new QVBoxLayout(predefined);
        m_predefined = Named(new QComboBox(predefined), "predefinedSystem");
        pl->addWidget(m_predefined);
        top->addWidget(predefined);
        auto* unitRow = new QHBoxLayout;
        m_unit = Named(new QLabel(this), "surveyUnit");
        m_editUnit = Named(new QPushButton("Edit &Unit...", this), "editUnit");
        unitRow->addWidget(m_unit);
        unitRow->addWidget(m_editUnit);
        top->addLayout(unitRow);
        auto* datums = new QGroupBox("Datums", this);
        auto* dl = new QHBoxLayout(datums);
        m_list = Named(new QListWidget(datums), "datumList");
        dl->addWidget(m_list);
        auto* buttons = new QVBoxLayout;
        m_add = Named(new QPushButton("&Add...", datums), "addDatum");
        m_remove = Named(new QPushButton("&Remove", datums), "removeDatum");
        m_edit = Named(new QPushButton("&Edit...", datums), "editDatum");
        m_view = Named(new QPushButton("Vi&ew...", datums), "viewDatum");
        for (QPushButton* b : {m_add, m_remove, m_edit, m_view})
            buttons->addWidget(b);
        dl->addLayout(buttons);
        top->addWidget(datums);
        auto* heights = new QGroupBox("Mean Water Level Model", this);
        m_heights = std::make_unique<HeightReferenceBox>(
            heights, GeodeticTools::HeightReferenceTexts{"for height aiding", "", "&Height offset:", "&Browse..."});
        top->addWidget(heights);

        QObject::connect(m_predefined, &QComboBox::activated, this, [this] { choosePredefined(); });
        QObject::connect(m_add, &QPushButton::clicked, this, [this] { addDatum(); });
        QObject::connect(m_remove, &QPushButton::clicked, this, [this] { removeDatum(); });
        QObject::connect(m_edit, &QPushButton::clicked, this, [this] { editDatum(kModeEdit); });
        QObject::connect(m_view, &QPushButton::clicked, this, [this] { editDatum(kModeView); });
        QObject::connect(m_list, &QListWidget::currentRowChanged, this, [this] { updateControls(); });
        QObject::connect(m_editUnit, &QPushButton::clicked, this, [this] { editUnit(); });
        m_heights->connect(
            this, [this](bool level) { chooseModel(level); }, [this](bool level) { browseModel(level); });
    }

    void activate() override
    {
        setWizardButtons(false, true, false);
        auto& m = SheetOf(*this).model();
        m.predefinedChosen = 0;
        m.predefinedName = "Not Defined";
        m_editUnit->setEnabled(SheetOf(*this).settings().unitEditable);
        if (m.GetHeightSettings().empty())
            m.ResetHeightSettings();
        ResolvePredefinedName(m, SheetOf(*this).predefined(), SheetOf(*this).statePlane());
        fillPredefined();
        loadReference();
        fillDatums(0);
    }

    Leave next() override
    {
        auto& m = SheetOf(*this).model();
        if (m.datums.empty()) {
            ShowMessage("No datum is defined", "", MB_OK | MB_ICONERROR);
            m_add->setFocus();
            return Leave::stay();
        }
        if (!CheckTypedFields(this) || !m_heights->validate(m))
            return Leave::stay();
        HeightChoice choice;
        if (!m_heights->choice(choice)) {
            ShowMessage(Zel::Controls::FieldMessage(m_heights->offset, "Please enter a number."), "",
                        MB_OK | MB_ICONWARNING);
            m_heights->offset->setFocus();
            return Leave::stay();
        }
        StoreInputHeightReference(m, choice);
        m.UpdatePageSequence(pageDatum);
        SheetOf(*this).applyPageSequence();
        return Leave::go();
    }

private:
    void loadReference()
    {
        auto& sheet = SheetOf(*this);
        if (auto h = sheet.model().GetHeightSettings(); !h.empty())
            m_heights->load(sheet, HeightSettings::Read(h).input, SurveyUnitName(sheet.model()));
        m_heights->fill({}, -1, true);
    }

    // A model on a datum the template lacks offers to define it, then the model's file is taken.
    void chooseModel(bool level)
    {
        auto& m = SheetOf(*this).model();
        QComboBox* box = level ? m_heights->level : m_heights->geoid;
        if (box->currentIndex() < 0)
            return;
        const std::string question = GeodeticTools::ModelDatumQuestion(
            SheetOf(*this).heightModels(), SelectedData(box, 0), m.HasContinentalDatum(2), m.HasWgs84OrItrfDatum(2));
        if (!question.empty()) {
            m_list->setCurrentRow(m_list->count() - 1);
            if (ShowMessage(question, "", MB_YESNO | MB_ICONQUESTION) == IDYES) {
                if (m.datums.size() >= 2)
                    editDatum(kModeEdit);
                else
                    addDatum();
            }
        }
        browseModel(level);
    }

    void browseModel(bool level)
    {
        const std::int32_t other = SelectedData(level ? m_heights->geoid : m_heights->level, 0);
        if (m_heights->browse(level)) {
            m_heights->fill({}, -1, true);
            SelectData(level ? m_heights->geoid : m_heights->level, other);
        }
        updateControls();
    }

    void fillDatums(int select)
    {
        auto& m = SheetOf(*this).model();
        m_unit->setText(Q(SurveyUnitName(m)));
        m_list->clear();
        for (std::size_t i = 0; i < m.datums.size(); ++i) {
            auto d = m.DatumRecordOf(i);
            if (d.empty())
                continue;
            char line[64];
            std::snprintf(line, sizeof line, " %d ", DatumRecord::Read(d).id);
            m_list->addItem(Q(line + DatumDisplayText(d)));
        }
        if (m_list->count() > 0)
            m_list->setCurrentRow(std::clamp(select, 0, m_list->count() - 1));
        updateControls();
    }

    void updateControls()
    {
        auto& m = SheetOf(*this).model();
        const int n = static_cast<int>(m.datums.size());
        const int s = m_list->currentRow();
        const int k = predefinedKind();
        m_add->setVisible(n < 2);
        m_add->setEnabled(n < 2);
        m_remove->setVisible(n >= 2);
        m_remove->setEnabled(s >= k && s >= 0);
        m_edit->setVisible(s >= k);
        m_edit->setEnabled(s >= k && s >= 0);
        m_view->setVisible(!(s >= k));
        m_view->setEnabled(s >= 0);
        m_heights->updateControls();
        // The catalogue's own height models of a predefined system stay as they are.
        auto h = m.GetHeightSettings();
        const HeightSettings settings = h.empty() ? HeightSettings{} : HeightSettings::Read(h);
        if (!h.empty() && settings.predefinedKind == 2 && (settings.predefinedId == 1 || settings.predefinedId == 2))
            for (QWidget* w : {static_cast<QWidget*>(m_heights->geoid), static_cast<QWidget*>(m_heights->level),
                               static_cast<QWidget*>(m_heights->offset)})
                w->setEnabled(false);
    }

    GeodeticWizSheet& sheet_() { return SheetOf(*this); }

    std::int32_t storedKind()
    {
        auto h = SheetOf(*this).model().GetHeightSettings();
        return h.empty() ? 0 : HeightSettings::Read(h).predefinedKind;
    }

    // The kind of the chosen predefined entry; the catalogue's own entry reads as the stored kind.
    int predefinedKind()
    {
        const int k = SelectedData(m_predefined, 0);
        return k == 999 ? storedKind() : k;
    }

    void fillPredefined()
    {
        auto& m = SheetOf(*this).model();
        m_predefined->clear();
        AddEntry(m_predefined, "Not Defined", 0);
        if (m.GetHeightSettings().empty())
            return;
        if (PredefinedFileExists())
            AddEntry(m_predefined, "Predefined Coordinate System", 2);
        if (StatePlaneFileExists())
            AddEntry(m_predefined, "U.S. State Plane Coordinate System", 1);
        SelectData(m_predefined, storedKind());
        if (m.predefinedChosen) {
            AddEntry(m_predefined, m.predefinedName, 999);
            SelectData(m_predefined, 999);
        }
    }

    void choosePredefined()
    {
        auto& sheet = SheetOf(*this);
        auto& m = sheet.model();
        const int kind = predefinedKind();
        auto h = m.GetHeightSettings();
        if (kind == 0) {
            m.predefinedChosen = 0;
            m.predefinedName = "Not Defined";
            subblockfields::EditIn<HeightSettings>(h, [](HeightSettings& s) { s.predefinedKind = 0; });
        } else if (kind == 1 || kind == 2) {
            const auto copy = [](CItemData& c, const CItemData* item) {
                if (item)
                    c.AssignRecord(item->Record());
            };
            const int i1 = m.FindDatumIndex(1), i2 = m.FindDatumIndex(2), is = m.FindShiftIndex(1, 2);
            CItemData d1, d2, sh;
            copy(d1, i1 >= 0 ? m.datums[static_cast<std::size_t>(i1)].get() : nullptr);
            copy(d2, kind == 2 && i2 >= 0 ? m.datums[static_cast<std::size_t>(i2)].get() : nullptr);
            copy(sh, kind == 2 && is >= 0 ? m.shifts[static_cast<std::size_t>(is)].get() : nullptr);
            CPreDefCrdSys& catalogue = kind == 1 ? static_cast<CPreDefCrdSys&>(sheet.statePlane()) : sheet.predefined();
            // The system the template names, before another of the same definition.
            const HeightSettings held = h.empty() ? HeightSettings{} : HeightSettings::Read(h);
            PredefinedSystemChoice choice(catalogue, kind == 1, d1, d2, sh, m.projectionItem, m.unitItem,
                                          held.predefinedKind == kind ? held.predefinedId : 0);
            PredefinedSystemDialog dialog(choice, kind == 1, this);
            if (dialog.exec() == QDialog::Accepted) {
                double offset = 0.0;
                m_heights->offset->number(offset);
                ApplyPredefinedSystem(m, choice, kind, &offset);
                loadReference();
                m_heights->offset->setNumber(offset, 3);
            }
        }
        fillPredefined();
        fillDatums(0);
    }

    void addDatum()
    {
        auto& sheet = sheet_();
        auto& m = sheet.model();
        const double f = m.MetresPerUnit();
        EditDatumValues v = NewDatumValues(m.HasWgs84OrItrfDatum(2) ? std::string() : "WGS84", f);
        v.survey = m.datums.empty();
        EditDatumDialog dialog(kModeNew, v, sheet.datumCatalogue(), sheet.spheroids(), sheet.shiftCatalogue(), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const EditDatumValues& r = dialog.values();
        NewDatum d{r.name, r.ellipsoidName, -1, -1, r.semiMajorAxis, r.metresPerUnit, r.inverseFlattening, r.survey};
        std::int32_t id = 0, method = 0;
        const std::int32_t chosen = r.meridian > 0 ? r.meridian : r.option;
        if (chosen > 0 && sheet.shiftCatalogue().GetShiftIdAndMethod(chosen, id, method)) {
            d.shiftId = static_cast<std::int16_t>(id);
            d.shiftMethod = static_cast<std::int16_t>(method);
        }
        AddDatum(m, d);
        fillDatums(static_cast<int>(m.datums.size()) - 1);
    }

    void editDatum(int mode)
    {
        auto& sheet = sheet_();
        auto& m = sheet.model();
        const int row = m_list->currentRow();
        if (row < 0 || static_cast<std::size_t>(row) >= m.datums.size())
            return;
        auto rec = m.DatumRecordOf(static_cast<std::size_t>(row));
        if (rec.empty())
            return;
        EditDatumDialog dialog(mode, DatumValuesOf(rec.data(), rec.size()), sheet.datumCatalogue(), sheet.spheroids(),
                               sheet.shiftCatalogue(), this);
        if (dialog.exec() != QDialog::Accepted || mode == kModeView)
            return;
        const EditDatumValues& r = dialog.values();
        NewDatum d{r.name, r.ellipsoidName, -1, -1, r.semiMajorAxis, r.metresPerUnit, r.inverseFlattening, r.survey};
        std::int32_t id = 0, method = 0;
        const std::int32_t chosen = r.meridian > 0 ? r.meridian : r.option;
        if (chosen > 0 && sheet.shiftCatalogue().GetShiftIdAndMethod(chosen, id, method)) {
            d.shiftId = static_cast<std::int16_t>(id);
            d.shiftMethod = static_cast<std::int16_t>(method);
        }
        EditDatum(m, static_cast<std::size_t>(row), d);
        fillDatums(r.survey ? 0 : row);
    }

    void removeDatum()
    {
        auto& m = sheet_().model();
        const int row = m_list->currentRow();
        if (row < 0)
            return;
        m.DeleteDatum(static_cast<std::size_t>(row));
        m.UpdateDatumLevels();
        fillDatums(row);
    }

    void editUnit()
    {
        auto& m = sheet_().model();
        EditUnitDialog dialog(SurveyUnitName(m), m.MetresPerUnit(), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        double offset = 0.0;
        m_heights->offset->number(offset);
        ChangeSurveyUnit(m, dialog.state().name, dialog.state().metresPerUnit, &offset);
        m_heights->offset->setNumber(offset, 3);
        m_unit->setText(Q(SurveyUnitName(m)));
        m_heights->setUnit(SurveyUnitName(m));
    }

    QComboBox* m_predefined = nullptr;
    QLabel* m_unit = nullptr;
    QPushButton* m_editUnit = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton *m_add = nullptr, *m_remove = nullptr, *m_edit = nullptr, *m_view = nullptr;
    std::unique_ptr<HeightReferenceBox> m_heights;
};

// ---------------------------------------------------------------------------------------------
class ShiftPage : public WizardPage {
public:
    explicit ShiftPage(bool epochPage)
        : WizardPage(epochPage ? pageEpoch : pageShift, "Datum Transformation Parameters")
    {
        m_state.epochPage = epochPage;
        auto* top = new QVBoxLayout(this);
        m_pair = Named(new QComboBox(this), "datumPair");
        top->addWidget(m_pair);
        auto* optionBox = new QGroupBox("Option", this);
        auto* ol = new QVBoxLayout(optionBox);
        m_option = Named(new QComboBox(optionBox), "shiftOption");
        ol->addWidget(m_option);
        top->addWidget(optionBox);
        auto* radios = new QHBoxLayout;
        m_pv = Named(new QRadioButton(" &Position Vector Rotation", this), "positionVector");
        m_cf = Named(new QRadioButton(" &Coordinate Frame Rotation", this), "coordinateFrame");
        m_arc = Named(new QRadioButton("\"", this), "arcSeconds");
        m_micro = Named(new QRadioButton(" 10^-6  (rad&ians)", this), "microRadians");
        m_convention = new QButtonGroup(this);
        m_convention->addButton(m_pv, 0);
        m_convention->addButton(m_cf, 1);
        m_units = new QButtonGroup(this);
        m_units->addButton(m_arc, 0);
        m_units->addButton(m_micro, 1);
        for (QRadioButton* r : {m_pv, m_cf, m_arc, m_micro})
            radios->addWidget(r);
        top->addLayout(radios);
        m_epochGroup = Named(new QGroupBox(epochPage ? "Transformation Epoch" : "Reference Epoch", this), "epochGroup");
        auto* el = new QHBoxLayout(m_epochGroup);
        m_epochCheck = Named(new QCheckBox(epochPage ? " &Fixed (t):" : " &Epoch (t0):", m_epochGroup), "epochCheck");
        m_epoch = Named(new NumberEdit(m_epochGroup), "epoch");
        m_epochText = Named(new QLineEdit(m_epochGroup), "epochText");
        m_epochText->setReadOnly(true);
        el->addWidget(m_epochCheck);
        el->addWidget(m_epoch);
        el->addWidget(m_epochText);
        top->addWidget(m_epochGroup);
        auto* values = new QGroupBox(epochPage ? "Rate-of-Change per Year" : "Parameters", this);
        auto* vl = new QFormLayout(values);
        static const char* kLabels[] = {"dX", "dY", "dZ", "Rx", "Ry", "Rz", "Scale (ppm)", "Xp", "Yp", "Zp"};
        static const char* kNames[] = {"translationX",   "translationY",  "translationZ", "rotationX",
                                       "rotationY",      "rotationZ",     "scale",        "rotationPointX",
                                       "rotationPointY", "rotationPointZ"};
        for (int i = 0; i < 10; ++i) {
            m_values[static_cast<std::size_t>(i)] = Named(new NumberEdit(values), kNames[i]);
            vl->addRow(kLabels[i], m_values[static_cast<std::size_t>(i)]);
        }
        top->addWidget(values);

        QObject::connect(m_pair, &QComboBox::activated, this, [this] {
            read();
            LoadDatumPair(SheetOf(*this).model(), m_state, SelectedData(m_pair, -1), SheetOf(*this).settings().shift);
            fillOptions();
            refresh();
        });
        QObject::connect(m_option, &QComboBox::activated, this, [this] {
            read();
            pickOption(SelectedData(m_option, 0));
            refresh();
        });
        QObject::connect(m_units, &QButtonGroup::idClicked, this, [this](int unit) {
            read();
            ChangeRotationUnit(m_state, unit);
            refresh();
        });
        QObject::connect(m_epochCheck, &QCheckBox::clicked, this, [this](bool on) {
            read();
            m_state.epochChecked = on;
            ApplyEpochDefault(m_state, SheetOf(*this).settings().shift);
            refresh();
        });
    }

    void activate() override
    {
        setWizardButtons(true, true, false);
        const ShiftMasks masks = ShiftNumberMasks(SheetOf(*this).settings().resolutionGeo);
        m_epoch->setMask(masks.epoch.integerPlaces, masks.epoch.decimals);
        for (std::size_t i = 0; i < 10; ++i) {
            const NumberMask& mask = ShiftValueMask(masks, i);
            m_values[i]->setMask(mask.integerPlaces, mask.decimals);
        }
        auto& m = SheetOf(*this).model();
        m_pair->clear();
        for (const DatumPairEntry& e : DatumPairEntries(m, m_state.epochPage))
            AddEntry(m_pair, e.text, e.key);
        if (m_pair->count() > 0 && !SelectData(m_pair, m_state.pairKey))
            m_pair->setCurrentIndex(0);
        LoadDatumPair(m, m_state, SelectedData(m_pair, -1), SheetOf(*this).settings().shift);
        fillOptions();
        refresh();
    }

    Leave next() override
    {
        if (!CheckTypedFields(this))
            return Leave::stay();
        read();
        if (!StoreShiftPage(SheetOf(*this).model(), m_state, SheetOf(*this).settings().shift))
            return Leave::stay();
        SheetOf(*this).applyPageSequence();
        return Leave::go();
    }

    Leave back() override
    {
        read();
        StoreShiftPage(SheetOf(*this).model(), m_state, SheetOf(*this).settings().shift);
        return Leave::go();
    }

    ShiftPageState& state() { return m_state; }

private:
    // Fills the option list and resolves the option as loaded against it.
    void fillOptions()
    {
        auto& sheet = SheetOf(*this);
        m_option->clear();
        const auto options = ShiftOptions(sheet.model(), m_state, sheet.shiftCatalogue(), sheet.spheroids());
        for (const ShiftOption& o : options)
            AddEntry(m_option, o.name, o.id);
        if (!m_state.epochPage) {
            ResolveShiftOption(sheet.model(), m_state, sheet.shiftCatalogue(), options);
            if (!SelectData(m_option, m_state.option))
                m_option->setCurrentIndex(-1);
        } else if (!SelectData(m_option, m_state.option) && m_option->count() > 0) {
            m_option->setCurrentIndex(0);
        }
    }

    // A picked option; a published transformation brings its values.
    void pickOption(std::int32_t option)
    {
        auto& sheet = SheetOf(*this);
        if (m_state.epochPage) {
            m_state.option = option;
            return;
        }
        PickShiftOption(sheet.model(), m_state, sheet.shiftCatalogue().FindShiftInfo(option));
    }

    void read()
    {
        // A published transformation keeps its values to the last digit, not as shown.
        if (!m_state.published) {
            for (std::size_t i = 0; i < 10; ++i) {
                double v = 0.0;
                if (m_values[i]->number(v))  // a text that is not a number keeps the old value
                    m_state.values[i] = v;
            }
            m_state.convention = std::max(0, m_convention->checkedId());
        }
        double e = 0.0;
        if (m_epoch->number(e))
            m_state.epoch = e;
    }

    void refresh()
    {
        const auto& settings = SheetOf(*this).settings().shift;
        auto& sheet = SheetOf(*this);
        const bool predefinedInForce = PredefinedShiftInForce(sheet.model(), sheet.predefined(), m_state.pairKey);
        const ShiftEnabling on = ApplyParameterCount(m_state);
        const bool timeDependent = IsTimeDependentShiftMethod(m_state.method);
        if (!m_state.epochPage)
            m_state.epochChecked = true;
        if (QAbstractButton* b = m_convention->button(m_state.convention))
            b->setChecked(true);
        if (QAbstractButton* b = m_units->button(m_state.rotationUnit))
            b->setChecked(true);
        const bool epochPage = m_state.epochPage;
        m_pv->setEnabled(!epochPage && on.translations && !m_state.published);
        m_cf->setEnabled(!epochPage && on.translations && !m_state.published);
        m_arc->setEnabled(!epochPage && on.rotations);
        m_micro->setEnabled(!epochPage && on.rotations);
        m_epochCheck->setChecked(m_state.epochChecked);
        if (timeDependent) {
            m_epochGroup->setVisible(true);
            m_epochCheck->setEnabled(true);
            m_epoch->setEnabled(m_state.epochChecked);
            m_epochText->setEnabled(false);
            m_epochText->setText(m_state.epochChecked ? "Fixed" : "Dynamic");
            const bool showEdit = m_state.epochChecked || settings.recordedEvents || settings.advancedUser;
            m_epoch->setVisible(showEdit);
            m_epochText->setVisible(!showEdit);
        } else {
            m_epochGroup->setVisible(settings.advancedUser);
            m_epochCheck->setEnabled(false);
            m_epoch->setEnabled(false);
            m_epochText->setEnabled(false);
            m_epochText->setText("Undefined");
            m_epoch->setVisible(settings.advancedUser);
            m_epochText->setVisible(false);
        }
        m_epoch->setNumber(m_state.epoch);
        const bool enabled[10] = {on.translations,
                                  on.translations,
                                  on.translations,
                                  on.rotations,
                                  on.rotations,
                                  on.rotations,
                                  on.scale,
                                  on.rotationPoint && !epochPage,
                                  on.rotationPoint && !epochPage,
                                  on.rotationPoint && !epochPage};
        for (std::size_t i = 0; i < 10; ++i) {
            m_values[i]->setNumber(m_state.values[i]);
            m_values[i]->setEnabled(enabled[i] && !predefinedInForce && !m_state.published);
        }
        m_option->setEnabled(m_option->count() > 1 && !predefinedInForce);
        if (predefinedInForce) {
            m_epochCheck->setChecked(true);
            m_epochCheck->setEnabled(false);
            m_epoch->setEnabled(false);
            m_epochText->setText("Fixed");
        }
    }

    ShiftPageState m_state;
    QComboBox* m_pair = nullptr;
    QComboBox* m_option = nullptr;
    QRadioButton *m_pv = nullptr, *m_cf = nullptr, *m_arc = nullptr, *m_micro = nullptr;
    QButtonGroup* m_convention = nullptr;
    QButtonGroup* m_units = nullptr;
    QGroupBox* m_epochGroup = nullptr;
    QCheckBox* m_epochCheck = nullptr;
    NumberEdit* m_epoch = nullptr;
    QLineEdit* m_epochText = nullptr;
    std::array<NumberEdit*, 10> m_values{};
};

// A page that stores with checks on Next and without them on Back.
}  // namespace

GeodeticWizSheet::GeodeticWizSheet(const CItemDataArray& items, GeodeticWizardEnvironment environment,
                                   GeodeticSheetSettings settings, QWidget* parent)
    : Controls::WizardSheet(Controls::WizardSheet::Mode::Wizard, parent),
      m_model(items, std::move(environment)),
      m_settings(std::move(settings))
{
    setObjectName("GeodeticWizSheet");
    setTitleText("Wizard");
    if (!m_settings.heightModels)
        m_settings.heightModels = std::make_shared<GeodeticTools::BuiltInHeightModels>();
    if (!m_settings.chooseLineDatabase)
        m_settings.chooseLineDatabase = [this](const std::string& current, const std::string& extension,
                                               const std::string& folder) {
            return GeodeticTools::ChooseLineDatabaseFile(current, extension, folder, this);
        };
    m_shifts.Load();
    m_spheroids.Load();
    m_datums.Load();
    addPage(new DatumPage);
    registerPage(new ShiftPage(false));
    registerPage(new ShiftPage(true));
    registerPage(MakeOutputPage());
    registerPage(MakeProjectionPage());
    registerPage(MakeLocalGridPage());
}

GeodeticWizSheet::~GeodeticWizSheet() = default;

void GeodeticWizSheet::applyPageSequence() { setPages(m_model.Pages()); }

CPreDefined& GeodeticWizSheet::predefined()
{
    if (!m_predefined) {
        m_predefined = std::make_unique<CPreDefined>();
        m_predefined->LoadFromFile();
    }
    return *m_predefined;
}

CStatePlane& GeodeticWizSheet::statePlane()
{
    if (!m_statePlane) {
        m_statePlane = std::make_unique<CStatePlane>();
        m_statePlane->LoadFromFile();
    }
    return *m_statePlane;
}

}  // namespace Zel::GeodeticEditors
