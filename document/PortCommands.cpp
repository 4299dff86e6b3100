/*
 * Keeps one installed command object in a function-local static and hands it out by reference;
 * with none installed, a default object answers, whose two commands tell the user and return false
 * because no record changed.
 */
#include "document/PortCommands.h"

#include "document/EditorAvailability.h"

namespace Zel::Doc {

namespace {

std::shared_ptr<IPortCommands>& Installed()
{
    static std::shared_ptr<IPortCommands> commands;
    return commands;
}

}  // namespace

bool IPortCommands::RunChangeIoParameters(const EditorContext&)
{
    ReportEditorNotAvailable("Change I/O Parameters");
    return false;
}

bool IPortCommands::RunRenumberIoPorts(const EditorContext&)
{
    ReportEditorNotAvailable("Renumber Port I/O");
    return false;
}

IPortCommands& PortCommands()
{
    static IPortCommands defaults;
    return Installed() ? *Installed() : defaults;
}

void SetPortCommands(std::shared_ptr<IPortCommands> commands) { Installed() = std::move(commands); }

}  // namespace Zel::Doc
