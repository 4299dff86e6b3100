#pragma once
// The dialogs the Define Observations dialog opens in turn: the node choice
// and the observation name (the system pages' dialogs provide them).
#include <cstdint>
#include <string>
#include <vector>

struct EditorContext;
class QWidget;

namespace Zel::SystemEditors {

struct NodeSelection;

class IObservationPickers {
public:
    // The Select Nodes dialog with a full selection (kind, single choice,
    // excluded and preselected nodes). True on OK with the chosen ids.
    virtual bool ChooseNodes(QWidget* parent, const EditorContext& context, const NodeSelection& selection,
                             std::vector<std::int32_t>& chosen) = 0;
    // The name of an observation (at most 16 characters), preset with `name`. True on OK.
    virtual bool EditObservationName(QWidget* parent, std::int32_t observationType, std::int32_t systemType,
                                     std::string& name) = 0;

protected:
    ~IObservationPickers() = default;
};

}  // namespace Zel::SystemEditors
