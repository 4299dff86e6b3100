#pragma once
// The reference-station wizard's rules, free of Qt: a new station's records
// (station, administration and 32 channels), the parameter page's checks and
// store, and the administration texts.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "database/items/ItemData.h"
#include "document/EditorContext.h"
#include "foundation/text/LatLonFormat.h"
#include "systems/drivers/ComboList.h"

namespace Zel::SystemEditors {

inline constexpr std::int32_t kStationRecordSize = 112;
inline constexpr std::int32_t kStationAdminSize = 84;
inline constexpr std::int32_t kStationChannelSize = 12;
inline constexpr int kStationChannels = 32;

class ReferenceStationModel {
public:
    enum class Field { Name, Latitude, Longitude, Height, Datum, Sd, Slot1, Slot2 };
    struct Entry {
        std::string name, latitude, longitude, height;
        std::int32_t datum = -1;
        std::string sd, slot1, slot2;
    };
    struct Refusal {
        std::string message;
        Field field;
    };

    // `mode` 1 new (for the system `systemId`, numbered after `lastStationId`),
    // 3 edit (the document's item at `index`, or `record` with index -1).
    ReferenceStationModel(const EditorContext& context, int mode, int index, std::int32_t systemId,
                          std::int32_t lastStationId, std::int32_t slotCount, const sItemData* record = nullptr);

    // A new station's identifier; the counter is to take it only on Finish.
    std::int32_t StationId() const;
    bool IsNew() const { return m_new; }

    // The parameter page.
    bool Slot1Enabled() const { return m_slots >= 1; }
    bool Slot2Shown() const { return m_slots >= 2; }
    ComboList Datums() const;
    Entry Shown() const;
    // The stored position, for the masked coordinate edits.
    DmsRecord Latitude() const;
    DmsRecord Longitude() const;
    // The coordinate edits take the high-precision masks.
    bool HighPrecision() const;
    std::string HeightUnit() const;
    std::string SdUnit() const;
    // Checks in the page's order; the slot question goes through the prompt
    // (No refuses with the focus on slot 1). Stores the entry when all pass.
    std::optional<Refusal> Store(const Entry& entry);

    // The administration page: operator, component name, description.
    std::string AdminText(int which) const;
    void StoreAdmin(const std::string& op, const std::string& name, const std::string& description);

    CItemData& Item() { return *m_item; }
    std::unique_ptr<CItemData> TakeItem() { return std::move(m_item); }

private:
    EditorContext m_context;
    bool m_new = false;
    std::int32_t m_slots = 0;
    std::unique_ptr<CItemData> m_item;
};

}  // namespace Zel::SystemEditors
