#pragma once
// The system editors of the Qt program: the system wizard sheet, run by the
// document's system launcher for a new or an existing system.
#include "document/SystemEditors.h"

namespace Zel::SystemEditors {

class QtSystemEditors : public Zel::Doc::ISystemEditors {
public:
    std::unique_ptr<Zel::Doc::ISystemWizard> CreateSystemWizard(int mode, const EditorContext& context, int index,
                                                                std::int32_t objectId) override;
    std::int32_t ChooseRelatedSystem(const std::vector<std::string>& texts,
                                     const std::vector<std::int32_t>& values) override;
};

}  // namespace Zel::SystemEditors
