#pragma once
// The main window's port commands: the systems of one COM port moved to
// another, and all ports renumbered. They change the document's system
// records in place. The user interface installs its dialogs at start-up;
// until then the commands tell the user they are not available.
#include <memory>

struct EditorContext;

namespace Zel::Doc {

class IPortCommands {
public:
    virtual ~IPortCommands() = default;
    // True when a system record changed.
    virtual bool RunChangeIoParameters(const EditorContext& context);
    virtual bool RunRenumberIoPorts(const EditorContext& context);
};

IPortCommands& PortCommands();
// Installs the commands; null restores the defaults.
void SetPortCommands(std::shared_ptr<IPortCommands> commands);

}  // namespace Zel::Doc
