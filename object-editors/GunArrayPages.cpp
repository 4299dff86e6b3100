#include "object-editors/GunArrayPages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>
#include <tuple>

#include "object-editors/DialogParts.h"
#include "object-editors/core/ObjectSheetModel.h"
#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "database/items/ItemData.h"
#include "document/UnitContext.h"
#include "foundation/text/TextFormats.h"
#include "platform/Prompt.h"
#include "object-editors/GunDialogs.h"
#include "object-editors/core/GunPages.h"

namespace Zel::ObjectEditors {

using Zel::Controls::Bindings;
using Zel::Controls::Leave;
using namespace Zel::Objects;

namespace {

constexpr double kLow = -std::numeric_limits<float>::max();
constexpr double kHigh = std::numeric_limits<float>::max();
constexpr std::int32_t kMaxCount = 999;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---- Geometry ------------------------------------------------------------------------------

GunPageGeometry::GunPageGeometry(ObjectSheetModel& object)
    : WizardPage(static_cast<int>(ObjectPage::GunGeometry), Q(ObjectPageTitle(ObjectPage::GunGeometry))),
      m_object(object)
{
    auto* layout = new QVBoxLayout(this);
    auto* outer = new QGroupBox("Offsets from Towing Vessel's Reference Point to: ", this);
    auto* outerLayout = new QHBoxLayout(outer);
    auto group = [&](const char* title, const char* prefix, int axes, QWidget* parent) {
        auto* box = new QGroupBox(title, parent);
        auto* grid = new QGridLayout(box);
        const char* letters[3] = {"X", "Y", "Z"};
        for (int i = 0; i < axes; ++i) {
            auto* edit = NumberField(QString(prefix) + letters[i], box);
            grid->addWidget(new QLabel(QString(letters[i]) + ":", box), i, 0);
            grid->addWidget(edit, i, 1);
            auto* unit = new QLabel(box);
            grid->addWidget(unit, i, 2);
            m_edits.push_back(edit);
            m_units.push_back(unit);
        }
        return box;
    };
    outerLayout->addWidget(group("Towpoint on towing vessel", "vessel", 3, outer));
    outerLayout->addWidget(group("Towpoint in Sea", "sea", 3, outer));
    layout->addWidget(outer);
    layout->addWidget(group("Offsets from Towpoint in Sea to Centre of Gun Array", "centre", 2, this));
    layout->addStretch(1);
}

void GunPageGeometry::activate()
{
    setWizardButtons(true, true, true);
    const std::string unit = m_object.UnitAbbreviation();
    for (QWidget* w : m_units)
        static_cast<QLabel*>(w)->setText(Q(unit));
    const sGunArrayParameters p = LoadGunParameters(m_object.item);
    const float values[8] = {p.towPointVessel[0], p.towPointVessel[1], p.towPointVessel[2], p.towPointSea[0],
                             p.towPointSea[1],    p.towPointSea[2],    p.centreOffset[0],   p.centreOffset[1]};
    for (int i = 0; i < 8; ++i)
        m_edits[static_cast<std::size_t>(i)]->setText(Q(FormatFloatTrimZeros(values[i], 1)));
}

bool GunPageGeometry::save(bool validate)
{
    sGunArrayParameters p = LoadGunParameters(m_object.item);
    float* targets[8] = {&p.towPointVessel[0], &p.towPointVessel[1], &p.towPointVessel[2], &p.towPointSea[0],
                         &p.towPointSea[1],    &p.towPointSea[2],    &p.centreOffset[0],   &p.centreOffset[1]};
    // The three groups have an X each: the group names the field.
    const char* names[8] = {"Towpoint on towing vessel X", "Towpoint on towing vessel Y", "Towpoint on towing vessel Z",
                            "Towpoint in sea X",           "Towpoint in sea Y",           "Towpoint in sea Z",
                            "Centre of gun array X",       "Centre of gun array Y"};
    Bindings b;
    for (int i = 0; i < 8; ++i)
        b.real(m_edits[static_cast<std::size_t>(i)], *targets[i], kLow, kHigh, 1, Zel::Controls::RealFieldMessage())
            .named(names[i]);
    // A value that cannot be read keeps the page open with nothing stored.
    if (!b.toModel(validate))
        return false;
    StoreGunParameters(m_object.item, p);
    return true;
}

Leave GunPageGeometry::back() { return save(true) ? Leave::go() : Leave::stay(); }

// ---- Parameters ----------------------------------------------------------------------------

GunPageParameters::GunPageParameters(ObjectSheetModel& object)
    : WizardPage(static_cast<int>(ObjectPage::GunParameters), Q(ObjectPageTitle(ObjectPage::GunParameters))),
      m_object(object)
{
    auto* layout = new QVBoxLayout(this);
    auto* units = new QGroupBox("Units", this);
    auto* unitForm = new QFormLayout(units);
    auto combo = [&](const char* name, std::initializer_list<const char*> texts) {
        auto* c = new QComboBox(units);
        c->setObjectName(name);
        int code = 0;
        for (const char* t : texts)
            c->addItem(t, code++);
        return c;
    };
    m_pressureUnit = combo("pressureUnit", {"kgf/cm2", "lbs/in2", "bar"});
    m_volumeUnit = combo("volumeUnit", {"cm3", "in3"});
    m_depthUnit = combo("depthUnit", {"Meters", "Feet"});
    unitForm->addRow("&Pressure unit:", m_pressureUnit);
    unitForm->addRow("&Volume unit:", m_volumeUnit);
    unitForm->addRow("&Depth unit:", m_depthUnit);
    layout->addWidget(units);
    auto* setup = new QGroupBox("Array Setup", this);
    auto* setupForm = new QFormLayout(setup);
    m_pressure = NumberField("pressure", setup);
    m_guns = NumberField("gunCount", setup);
    m_sensors = NumberField("sensorCount", setup);
    setupForm->addRow("&Nominal firing pressure:", m_pressure);
    setupForm->addRow("Number of &guns in array:", m_guns);
    setupForm->addRow("N&umber of &depth sensors in array:", m_sensors);
    layout->addWidget(setup);
    layout->addStretch(1);
}

void GunPageParameters::activate()
{
    setWizardButtons(true, true, true);
    CItemData& item = m_object.item;
    const sGunArrayParameters p = LoadGunParameters(item);
    m_pressureUnit->setCurrentIndex(m_pressureUnit->findData(p.pressureUnit));
    m_volumeUnit->setCurrentIndex(m_volumeUnit->findData(p.volumeUnit));
    m_depthUnit->setCurrentIndex(m_depthUnit->findData(p.depthUnit));
    m_pressure->setText(Q(FormatFloatTrimZeros(p.pressure, 3)));
    m_guns->setText(QString::number(CountConsecutiveBlocks(item, BlockGunDefinition)));
    m_sensors->setText(QString::number(CountConsecutiveBlocks(item, BlockDepthSensor)));
}

bool GunPageParameters::save(bool validate)
{
    CItemData& item = m_object.item;
    sGunArrayParameters p = LoadGunParameters(item);
    std::int32_t guns = CountConsecutiveBlocks(item, BlockGunDefinition);
    std::int32_t sensors = CountConsecutiveBlocks(item, BlockDepthSensor);
    Bindings b;
    // No negative pressure or count; a count that no array has (99,999 guns) is refused too.
    b.real(m_pressure, p.pressure, 0, kHigh, 3);
    b.integer(m_guns, guns, 0, kMaxCount);
    b.integer(m_sensors, sensors, 0, kMaxCount);
    if (!b.toModel(validate))
        return false;
    // A lower count removes guns or sensors: asked first; No keeps them and the page.
    const std::int32_t haveGuns = CountConsecutiveBlocks(item, BlockGunDefinition);
    const std::int32_t haveSensors = CountConsecutiveBlocks(item, BlockDepthSensor);
    for (const auto& [things, from, to, field] :
         {std::tuple{"guns", haveGuns, guns, m_guns}, std::tuple{"depth sensors", haveSensors, sensors, m_sensors}}) {
        const std::string question = LoweredCountQuestion(things, from, to);
        if (!question.empty() &&
            Zel::ShowMessage(question, "Tamsora", Zel::MB_YESNO | Zel::MB_ICONQUESTION | Zel::MB_DEFBUTTON2) !=
                Zel::IDYES) {
            field->setText(QString::number(from));
            field->setFocus();
            return false;
        }
    }
    auto data = [](QComboBox* c) { return c->currentIndex() >= 0 ? c->currentData().toInt() : -1; };
    p.pressureUnit = data(m_pressureUnit);
    p.volumeUnit = data(m_volumeUnit);
    p.depthUnit = data(m_depthUnit);
    StoreGunParameters(item, p);
    AdjustGunCount(item, guns);
    AdjustDepthSensorCount(item, sensors);
    return true;
}

Leave GunPageParameters::back() { return save(true) ? Leave::go() : Leave::stay(); }

// ---- Gun and depth sensor lists ----------------------------------------------------------------

GunPageList::GunPageList(ObjectSheetModel& object, bool sensors)
    : WizardPage(static_cast<int>(sensors ? ObjectPage::DepthDefinitions : ObjectPage::GunDefinitions),
                 Q(ObjectPageTitle(sensors ? ObjectPage::DepthDefinitions : ObjectPage::GunDefinitions))),
      m_object(object),
      m_sensors(sensors)
{
    setObjectName(sensors ? "depthSensorDefinitionsPage" : "gunDefinitionsPage");
    auto* layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName("list");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setAllColumnsShowFocus(true);
    if (sensors)
        m_list->setHeaderLabels({"Sensor Num", "Serial Num", "X", "Y", "Depth Correction"});
    else
        m_list->setHeaderLabels({"Ref. Num", "X", "Y", "Z", "Volume"});
    for (int c = 1; c < 5; ++c)
        m_list->headerItem()->setTextAlignment(c, Qt::AlignRight);
    // Every column as wide as its texts, Volume and Depth Correction included; the last takes what is left.
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    layout->addWidget(m_list, 1);
    m_edit = new QPushButton("&Edit...", this);
    m_edit->setObjectName("edit");
    m_edit->setEnabled(false);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_edit);
    layout->addLayout(row);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_edit->setEnabled(m_list->selectedItems().size() == 1); });
    connect(m_edit, &QPushButton::clicked, this, &GunPageList::editSelected);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        m_list->clearSelection();
        item->setSelected(true);
        editSelected();
    });
}

void GunPageList::activate()
{
    if (m_sensors)
        setWizardButtons(true, false, true);
    else
        setWizardButtons(true, true, true);
    fill();
}

void GunPageList::fill()
{
    m_list->clear();
    const CItemData& item = m_object.item;
    const int decimals = m_object.unitContext().GetDecimalsForValueKind(0);
    for (const GunListRow& r : m_sensors ? DepthSensorRows(item, decimals) : GunRows(item, decimals)) {
        auto* row = new QTreeWidgetItem(m_list);
        for (int c = 0; c < 5; ++c) {
            row->setText(c, Q(r.texts[static_cast<std::size_t>(c)]));
            if (c > 0)
                row->setTextAlignment(c, Qt::AlignRight);
        }
        row->setData(0, Qt::UserRole, r.number);
    }
    m_edit->setEnabled(false);
}

void GunPageList::editSelected()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem* row = selected.front();
    const int number = row->data(0, Qt::UserRole).toInt();
    CItemData& item = m_object.item;
    const std::string unit = m_object.unitContext().GetUnitName(false);
    GunListRow texts;
    if (m_sensors) {
        sDepthSensorDefinition sensor;
        if (!ReadDepthSensor(item, number, sensor))
            return;
        DepthSensorDialog dialog(sensor, unit, this);
        if (RunGunDialog(dialog) != QDialog::Accepted)
            return;
        dialog.StoreInto(sensor);
        WriteDepthSensor(item, number, sensor);
        texts = DepthSensorRow(sensor, m_object.unitContext().GetDecimalsForValueKind(0));
    } else {
        sGunDefinition gun;
        if (!ReadGun(item, number, gun))
            return;
        GunOffsetDialog dialog(LoadGunParameters(item), gun, unit, this);
        if (RunGunDialog(dialog) != QDialog::Accepted)
            return;
        dialog.StoreInto(gun);
        WriteGun(item, number, gun);
        texts = GunRow(gun, m_object.unitContext().GetDecimalsForValueKind(0));
    }
    for (int c = 0; c < 5; ++c)
        row->setText(c, Q(texts.texts[static_cast<std::size_t>(c)]));
}

}  // namespace Zel::ObjectEditors
