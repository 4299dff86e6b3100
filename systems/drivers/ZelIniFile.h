#pragma once
// A generic driver definition file: a profile (INI) file that describes an
// input driver for a simple sensor: general properties, message framing,
// checksum, time tag, the items of a message and the event classes and
// events of an eventing driver.
//
// Definition files live in three folders, searched in this order: the public
// "Drivers/Definitions/Input" folder (the only one written to), the working
// folder's "Drivers/Definitions/Input" and its "Ini Files". A definition
// outside the public folder is never changed in place: the first write
// copies it there.
#include "systems/drivers/GenericEvent.h"
#include "systems/drivers/GenericItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Product folder kinds of the definition folders.
inline constexpr std::int32_t kPublicDefinitionFolder = 4;
inline constexpr std::int32_t kWorkingDefinitionFolder = 3;
inline constexpr std::int32_t kIniFilesFolder = 5;

// Counts read from a definition file are capped at this, so that a damaged
// file cannot make a reader loop for ever.
inline constexpr std::int32_t kMaximumDefinitionCount = 10000;

// Checksum method and encoding codes.
enum : std::int32_t {
    kChecksumNmea = 1,
    kChecksumModulo = 2,
    kChecksumCrc16 = 3,
    kChecksumCrc32 = 4,
    kChecksumHexadecimal = 1,
    kChecksumDecimal = 2,
};

// A bare file name: not empty, no folder part, no "." or "..".
bool IsPlainFileName(const std::string& name);

class CZELIniFile {
public:
    CZELIniFile() = default;
    // With `search`, `name` is a bare file name, looked for in the three
    // folders; when none holds it the path names it in the public folder
    // (created when missing). A name that is not a plain file name leaves
    // the path empty. Without `search`, `name` is the full path.
    CZELIniFile(const std::string& name, bool search);

    const std::string& GetPath() const { return m_path; }

    // Full paths of all definition files, one per file name (the public
    // folder wins), ordered by name.
    static void ListDefinitionFiles(std::vector<std::string>& files);

    void ReadGeneral(std::int32_t& revision, std::string& version, std::string& description, std::string& name,
                     std::string& type, std::string& executable, std::string& slots, std::string& endpoint) const;
    void ReadString(std::string& startChars, std::int32_t& terminationChar, std::int32_t& separationChar,
                    std::int32_t& minLengthFlag, std::int32_t& maxLengthFlag, std::int32_t& minLength,
                    std::int32_t& maxLength, std::int32_t& numberOfItems) const;
    // 0 to kMaximumDefinitionCount.
    std::int32_t GetNumberOfItems() const;
    void ReadChecksum(std::int32_t& enable, std::int32_t& method, std::int32_t& startAt, std::int32_t& stopAt,
                      std::int32_t& position, std::int32_t& length, std::int32_t& encoding) const;
    void ReadTimeTag(std::int32_t& applyGps2Utc, std::int32_t& useSystemDate) const;
    std::int32_t GetRevision() const;
    // The item of section "Item <n>". Null for a section without a SystemId of 1
    // or more, and for an item whose number value (SystemId, Position, Length, Factor, the minimum and maximum
    // flags and values, SlotNumber) is not a number written whole; `refused`
    // then names the file, the section, the key and the value. An empty value
    // counts as not given.
    std::unique_ptr<CGenericItem> ReadItem(std::int32_t n, std::string* refused = nullptr) const;
    void ReadEventInfo(std::int32_t& numberOfClasses, std::int32_t& numberOfEvents) const;
    // Empties both lists, then reads the classes and events; 0 for an empty path.
    std::int32_t ReadEvents(CGenericEventClassList& classes, CGenericEventList& events) const;

    void WriteGeneral(const std::string& version, const std::string& description, const std::string& name,
                      const std::string& type, const std::string& executable, const std::string& slots,
                      const std::string& endpoint);
    void WriteString(const std::string& startChars, std::int32_t terminationChar, std::int32_t separationChar,
                     std::int32_t minLengthFlag, std::int32_t maxLengthFlag, std::int32_t minLength,
                     std::int32_t maxLength, std::int32_t numberOfItems);
    void WriteChecksum(std::int32_t enable, std::int32_t method, std::int32_t startAt, std::int32_t stopAt,
                       std::int32_t position, std::int32_t length, std::int32_t encoding);
    void WriteItem(const CGenericItem& item);
    void WriteEventInfo(std::int32_t numberOfClasses, std::int32_t numberOfEvents);
    void WriteClass(const CGenericEventClass& eventClass);
    void WriteEvent(const CGenericEvent& event);
    // Deletes the file (after making the public copy).
    void Reset();

    // Single values.
    std::string ReadText(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    std::int32_t ReadInt(const std::string& section, const std::string& key, std::int32_t defaultValue) const;
    double ReadReal(const std::string& section, const std::string& key, double defaultValue) const;
    void WriteText(const std::string& section, const std::string& key, const std::string& value);
    void WriteDouble(const std::string& section, const std::string& key, double value);

    static std::int32_t ChecksumMethodFromName(const std::string& name);
    static std::string ChecksumMethodName(std::int32_t method);
    static std::int32_t ChecksumEncodingFromName(const std::string& name);
    static std::string ChecksumEncodingName(std::int32_t encoding);

private:
    // The keys of one section, written in one rewrite of the file.
    void WriteEntries(const std::string& section, const std::vector<std::pair<std::string, std::string>>& entries);
    // Before every write: a file outside the public folder is copied there
    // and the copy becomes the file written.
    void EnsureWritableCopy();

    std::string m_path;
};
