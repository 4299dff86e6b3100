#include "system-editors/sheet/FieldEdits.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/core/GridCellKinds.h"
#include "controls/core/SheetFields.h"
#include "controls/grid/GridView.h"
#include "controls/wizard/Bindings.h"
#include "database/codesets/Units.h"
#include "database/items/ItemData.h"
#include "document/UnitContext.h"
#include "system-editors/sheet/PageWidgets.h"
#include "platform/Prompt.h"

namespace Zel::SystemEditors {

void Warn(const std::string& text) { Zel::ShowMessage(text, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING); }

namespace {

template <typename T>
std::optional<T> Refused(QLineEdit* edit, bool refuse, const std::string& text)
{
    if (refuse) {
        Warn(Zel::Controls::FieldMessage(edit, text));
        edit->setFocus();
        edit->selectAll();
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> EditReal(QLineEdit* edit, bool refuse)
{
    if (auto x = Zel::Controls::ParseFieldReal(edit->text().toStdString()))
        return x;
    return Refused<double>(edit, refuse, Zel::Controls::RealFieldMessage());
}

std::optional<std::int32_t> EditInteger(QLineEdit* edit, bool refuse)
{
    if (auto x = Zel::Controls::ParseFieldInteger(edit->text().toStdString()))
        return x;
    return Refused<std::int32_t>(edit, refuse, Zel::Controls::IntegerFieldMessage());
}

std::optional<double> EditRealIn(QLineEdit* edit, const RealLimits& limits, bool refuse, double factor)
{
    const auto x = EditReal(edit, refuse);
    if (!x)
        return x;
    if (const std::string refusal = ScaledLimitsRefusal(*x, factor, limits); !refusal.empty())
        return Refused<double>(edit, refuse, refusal);
    return x;
}

std::optional<std::int32_t> EditIntegerIn(QLineEdit* edit, std::int32_t low, std::int32_t high, bool refuse)
{
    const auto x = EditInteger(edit, refuse);
    if (!x)
        return x;
    if (const std::string refusal = IntegerLimitsRefusal(*x, low, high); !refusal.empty())
        return Refused<std::int32_t>(edit, refuse, refusal);
    return x;
}

void SetComboCell(GridView& grid, int row, int column, std::uint32_t kind, const ComboList& list, std::int32_t data,
                  std::int32_t* shown, bool firstWhenMissing)
{
    QStringList texts;
    QList<quint32> values;
    QString text;
    std::int32_t chosen = -1;
    for (const ComboItem& item : list) {
        texts << QString::fromStdString(item.text);
        values << static_cast<quint32>(item.data);
        if (item.data == data && chosen == -1) {
            text = texts.back();
            chosen = item.data;
        }
    }
    if (chosen == -1 && !list.empty() && firstWhenMissing) {
        text = texts.front();
        chosen = list.front().data;
    }
    grid.setCellEx(row, column, kind, text, Qt::AlignLeft, 0, -1, &texts, &values);
    if (shown)
        *shown = chosen;
}

std::int32_t ComboCellData(const GridView& grid, int row, int column)
{
    const GridCell* cell = grid.gridModel()->cell(row, column);
    if (!cell)
        return -1;
    const qsizetype at = cell->options.indexOf(cell->text);
    return at < 0 ? -1 : static_cast<std::int32_t>(cell->optionData.value(at));
}

std::optional<double> CellReal(const GridView& grid, int row, int column)
{
    QString text = grid.gridModel()->text(row, column).trimmed();
    if (text.endsWith(QChar(0x00B0)))
        text.chop(1);
    return Zel::Controls::ParseFieldReal(text.trimmed().toStdString());
}

void RefuseCell(GridView& grid, int row, int column, const std::string& text)
{
    grid.setCurrentIndex(grid.gridModel()->index(row, column));
    grid.setFocus();
    Warn(text);
}

}  // namespace Zel::SystemEditors

namespace Zel::SystemEditors {

VelocityGroup MakeVelocityGroup(QWidget* parent, QVBoxLayout* layout)
{
    VelocityGroup g;
    auto* box = new QGroupBox("Sound Velocity", parent);
    auto* grid = new QGridLayout(box);
    g.fromUnit = new QRadioButton("Use sound velocity from &unit", parent);
    g.fromUnit->setObjectName("fromUnit");
    g.manual = new QRadioButton("Use &sound velocity:", parent);
    g.manual->setObjectName("manualVelocity");
    g.velocity = new QLineEdit(parent);
    g.velocity->setObjectName("velocity");
    g.unit = new QLabel(parent);
    g.unit->setObjectName("velocityUnit");
    grid->addWidget(g.fromUnit, 0, 0, 1, 3);
    grid->addWidget(g.manual, 1, 0);
    grid->addWidget(g.velocity, 1, 1);
    grid->addWidget(g.unit, 1, 2);
    layout->addWidget(box);
    return g;
}

int VelocitySource(const VelocityGroup& g) { return g.fromUnit->isChecked() ? 0 : (g.manual->isChecked() ? 1 : -1); }

void SetVelocitySource(const VelocityGroup& g, int source)
{
    // Auto-exclusive buttons cannot both be cleared without switching it off.
    g.fromUnit->setAutoExclusive(false);
    g.manual->setAutoExclusive(false);
    g.fromUnit->setChecked(source == 0);
    g.manual->setChecked(source == 1);
    g.fromUnit->setAutoExclusive(true);
    g.manual->setAutoExclusive(true);
}

}  // namespace Zel::SystemEditors

namespace Zel::SystemEditors {

void ShowVelocitySource(const VelocityGroup& g, const UnitContext& doc)
{
    const int source = VelocitySource(g);
    if (source < 0)
        return;
    g.velocity->setEnabled(source == 1);
    g.unit->setEnabled(source == 1);
    g.unit->setText(QString::fromStdString(source == 1 ? doc.GetUnitAbbreviation(true)
                                                       : GetUnitAbbreviationPerSecond(0, false, doc.units)));
}

}  // namespace Zel::SystemEditors

namespace Zel::SystemEditors {

void ClearSystemKeys(CItemData& item)
{
    sSysEntry& record = item.Record().sys;
    for (int word = 0; word < 3; ++word)
        record.SetSystemKey(word, 0);
    item.Record().type = typeObjectSystem;
}

}  // namespace Zel::SystemEditors

namespace Zel::SystemEditors {

ComboRow MakeObjectGroup(QWidget* parent, QVBoxLayout* layout)
{
    auto* location = new QGroupBox("Location", parent);
    auto* form = new QFormLayout(location);
    const ComboRow row = MakeComboRow(parent, "object", "newObject");
    form->addRow("&Object:", row.layout);
    layout->addWidget(location);
    return row;
}

StabilisationGroup MakeStabilisationGroup(QWidget* parent, QVBoxLayout* layout, const char* caption)
{
    auto* box = new QGroupBox(caption, parent);
    auto* column = new QVBoxLayout(box);
    auto check = [&](const char* text, const char* name) {
        auto* c = new QCheckBox(text, parent);
        c->setObjectName(name);
        column->addWidget(c);
        return c;
    };
    StabilisationGroup g;
    g.roll = check("Unit is roll stabilized", "rollStabilized");
    g.pitch = check("Unit is pitch stabilized", "pitchStabilized");
    g.heave = check("Unit is heave compensated", "heaveCompensated");
    layout->addWidget(box);
    return g;
}

}  // namespace Zel::SystemEditors
