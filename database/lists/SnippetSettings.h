#pragma once
// Snippet settings of the systems of a template: one 616-byte record per
// system in block 36, and the classic archive form.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/archive/MfcArchive.h"

class CZELFile;

class CSnippetSettings {
public:
    static constexpr std::size_t kRecordSize = 616;
    static constexpr std::size_t kTextCapacity = 260;
    using Record = std::array<std::uint8_t, kRecordSize>;

    std::int32_t valueA = 0;
    std::int32_t keyId = 0;
    std::int32_t valueT = -1;
    std::int32_t valueD = 1;
    std::int32_t valueE = 1000;
    std::string firstText;
    std::int32_t valueF = 0;
    std::uint32_t selectionMask = 0xFFFF;
    std::int32_t valueG = 1;
    std::int32_t valueH = 0;
    double valueI = 0.0;
    std::string secondText;
    std::int32_t valueJ = 0;
    std::int32_t valueK = 0;
    std::int32_t valueL = -1;
    std::int32_t valueM = 0;
    std::int32_t valueN = 500;
    std::int32_t valueO = 0;
    double valueP = 1.0;
    double valueQ = 25.0;
    std::int32_t valueR = -1;
    double valueS = 2000.0;
    std::int32_t bitCount = 0;

    void Reset() { *this = CSnippetSettings{}; }
    bool operator==(const CSnippetSettings&) const = default;

    Record ToRecord() const;
    void FromRecord(const Record& record);

    // Classic archive form. Loading never throws: a bad version or a short archive
    // leaves the defaults.
    void Store(Zel::MfcArchiveWriter& archive) const;
    void Load(Zel::MfcArchiveReader& archive);

    // Bit masks of the groups that differ; 0xFFFF when the key ids differ.
    std::uint32_t CompareGroups(const CSnippetSettings& other) const;
    bool IsSelectedBit(int index) const;
    bool SetSelectedBit(int index, bool on);
    int CountSelectedBits() const;

private:
    void LoadFields(Zel::MfcArchiveReader& archive);
    friend class CSnippetSettingsArray;
};

class CSnippetSettingsArray {
public:
    static constexpr std::int32_t kBlockId = 36;

    std::vector<CSnippetSettings> items;

    bool operator==(const CSnippetSettingsArray&) const = default;
    void RemoveAll() { items.clear(); }
    std::size_t GetCount() const { return items.size(); }

    // Reads the block whose header is at the current position; false on a short header.
    bool ReadBlock(CZELFile& file);
    void WriteBlock(CZELFile& file) const;
    void Store(Zel::MfcArchiveWriter& archive) const;
    // A bad version or a short archive empties the array; nothing is thrown.
    void Load(Zel::MfcArchiveReader& archive);

    CSnippetSettings* FindByKey(std::int32_t keyId);
};
