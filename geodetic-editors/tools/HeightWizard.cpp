/*
 * Edits a document's height settings in a wizard without changing the document. The sheet collects
 * the datum, height and unit records from the document's items and hands the datums and the height
 * to a HeightWizardModel, which decides the pages, the buttons and the permitted choices. Each
 * page loads its controls from that model in activate() and stores them in save(), also when going
 * back. After a finished run the caller receives the result as a new item.
 */
#include "geodetic-editors/tools/HeightWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "controls/wizard/Bindings.h"
#include "controls/wizard/WizardPage.h"
#include "document/EditorContext.h"
#include "document/TemplateModel.h"
#include "foundation/settings/ProjectSettings.h"
#include "foundation/text/TextFormats.h"
#include "geodetic-editors/tools/DocumentHeightModels.h"
#include "geodetic-editors/tools/HeightReferenceControls.h"
#include "geodetic-editors/tools/SmallToolDialogs.h"
#include "platform/Prompt.h"

namespace Zel::GeodeticTools {

using Zel::geo2::codecs::HeightSettings;
using Zel::geo2::codecs::UnitConventionRecord;

namespace {

constexpr std::int32_t kTypeDatum = 9, kTypeHeightDatum = 13, kTypeUnitConvention = 19;
constexpr std::uint32_t kGeoidFolderKind = 0x80000;

std::optional<std::int32_t> Data(const QComboBox* c)
{
    // An empty optional means that nothing is selected. Zero cannot stand for that, because it is
    // itself an id in the geoid list.
    return c->currentIndex() >= 0 ? std::optional<std::int32_t>(c->currentData().toInt()) : std::nullopt;
}

void Fill(QComboBox* c, const HeightModelList& list)
{
    // Clearing and adding entries moves the current index, so the box's signals are held back
    // meanwhile.
    const QSignalBlocker block(c);
    c->clear();
    for (const HeightModelEntry& e : list.entries)
        c->addItem(QString::fromStdString(e.caption), e.id);
    // Must follow the loop, because Qt selects the first entry added to an empty box. An index of
    // -1 leaves nothing selected.
    c->setCurrentIndex(list.selected);
}

// One class serves both the vertical datum page and the water level page; the page id chooses the
// texts here and is passed to the model to load and store the right reference.
class ReferencePage : public Controls::WizardPage {
public:
    ReferencePage(HeightWizardSheet& sheet, int id)
        : Controls::WizardPage(id, id == HeightWizardModel::kWaterLevelPage ? "Mean Water Level Model"
                                                                            : "Chart Datum / Vertical Datum"),
          m_sheet(sheet)
    {
        const bool water = id == HeightWizardModel::kWaterLevelPage;
        auto* group = new QGroupBox("Model Components", this);
        m_controls = AddHeightReferenceControls(
            group, {water ? "for height aiding" : "for height results", water ? "" : "for height reduction"});
        m_geoid = m_controls.geoid;
        m_level = m_controls.level;
        m_offset = m_controls.offset;
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(group);
        m_controls.Connect(
            this, [this](bool level) { OnSelection(level); }, [this](bool level) { Browse(level); });
    }

    void activate() override
    {
        const HeightWizardModel::Buttons b = m_sheet.Model().ButtonsOf(pageId());
        setWizardButtons(b.back, b.next, b.finish);
        // InitialView() and Offset() take no page, so the model has to be told the page and the
        // unit before they are read.
        m_sheet.Model().Activate(pageId(), m_sheet.UnitName(), m_sheet.MetresPerUnit());
        Show(m_sheet.Model().InitialView());
        // save() reads the offset back from this text, so an untouched field stores the value as
        // it is shown.
        m_offset->setText(QString::fromStdString(FormatDoubleTrimZeros(m_sheet.Model().Offset(), Resolution())));
    }

    // Going back stores the page as well, so an invalid entry keeps the user here in this
    // direction too.
    Controls::Leave back() override { return save(true) ? Controls::Leave::go() : Controls::Leave::stay(); }

    // Checks the offset's text first and then lets the model judge the whole page. On a refusal it
    // shows the message, moves the focus to the control concerned and returns false, so the page
    // is not left.
    bool save(bool) override
    {
        bool ok = false;
        double offset = m_offset->text().trimmed().toDouble(&ok);
        if (!ok) {
            Zel::ShowMessage(Zel::Controls::FieldMessage(m_offset, "Please enter a number."), "Tamsora",
                             Zel::MB_OK | Zel::MB_ICONWARNING);
            m_offset->setFocus();
            m_offset->selectAll();
            return false;
        }
        const HeightWizardModel::StoreResult r = m_sheet.Model().Store(pageId(), Data(m_geoid), Data(m_level), offset);
        if (r.ok)
            return true;
        Zel::ShowMessage(r.message, "Tamsora", Zel::MB_OK | (r.resetTo ? Zel::MB_ICONERROR : Zel::MB_ICONWARNING));
        // The model names the control by its id: 1262 is the level list, and any other value leads
        // to the geoid list.
        QComboBox* box = r.focus == 1262 ? m_level : m_geoid;
        // A refusal that carries an id also puts the list back to that entry; without one the
        // user's choice stays and only the focus moves.
        if (r.resetTo)
            box->setCurrentIndex(box->findData(*r.resetTo));
        box->setFocus();
        return false;
    }

private:
    int Resolution() const
    {
        const int r = m_sheet.Document().settings.formats.resolutions[0];
        return r < 0 ? 3 : r;
    }

    void Show(const HeightWizardModel::ReferenceView& v)
    {
        Fill(m_geoid, v.geoid);
        Fill(m_level, v.level);
        UpdateControls();
    }

    // Asks the model for the view that belongs to the current selections and applies it to the
    // controls. It runs after every fill and every choice, since the choice in one list can change
    // what the other may show.
    void UpdateControls()
    {
        const HeightWizardModel::ReferenceView v = m_sheet.Model().View(Data(m_geoid), Data(m_level));
        // The model may require another level entry for the chosen geoid. The index is written
        // only when it differs, with signals held back.
        if (v.level.selected != m_level->currentIndex()) {
            const QSignalBlocker block(m_level);
            m_level->setCurrentIndex(v.level.selected);
        }
        m_geoid->setEnabled(v.geoidEnabled);
        m_level->setEnabled(v.levelEnabled);
        m_offset->setEnabled(v.offsetEnabled);
        m_controls.ShowBrowse(v.geoidBrowse, v.levelBrowse);
        m_controls.unit->setText(QString::fromStdString(v.unitName));
    }

    // Runs when the user picks an entry. A refused entry is reset and never reaches Browse(); an
    // accepted one goes on to Browse(), which returns early when Choose() reports that no file is
    // needed.
    void OnSelection(bool level)
    {
        QComboBox* box = level ? m_level : m_geoid;
        const std::optional<std::int32_t> id = Data(box);
        if (!id)
            return;
        const std::string problem = m_sheet.Model().CheckSelection(*id, level);
        if (!problem.empty()) {
            Zel::ShowMessage(problem, "Tamsora", Zel::MB_OK | Zel::MB_ICONERROR);
            // The lists fall back to different ids, 1000 for the level and 0 for the geoid. If the
            // id is not in the list, findData gives -1 and the box ends up without a selection.
            box->setCurrentIndex(box->findData(level ? 1000 : 0));
            box->setFocus();
            UpdateControls();
            return;
        }
        // Comes before Browse(), which can return early, so the controls match the choice in
        // either case.
        UpdateControls();
        Browse(level);
    }

    void Browse(bool level)
    {
        QComboBox* box = level ? m_level : m_geoid;
        const std::optional<std::int32_t> id = Data(box);
        if (!id)
            return;
        HeightWizardModel& model = m_sheet.Model();
        if (!model.Choose(*id, level))
            return;
        // Stays empty without project settings or without a project folder, and the chooser is
        // then given no folder.
        std::string folder;
        if (const auto& project = m_sheet.Document().projectSettings; project && !project->GetProjectFolder().empty())
            folder = project->GetFolderPath(kGeoidFolderKind, false);
        // Refers to a string inside the model. The chooser has returned before TakePickedFile() is
        // entered, so the string is still intact while the chooser uses it.
        const std::string& current = level ? model.Working().levelFile : model.Working().geoidFile;
        model.TakePickedFile(
            m_sheet.chooseLineDatabase(current, m_sheet.Document().settings.options.geoidFileExt, folder), level);
        // Both lists are refilled below with the selections of InitialView(), which would lose a
        // choice in the other list that is not stored yet. After picking a level file, for
        // example, the geoid's id is remembered here and selected again afterwards.
        const std::optional<std::int32_t> other = Data(level ? m_geoid : m_level);
        HeightWizardModel::ReferenceView v = model.InitialView();
        Fill(m_geoid, v.geoid);
        Fill(m_level, v.level);
        if (other) {
            QComboBox* keep = level ? m_geoid : m_level;
            const QSignalBlocker block(keep);
            // Selects by id, since the entry's position may have changed in the refilled list.
            keep->setCurrentIndex(keep->findData(*other));
        }
        UpdateControls();
    }

    HeightWizardSheet& m_sheet;
    HeightReferenceControls m_controls;
    QComboBox* m_geoid = nullptr;
    QComboBox* m_level = nullptr;
    QLineEdit* m_offset = nullptr;
};

class DtmPage : public Controls::WizardPage {
public:
    explicit DtmPage(HeightWizardSheet& sheet)
        : Controls::WizardPage(HeightWizardModel::kDtmPage, "Digital Terrain Models (DTM)"), m_sheet(sheet)
    {
        auto* group = new QGroupBox("DTM Height Level Settings", this);
        const DtmControls dtm =
            AddDtmControls(group, "Vertical datum must be computed for each beam &separately", true);
        m_absolute = dtm.absolute;
        m_relative = dtm.relative;
        m_perBeam = dtm.perBeam;
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(group);
        // The clicked signal comes from the user and not from setChecked(), so this keeps the
        // check box up to date while the page is shown, and activate() sets its state itself.
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(m_absolute), static_cast<QAbstractButton*>(m_relative),
                                   static_cast<QAbstractButton*>(m_perBeam)})
            connect(b, &QAbstractButton::clicked, this,
                    [this] { m_perBeam->setEnabled(HeightWizardModel::PerBeamEnabled(m_relative->isChecked())); });
    }

    void activate() override
    {
        const HeightWizardModel::Buttons b = m_sheet.Model().ButtonsOf(pageId());
        setWizardButtons(b.back, b.next, b.finish);
        const HeightWizardModel::DtmState s = m_sheet.Model().ActivateDtm();
        (s.relative ? m_relative : m_absolute)->setChecked(true);
        // The check mark is set even when the box is disabled, and save() passes it on in that
        // state too, so the model receives both values as they stand.
        m_perBeam->setChecked(s.perBeam);
        m_perBeam->setEnabled(s.perBeamEnabled);
    }
    Controls::Leave back() override
    {
        // The result can be ignored, because storing this page has no failing case.
        save(false);
        return Controls::Leave::go();
    }
    bool save(bool) override
    {
        m_sheet.Model().StoreDtm(m_relative->isChecked(), m_perBeam->isChecked());
        return true;
    }

private:
    HeightWizardSheet& m_sheet;
    QRadioButton* m_absolute = nullptr;
    QRadioButton* m_relative = nullptr;
    QCheckBox* m_perBeam = nullptr;
};

}  // namespace

HeightWizardSheet::HeightWizardSheet(const TemplateModel& doc, std::int32_t pageSelection, QWidget* parent)
    : Controls::WizardSheet(Controls::WizardSheet::Mode::Wizard, parent),
      m_doc(doc),
      m_catalogue(std::make_unique<DocumentHeightModels>(doc))
{
    setTitleText("Wizard");
    std::vector<Zel::geo2::codecs::Image> datums;
    std::optional<Zel::geo2::codecs::Image> height;
    // The document's own unit applies unless a usable unit item is found in the loop below.
    m_unitName = doc.units.GetUnitName();
    m_metres = doc.units.GetConvToMeters();
    for (const sItemData& item : doc.items) {
        // Gives null for a block that is absent or has no data, so the branches below need a
        // single test.
        const auto block = [&](ItemBlockType type) -> const sP2Block* {
            const sP2Block* b = GetItemRecordBlockEntry(item, type, 1);
            return b && b->Data() ? b : nullptr;
        };
        if (item.type == kTypeDatum) {
            // Every datum is collected in item order, whereas for the height and the unit a later
            // item replaces an earlier one.
            if (const sP2Block* b = block(13))
                datums.emplace_back(b->Bytes().begin(), b->Bytes().end());
        } else if (item.type == kTypeHeightDatum) {
            if (const sP2Block* b = block(228))
                height = Zel::geo2::codecs::Image(b->Bytes().begin(), b->Bytes().end());
        } else if (item.type == kTypeUnitConvention) {
            // The length is checked before Read(); a block that is too short is ignored and the
            // unit found so far remains.
            if (const sP2Block* b = block(153);
                b && b->length >= static_cast<std::int32_t>(UnitConventionRecord::kSize)) {
                const UnitConventionRecord unit = UnitConventionRecord::Read(b->Bytes());
                m_unitName = unit.name;
                // A factor that is not above zero is replaced by 1.0, so 0 or -2 both count as one
                // metre per unit.
                m_metres = unit.metresPerUnit > 0.0 ? unit.metresPerUnit : 1.0;
            }
        }
    }
    // The two records are moved into the model and must not be used after this. The catalogue is
    // created earlier, in the initialiser list, because it is passed here.
    m_model = std::make_unique<HeightWizardModel>(std::move(datums), std::move(height), *m_catalogue, *m_catalogue,
                                                  pageSelection);
    for (int page : m_model->Pages()) {
        if (page == HeightWizardModel::kDtmPage)
            addPage(new DtmPage(*this));
        else
            addPage(new ReferencePage(*this, page));
    }
    // Pages reach the file dialog only through this member, so assigning another function replaces
    // the dialog without touching the pages.
    chooseLineDatabase = [this](const std::string& current, const std::string& ext, const std::string& folder) {
        return ChooseLineDatabaseFile(current, ext, folder, this);
    };
}

// Defined here, where the types behind the unique_ptr members are complete, as their deletion
// requires.
HeightWizardSheet::~HeightWizardSheet() = default;

// Builds a new item from the model's result on each call, and the caller owns it.
std::unique_ptr<CItemData> HeightWizardSheet::TakeHeightItem() const
{
    auto item = std::make_unique<CItemData>(kTypeHeightDatum);
    const Zel::geo2::codecs::Image image = m_model->Result();
    item->AddBlock(recHeightLevel, image.data(), static_cast<std::int32_t>(image.size()));
    return item;
}

Zel::Doc::GeodeticEditorEnd QtHeightWizard::RunHeightWizard(const EditorContext& context,
                                                            std::int32_t firstPageItemType,
                                                            std::unique_ptr<CItemData>& heightDatum)
{
    HeightWizardSheet sheet(context.model, firstPageItemType);
    sheet.exec();
    // Only a finished wizard hands over an item; otherwise `heightDatum` is left as the caller
    // passed it.
    if (!sheet.finished())
        return Zel::Doc::GeodeticEditorEnd::Cancel;
    heightDatum = sheet.TakeHeightItem();
    return Zel::Doc::GeodeticEditorEnd::Finish;
}

}  // namespace Zel::GeodeticTools
