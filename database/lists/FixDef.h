#pragma once
// The fix definition: when position fixes are generated during recording.
// Stored as 28 bytes inside block 34, in the classic archive form, and in the settings store.
#include <cstdint>
#include <string>

#include "foundation/archive/MfcArchive.h"

class CZELFile;
namespace Zel {
class SurveyUnits;
}

class CFixDef {
public:
    enum Flag : std::int32_t {
        FlagResetOnRecord = 1,
        FlagResetUnique = 2,
        FlagGenerateOnRecord = 4,
        FlagGenerateUnique = 8,
        FlagBeepOnFix = 16,
    };
    static constexpr std::size_t kRecordSize = 28;
    static constexpr std::int32_t kModeCount = 7;

    std::int32_t version = 1;
    std::int32_t Mode = 1;
    std::int32_t SOLFix = 100;
    std::int32_t Increment = 1;
    std::int32_t PortNumber = 0;
    double Interval = 10.0;
    double PreloadTime = 0.0;
    double TriggerTimeout = 5.0;
    std::int32_t Flags = 0;

    void Reset() { *this = CFixDef{}; }
    bool operator==(const CFixDef& o) const;
    bool operator!=(const CFixDef& o) const { return !(*this == o); }

    // Reads the version byte (when `withVersion`) and the 28-byte record; false on a short read.
    bool ReadBlock(CZELFile& file, bool withVersion);
    void WriteBlock(CZELFile& file) const;
    // The 28-byte record image and its reading.
    void ToRecord(std::uint8_t (&record)[kRecordSize]) const;
    void FromRecord(const std::uint8_t (&record)[kRecordSize]);

    // Classic archive form; loading throws CArchiveException(badSchema) for an unknown version.
    void Store(Zel::MfcArchiveWriter& archive) const;
    void Load(Zel::MfcArchiveReader& archive);

    // Settings-store form under `keyPath` of the current user.
    bool LoadFromRegistry(const std::string& keyPath);
    bool SaveToRegistry(const std::string& keyPath) const;

    // Mode names and texts; -1 takes this definition's mode.
    std::string GetModeName(std::int32_t mode = -1) const;
    std::string GetModeText(std::int32_t mode = -1, const Zel::SurveyUnits* units = nullptr) const;
    std::string GetSummaryText(const std::string& location) const;

    void NormaliseFlags();
};

// A list control that takes entries with an item value.
class IModeList {
public:
    virtual ~IModeList() = default;
    virtual void ResetContent() = 0;
    virtual void AddEntry(const std::string& text, std::int32_t itemData) = 0;
};
