#include "system-editors/sheet/SystemOverview.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "database/codesets/TypeCodes.h"
#include "document/TemplateModel.h"
#include "foundation/text/StringFunctions.h"
#include "system-editors/sheet/PageWidgets.h"
#include "systems/drivers/DriversIO.h"

namespace Zel::SystemEditors {

namespace {

enum Column { Nr, Object, Type, Description, Driver, Executable, Cmd, Io, Port };

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

const OverviewRow& OverviewTitles()
{
    static const OverviewRow titles{"Nr", "Object", "Type", "Description", "Driver", "Executable", "Cmd", "IO", "Port"};
    return titles;
}

bool BuildOverviewRow(const sSysEntry& system, const CDriversIO& drivers, OverviewRow& row)
{
    row = {};
    const std::int32_t driver = system.DriverId();
    const std::string command = Trim(drivers.GetExecutableAndArguments(driver));
    if (command.find("NoName.exe") != std::string::npos)
        return false;
    row[Type] = GetSystemTypeName(system.SystemType());
    row[Description] = system.Name();
    row[Driver] = drivers.GetDescription(driver);
    const std::string padded = command + " ";
    const std::size_t blank = padded.find(' ');
    row[Executable] = padded.substr(0, blank);
    row[Cmd] = padded.substr(blank + 1);
    if (const std::string definition = Trim(system.Text1()); !definition.empty())
        row[Executable] = definition;
    const std::span<const std::uint8_t> bytes = system.Bytes();
    if (drivers.IsSerialDriver(driver)) {
        row[Io] = "Serial";
        row[Port] = FormatString("COM%d", system.Port());
    } else if (drivers.IsNetworkDriver(driver)) {
        row[Io] = "Network";
        switch (drivers.GetWinsocketSwitch(driver)) {
        case 0: row[Io] += " - SDK"; break;
        case 1:
        case 6:
            row[Port] = FormatString("%d.%d.%d.%d:%d", bytes[8], bytes[9], bytes[10], bytes[11], system.Port());
            break;
        case 2: row[Io] = "Output"; break;
        case 3: row[Port] = FormatString("%d", system.Port()); break;
        case 5: row[Io] = "Clone"; break;
        case 7: row[Port] = system.Text2(); break;
        default: break;
        }
    } else {
        row[Io] = drivers.GetDriverType(driver) == 0 ? "Manual" : "?";
    }
    return true;
}

std::vector<OverviewRow> BuildOverviewRows(const TemplateModel& doc)
{
    std::vector<OverviewRow> rows;
    const auto add = [&](const sSysEntry& system) {
        OverviewRow row;
        if (BuildOverviewRow(system, doc.drivers, row))
            rows.push_back(std::move(row));
    };
    for (const sItemData& item : doc.items) {
        if (!IsSystemItemType(item.type))
            continue;
        if (item.sysEntries && !item.sysEntries->empty())
            for (const sSysEntry& entry : *item.sysEntries)
                add(entry);
        else
            add(item.sys);
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i][Nr] = std::to_string(i + 1);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const OverviewRow& a, const OverviewRow& b) { return a[Executable] < b[Executable]; });
    return rows;
}

SystemOverviewDialog::SystemOverviewDialog(const TemplateModel& doc, QWidget* parent) : ResizableDialog(parent)
{
    setObjectName("systemOverview");
    setWindowTitle("Overview Systems");
    setMinimumSize(488, 288);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("System Overview", this);
    label->setObjectName("label");
    layout->addWidget(label);
    const std::vector<OverviewRow> rows = BuildOverviewRows(doc);
    auto* grid = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(OverviewTitles().size()), this);
    grid->setObjectName("grid");
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList titles;
    for (const std::string& t : OverviewTitles())
        titles << Q(t);
    grid->setHorizontalHeaderLabels(titles);
    grid->verticalHeader()->hide();
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            grid->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(Q(rows[r][c])));
    grid->resizeColumnsToContents();
    layout->addWidget(grid, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    restoreWindowRect();
}

}  // namespace Zel::SystemEditors
