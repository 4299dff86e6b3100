#pragma once
// The object part of block 34 (object settings stored with the adjustment
// definitions) and the conversion of the old 1088-byte height definitions that
// its older versions carry into tide strategies.
#include <array>
#include <cstdint>

#include "database/codecs/AdjustmentRecords.h"
#include "database/lists/ObjDefList.h"

class CAdjDefList;
class CNodeDefList;
namespace Zel::Tides {
class CTideSettingsContainer;
class ITideStationList;
class CTideStrategyBase;
}  // namespace Zel::Tides

using OldHeightDefinition = Zel::Codecs::OldObjectHeightRecord;

class CHeightDefConverter {
public:
    CHeightDefConverter(const CNodeDefList* nodes, const Zel::Tides::ITideStationList* stations,
                        const CAdjDefList* adjustments, Zel::Tides::CTideSettingsContainer* tides)
        : m_nodes(nodes), m_stations(stations), m_adjustments(adjustments), m_tides(tides)
    {
    }
    // The id of the tide strategy that represents `record`; 0 on failure or while a link is missing.
    std::int32_t Convert(const OldHeightDefinition& record);

private:
    bool SameAsLast(const OldHeightDefinition& record) const;
    void ApplyLimit(Zel::Tides::CTideStrategyBase& strategy) const;

    const CNodeDefList* m_nodes;
    const Zel::Tides::ITideStationList* m_stations;
    const CAdjDefList* m_adjustments;
    Zel::Tides::CTideSettingsContainer* m_tides;
    bool m_first = true;
    bool m_sameAsBefore = true;
    OldHeightDefinition m_last{};
};

constexpr std::uint8_t kObjectPartVersion = Zel::Codecs::ObjectAdjustmentEntry::kVersion;
constexpr std::size_t kObjectPartEntrySize = Zel::Codecs::ObjectAdjustmentEntry::kSize;

// Reads the object part at the current position into `objects` (entries of objects
// that are not in the list are dropped). False on a short read, a damaged count or
// an unknown version.
bool ReadObjectAdjustmentPart(CObjDefList& objects, CZELFile& file, CHeightDefConverter& converter, bool hasVersion);
// Writes version 5: the version byte, the count and per object its id and fields.
void WriteObjectAdjustmentPart(const CObjDefList& objects, CZELFile& file);
