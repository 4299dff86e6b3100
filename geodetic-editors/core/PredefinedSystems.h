#pragma once
// The predefined and state-plane system dialogs as state: the system list,
// the preselection of the entry the current set-up matches, the shift
// options of the chosen entry and the items rebuilt on OK; and the datum
// page's use of them (the predefined name, and taking a chosen system into
// the wizard's copies).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "database/items/ItemData.h"
#include "geodesy/CrdSysCatalogue.h"

namespace Zel::GeodeticEditors {

class GeodeticWizardModel;

class PredefinedSystemChoice {
public:
    // `statePlane`: the state-plane dialog, else the predefined one. The
    // items are copies of the wizard's (empty ones stand for missing items).
    // `heldId`: the system the template names (its height settings' id, 0 none),
    // preselected before another of the same definition.
    PredefinedSystemChoice(CPreDefCrdSys& catalogue, bool statePlane, const CItemData& datum1, const CItemData& datum2,
                           const CItemData& shift, const CItemData& projection, const CItemData& unit,
                           std::int32_t heldId = 0);

    // The system list ("Not Defined" first, entry null) and the selection.
    const std::vector<std::pair<std::string, const CCrdSysInfo*>>& Systems() const { return m_systems; }
    int SelectedSystem() const { return m_selected; }
    void SelectSystem(int index);
    // The list text of system `index`: its name and, when the catalogue gives one, its
    // EPSG code ("WGS 84 / UTM zone 31N [M]  (EPSG:32631)").
    std::string SystemText(int index) const;
    // The systems whose name or EPSG code contains `filter` (letter case and the blanks
    // around it ignored; "EPSG" and a colon may come before a code), in list order;
    // every system for an empty filter.
    std::vector<int> MatchingSystems(const std::string& filter) const;
    // Why `filter` finds no system and what to do instead: the catalogue's size
    // and the projections its systems use, and the way to a system of one's own.
    // Empty when the filter finds a system.
    std::string NoMatchText(const std::string& filter) const;
    // What the catalogue leaves out and why (its three-digit ids are all taken); empty when
    // it leaves out nothing.
    std::string LeftOutText() const;
    // The option list (caption, shift id) and the chosen option.
    const std::vector<std::pair<std::string, std::int32_t>>& Options() const { return m_options; }
    std::int32_t Option() const { return m_option; }
    void SelectOption(std::int32_t option);

    // OK: rebuilds the items from the chosen entry (null: "Not Defined",
    // the items emptied). False without a selection.
    bool Accept();
    const CCrdSysInfo* Entry() const { return m_entry; }
    CItemData height, unit, datum1, datum2, shift, projection;

private:
    void FillOptions();
    // The catalogue's id and method of the chosen option; -1, -1 when it is not listed.
    std::pair<std::int32_t, std::int32_t> OptionCodes() const;

    CPreDefCrdSys& m_catalogue;
    bool m_statePlane;
    std::vector<std::pair<std::string, const CCrdSysInfo*>> m_systems;
    int m_selected = 0;
    std::vector<std::pair<std::string, std::int32_t>> m_options;
    std::int32_t m_option = 0, m_method = 0;
    std::int32_t m_firstSpheroid = 0;
    const CCrdSysInfo* m_entry = nullptr;
};

// The datum page's resolution of the predefined name from the height
// settings (or, failing that, by matching the set-up in the catalogue).
void ResolvePredefinedName(GeodeticWizardModel& sheet, CPreDefined& predefined, CStatePlane& statePlane);

// Takes an accepted choice into the wizard: datums, shift, projection,
// height references and survey unit. `kind` 1 state plane, 2 predefined.
// `pageOffset` follows a unit change. A system in another survey unit asks the
// questions of a unit change first; false, with nothing changed, when they are declined.
bool ApplyPredefinedSystem(GeodeticWizardModel& sheet, PredefinedSystemChoice& choice, int kind,
                           double* pageOffset = nullptr);

}  // namespace Zel::GeodeticEditors
