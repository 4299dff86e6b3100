// The output side of the geodetic wizard: the output coordinate system, the projection
// and the construction grid pages.
#include "geodetic-editors/wizard/GeodeticWizPages.h"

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
#include "platform/Prompt.h"
#include "platform/units/SurveyUnits.h"

using namespace Zel::geo2::codecs;

namespace Zel::GeodeticEditors::WizardPages {

namespace {

using Controls::Leave;
using Controls::WizardPage;

class StoringPage : public WizardPage {
public:
    using WizardPage::WizardPage;
    Leave next() override { return CheckTypedFields(this) && store(true) ? Leave::go() : Leave::stay(); }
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
        bool newFamily = false;
        subblockfields::EditIn<ProjectionHeader>(h, [&](ProjectionHeader& header) {
            const std::int32_t before = header.type;
            newFamily = FamilyOfType(before) != FamilyOfType(m_rows.type) ||
                        (before != m_rows.type && FamilyOfType(m_rows.type) == ProjectionFamily::None);
            header.type = m_rows.type;
            header.name = GetProjectionTypeName(m_rows.type).substr(0, ProjectionHeader::kMaxName);
            if (newFamily || header.type != before) {
                header.gridOption = 0;
                header.gridMethod = 0;
            }
        });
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
        const bool stored =
            subblockfields::EditIn<ProjectionHeader>(m.GetProjectionHeader(), [&](ProjectionHeader& header) {
                header.type = m_rows.type;
                header.name = GetProjectionTypeName(m_rows.type).substr(0, ProjectionHeader::kMaxName);
                header.gridOption = static_cast<std::int16_t>(m_optionId);
                header.gridMethod = static_cast<std::int16_t>(m_optionMethod);
            });
        if (!stored)
            return false;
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
        if (!CheckTypedFields(this))
            return false;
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
        static const char* kPoint[] = {
            "Easting:", "Northing:", "Height:", "Azimuth:", "Scale Easting:", "Scale Northing:"};
        static const char* kTwo[] = {
            "Easting 1:", "Northing 1:", "Height 1:", "Easting 2:", "Northing 2:", "Height 2:"};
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

Controls::WizardPage* MakeOutputPage() { return new OutputPage; }
Controls::WizardPage* MakeProjectionPage() { return new ProjectionPage; }
Controls::WizardPage* MakeLocalGridPage() { return new LocalGridPage; }

}  // namespace Zel::GeodeticEditors::WizardPages
