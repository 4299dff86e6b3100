#pragma once
// A whole template or recorded database read and written in one pass: the
// caller binds the lists it owns, and open, read-all and write-all move every
// bound list between memory and its block. A template is written to a temporary
// file that is flushed and renamed over the old one; a recorded database keeps
// its recorded data (block 7) in place and rewrites only the blocks behind it.
// A failed operation leaves its reason in GetLastError(); the database asks the
// user nothing: a question goes to the caller's confirmation.
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "database/file/FurtherLists.h"
#include "database/codecs/ZelFile.h"
#include "foundation/text/ZelTime.h"
#include "platform/units/SurveyUnits.h"

class IDriverCatalogue;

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

// Why an operation on a database failed.
enum class DatabaseFailure {
    none,
    noFileName,
    notFound,
    readOnlyFile,  // opened for writing, but the file may not be written
    openFailed,
    notDatabase,   // no header block: not a template or recorded database
    damaged,       // a block or record is cut short or inconsistent
    newerVersion,  // written by a newer version of the program
    declined,      // the caller's confirmation said no
    writeFailed,
    notReady,  // not open, opened for reading only, or lists not bound
};

// The reason of the last failure: the file, the block where one applies and the cause.
struct DatabaseError {
    DatabaseFailure failure = DatabaseFailure::none;
    std::string operation;  // "Open", "Read", "Save", "Copy", "Upgrade", "Check"
    std::string file;
    std::int32_t block = -1;  // the block concerned; -1 when none applies
    std::string cause;

    explicit operator bool() const { return failure != DatabaseFailure::none; }
    // "<operation> database "<file>" failed (block <id> <name>: <cause>)"; empty without a failure.
    std::string Text() const;
};

enum class DatabaseAccess { read, write };
// `log`: failures and notes also go to the log, with a message box where the log shows them.
enum class DatabaseReport { quiet, log };

// Gets a Yes/No question for the user (the text as it is to be shown, the file's path
// at its end) and returns whether to go on. The caller asks it, e.g. with
// MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL and the application's name as caption.
using DatabaseConfirmation = std::function<bool(const std::string& question)>;

struct DatabaseReadOptions {
    std::uint32_t flags = 0;  // DatabaseReadFlags
    DatabaseReport report = DatabaseReport::quiet;
    // Asked before an older database is read in (it would be upgraded or lose old
    // settings); without one an older database is read without a question.
    DatabaseConfirmation confirm;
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

class CZELDatabase : public CZELFile {
public:
    static constexpr std::int32_t kCurrentVersion = 18;

    CZELDatabase();
    ~CZELDatabase() override;

    bool OpenFile(const std::string& name, DatabaseAccess access, DatabaseReport report = DatabaseReport::quiet);
    void CloseFile();
    bool IsClosed() const { return m_closed; }

    bool BindCoreLists(CHdrList* header, CHisList* history, CSysDefList* systems, CObjDefList* objects,
                       CObsDefList* observations, CNodeDefList* nodes);
    bool BindFurtherLists(const FurtherLists& lists);
    // Binds every list of `lists`.
    void BindLists(DatabaseLists& lists);
    // Block 34 kept byte for byte: a write puts it back as read instead of rebuilding it
    // from the lists (Rewrite and Upgrade bind one, so that the old height definitions in
    // its object part are not converted without the tide stations they name).
    void BindRawAdjustmentBlock(RawBlock* raw) { m_raw = raw; }
    // With a catalogue, a read first brings the system definitions of type 18 up to date from it.

    bool ReadSummary(CHdrList* header, CHisList* history, CSysDefList* systems, AdjustmentSettingsRecord* settings,
                     std::uint32_t flags);
    bool ReadAll(const DatabaseReadOptions& options = {});
    bool WriteAll();

    bool ReadHeaderOnly(const std::string& name, CHdrList& header, std::uint32_t flags = 0);
    bool OpenAndRead(const std::string& name, const DatabaseReadOptions& options = {});
    bool OpenAndWrite(const std::string& name);

    static bool IsOlderVersion(const std::string& name);
    static bool IsCurrentVersion(const std::string& name);
    static bool IsNewerVersion(const std::string& name);
    // kindTemplate, kindRecorded, or 0 when the file is no sound block file (`error` says why).
    static std::int32_t GetFileKind(const std::string& name, DatabaseError* error = nullptr);
    // Whether the counted blocks fill the open file exactly; the last error says where not.
    bool CheckIntegrity();
    bool Rewrite(const std::string& name, const CHdrList* header);
    bool Upgrade(const std::string& name, std::uint32_t flags, std::int32_t& errorCode);
    // The message of GetUpgradeErrorText, followed by the reason of the failure.
    bool UpgradeWithMessage(const std::string& name, std::uint32_t flags, std::string& message);
    static std::string GetUpgradeErrorText(std::int32_t code);
    static bool CopyTemplate(const std::string& source, const std::string& destination,
                             const std::set<std::int32_t>& blockIds, DatabaseError* error = nullptr);

    bool GetFirstObservation(const CHdrList& header, CZELTime& time, std::int32_t& number);
    bool FindObservationAtOrAfter(const CHdrList& header, const CZELTime& at, CZELTime& time, std::int32_t& number);
    bool FindRecordedEvent(const CHdrList& header, CZELTime& time);
    bool FindRecordedEventAfter(const CHdrList& header, const CZELTime& at, CZELTime& time);

    void StampEpochNow();
    void ClearPendingEpoch() { m_pendingEpoch = 0.0; }

    static std::string GetKindName(std::int32_t kind);
    static std::string GetModeName(std::int32_t mode);

    std::uint32_t GetStatus() const { return m_status; }
    // Why the last open, read, save or check failed; no failure after one that succeeded.
    const DatabaseError& GetLastError() const { return m_error; }
    std::int32_t GetVersion() const { return m_version; }
    std::int32_t GetKind() const { return m_kind; }
    const std::string& GetPath() const { return m_path; }
    const std::string& GetTitle() const { return m_title; }
    const SYSTEMTIME& FirstTime() const { return m_firstTime; }
    const SYSTEMTIME& LastTime() const { return m_lastTime; }
    const Zel::SurveyUnits& Units() const { return m_units; }

private:
    bool Fail(std::uint32_t bits);
    // Starts the error of an operation on the current path.
    void BeginOperation(const char* operation);
    // Keeps the first reason of the current operation; returns false.
    bool Record(DatabaseFailure failure, std::int32_t block, std::string cause);
    bool RecordHeaderFailure(const CHdrList& header);
    void LogFailure(const char* heading) const;
    bool CheckVersion(const DatabaseReadOptions& options);
    void ReadTimes(const CHdrList& header, std::uint32_t flags);
    bool ReadCore(const DatabaseReadOptions& options);
    bool ApplyUnitsAndEpochs(bool report);
    bool ReadBlockWith(std::int32_t id, const std::function<bool()>& read);
    bool DeriveDefinitions();
    bool ReadRemainingBlocks();
    bool ReadAdjustmentBlock();
    bool WriteLists(CZELFile& out, std::int32_t& count);
    void WriteAdjustmentBlock(CZELFile& out);
    void EmptyBoundLists();
    bool AllFurtherBound() const;
    // Drops the raw block 34 when its format has to be rebuilt on writing.
    void KeepAdjustmentBlockAsRead();
    void UnbindAll();

    std::string m_path;
    std::string m_title;
    std::int32_t m_version = 0;
    std::int32_t m_kind = kindUndefined;
    SYSTEMTIME m_firstTime{};
    SYSTEMTIME m_lastTime{};
    std::uint32_t m_status = 0;
    DatabaseError m_error;
    std::int32_t m_block = -1;  // the block being read, for the reason of an exception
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
    Zel::SurveyUnits m_units;
};

// Copies a database into "Backup" beside it as "<name>.db_backup". An existing backup
// is never replaced: the copy then gets the first free name "<name>-N.db_backup".
// On failure `error` receives "Backup database "<source>" to "<target>" failed (<reason>)".
bool BackupDatabase(const std::string& path, std::string& error, std::string* target = nullptr);
// The folder BackupDatabase copies the database at `path` into.
std::string BackupFolderOf(const std::string& path);
// The upgrade question with the folder it names ("\\Database\\Backup") replaced by the
// folder the backup of `path` really goes to.
std::string NameBackupFolder(std::string question, const std::string& path);
