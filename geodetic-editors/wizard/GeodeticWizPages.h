#pragma once
// What the pages of the geodetic wizard share: their sheet, the survey unit's name, the
// height reference box of the datum and output pages, and the pages of the output side.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <string>

#include "controls/wizard/WizardPage.h"
#include "platform/Prompt.h"
#include "database/codecs/GeodeticRecords.h"
#include "geodetic-editors/core/DatumPageRules.h"
#include "geodetic-editors/tools/HeightReferenceControls.h"
#include "geodetic-editors/wizard/GeodeticWizSheet.h"
#include "geodetic-editors/wizard/GeodeticWidgets.h"

namespace Zel::GeodeticEditors::WizardPages {

using Zel::geo2::codecs::HeightReferenceRecord;

inline GeodeticWizSheet& SheetOf(Controls::WizardPage& page) { return *static_cast<GeodeticWizSheet*>(page.sheet()); }

inline std::string SurveyUnitName(GeodeticWizardModel& m)
{
    auto u = m.GetUnitConvention();
    return u.empty() ? std::string("Metres") : Zel::geo2::codecs::UnitConventionRecord::Read(u).name;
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
        GeodeticTools::HeightModelList l = GeodeticTools::LevelModelList(models, working.levelModel, working.levelFile);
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

// The output coordinate system, projection and construction grid pages.
Controls::WizardPage* MakeOutputPage();
Controls::WizardPage* MakeProjectionPage();
Controls::WizardPage* MakeLocalGridPage();

}  // namespace Zel::GeodeticEditors::WizardPages
