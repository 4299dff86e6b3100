#pragma once
// The editors that the system launcher runs: the system wizard and the
// choice of a related system to add. The Qt program supplies its own; until
// then the wizard tells the user it is not available and ends as cancelled.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/items/ItemData.h"

struct EditorContext;

namespace Zel::Doc {

// One run of the system wizard on one system.
class ISystemWizard {
public:
    virtual ~ISystemWizard() = default;
    // Runs modally; true when the user finished the wizard.
    virtual bool RunModal() = 0;

    // What the wizard holds after Finish.
    // The system's item: its record and sub-blocks.
    virtual CItemData& Item() = 0;
    // Its copy of words 0 to 4 of the id counters, advanced as it created things.
    virtual std::array<std::int32_t, 5> IdCounters() const = 0;
    // The object the system is mounted on.
    virtual std::int32_t ObjectId() const = 0;
    // Further items to add to the template (observations and the like), in order.
    virtual std::vector<std::unique_ptr<CItemData>>& AdditionalItems() = 0;
};

class ISystemEditors {
public:
    virtual ~ISystemEditors() = default;

    // A wizard for a new (mode 1; index -1) or an existing system (mode 3).
    // `objectId` presets the object of a new system, -1 none. Built before
    // it runs, the wizard takes the model of a new system from the
    // launchers (EditorLaunchers::TakeNewSystemModel).
    virtual std::unique_ptr<ISystemWizard> CreateSystemWizard(int mode, const EditorContext& context, int index,
                                                              std::int32_t objectId);

    // Offers the related systems that can be added (parallel texts and
    // values); returns the chosen value, 0 when the user chose none.
    virtual std::int32_t ChooseRelatedSystem(const std::vector<std::string>& texts,
                                             const std::vector<std::int32_t>& values);
};

}  // namespace Zel::Doc
