#include "system-editors/items/FixedNodePage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/wizard/Bindings.h"
#include "document/EditModes.h"
#include "document/ItemQueries.h"
#include "foundation/settings/ProjectSettings.h"
#include "platform/Prompt.h"
#include "system-editors/core/HeightModelChecks.h"
#include "system-editors/sheet/DialogWidgets.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemPageDialogs.h"

namespace Zel::SystemEditors {

namespace {

void Fill(QComboBox* box, const ComboFill& fill)
{
    FillCombo(box, fill.items);
    box->setCurrentIndex(fill.selection);
}

}  // namespace

FixedNodePage::FixedNodePage(FixedNodeModel& model, QWidget* parent)
    : WizardPage(1, "Edit Node Parameters", parent), m_model(model)
{
    setObjectName("fixedNodePage");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    m_name = NamedEdit(this, "name", {}, 16);
    top->addRow("Name:", m_name);
    layout->addLayout(top);
    m_geographic = new QRadioButton("Geographical Coordinates", this);
    m_geographic->setObjectName("geographic");
    m_grid = new QRadioButton("Projection Grid Coordinates", this);
    m_grid->setObjectName("grid");
    auto* radios = new QHBoxLayout;
    radios->addWidget(m_geographic);
    radios->addWidget(m_grid);
    layout->addLayout(radios);

    m_geoRows = new QWidget(this);
    auto* geo = new QFormLayout(m_geoRows);
    m_latitude = NamedEdit(m_geoRows, "latitude");
    m_longitude = NamedEdit(m_geoRows, "longitude");
    m_datum = NamedCombo(m_geoRows, "datum");
    geo->addRow("Latitude:", m_latitude);
    geo->addRow("Longitude:", m_longitude);
    geo->addRow("Horizontal Datum:", m_datum);
    layout->addWidget(m_geoRows);
    m_gridRows = new QWidget(this);
    auto* grid = new QFormLayout(m_gridRows);
    m_easting = NamedEdit(m_gridRows, "easting");
    m_northing = NamedEdit(m_gridRows, "northing");
    m_gridSystem = NamedCombo(m_gridRows, "gridSystem");
    // A length field with its unit beside it, named "<field>Unit".
    const auto withUnit = [this](QWidget* parent, QLineEdit* edit) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(edit, 1);
        auto* unit = new QLabel(Q(m_model.LengthUnit()), parent);
        unit->setObjectName(edit->objectName() + "Unit");
        row->addWidget(unit);
        return row;
    };
    grid->addRow("Easting:", withUnit(m_gridRows, m_easting));
    grid->addRow("Northing:", withUnit(m_gridRows, m_northing));
    grid->addRow("Projection Grid:", m_gridSystem);
    layout->addWidget(m_gridRows);
    m_note = new QLabel(Q(FixedNodeModel::ConversionNote()), this);
    m_note->setObjectName("conversionNote");
    layout->addWidget(m_note);

    auto* heights = new QGroupBox("Height", this);
    auto* form = new QFormLayout(heights);
    m_stationHeight = NamedEdit(heights, "stationHeight");
    m_instrumentHeight = NamedEdit(heights, "instrumentHeight");
    m_vertical = NamedCombo(heights, "verticalDatum");
    m_level = NamedCombo(heights, "heightLevel");
    m_heightOffset = NamedEdit(heights, "heightOffset");
    form->addRow("Station height:", withUnit(heights, m_stationHeight));
    form->addRow("Instrument height:", withUnit(heights, m_instrumentHeight));
    form->addRow("Vertical Datum:", m_vertical);
    form->addRow("Height Level:", m_level);
    form->addRow("Height offset:", withUnit(heights, m_heightOffset));
    layout->addWidget(heights);
    layout->addStretch(1);

    for (QRadioButton* radio : {m_geographic, m_grid}) {
        // The fields as entered, taken before the radio changes the layout.
        connect(radio, &QRadioButton::pressed, this, [this] { m_beforeSwitch = entry(); });
        connect(radio, &QRadioButton::clicked, this, [this] { switchForm(); });
    }
    connect(m_geographic, &QRadioButton::toggled, this, [this] { layoutRows(); });
    connect(m_gridSystem, qOverload<int>(&QComboBox::activated), this, [this] { layoutRows(); });
    connect(m_datum, qOverload<int>(&QComboBox::activated), this, [this] { fillVertical(ComboData(m_vertical)); });
    connect(m_vertical, qOverload<int>(&QComboBox::activated), this, [this] {
        if (checkModelDatum(m_vertical, 0))
            pickModelFile(false);
        layoutRows();
    });
    connect(m_level, qOverload<int>(&QComboBox::activated), this, [this] {
        if (checkModelDatum(m_level, 1000))
            pickModelFile(true);
    });
}

void FixedNodePage::fillVertical(std::int32_t vertical)
{
    const std::int32_t datum = m_grid->isChecked() ? 0 : ComboData(m_datum);
    Fill(m_vertical, m_model.VerticalDatums(datum));
    selectModel(m_vertical, vertical, 900, m_verticalFile, 0);
    layoutRows();
}

void FixedNodePage::fillLevel(std::int32_t level)
{
    Fill(m_level, m_model.HeightLevels());
    selectModel(m_level, level, 1900, m_levelFile, 1000);
}

void FixedNodePage::selectModel(QComboBox* box, std::int32_t code, std::int32_t fileCode, const std::string& file,
                                std::int32_t fallback)
{
    if (code >= fileCode) {
        // The file model shows its file (entry 999 or 1999) when the file is found.
        const std::string caption = m_model.FileModelEntry(fileCode, file);
        if (!caption.empty())
            box->addItem(Q(caption), fileCode + 99);
        code = caption.empty() ? fileCode : fileCode + 99;
    }
    if (!SelectComboData(box, code))
        SelectComboData(box, fallback, true);
}

void FixedNodePage::pickModelFile(bool level)
{
    QComboBox* box = level ? m_level : m_vertical;
    const std::int32_t fileCode = level ? 1900 : 900;
    if (ComboData(box) < fileCode)
        return;
    const ItemQueries& doc = m_model.Document();
    std::string& file = level ? m_levelFile : m_verticalFile;
    const std::string folder = doc.projectSettings ? doc.projectSettings->GetFolderPath(0x80000, false) : std::string();
    if (const auto chosen =
            SystemPageDialogs().ChooseHeightModelFile(this, file, doc.settings.options.geoidFileExt, folder))
        file = *chosen;
    // Chosen or not, the code is the file model's.
    if (level)
        fillLevel(fileCode);
    else
        fillVertical(fileCode);
}

FixedNodePage::FixedNodePage(std::unique_ptr<FixedNodeModel> model, QWidget* parent) : FixedNodePage(*model, parent)
{
    m_owned = std::move(model);
}

Zel::Controls::WizardPage* MakeAttFixedNodePage(const EditorContext& context, CItemData& node)
{
    return new FixedNodePage(std::make_unique<FixedNodeModel>(context, node));
}

void FixedNodePage::layoutRows()
{
    const bool grid = m_grid->isChecked();
    m_geoRows->setVisible(!grid);
    m_gridRows->setVisible(grid);
    if (grid)
        SelectComboData(m_datum, 0);
    const std::int32_t vertical = ComboData(m_vertical);
    const bool level = FixedNodeModel::LevelApplies(vertical) && m_level->count() > 1;
    if (!FixedNodeModel::LevelApplies(vertical) && m_level->count() > 0)
        m_level->setCurrentIndex(0);
    m_level->setEnabled(level);
    m_heightOffset->setEnabled(FixedNodeModel::LevelApplies(vertical));
}

void FixedNodePage::activate()
{
    if (m_model.AttStation())
        setWizardButtons(false, true, false);
    else
        setWizardButtons(false, false, true);
    m_stationHeight->setEnabled(!m_model.AttStation());
    m_instrumentHeight->setEnabled(!m_model.AttStation());
    m_note->setVisible(!m_model.CanConvert());
    const FixedNodeModel::Entry e = m_model.Shown();
    m_name->setText(Q(e.name));
    const ComboFill grids = m_model.GridSystems();
    Fill(m_gridSystem, grids);
    SelectComboData(m_gridSystem, e.gridSystem, true);
    FillCombo(m_datum, m_model.Datums());
    SelectComboData(m_datum, e.datum, true);
    m_verticalFile = e.verticalFile;
    m_levelFile = e.levelFile;
    fillLevel(e.level);
    m_latitude->setText(Q(e.latitude));
    m_longitude->setText(Q(e.longitude));
    m_easting->setText(Q(e.easting));
    m_northing->setText(Q(e.northing));
    m_stationHeight->setText(Q(e.stationHeight));
    m_instrumentHeight->setText(Q(e.instrumentHeight));
    m_heightOffset->setText(Q(e.heightOffset));
    (e.grid ? m_grid : m_geographic)->setChecked(true);
    fillVertical(e.vertical);
}

FixedNodeModel::Entry FixedNodePage::entry() const
{
    FixedNodeModel::Entry e;
    e.name = m_name->text().trimmed().toStdString();
    e.grid = m_grid->isChecked();
    e.latitude = m_latitude->text().toStdString();
    e.longitude = m_longitude->text().toStdString();
    e.easting = m_easting->text().toStdString();
    e.northing = m_northing->text().toStdString();
    e.gridSystem = ComboData(m_gridSystem);
    e.datum = ComboData(m_datum);
    e.stationHeight = m_stationHeight->text().toStdString();
    e.instrumentHeight = m_instrumentHeight->text().toStdString();
    e.vertical = m_vertical->currentIndex() < 0 ? FixedNodeModel::kNoVertical : ComboData(m_vertical);
    e.level = ComboData(m_level);
    e.heightOffset = m_heightOffset->text().toStdString();
    e.verticalFile = m_verticalFile;
    e.levelFile = m_levelFile;
    return e;
}

void FixedNodePage::switchForm()
{
    if (!m_beforeSwitch || m_beforeSwitch->grid == m_grid->isChecked()) {
        m_beforeSwitch.reset();
        return;
    }
    const auto converted = m_model.ConvertForSwitch(*m_beforeSwitch);
    m_beforeSwitch.reset();
    if (!converted)
        return;
    showCoordinates(*converted);
    if (!converted->grid)
        SelectComboData(m_datum, converted->datum);
    // The list of vertical datums follows the datum the position now refers to.
    fillVertical(converted->vertical);
    if (!m_model.SwitchNote().empty())
        Zel::ShowMessage(m_model.SwitchNote(), "Tamsora", Zel::MB_OK | Zel::MB_ICONINFORMATION);
}

void FixedNodePage::showCoordinates(const FixedNodeModel::Entry& e)
{
    m_latitude->setText(Q(e.latitude));
    m_longitude->setText(Q(e.longitude));
    m_easting->setText(Q(e.easting));
    m_northing->setText(Q(e.northing));
}

bool FixedNodePage::checkModelDatum(QComboBox* box, std::int32_t fallback)
{
    const std::string refusal = HeightModelDatumRefusal(m_model.Document(), ComboData(box));
    if (refusal.empty())
        return true;
    Zel::ShowMessage(refusal, "Tamsora", Zel::MB_OK | Zel::MB_ICONERROR);
    SelectComboData(box, fallback, true);
    box->setFocus();
    layoutRows();
    return false;
}

bool FixedNodePage::save(bool validate)
{
    if (validate && m_vertical->currentIndex() >= 0 && m_level->currentIndex() >= 0 &&
        (!checkModelDatum(m_vertical, 0) || !checkModelDatum(m_level, 1000)))
        return false;
    const auto refused = m_model.Store(entry(), validate);
    if (refused && refused->field == FixedNodeModel::Field::HeightModels) {
        // Another height datum combination: back to the survey datum without a level model.
        SelectComboData(m_vertical, 0, true);
        SelectComboData(m_level, 1000, true);
        layoutRows();
        m_vertical->setFocus();
        return false;
    }
    if (!refused) {
        // Both coordinate forms are kept when the chart datum converts them.
        if (!validate)
            return true;
        if (m_model.ConvertStored()) {
            showCoordinates(m_model.Shown());
            return true;
        }
        // A grid position the chart datum cannot take back to the survey datum would leave the
        // node without its geographic position.
        if (m_grid->isChecked() && m_model.CanConvert()) {
            Zel::ShowMessage(FixedNodeModel::GridNotConverted(), "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
            m_easting->setFocus();
            return false;
        }
        return true;
    }
    using F = FixedNodeModel::Field;
    QWidget* focus = m_name;
    switch (refused->field) {
    case F::Name: focus = m_name; break;
    case F::Latitude: focus = m_latitude; break;
    case F::Longitude: focus = m_longitude; break;
    case F::Easting: focus = m_easting; break;
    case F::Northing: focus = m_northing; break;
    case F::GridSystem: focus = m_gridSystem; break;
    case F::Datum: focus = m_datum; break;
    case F::StationHeight: focus = m_stationHeight; break;
    case F::InstrumentHeight: focus = m_instrumentHeight; break;
    case F::Vertical: focus = m_vertical; break;
    case F::Level: focus = m_level; break;
    case F::HeightOffset: focus = m_heightOffset; break;
    case F::HeightModels: focus = m_vertical; break;
    }
    Zel::ShowMessage(Zel::Controls::FieldMessage(focus, refused->message), "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
    focus->setFocus();
    return false;
}

FixedNodeSheet::FixedNodeSheet(const EditorContext& context, int mode, int index, QWidget* parent)
    : WizardSheet(Mode::Wizard, parent), m_model(context, mode, index, 0)
{
    setObjectName("fixedNodeSheet");
    setTitleText("Edit Node Parameters");
    addPage(new FixedNodePage(m_model));
}

Zel::Doc::EditedItem RunFixedNodeSheet(const EditorContext& context, int mode, int index, QWidget* parent)
{
    Zel::Doc::EditedItem result;
    if (mode != kModeNew && mode != kModeEdit && mode != kModeCopy)
        return result;
    FixedNodeSheet sheet(context, mode, index, parent);
    sheet.exec();
    if (sheet.finished()) {
        result.end = Zel::Doc::EditorEnd::Finish;
        result.item = sheet.model().TakeItem();
    }
    return result;
}

}  // namespace Zel::SystemEditors
