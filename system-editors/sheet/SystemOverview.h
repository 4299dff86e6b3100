#pragma once
// The overview of the template's systems: one row per system record with its
// type, name, driver, executable and command line, I/O kind and port. It
// reads the document and changes nothing.
#include "controls/common/ResizableDialog.h"

#include <array>
#include <string>
#include <vector>

class CDriversIO;
struct TemplateModel;
struct sSysEntry;

namespace Zel::SystemEditors {

// Nr, Object, Type, Description, Driver, Executable, Cmd, IO, Port.
using OverviewRow = std::array<std::string, 9>;
const OverviewRow& OverviewTitles();

// The row of one system record; false when its driver's command line names "NoName.exe".
bool BuildOverviewRow(const sSysEntry& system, const CDriversIO& drivers, OverviewRow& row);
// Every system record of the document, numbered in item order, then sorted
// by executable (stable, so equal executables keep that order).
std::vector<OverviewRow> BuildOverviewRows(const TemplateModel& doc);

class SystemOverviewDialog : public ResizableDialog {
public:
    explicit SystemOverviewDialog(const TemplateModel& doc, QWidget* parent = nullptr);
};

}  // namespace Zel::SystemEditors
