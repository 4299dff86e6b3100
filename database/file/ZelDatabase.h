#pragma once
// A whole template or recorded database read and written in one pass: the
// caller binds the lists it owns, and open, read-all and write-all move every
// bound list between memory and its block. A template is written to a temporary
// file that is flushed and renamed over the old one; a recorded database keeps
// its recorded data (block 7) in place and rewrites only the blocks behind it.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "database/file/ZelFile.h"
#include "foundation/text/ZelTime.h"
#include "platform/units/SurveyUnits.h"

class CHdrList;
class CHisList;
class CSysDefList;
class CObjDefList;
class CObsDefList;
class CNodeDefList;
class CAdjDefList;
class CFiltDefList;
class CObsFiltDefList;
class CEsDtmDefList;
class CSnippetSettingsArray;
class CHeightDefList;
class CAnchorDefList;
class COutputDefList;
class CFixDef;
class IDriverCatalogue;
namespace Zel {
namespace Adcp {
class CAdcpSettingsSerializer;
}
namespace Monitor {
class CMonitorSettingsCollection;
}
namespace Tides {
class CTideSettingsContainer;
class ITideStationList;
}  // namespace Tides
}  // namespace Zel

using AdjustmentSettingsRecord = std::array<std::uint8_t, 464>;

// Block 34 kept byte for byte.
struct RawBlock {
    std::int32_t id = 0;
    std::vector<std::uint8_t> data;
};

enum DatabaseStatus : std::uint32_t {
    statusOpenFailed = 0x10,
    statusRecordedWriteFailed = 0x100,
    statusUnitsFailed = 0x200,
    statusCoreFailed = 0x400,
    statusRestFailed = 0x800,
    statusVersionRefused = 0x1000,
    statusUpgradeDeclined = 0x2000,
};

enum DatabaseKind : std::int32_t { kindUndefined = 0, kindTemplate = 1, kindRecorded = 2, kindResults = 3 };

// Read flags.
enum DatabaseReadFlags : std::uint32_t {
    readObservationTimes = 1,
    readObservationTimes2 = 2,
    readEventTimes = 4,
    readPreload = 8,
    readHeaderNormalise = 0x1000,
    readHeaderNormaliseAll = 0x2000,
};

struct FurtherLists {
    CAdjDefList* adjustments = nullptr;
    CFiltDefList* positionFilters = nullptr;
    CObsFiltDefList* observationFilters = nullptr;
    CEsDtmDefList* echosounders = nullptr;
    CSnippetSettingsArray* snippets = nullptr;
    CHeightDefList* heights = nullptr;
    CAnchorDefList* anchors = nullptr;
    COutputDefList* outputs = nullptr;
    CFixDef* fix = nullptr;
    AdjustmentSettingsRecord* settings = nullptr;
    Zel::Adcp::CAdcpSettingsSerializer* adcp = nullptr;
    Zel::Monitor::CMonitorSettingsCollection* monitor = nullptr;
    Zel::Tides::CTideSettingsContainer* tides = nullptr;
};

class CZELDatabase : public CZELFile {
public:
    static constexpr std::int32_t kCurrentVersion = 18;

    CZELDatabase();
    explicit CZELDatabase(bool messageBoxes);
    ~CZELDatabase() override;

    bool OpenFile(const std::string& name, bool readOnly, bool exclusive, bool report);
    void CloseFile();
    bool IsClosed() const { return m_closed; }

    bool BindCoreLists(CHdrList* header, CHisList* history, CSysDefList* systems, CObjDefList* objects,
                       CObsDefList* observations, CNodeDefList* nodes);
    bool BindFurtherLists(const FurtherLists& lists);
    void BindRawAdjustmentBlock(RawBlock* raw) { m_raw = raw; }
    void BindDriverCatalogue(IDriverCatalogue* const* catalogue) { m_catalogue = catalogue; }
    void BindTideStations(const Zel::Tides::ITideStationList* stations) { m_stations = stations; }

    bool ReadSummary(CHdrList* header, CHisList* history, CSysDefList* systems, AdjustmentSettingsRecord* settings,
                     std::uint32_t flags);
    bool ReadAll(bool report, std::uint32_t flags);
    bool WriteAll();

    bool ReadHeaderOnly(const std::string& name, CHdrList& header, std::uint32_t flags = 0);
    bool OpenAndRead(const std::string& name, bool report, std::uint32_t flags);
    bool OpenAndWrite(const std::string& name);

    static bool IsOlderVersion(const std::string& name);
    static bool IsCurrentVersion(const std::string& name);
    static bool IsNewerVersion(const std::string& name);
    static std::int32_t GetFileKind(const std::string& name);
    bool CheckIntegrity();
    bool Rewrite(const std::string& name, const CHdrList* header);
    bool Upgrade(const std::string& name, std::uint32_t flags, std::int32_t& errorCode);
    bool UpgradeWithMessage(const std::string& name, std::uint32_t flags, std::string& message);
    static std::string GetUpgradeErrorText(std::int32_t code);
    static bool CopyTemplate(const std::string& source, const std::string& destination,
                             const std::set<std::int32_t>& blockIds);

    bool GetFirstObservation(const CHdrList& header, CZELTime& time, std::int32_t& number);
    bool FindObservationAtOrAfter(const CHdrList& header, const CZELTime& at, CZELTime& time, std::int32_t& number);
    bool FindRecordedEvent(const CHdrList& header, CZELTime& time);
    bool FindRecordedEventAfter(const CHdrList& header, const CZELTime& at, CZELTime& time);

    void StampEpochNow();
    void ClearPendingEpoch() { m_pendingEpoch = 0.0; }
    double PendingEpoch() const { return m_pendingEpoch; }

    static std::string GetKindName(std::int32_t kind);
    static std::string GetModeName(std::int32_t mode);

    std::uint32_t GetStatus() const { return m_status; }
    std::int32_t GetVersion() const { return m_version; }
    std::int32_t GetKind() const { return m_kind; }
    std::int32_t GetStoredBlockCount() const { return m_blockCount; }
    const std::string& GetPath() const { return m_path; }
    const std::string& GetTitle() const { return m_title; }
    std::int32_t FirstNumber() const { return m_firstNumber; }
    std::int32_t LastNumber() const { return m_lastNumber; }
    const SYSTEMTIME& FirstTime() const { return m_firstTime; }
    const SYSTEMTIME& LastTime() const { return m_lastTime; }
    const Zel::SurveyUnits& Units() const { return m_units; }

private:
    bool Fail(std::uint32_t bits);
    bool CheckVersion(int level);
    void ReadTimes(const CHdrList& header, std::uint32_t flags);
    bool ReadCore(bool report, std::uint32_t flags);
    bool ApplyUnitsAndEpochs(bool report);
    bool DeriveDefinitions();
    bool ReadRemainingBlocks();
    bool ReadAdjustmentBlock();
    bool WriteLists(CZELFile& out, std::int32_t& count);
    void WriteAdjustmentBlock(CZELFile& out);
    void EmptyBoundLists();
    bool AllFurtherBound() const;

    std::string m_path;
    std::string m_title;
    std::int32_t m_version = 0;
    std::int32_t m_kind = kindUndefined;
    std::int32_t m_blockCount = 0;
    std::int32_t m_firstNumber = -1;
    std::int32_t m_lastNumber = -1;
    SYSTEMTIME m_firstTime{};
    SYSTEMTIME m_lastTime{};
    std::uint32_t m_status = 0;
    bool m_closed = true;
    bool m_readOnly = true;
    double m_pendingEpoch = 0.0;

    CHdrList* m_header = nullptr;
    CHisList* m_history = nullptr;
    CSysDefList* m_systems = nullptr;
    CObjDefList* m_objects = nullptr;
    CObsDefList* m_observations = nullptr;
    CNodeDefList* m_nodes = nullptr;
    RawBlock* m_raw = nullptr;
    FurtherLists m_further;
    IDriverCatalogue* const* m_catalogue = nullptr;
    const Zel::Tides::ITideStationList* m_stations = nullptr;
    Zel::SurveyUnits m_units;
};

// Copies a database into "Backup" beside it as "<name>.db_backup". An existing backup
// is never replaced: the copy then gets the first free name "<name>-N.db_backup".
// On failure `error` receives "Backup database "<source>" to "<target>" failed (<reason>)".
bool BackupDatabase(const std::string& path, std::string& error, std::string* target = nullptr);

// The observation id of a derived observation of type `type` from the first three
// int32 (a, b, c) of its definition record; -1 for types without one. Type 33 also
// sets b to 0.
std::int32_t ComputeObservationId(std::int32_t type, std::int32_t a, std::int32_t& b, std::int32_t c);
