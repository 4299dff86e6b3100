#pragma once
// The fixed node page's rules, free of Qt: a node on land with geographic or
// grid coordinates and its height reference. The document's chart datum
// converts between the two coordinate forms and corrects the node height by
// the height models; without it the node keeps what was entered.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "database/items/ItemData.h"
#include "document/ComboFill.h"
#include "document/EditorContext.h"

class ItemQueries;

namespace Zel::SystemEditors {

inline constexpr std::int32_t kFixedNodeRecordSize = 688;

class FixedNodeModel {
public:
    enum class Field {
        Name,
        Latitude,
        Longitude,
        Easting,
        Northing,
        GridSystem,
        Datum,
        StationHeight,
        InstrumentHeight,
        Vertical,
        Level,
        HeightOffset,
        // The height models were refused at the node: back to no model.
        HeightModels
    };
    // No vertical datum chosen: -1 is a stored choice (the first datum's ellipsoid, beside a node
    // on another datum).
    static constexpr std::int32_t kNoVertical = std::numeric_limits<std::int32_t>::min();
    struct Entry {
        std::string name;
        bool grid = false;
        std::string latitude, longitude, easting, northing;
        std::int32_t gridSystem = -1;
        std::int32_t datum = -1;
        std::string stationHeight, instrumentHeight;
        std::int32_t vertical = kNoVertical;
        std::int32_t level = -1;
        std::string heightOffset;
        // The model files of the file models (900, 1900).
        std::string verticalFile, levelFile;
    };
    struct Refusal {
        std::string message;
        Field field;
    };

    // `mode` 1 new (with `gridSystem`), 3 edit, 5 copy of the node at `index`.
    FixedNodeModel(const EditorContext& context, int mode, int index, std::int32_t gridSystem = 0);
    // Edits `node`, a fixed-node item that another editor owns (the tide-table sheet's node).
    FixedNodeModel(const EditorContext& context, CItemData& node);

    // The page of an ATT station: station and instrument height are not entered.
    void SetAttStation(bool on) { m_att = on; }
    bool AttStation() const { return m_att; }

    Entry Shown() const;
    ComboFill GridSystems() const;
    ComboList Datums() const;
    // The vertical datum list with the survey datum entry named after `datum`
    // (and the template's other datums as second-datum entries).
    ComboFill VerticalDatums(std::int32_t datum) const;
    ComboFill HeightLevels() const;
    // A height level and height offset apply only above a model (not an ellipsoid).
    static bool LevelApplies(std::int32_t vertical) { return vertical > 0; }
    // The survey unit's abbreviation, beside the heights, the offset and the grid coordinates.
    std::string LengthUnit() const;
    // The note shown while coordinates are not converted.
    static std::string ConversionNote();
    // The refusal of a grid position the chart datum cannot convert.
    static std::string GridNotConverted();
    // True when the document's chart datum converts between the two forms.
    bool CanConvert() const;
    // The entry after a switch of the coordinate form: `before` (in its old
    // form) is stored without checks and converted by the chart datum, so that
    // the other form's fields follow; empty when no conversion is possible.
    // A geographic position on another datum is moved onto the survey datum, the grid's;
    // switching back with the grid position as it was returns the position as typed, on its
    // datum; a grid position changed in between stays on the survey datum (SwitchNote says so).
    std::optional<Entry> ConvertForSwitch(const Entry& before);
    // Why the last switch gave a position on another datum than the one it was typed on; empty
    // when it did not.
    const std::string& SwitchNote() const { return m_switchNote; }
    // After a successful store: the record gets both coordinate forms; false
    // when the chart datum cannot convert it (the record keeps what was entered).
    bool ConvertStored();

    // The list entry of the model file of a vertical datum (900) or height
    // level (1900) code; empty when the file is not found.
    std::string FileModelEntry(std::int32_t code, const std::string& file) const;

    // Reads and checks the entry (with `validate`) and stores it; nothing is
    // stored when a check fails. With `validate` the node height is corrected
    // by the height models at the node; when they cannot give a correction the
    // user may choose other models (refusal HeightModels, no message).
    std::optional<Refusal> Store(const Entry& entry, bool validate);

    CItemData& Item() { return *m_item; }
    // The document's queries, with the template's data.
    const ItemQueries& Document() const;
    // The item the model made (null for an item it does not own).
    std::unique_ptr<CItemData> TakeItem() { return std::move(m_owned); }

private:
    EditorContext m_context;
    bool m_att = false;
    std::unique_ptr<CItemData> m_owned;
    CItemData* m_item = nullptr;
    // The geographic entry a switch moved onto the survey datum, and the grid entry it gave.
    std::optional<Entry> m_typed, m_gridGiven;
    std::string m_switchNote;
};

}  // namespace Zel::SystemEditors
