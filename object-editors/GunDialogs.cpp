#include "object-editors/GunDialogs.h"

#include "controls/common/FieldLength.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <limits>
#include <memory>

#include "object-editors/DialogParts.h"
#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "foundation/text/TextFormats.h"

namespace Zel::ObjectEditors {

using Zel::Controls::Bindings;
using namespace Zel::Objects;

std::string VolumeUnitLabel(std::int32_t volumeUnit)
{
    switch (volumeUnit) {
    case 0: return "cm3";
    case 1: return "in3";
    default: return {};
    }
}

namespace {
std::function<int(QDialog&)>& GunHook()
{
    static std::function<int(QDialog&)> hook;
    return hook;
}
}  // namespace

int RunGunDialog(QDialog& dialog) { return GunHook() ? GunHook()(dialog) : dialog.exec(); }
void setGunDialogHook(std::function<int(QDialog&)> hook) { GunHook() = std::move(hook); }

std::string OffsetText(float value) { return FormatFloatTrimZeros(value, 1); }

namespace {

constexpr double kGunLow = -std::numeric_limits<float>::max();
constexpr double kGunHigh = std::numeric_limits<float>::max();

// One "label: edit unit" row of an offset group.
void AddRow(QGridLayout* grid, int row, const char* text, QLineEdit* edit, const std::string& unit, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(new QLabel(QString::fromStdString(unit), parent), row, 2);
}

// Reads every edit into a copy of the values; true when all are numbers.
template <typename Bind>
bool Exchange(Bind bind)
{
    Bindings b;
    bind(b);
    return b.toModel(true);
}

}  // namespace

GunOffsetDialog::GunOffsetDialog(const sGunArrayParameters& parameters, const sGunDefinition& gun,
                                 const std::string& unitName, QWidget* parent)
    : EntryDialog(parent), x(gun.x), y(gun.y), z(gun.z), volume(gun.volume)
{
    // The name its help topic knows it by (F1 walks the window names).
    setObjectName("GunOffsetDialog");
    setWindowTitle("Edit Gun");
    auto* layout = new QVBoxLayout(this);
    auto* offsets = new QGroupBox("Offset from Gun Array Reference Point", this);
    auto* grid = new QGridLayout(offsets);
    const char* names[3] = {"x", "y", "z"};
    const char* labels[3] = {"&X:", "&Y:", "&Z:"};
    const float values[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        m_edits[i] = NumberField(names[i], offsets);
        m_edits[i]->setText(QString::fromStdString(OffsetText(values[i])));
        AddRow(grid, i, labels[i], m_edits[i], unitName, offsets);
    }
    layout->addWidget(offsets);
    auto* volumeGroup = new QGroupBox("Gun Volume", this);
    auto* vgrid = new QGridLayout(volumeGroup);
    m_volume = NumberField("volume", volumeGroup);
    m_volume->setText(QString::number(volume));
    AddRow(vgrid, 0, "&Volume:", m_volume, VolumeUnitLabel(parameters.volumeUnit), volumeGroup);
    layout->addWidget(volumeGroup);
    layout->addWidget(DialogButtons(this));
}

void GunOffsetDialog::accept()
{
    float v[3] = {x, y, z};
    std::int32_t vol = volume;
    const bool ok = Exchange([&](Bindings& b) {
        for (int i = 0; i < 3; ++i)
            b.real(m_edits[i], v[i], kGunLow, kGunHigh, 1, Zel::Controls::RealFieldMessage());
        b.integer(m_volume, vol, 0, std::numeric_limits<std::int32_t>::max());
    });
    if (!ok)
        return;
    x = v[0];
    y = v[1];
    z = v[2];
    volume = vol;
    QDialog::accept();
}

void GunOffsetDialog::StoreInto(sGunDefinition& gun) const
{
    gun.x = x;
    gun.y = y;
    gun.z = z;
    gun.volume = volume;
}

namespace {

// All the stored field holds.
constexpr std::size_t kSerialMax = Zel::Objects::sDepthSensorDefinition::kSerialNumberMax;

}  // namespace

DepthSensorDialog::DepthSensorDialog(const sDepthSensorDefinition& sensor, const std::string& unitName, QWidget* parent)
    : EntryDialog(parent),
      x(sensor.x),
      y(sensor.y),
      depthCorrection(sensor.depthCorrection),
      serialNumber(sensor.serialNumber.substr(0, kSerialMax))
{
    setObjectName("DepthSensorDialog");
    setWindowTitle("Edit Depth Sensor");
    auto* layout = new QVBoxLayout(this);
    auto* offsets = new QGroupBox("Offset from Gun Array Reference Point", this);
    auto* grid = new QGridLayout(offsets);
    m_edits[0] = NumberField("x", offsets);
    m_edits[1] = NumberField("y", offsets);
    AddRow(grid, 0, "&X:", m_edits[0], unitName, offsets);
    AddRow(grid, 1, "&Y:", m_edits[1], unitName, offsets);
    layout->addWidget(offsets);
    auto* parameters = new QGroupBox("Parameters", this);
    auto* form = new QFormLayout(parameters);
    m_edits[2] = NumberField("depthCorrection", parameters);
    m_serial = new QLineEdit(parameters);
    m_serial->setObjectName("serialNumber");
    Zel::Controls::LimitFieldLength(m_serial, kSerialMax);
    form->addRow("&Depth correction:", m_edits[2]);
    form->addRow("&Serial number:", m_serial);
    layout->addWidget(parameters);
    layout->addWidget(DialogButtons(this));
    const float values[3] = {x, y, depthCorrection};
    for (int i = 0; i < 3; ++i)
        m_edits[i]->setText(QString::fromStdString(OffsetText(values[i])));
    m_serial->setText(QString::fromStdString(serialNumber));
}

void DepthSensorDialog::accept()
{
    float v[3] = {x, y, depthCorrection};
    std::string serial = serialNumber;
    const bool ok = Exchange([&](Bindings& b) {
        for (int i = 0; i < 3; ++i)
            b.real(m_edits[i], v[i], kGunLow, kGunHigh, 1, Zel::Controls::RealFieldMessage());
        b.text(m_serial, serial, kSerialMax);
    });
    if (!ok)
        return;
    x = v[0];
    y = v[1];
    depthCorrection = v[2];
    serialNumber = serial;
    QDialog::accept();
}

void DepthSensorDialog::StoreInto(sDepthSensorDefinition& sensor) const
{
    sensor.x = x;
    sensor.y = y;
    sensor.depthCorrection = depthCorrection;
    sensor.serialNumber = serialNumber.substr(0, kSerialMax);
}

}  // namespace Zel::ObjectEditors
