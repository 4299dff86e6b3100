#pragma once
// The station records of ATT node items: sub-block 244 (simplified admiralty,
// 376 bytes) and sub-block 245 (full harmonics, 1608 bytes), which share one
// 168-byte header (database/codecs/TideStationRecords.h). A keeper is a typed
// view over the bytes of such a sub-block; it never owns them.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "database/codecs/TideStationRecords.h"
#include "database/items/ItemData.h"
#include "database/items/ItemSearch.h"
#include "foundation/text/LatLonFormat.h"
#include "foundation/text/ZelTime.h"

namespace Zel::Tides {

inline constexpr ItemBlockType kSimplifiedAttBlock = Codecs::SimplifiedAttStationRecord::kId;
inline constexpr ItemBlockType kFullHarmonicsBlock = Codecs::FullHarmonicsStationRecord::kId;
inline constexpr std::int32_t kSimplifiedAttRecordSize = Codecs::SimplifiedAttStationRecord::kSize;
inline constexpr std::int32_t kFullHarmonicsRecordSize = Codecs::FullHarmonicsStationRecord::kSize;

// The angle record of a stored latitude or longitude, from decimal degrees,
// seconds at or above 59.999996 carrying into the minutes.
DmsRecord StationDms(double degrees, bool latitude);

struct StationDate {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
};

class TideStationRecordKeeper {
public:
    enum Kind : std::int32_t { kSimplifiedAtt = 1, kFullHarmonics = 2 };

    virtual ~TideStationRecordKeeper() = default;
    Kind GetKind() const { return m_kind; }
    std::uint8_t* Record() const { return m_bytes.data(); }
    std::span<std::uint8_t> Bytes() const { return m_bytes; }

    // Appends a copy of the record to the item as a sub-block of this kind.
    virtual void AddToItem(CItemData& item) const = 0;
    virtual ItemBlockType GetBlockType() const = 0;

    std::int32_t GetFixedNodeId() const;
    void SetFixedNodeId(std::int32_t id);
    std::int32_t GetStationRecordId() const;
    void SetStationRecordId(std::int32_t id);
    std::int32_t GetStationNumber() const;
    void SetStationNumber(std::int32_t number);
    char GetLetter() const;
    void SetLetter(char letter);
    virtual bool HasValidLetter() const = 0;
    // UTF-8; at most 16 bytes of the legacy code page are stored.
    std::string GetName() const;
    void SetName(const std::string& name);
    void SetPosition(const DmsRecord& latitude, const DmsRecord& longitude);
    DmsRecord GetLatitude() const;
    DmsRecord GetLongitude() const;
    std::int32_t GetUnit() const;
    void SetUnit(std::int32_t unit);
    std::int32_t GetReferenceLevel() const;
    void SetReferenceLevel(std::int32_t level);
    StationDate GetDate() const;
    // Year, month and day of the time; zeros for a time without a date.
    void SetDate(const CZELTime& time);
    std::int32_t GetTimeZone() const;
    void SetTimeZone(std::int32_t hours);
    // UTF-8; at most 62 bytes of the legacy code page are stored.
    std::string GetComment() const;
    void SetComment(const std::string& comment);
    double GetMeanLevel() const;
    void SetMeanLevel(double z0);
    std::int32_t GetFormatFlag() const;
    void SetFormatFlag(std::int32_t flag);

    // 0-3 / 0-53 constituents, 0-1 / 0-25 shallow-water rows, 0-11 months; an index outside
    // the record's arrays throws std::out_of_range.
    virtual std::string GetConstituentName(int index) const = 0;
    double GetConstituentPhase(int index) const;
    double GetConstituentAmplitude(int index) const;
    int SetConstituent(int index, double g, double h);
    virtual std::string GetShallowWaterName(int index) const = 0;
    double GetShallowWaterFirst(int index) const;
    double GetShallowWaterSecond(int index) const;
    int SetShallowWater(int index, double first, double second);
    double GetSeasonalCorrection(int index) const;
    int SetSeasonalCorrection(int index, double value);

    // The arrays of a record.
    enum class Values { phase, amplitude, shallowFirst, shallowSecond, seasonal };

protected:
    TideStationRecordKeeper(Kind kind, std::span<std::uint8_t> record) : m_kind(kind), m_bytes(record) {}
    virtual double GetValue(Values values, int index) const = 0;
    virtual void SetValue(Values values, int index, double value) = 0;

private:
    Kind m_kind;
    std::span<std::uint8_t> m_bytes;
};

class SimplifiedAttRecordKeeper final : public TideStationRecordKeeper {
public:
    // The record's bytes; at least the record's size.
    explicit SimplifiedAttRecordKeeper(std::span<std::uint8_t> record);
    void AddToItem(CItemData& item) const override;
    ItemBlockType GetBlockType() const override { return kSimplifiedAttBlock; }
    bool HasValidLetter() const override { return GetFormatFlag() > 0; }
    std::string GetConstituentName(int index) const override;
    std::string GetShallowWaterName(int index) const override;

private:
    double GetValue(Values values, int index) const override;
    void SetValue(Values values, int index, double value) override;
};

class FullHarmonicsRecordKeeper final : public TideStationRecordKeeper {
public:
    // The record's bytes; at least the record's size.
    explicit FullHarmonicsRecordKeeper(std::span<std::uint8_t> record);
    void AddToItem(CItemData& item) const override;
    ItemBlockType GetBlockType() const override { return kFullHarmonicsBlock; }
    bool HasValidLetter() const override { return true; }
    std::string GetConstituentName(int index) const override;
    std::string GetShallowWaterName(int index) const override;

private:
    double GetValue(Values values, int index) const override;
    void SetValue(Values values, int index, double value) override;
};

// The name tables: 57 main entries ("M0S0 (Z0)" first, "M4" and "M6" last)
// and 26 shallow-water entries; "N/A" outside them.
std::string ConstituentNames(int code);
std::string ShallowWaterNames(int code);

using KeeperPtr = std::unique_ptr<TideStationRecordKeeper>;

KeeperPtr MakeSimplifiedAttKeeperFromItem(CItemData& item);
KeeperPtr MakeFullHarmonicsKeeperFromItem(CItemData& item);
KeeperPtr MakeSimplifiedAttKeeperFromRecord(const sItemData& record);
KeeperPtr MakeFullHarmonicsKeeperFromRecord(const sItemData& record);
KeeperPtr MakeSimplifiedAttKeeperById(CItemDataArray& items, std::int32_t id);
KeeperPtr MakeFullHarmonicsKeeperById(CItemDataArray& items, std::int32_t id);
KeeperPtr MakeSimplifiedAttKeeperByIndex(CItemDataArray& items, int index);
KeeperPtr MakeFullHarmonicsKeeperByIndex(CItemDataArray& items, int index);
// The simplified factory of the same look-up first, then the full-harmonics one.
KeeperPtr MakeTideStationKeeperFromItem(CItemData& item);
KeeperPtr MakeTideStationKeeperFromRecord(const sItemData& record);
KeeperPtr MakeTideStationKeeperById(CItemDataArray& items, std::int32_t id);
KeeperPtr MakeTideStationKeeperByIndex(CItemDataArray& items, int index);
// 244 or 245; null for any other block type, and for a record shorter than its kind's.
KeeperPtr MakeTideStationKeeperForKind(ItemBlockType blockType, std::span<std::uint8_t> record);

// Appends a zero-filled record of that block type (244 or 245) with reference
// level 1 and, unless fixedNodeId is -1, that fixed node; returns a keeper over
// the item's new sub-block, null for another block type.
KeeperPtr CreateStationRecord(CItemData& item, ItemBlockType blockType, std::int32_t fixedNodeId);

}  // namespace Zel::Tides
