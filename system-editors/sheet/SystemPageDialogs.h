#pragma once
// The dialogs the system pages open: node selection, slot identifiers,
// observation name and deviation, and the reference-station wizard for a
// station of the sheet. The defaults are plain stand-ins; the user interface
// may install its own (SetSystemPageDialogs), as tests do with scripted ones.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "system-editors/core/DefineObservationRules.h"
#include "system-editors/observations/ObservationPickers.h"

class CItemData;
struct EditorContext;
class QWidget;

namespace Zel::SystemEditors {

struct NodeSelection;

class ISystemPageDialogs : public IObservationPickers {
public:
    virtual ~ISystemPageDialogs() = default;

    // Lets the user choose nodes of the template: `kind` 0 every node, 1 only
    // variable nodes; the nodes of `excluded` are not offered. True on OK with
    // the chosen node ids in `chosen`, in order.
    virtual bool SelectNodes(QWidget* parent, const EditorContext& context, int kind,
                             const std::vector<std::int32_t>& excluded, std::vector<std::int32_t>& chosen);
    // The Select Nodes dialog with a full selection (kind, single choice,
    // excluded and preselected nodes). True on OK with the chosen ids.
    bool ChooseNodes(QWidget* parent, const EditorContext& context, const NodeSelection& selection,
                     std::vector<std::int32_t>& chosen) override;
    // The slot identifiers of an entry: `slotCount` fields, from the driver's
    // `values` when it has any. True on OK with the new texts.
    virtual bool EditSlots(QWidget* parent, std::int32_t slotCount, const std::vector<std::string>& values,
                           std::string& slot1, std::string& slot2);
    // The name, a-priori SD and scale factor of an observation. True on OK.
    virtual bool EditObservation(QWidget* parent, std::int32_t observationType, std::string& name, float& sd,
                                 double& scale);
    // The name of an observation (at most 16 characters), preset with `name`. True on OK.
    bool EditObservationName(QWidget* parent, std::int32_t observationType, std::int32_t systemType,
                             std::string& name) override;
    // Name, slot identifiers and scale factor of an observation, the slot
    // values offered from `values`. True on OK.
    virtual bool EditObservationNameAndSlots(QWidget* parent, std::int32_t observationType, std::int32_t slotCount,
                                             const std::vector<std::string>& values, std::string& name,
                                             std::string& slot1, std::string& slot2, double& scale);
    // The Define Observations dialog over `records`. True on OK with the records changed.
    virtual bool DefineObservations(QWidget* parent, const EditorContext& context, const DefineObservationsSetup& setup,
                                    std::vector<ObsRecordBytes>& records);
    // The reference-station wizard on a station held by the sheet (not yet in
    // the document). True on Finish with the station's new record in `station`.
    virtual bool EditReferenceStation(QWidget* parent, const EditorContext& context, std::int32_t systemId,
                                      std::int32_t& lastStationId, std::int32_t slots, CItemData& station);
    // The file of a height model read from a file: `currentFile` preset, the
    // files of `extension` in `folder` offered. The chosen file's full path (at
    // most 260 characters) on OK, none on Cancel. The program installs the
    // height model line database here.
    virtual std::optional<std::string> ChooseHeightModelFile(QWidget* parent, const std::string& currentFile,
                                                             const std::string& extension, const std::string& folder);
};

ISystemPageDialogs& SystemPageDialogs();
// Installs the dialogs; null restores the defaults.
void SetSystemPageDialogs(std::shared_ptr<ISystemPageDialogs> dialogs);

}  // namespace Zel::SystemEditors
