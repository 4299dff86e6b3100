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
#include "geodesy/ProjectionTypes.h"
#include "geodesy/ShiftMethods.h"
#include "geodetic-editors/core/DatumPageRules.h"
#include "geodetic-editors/core/PredefinedSystems.h"
#include "geodetic-editors/core/ProjectionFamilies.h"
#include "geodetic-editors/wizard/GeodeticDialogs.h"
#include "geodetic-editors/tools/HeightReferenceControls.h"
#include "geodetic-editors/tools/SmallToolDialogs.h"
#include "geodetic-editors/wizard/GeodeticWidgets.h"
#include "platform/Prompt.h"
#include "platform/units/SurveyUnits.h"

using namespace Zel::geo2::codecs;

namespace Zel::GeodeticEditors {

namespace {

using Controls::Leave;
using Controls::WizardPage;

GeodeticWizSheet& SheetOf(WizardPage& page) { return *static_cast<GeodeticWizSheet*>(page.sheet()); }

std::string SurveyUnitName(GeodeticWizardModel& m)
{
    auto u = m.GetUnitConvention();
    return u.empty() ? std::string("Metres") : UnitConventionRecord::Read(u).name;
}

// The height reference of the datum and output pages: the geoid and level
// model lists with their browse buttons, the height offset and its unit, over
// a working copy of the page's reference.
class HeightReferenceBox {
public:
    HeightReferenceBox(QGroupBox* group, const GeodeticTools::HeightReferenceTexts& texts)
        : offset(new NumberEdit(group)), m_controls(GeodeticTools::AddHeightReferenceControls(group, texts, offset))
    {
        geoid = m_controls.geoid;
        level = m_controls.level;
    }

    // Loads the working copy; a picked file is looked for by its name.
    void load(GeodeticWizSheet& sheet, const HeightReferenceRecord& reference, const std::string& unitName)
    {
        m_sheet = &sheet;
        working = reference;
        offset->setNumber(reference.offset, 3);
        setUnit(unitName);
        GeodeticTools::ResolvePickedFile(sheet.heightModels(), working.geoidModel, working.geoidFile,
                                         GeodeticTools::kPickedGeoidFile);
        GeodeticTools::ResolvePickedFile(sheet.heightModels(), working.levelModel, working.levelFile,
                                         GeodeticTools::kPickedLevelFile);
    }

    // Fills both lists from the working ids. `caption0` names the entry of model 0;
    // `onlyModel` above 1 keeps only the built-in models and that one in the geoid list,
    // and is selected when the working model is not listed. Otherwise an unlisted
    // working model selects the first entry when `firstWhenAbsent`, else none.
    void fill(const std::string& caption0, std::int32_t onlyModel, bool firstWhenAbsent)
    {
        const auto& models = m_sheet->heightModels();
        GeodeticTools::HeightModelList g =
            GeodeticTools::GeoidModelList(models, working.geoidModel, working.geoidFile, caption0);
        if (onlyModel > 1) {
            const std::int32_t selected = g.selected >= 0 ? g.entries[static_cast<std::size_t>(g.selected)].id : -1;
            std::erase_if(g.entries, [&](const GeodeticTools::HeightModelEntry& e) {
                return e.id != 0 && e.id != 1 && e.id < GeodeticTools::kPickedGeoidFile && e.id != onlyModel;
            });
            g.selected = Index(g, selected >= 0 && Index(g, selected) >= 0 ? selected : onlyModel);
        } else if (g.selected < 0 && !g.entries.empty() && firstWhenAbsent) {
            g.selected = 0;
        }
        Show(geoid, g);
        GeodeticTools::HeightModelList l =
            GeodeticTools::LevelModelList(models, working.levelModel, working.levelFile);
        if (l.selected < 0 && !l.entries.empty())
            l.selected = 0;
        Show(level, l);
    }

    void updateControls()
    {
        const bool model = SelectedData(geoid, 0) > 0;
        if (!model)
            level->setCurrentIndex(level->count() > 0 ? 0 : -1);
        level->setEnabled(model && level->count() > 1);
        offset->setEnabled(model);
        m_controls.ShowBrowse(SelectedData(geoid, 0) >= GeodeticTools::kPickedGeoidFile,
                              SelectedData(level, 0) >= GeodeticTools::kPickedLevelFile);
    }

    // A catalogue model takes its own file; a picked-file entry asks for the file in
    // the line database. A cancelled choice keeps the model chosen before.
    // True when the lists were refilled.
    bool browse(bool levelList)
    {
        QComboBox* box = levelList ? level : geoid;
        if (box->currentIndex() < 0)
            return false;
        const std::int32_t picked = levelList ? GeodeticTools::kPickedLevelFile : GeodeticTools::kPickedGeoidFile;
        const std::int32_t id = GeodeticTools::StoredModelId(SelectedData(box, 0));
        std::int32_t& workingId = levelList ? working.levelModel : working.geoidModel;
        std::string& file = levelList ? working.levelFile : working.geoidFile;
        if (id < picked) {
            workingId = id;
            file = m_sheet->heightModels().ModelFile(id).substr(0, HeightReferenceRecord::kMaxFile);
            return false;
        }
        const GeodeticSheetSettings& settings = m_sheet->settings();
        if (const auto chosen = settings.chooseLineDatabase(file, settings.geoidFileExt, settings.geoidFolder)) {
            file = chosen->substr(0, HeightReferenceRecord::kMaxFile);
            workingId = picked;
        }
        return true;
    }

    // `chosen` runs on a list's choice, `browse` on its button (argument: the level list).
    void connect(QWidget* page, std::function<void(bool)> chosen, std::function<void(bool)> browse)
    {
        m_controls.Connect(page, std::move(chosen), std::move(browse));
    }

    void setUnit(const std::string& unitName) { m_controls.unit->setText(Q(unitName)); }

    // The lists' choice with the page's offset; false when the offset is no number.
    bool choice(HeightChoice& out) const
    {
        double value = 0.0;
        if (!offset->number(value))
            return false;
        out = {GeodeticTools::StoredModelId(SelectedData(geoid, 0)), working.geoidFile,
               GeodeticTools::StoredModelId(SelectedData(level, 1000)), working.levelFile, value};
        return true;
    }

    // The model of a list against the datums at a rating level: the message shown
    // (as an error, the list set back to no model and focused) or none.
    bool modelFits(GeodeticWizardModel& m, bool levelList, std::int32_t ratingLevel)
    {
        QComboBox* box = levelList ? level : geoid;
        const std::string problem =
            GeodeticTools::ModelDatumProblem(m_sheet->heightModels(), SelectedData(box, 0),
                                             m.HasContinentalDatum(ratingLevel), m.HasWgs84OrItrfDatum(ratingLevel));
        if (problem.empty())
            return true;
        ShowMessage(problem, "", MB_OK | MB_ICONERROR);
        SelectData(box, levelList ? 1000 : 0);
        (levelList ? working.levelModel : working.geoidModel) = levelList ? 1000 : 0;
        (levelList ? working.levelFile : working.geoidFile).clear();
        box->setFocus();
        updateControls();
        return false;
    }

    // The checks of Next: both lists chosen, both models on datums the template has.
    bool validate(GeodeticWizardModel& m)
    {
        for (QComboBox* box : {geoid, level})
            if (box->currentIndex() < 0) {
                ShowMessage(box == geoid ? "No height datum is specified" : "No height level is specified", "",
                            MB_OK | MB_ICONERROR);
                box->setFocus();
                return false;
            }
        return modelFits(m, false, 1) && modelFits(m, true, 1);
    }

    NumberEdit* offset = nullptr;
    QComboBox* geoid = nullptr;
    QComboBox* level = nullptr;
    HeightReferenceRecord working;

private:
    static int Index(const GeodeticTools::HeightModelList& list, std::int32_t id)
    {
        for (std::size_t i = 0; i < list.entries.size(); ++i)
            if (list.entries[i].id == id)
                return static_cast<int>(i);
        return -1;
    }

    static void Show(QComboBox* box, const GeodeticTools::HeightModelList& list)
    {
        const QSignalBlocker quiet(box);
        box->clear();
        for (const GeodeticTools::HeightModelEntry& e : list.entries)
            AddEntry(box, e.caption, e.id);
        box->setCurrentIndex(list.selected);
    }

    GeodeticTools::HeightReferenceControls m_controls;
    GeodeticWizSheet* m_sheet = nullptr;
};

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
        if (!m_heights->validate(m))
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
            if (!h.empty()) {
                HeightSettings s = HeightSettings::Read(h);
                s.predefinedKind = 0;
                s.WriteTo(h);
            }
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
            CPreDefCrdSys& catalogue =
                kind == 1 ? static_cast<CPreDefCrdSys&>(sheet.statePlane()) : sheet.predefined();
            PredefinedSystemChoice choice(catalogue, kind == 1, d1, d2, sh, m.projectionItem, m.unitItem);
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
        EditDatumDialog dialog(mode, DatumValuesOf(rec.data(), rec.size()), sheet.datumCatalogue(),
                               sheet.spheroids(), sheet.shiftCatalogue(), this);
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
        static const char* kNames[] = {"translationX",   "translationY",   "translationZ", "rotationX",
                                       "rotationY",      "rotationZ",      "scale",        "rotationPointX",
                                       "rotationPointY", "rotationPointZ"};
        for (int i = 0; i < 10; ++i) {
            m_values[static_cast<std::size_t>(i)] = Named(new NumberEdit(values), kNames[i]);
            vl->addRow(kLabels[i], m_values[static_cast<std::size_t>(i)]);
        }
        top->addWidget(values);

        QObject::connect(m_pair, &QComboBox::activated, this, [this] {
            read();
            LoadDatumPair(SheetOf(*this).model(), m_state, SelectedData(m_pair, -1),
                          SheetOf(*this).settings().shift);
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
                m_state.values[i] = m_values[i]->number(v) ? v : 0.0;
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
        const bool enabled[10] = {on.translations, on.translations, on.translations, on.rotations, on.rotations,
                                  on.rotations,     on.scale,        on.rotationPoint && !epochPage,
                                  on.rotationPoint && !epochPage,  on.rotationPoint && !epochPage};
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
class StoringPage : public WizardPage {
public:
    using WizardPage::WizardPage;
    Leave next() override { return store(true) ? Leave::go() : Leave::stay(); }
    Leave back() override
    {
        store(false);
        return Leave::go();
    }

protected:
    virtual bool store(bool validate) = 0;
};

// ---------------------------------------------------------------------------------------------
class OutputPage : public StoringPage {
public:
    OutputPage() : StoringPage(pageOutput, "Output Datum Parameters")
    {
        auto* top = new QVBoxLayout(this);
        top->addWidget(new GeodeticPicture(this), 0, Qt::AlignLeft);
        auto* survey = new QGroupBox("Survey Datum / Horizontal Datum", this);
        auto* sl = new QFormLayout(survey);
        m_survey = Named(new QComboBox(survey), "surveyDatum");
        sl->addRow("for position results", m_survey);
        top->addWidget(survey);
        auto* chart = new QGroupBox("Chart Datum / Vertical Datum", this);
        m_heights = std::make_unique<HeightReferenceBox>(
            chart, GeodeticTools::HeightReferenceTexts{"for height results", "for height reduction"});
        top->addWidget(chart);
        auto* dtm = new QGroupBox("Digital Terrain Models (DTM)", this);
        const GeodeticTools::DtmControls dtmControls =
            GeodeticTools::AddDtmControls(dtm, "Vertical datum must be computed for each beam separately", false);
        m_absolute = dtmControls.absolute;
        m_relative = dtmControls.relative;
        m_perBeam = dtmControls.perBeam;
        top->addWidget(dtm);
        QObject::connect(m_survey, &QComboBox::activated, this, [this] { chooseSurveyDatum(); });
        m_heights->connect(
            this, [this](bool level) { chooseModel(level); }, [this](bool level) { browseModel(level); });
        QObject::connect(m_absolute, &QRadioButton::clicked, this, [this] { updateControls(); });
        QObject::connect(m_relative, &QRadioButton::clicked, this, [this] { updateControls(); });
    }

    void activate() override
    {
        setWizardButtons(true, true, false);
        auto& sheet = SheetOf(*this);
        auto& m = sheet.model();
        m_inputModel = 0;
        if (auto h = m.GetHeightSettings(); !h.empty()) {
            const HeightSettings s = HeightSettings::Read(h);
            m_heights->load(sheet, s.output, SurveyUnitName(m));
            m_inputModel = s.input.geoidModel > 0 ? s.input.geoidModel & 0xFFFF : s.input.geoidModel;
            m_relative->setChecked(s.dtmMode == 1);
            m_absolute->setChecked(s.dtmMode != 1);
            m_perBeam->setChecked(s.dtmMode == 2);
        }
        fillSurveyList();
        // A template without survey datum: the first datum becomes it.
        if (m.FindSurveyDatum().empty() && !m.datums.empty()) {
            m.SetSurveyDatum(true, m.DatumRecordOf(0));
            fillSurveyList();
        }
        fillModels();
    }

private:
    void fillModels()
    {
        m_heights->fill("Survey Datum", m_inputModel > 1 ? m_inputModel : -1, false);
        updateControls();
        if (m_heights->working.geoidModel < 0)
            SelectData(m_heights->geoid, -1);
        updateControls();
    }

    void chooseModel(bool level)
    {
        auto& m = SheetOf(*this).model();
        if ((level ? m_heights->level : m_heights->geoid)->currentIndex() < 0)
            return;
        if (!m_heights->modelFits(m, level, 2))
            return;
        updateControls();
        browseModel(level);
    }

    void browseModel(bool level)
    {
        const std::int32_t other = SelectedData(level ? m_heights->geoid : m_heights->level, 0);
        if (m_heights->browse(level)) {
            fillModels();
            SelectData(level ? m_heights->geoid : m_heights->level, other);
        }
        updateControls();
    }

    void fillSurveyList()
    {
        auto& m = SheetOf(*this).model();
        m_survey->clear();
        for (std::size_t i = 0; i < m.datums.size(); ++i) {
            auto d = m.DatumRecordOf(i);
            if (d.empty())
                continue;
            if (DatumRecord::Read(d).id == 1)
                m_survey->insertItem(0, Q(DatumDisplayText(d)), static_cast<int>(i));
            else
                AddEntry(m_survey, DatumDisplayText(d), static_cast<int>(i));
        }
        if (m_survey->count() > 0)
            m_survey->setCurrentIndex(0);
    }

    void chooseSurveyDatum()
    {
        auto& m = SheetOf(*this).model();
        const int index = SelectedData(m_survey, -1);
        if (index >= 0) {
            auto d = m.DatumRecordOf(static_cast<std::size_t>(index));
            if (!d.empty() && DatumRecord::Read(d).id != 1)
                m.SetSurveyDatum(true, d);
        }
        fillSurveyList();
        updateControls();
    }

    void updateControls()
    {
        auto& m = SheetOf(*this).model();
        QComboBox* geoid = m_heights->geoid;
        const QSignalBlocker quiet(geoid);
        if (m_survey->currentIndex() >= 0) {
            const int at = geoid->findData(0);
            if (at >= 0)
                geoid->setItemText(at, m_survey->currentText());
            if (SheetOf(*this).settings().mixedPosHeight && m_survey->count() > 1) {
                const int selected = SelectedData(geoid, 0);
                const bool had = geoid->currentIndex() >= 0;
                const int old = geoid->findData(-1);
                if (old >= 0)
                    geoid->removeItem(old);
                geoid->insertItem(std::max(geoid->findData(0), 0), m_survey->itemText(1), -1);
                if (had)
                    SelectData(geoid, selected);
            }
        }
        m_heights->updateControls();
        m_survey->setEnabled(m.predefinedChosen == 0);
        m_perBeam->setEnabled(m_absolute->isChecked());
    }

    bool store(bool validate) override
    {
        auto& m = SheetOf(*this).model();
        if (validate) {
            if (!CheckOutputPage(m)) {
                m_survey->setFocus();
                return false;
            }
            if (!m_heights->validate(m))
                return false;
        }
        HeightChoice choice;
        if (!m_heights->choice(choice)) {
            if (validate) {
                ShowMessage(Zel::Controls::FieldMessage(m_heights->offset, "Please enter a number."), "",
                            MB_OK | MB_ICONWARNING);
                m_heights->offset->setFocus();
                return false;
            }
            choice.offset = m_heights->working.offset;
        }
        const std::int32_t dtm = m_relative->isChecked() ? 1 : m_perBeam->isChecked() ? 2 : 0;
        StoreOutputHeightReference(m, choice, dtm);
        return true;
    }

    QComboBox* m_survey = nullptr;
    std::unique_ptr<HeightReferenceBox> m_heights;
    std::int32_t m_inputModel = 0;  // the input reference's geoid model
    QRadioButton* m_absolute = nullptr;
    QRadioButton* m_relative = nullptr;
    QCheckBox* m_perBeam = nullptr;
};

// ---------------------------------------------------------------------------------------------
class ProjectionPage : public StoringPage {
public:
    ProjectionPage() : StoringPage(pageProjection, "Projection Grid Parameters")
    {
        auto* top = new QVBoxLayout(this);
        top->addWidget(new GeodeticPicture(this), 0, Qt::AlignLeft);
        auto* form = new QFormLayout;
        m_type = Named(new QComboBox(this), "projectionType");
        m_option = Named(new QComboBox(this), "projectionOption");
        form->addRow("Projection Type:", m_type);
        form->addRow("Option:", m_option);
        top->addLayout(form);
        auto* grid = new QGridLayout;
        for (int r = 0; r < 7; ++r) {
            const auto i = static_cast<std::size_t>(r);
            m_labels[i] = Named(new QLabel(this), QStringLiteral("parameterLabel%1").arg(r));
            m_numbers[i] = Named(new NumberEdit(this), QStringLiteral("parameterValue%1").arg(r));
            m_angles[i] = Named(new AngleEdit(this), QStringLiteral("parameterAngle%1").arg(r));
            grid->addWidget(m_labels[i], r, 0);
            grid->addWidget(m_numbers[i], r, 1);
            grid->addWidget(m_angles[i], r, 1);
        }
        m_meridians = Named(new QComboBox(this), "centralMeridian");
        m_zones = Named(new QComboBox(this), "zone");
        grid->addWidget(m_meridians, 1, 2);
        grid->addWidget(m_zones, 5, 2);
        m_polar = Named(new QCheckBox("&Polar version", this), "polarVersion");
        m_standard = Named(new QCheckBox("&Standard parallel version", this), "standardParallelVersion");
        grid->addWidget(m_polar, 5, 1);
        grid->addWidget(m_standard, 5, 1);
        top->addLayout(grid);
        for (const UtmZoneEntry& z : UtmZoneEntries()) {
            AddEntry(m_meridians, z.meridianText, z.zone);
            AddEntry(m_zones, z.zoneText, z.zone);
        }
        for (std::int32_t t : ProjectionTypeOrder())
            AddEntry(m_type, GetProjectionTypeName(t), t);
        QObject::connect(m_type, &QComboBox::activated, this, [this] { changeType(); });
        QObject::connect(m_option, &QComboBox::activated, this, [this] {
            read();
            m_optionId = std::max(0, SelectedData(m_option, 0));
            selectOption();
            layoutRows();
        });
        QObject::connect(m_zones, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (!m_filling && i >= 0)
                m_meridians->setCurrentIndex(i);
        });
        QObject::connect(m_meridians, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (!m_filling && i >= 0)
                m_zones->setCurrentIndex(i);
        });
        QObject::connect(m_polar, &QCheckBox::clicked, this, [this] {
            read();
            ApplyPolarVersion(m_rows);
            layoutRows();
        });
        QObject::connect(m_standard, &QCheckBox::clicked, this, [this] {
            read();
            auto& m = SheetOf(*this).model();
            ExchangeParameters(m.projectionItem, m_rows, false, false, surveyInverseFlattening(), true);
            if (m_rows.standardParallel)
                ExchangeParameters(m.projectionItem, m_rows, true, false, surveyInverseFlattening(), true);
            layoutRows();
        });
    }

    void activate() override
    {
        setWizardButtons(true, true, false);
        auto& m = SheetOf(*this).model();
        m_rows = ProjectionRows{};
        m_rows.metresPerUnit = m.MetresPerUnit();
        if (auto h = m.GetProjectionHeader(); !h.empty()) {
            ProjectionHeader header = ProjectionHeader::Read(h);
            m_rows.type = header.type == 0 ? 1 : header.type;
            if (!SelectData(m_type, m_rows.type)) {
                m_type->setCurrentIndex(0);
                m_rows.type = SelectedData(m_type, 1);
            }
        }
        applyType();
        layoutRows();
    }

private:
    double surveyInverseFlattening() const
    {
        auto d = SheetOf(const_cast<ProjectionPage&>(*this)).model().FindSurveyDatum();
        return d.empty() ? 0.0 : DatumRecord::Read(d).inverseFlattening;
    }

    void changeType()
    {
        read();
        m_rows.type = SelectedData(m_type, m_rows.type);
        applyType();
        layoutRows();
    }

    // The header follows the type; a change of family drops the parameter records and the local grid.
    void applyType()
    {
        auto& m = SheetOf(*this).model();
        auto h = m.GetProjectionHeader();
        if (h.empty()) {
            m.ResetProjectionItem();
            h = m.GetProjectionHeader();
        }
        ProjectionHeader header = ProjectionHeader::Read(h);
        const bool newFamily = FamilyOfType(header.type) != FamilyOfType(m_rows.type) ||
                               (header.type != m_rows.type && FamilyOfType(m_rows.type) == ProjectionFamily::None);
        header.type = m_rows.type;
        header.name = GetProjectionTypeName(m_rows.type).substr(0, ProjectionHeader::kMaxName);
        if (newFamily || header.type != ProjectionHeader::Read(h).type) {
            header.gridOption = 0;
            header.gridMethod = 0;
        }
        header.WriteTo(h);
        if (newFamily) {
            const std::vector<std::uint8_t> copy(h.begin(), h.begin() + ProjectionHeader::kSize);
            m.ResetProjectionItem(copy);
        }
        m_rows.polar = false;
        if (m_rows.type >= 1 && m_rows.type <= 23)
            ExchangeParameters(m.projectionItem, m_rows, true, false, surveyInverseFlattening());
        // Type 14 takes the correction grid of the datum shift's method when it has none.
        for (const auto& item : m.shifts)
            if (auto p = BlockOf(*item, blockDatumShift, DatumShiftRecord::kSize); !p.empty())
                SetDefaultCorrectionGrid(SheetOf(*this).shiftCatalogue(), p, m.GetProjectionHeader());
        const ProjectionHeader now = ProjectionHeader::Read(m.GetProjectionHeader());
        m_optionId = now.gridOption;
        m_optionMethod = now.gridMethod;
        fillOptions();
        m_filling = true;
        SelectData(m_zones, m_rows.zone);
        SelectData(m_meridians, m_rows.zone);
        m_filling = false;
    }

    void fillOptions()
    {
        auto& sheet = SheetOf(*this);
        m_option->clear();
        for (const auto& [name, id] : ProjectionOptions(m_rows.type, m_optionId, sheet.model().FindSurveyDatum(),
                                                        sheet.shiftCatalogue(), sheet.spheroids()))
            AddEntry(m_option, name, id);
        selectOption();
    }

    void selectOption()
    {
        if (!SelectData(m_option, m_optionId)) {
            m_optionId = 0;
            SelectData(m_option, 0);
        }
        const CShiftInfo* info = m_optionId > 0 ? SheetOf(*this).shiftCatalogue().FindShiftInfo(m_optionId) : nullptr;
        m_optionMethod = info ? info->method : 0;
        if (!info)
            m_optionId = 0;
    }

    void read()
    {
        for (std::size_t i = 0; i < 7; ++i) {
            double v = 0.0;
            if (m_numbers[i]->isVisible() || !m_numbers[i]->text().isEmpty())
                if (m_numbers[i]->number(v))
                    m_rows.numbers[i] = v;
            DmsRecord d;
            if (!m_angles[i]->text().isEmpty() && m_angles[i]->angle(d))
                m_rows.angles[i] = d;
        }
        m_rows.zone = SelectedData(m_zones, m_rows.zone);
        m_rows.polar = m_polar->isChecked();
        m_rows.standardParallel = m_standard->isChecked();
    }

    void layoutRows()
    {
        using Field = ProjectionRowLayout::Field;
        const ProjectionLayout l = LayoutOf(m_rows);
        const bool locked = SheetOf(*this).model().predefinedChosen != 0;
        const int resolution = SheetOf(*this).settings().resolutionGeo;
        m_meridians->setVisible(false);
        m_zones->setVisible(false);
        for (std::size_t i = 0; i < 7; ++i) {
            const ProjectionRowLayout& r = l.rows[i];
            m_labels[i]->setText(Q(r.label));
            m_labels[i]->setVisible(r.labelShown);
            m_numbers[i]->setVisible(r.field == Field::Number);
            m_angles[i]->setVisible(r.field == Field::Angle);
            m_numbers[i]->setEnabled(r.enabled && !locked);
            m_angles[i]->setEnabled(r.enabled && !locked);
            const NumberMask mask = ProjectionNumberMask(resolution, SurveyUnits::GetMaxUnitResolution(), r.numberMask);
            m_numbers[i]->setMask(mask.integerPlaces, mask.decimals);
            m_numbers[i]->setNumber(m_rows.numbers[i]);
            m_angles[i]->setLong(LongAngles(resolution));
            m_angles[i]->setAngle(m_rows.angles[i], r.latitude, r.format);
            if (r.field == Field::MeridianList)
                m_meridians->setVisible(true);
            if (r.field == Field::ZoneList)
                m_zones->setVisible(true);
        }
        m_polar->setVisible(l.polarCheckShown);
        m_polar->setChecked(m_rows.polar);
        m_standard->setVisible(l.standardParallelCheckShown);
        m_standard->setChecked(m_rows.standardParallel);
        m_type->setEnabled(!locked);
        m_option->setEnabled(!locked && m_option->count() > 1);
        m_zones->setEnabled(!locked);
        m_meridians->setEnabled(!locked);
    }

    bool store(bool validate) override
    {
        read();
        auto& m = SheetOf(*this).model();
        auto h = m.GetProjectionHeader();
        if (h.empty())
            return false;
        ProjectionHeader header = ProjectionHeader::Read(h);
        header.type = m_rows.type;
        header.name = GetProjectionTypeName(m_rows.type).substr(0, ProjectionHeader::kMaxName);
        header.gridOption = static_cast<std::int16_t>(m_optionId);
        header.gridMethod = static_cast<std::int16_t>(m_optionMethod);
        header.WriteTo(h);
        if (m_rows.type < 1 || m_rows.type > 23)
            return false;
        const bool ok = ExchangeParameters(m.projectionItem, m_rows, false, validate, surveyInverseFlattening());
        if (!ok && m_rows.failedRow >= 0) {
            const auto r = static_cast<std::size_t>(m_rows.failedRow);
            (m_angles[r]->isVisible() ? static_cast<QWidget*>(m_angles[r]) : m_numbers[r])->setFocus();
        }
        return ok;
    }

    ProjectionRows m_rows;
    std::int32_t m_optionId = 0, m_optionMethod = 0;
    bool m_filling = false;
    QComboBox* m_type = nullptr;
    QComboBox* m_option = nullptr;
    std::array<QLabel*, 7> m_labels{};
    std::array<NumberEdit*, 7> m_numbers{};
    std::array<AngleEdit*, 7> m_angles{};
    QComboBox* m_meridians = nullptr;
    QComboBox* m_zones = nullptr;
    QCheckBox* m_polar = nullptr;
    QCheckBox* m_standard = nullptr;
};

// ---------------------------------------------------------------------------------------------
class LocalGridPage : public WizardPage {
public:
    LocalGridPage() : WizardPage(pageLocalGrid, "Construction Grid Parameters")
    {
        auto* top = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        m_type = Named(new QComboBox(this), "gridType");
        m_description = Named(new QLineEdit(this), "gridDescription");
        Zel::Controls::LimitFieldLength(m_description, LocalGridHeader::kMaxName);
        form->addRow("Grid Type:", m_type);
        form->addRow("&Description:", m_description);
        top->addLayout(form);
        m_group = Named(new QLabel(this), "gridGroup");
        top->addWidget(m_group);
        auto* grid = new QGridLayout;
        grid->addWidget(Named(new QLabel("Construction Grid", this), "constructionGridTitle"), 0, 1);
        grid->addWidget(Named(new QLabel("Projection Grid", this), "projectionGridTitle"), 0, 2);
        for (int r = 0; r < 6; ++r) {
            const auto i = static_cast<std::size_t>(r);
            m_rowLabels[i] = Named(new QLabel(this), QStringLiteral("rowLabel%1").arg(r));
            m_values[i] = Named(new NumberEdit(this), QStringLiteral("constructionValue%1").arg(r));
            m_values[i + 6] = Named(new NumberEdit(this), QStringLiteral("projectionValue%1").arg(r));
            grid->addWidget(m_rowLabels[i], r + 1, 0);
            grid->addWidget(m_values[i], r + 1, 1);
            grid->addWidget(m_values[i + 6], r + 1, 2);
        }
        top->addLayout(grid);
        AddEntry(m_type, GetProjectionTypeName(0), 0);
        AddEntry(m_type, GetProjectionTypeName(1001), 1001);
        AddEntry(m_type, GetProjectionTypeName(1002), 1002);
        QObject::connect(m_type, &QComboBox::activated, this, [this] {
            read();
            ChangeLocalGridType(SheetOf(*this).model(), m_state, SelectedData(m_type, 0));
            refresh();
        });
    }

    void activate() override
    {
        setWizardButtons(true, false, true);
        LoadLocalGrid(SheetOf(*this).model(), m_state);
        if (!SelectData(m_type, m_state.type))
            m_type->setCurrentIndex(0);
        refresh();
    }

    bool finish() override
    {
        read();
        if (StoreLocalGrid(SheetOf(*this).model(), m_state, true))
            return true;
        if (m_state.failedField == 0)
            m_description->setFocus();
        else if (m_state.failedField > 0)
            m_values[static_cast<std::size_t>(m_state.failedField - 1)]->setFocus();
        return false;
    }

    Leave back() override
    {
        read();
        StoreLocalGrid(SheetOf(*this).model(), m_state, false);
        return Leave::go();
    }

private:
    void read()
    {
        if (m_state.type != 0)
            m_state.description = S(m_description->text());
        for (std::size_t i = 0; i < 12; ++i) {
            double v = 0.0;
            if (m_values[i]->number(v))
                m_state.values[i] = v;
        }
    }

    void refresh()
    {
        const bool on = m_state.type != 0;
        m_description->setText(Q(m_state.description));
        m_description->setEnabled(on);
        const bool two = m_state.type == 1002;
        m_group->setText(two ? "Common Points" : m_state.type == 1003 ? "P6 Seismic Bin Grid" : "Common Point");
        static const char* kPoint[] = {"Easting:", "Northing:", "Height:", "Azimuth:", "Scale Easting:",
                                       "Scale Northing:"};
        static const char* kTwo[] = {"Easting 1:", "Northing 1:", "Height 1:", "Easting 2:", "Northing 2:",
                                     "Height 2:"};
        for (std::size_t r = 0; r < 6; ++r) {
            m_rowLabels[r]->setText(two ? kTwo[r] : kPoint[r]);
            m_rowLabels[r]->setVisible(!(two && r == 5));
            m_values[r]->setVisible(!(two && r == 5));
            m_values[r + 6]->setVisible(two ? r < 5 : r < 4);
            if (const int kind = LocalGridRowMask(m_state.type, static_cast<int>(r))) {
                const NumberMask mask = ProjectionNumberMask(SheetOf(*this).settings().resolutionGeo,
                                                             SurveyUnits::GetMaxUnitResolution(), kind);
                m_values[r]->setMask(mask.integerPlaces, mask.decimals);
                m_values[r + 6]->setMask(mask.integerPlaces, mask.decimals);
            }
        }
        for (std::size_t i = 0; i < 12; ++i) {
            m_values[i]->setEnabled(on);
            m_values[i]->setNumber(m_state.values[i]);
        }
    }

    LocalGridState m_state;
    QComboBox* m_type = nullptr;
    QLineEdit* m_description = nullptr;
    QLabel* m_group = nullptr;
    std::array<QLabel*, 6> m_rowLabels{};
    std::array<NumberEdit*, 12> m_values{};
};

}  // namespace

GeodeticWizSheet::GeodeticWizSheet(const CItemDataArray& items, GeodeticWizardEnvironment environment,
                                   GeodeticSheetSettings settings, QWidget* parent)
    : Controls::WizardSheet(Controls::WizardSheet::Mode::Wizard, parent), m_model(items, std::move(environment)),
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
    registerPage(new OutputPage);
    registerPage(new ProjectionPage);
    registerPage(new LocalGridPage);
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
