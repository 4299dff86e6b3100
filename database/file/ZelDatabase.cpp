/*
 * Opens a block-structured database file, reads its blocks into lists the caller owns, and keeps
 * the reason when something fails. OpenFile must succeed first, because the read methods refuse to
 * run while m_closed is set; a full read also needs the header list bound. ReadAll empties the
 * bound lists, reads the header, checks the format version, derives objects, observations and
 * nodes from the header, and only then reads the remaining blocks, which refer to those
 * definitions. BeginOperation and Record share m_error so that the first cause survives, while
 * status bits add up in m_status until the next OpenFile. ReadAll and ReadSummary leave the file
 * closed, whether they succeed or fail.
 */
#include "database/file/ZelDatabase.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "database/codecs/AdjustmentBlockSettings.h"
#include "database/codecs/RecordedRecords.h"
#include "database/file/BlockFileQueries.h"
#include "database/file/DatabaseLists.h"
#include "database/file/DbMetaInformation.h"
#include "database/codesets/ObservationTypes.h"
#include "database/file/DerivedDefinitions.h"
#include "database/records/GeodeticText.h"
#include "database/file/RecordedChain.h"
#include "database/lists/TideSettingsContainer.h"
#include "database/file/ZelDatabaseSupport.h"
#include "database/lists/AdjDefList.h"
#include "database/lists/AnchorDefList.h"
#include "database/lists/EsDtmDefList.h"
#include "database/lists/FiltDefList.h"
#include "database/lists/FixDef.h"
#include "database/lists/HeightDefConverter.h"
#include "database/lists/HeightDefList.h"
#include "database/lists/LegacyTextField.h"
#include "database/lists/SnippetSettings.h"
#include "database/lists/SysDefList.h"
#include "database/records/HdrList.h"
#include "database/records/HisList.h"
#include "database/records/StoredObjects.h"
#include "database/codesets/DriverCatalogue.h"
#include "foundation/text/Log.h"
#include "foundation/text/StringFunctions.h"
#include "platform/FileReplace.h"

using namespace Zel::DatabaseSupport;

namespace {

// These sizes decide how far from the end of the adjustment block the settings are looked for, and
// how much of the older block is taken as its settings record.
constexpr std::size_t kSettingsRecordSize = Zel::Codecs::AdjustmentBlockSettings::kSize;
constexpr std::size_t kOldSettingsRecordSize = Zel::Codecs::AdjustmentBlockSettings::kOldSize;

// Both separators are accepted, so "data\line1.db" and "data/line1.db" both give "line1.db". A
// path ending in a separator gives an empty title, which OpenFile refuses as a missing file name.
std::string TitleOf(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SettingsFromOldRecord(const std::array<std::uint8_t, kOldSettingsRecordSize>& old, AdjustmentSettingsRecord& s)
{
    // Clearing first gives a defined zero to any byte that the converted settings do not write.
    s.fill(0);
    Zel::Codecs::AdjustmentBlockSettings::ReadOld(old).WriteTo(s);
}

}  // namespace

// The block part appears only for a block number of 0 or more; -1 marks a failure that belongs to
// no particular block.
std::string DatabaseError::Text() const
{
    if (failure == DatabaseFailure::none)
        return {};
    std::string text = operation + " database " + QuotePath(file) + " failed (";
    if (block >= 0)
        text += FormatString("block %d %s: ", static_cast<int>(block), CZELFile::GetBlockTypeName(block).c_str());
    return text + cause + ")";
}

CZELDatabase::CZELDatabase() = default;

CZELDatabase::~CZELDatabase() { CloseFile(); }

// Can be called repeatedly. It leaves the path, status and last error alone, so they can still be
// queried after a failed read has closed the file.
void CZELDatabase::CloseFile()
{
    if (IsOpen())
        Close();
    m_closed = true;
}

// Adds status bits and closes the file, but stores no reason: call Record first, or GetLastError()
// stays without a cause. The constant false lets callers return the result directly.
bool CZELDatabase::Fail(std::uint32_t bits)
{
    m_status |= bits;
    CloseFile();
    return false;
}

// Copies m_path into the error, so the path must be set before this call. Resetting m_block keeps
// a later exception from being blamed on a block of an earlier operation.
void CZELDatabase::BeginOperation(const char* operation)
{
    m_error = DatabaseError{};
    m_error.operation = operation;
    m_error.file = m_path;
    m_block = -1;
}

bool CZELDatabase::Record(DatabaseFailure failure, std::int32_t block, std::string cause)
{
    // Only the first reason is kept. A low-level cause recorded close to the damage is therefore
    // not replaced by a more general one as the failure passes up through the callers.
    if (m_error.failure == DatabaseFailure::none) {
        m_error.failure = failure;
        m_error.file = m_path;
        m_error.block = block;
        m_error.cause = std::move(cause);
    }
    return false;
}

// Reads the cause from m_error, so it has to run after Record.
void CZELDatabase::LogFailure(const char* heading) const
{
    std::string detail = m_error.cause;
    if (m_error.block >= 0)
        detail = FormatString("Block %d %s: ", static_cast<int>(m_error.block),
                              CZELFile::GetBlockTypeName(m_error.block).c_str()) +
                 detail;
    ZLog::LogFormat(1, ZLog::Error, "%s\n\n[%s]\n%s", heading, m_path.c_str(), detail.c_str());
}

// Resets everything known about the previous file, then opens the new one. Bound lists and a
// pending epoch stay as they are. On any failure m_closed remains true, which makes a following
// read report that the database is not open.
bool CZELDatabase::OpenFile(const std::string& nameIn, DatabaseAccess access, DatabaseReport report)
{
    const std::string name = nameIn;  // may refer to m_path
    const bool readOnly = access == DatabaseAccess::read;
    m_status = 0;
    m_path.clear();
    m_title.clear();
    m_firstTime = m_lastTime = SYSTEMTIME{};
    m_kind = kindUndefined;
    CloseFile();
    m_path = name;
    m_title = TitleOf(name);
    BeginOperation("Open");
    // Records before logging, because LogFailure takes its text from the recorded error. The log
    // is written only when the caller asked for it; the status bit is set either way.
    auto fail = [&](DatabaseFailure failure, std::string cause) {
        Record(failure, -1, std::move(cause));
        m_status |= statusOpenFailed;
        if (report == DatabaseReport::log)
            LogFailure("Unable to open database");
        return false;
    };
    if (name.empty() || m_title.empty())
        return fail(DatabaseFailure::noFileName, "no file name is given");
    struct stat st {};
    const bool exists = ::stat(name.c_str(), &st) == 0;
    // Saved at once, since later calls may change errno. It has meaning only when stat failed,
    // which is the only case that uses it below.
    const int statError = errno;
    // A missing file is an error only for reading; write access goes on and asks Open to create
    // it.
    if (readOnly && !exists)
        return fail(statError == ENOENT ? DatabaseFailure::notFound : DatabaseFailure::openFailed,
                    std::strerror(statError));
    // Refuses a file on which owner, group and others all lack the write bit, for example mode
    // 0444. With mode 0644 the test passes for any user, and Open then decides whether this
    // process may write.
    if (!readOnly && exists && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return fail(DatabaseFailure::readOnlyFile, "the file is read-only");
    unsigned flags =
        readOnly ? Zel::File::modeRead : (Zel::File::modeReadWrite | Zel::File::modeCreate | Zel::File::modeNoTruncate);
    Zel::FileException error(Zel::FileException::none, 0, name, "");
    if (!Open(name, flags, &error))
        return fail(error.GetCause() == Zel::FileException::fileNotFound ? DatabaseFailure::notFound
                                                                         : DatabaseFailure::openFailed,
                    CauseOf(error));
    // Reached only after a successful Open, so m_closed never reports a file as usable when
    // opening it failed.
    m_readOnly = readOnly;
    m_closed = false;
    return true;
}

// Keeps the pointers only, so the lists must outlive their use here. A null pointer means that
// list is skipped when reading. The result tells whether a header list is bound, which ReadAll
// requires; the other pointers are stored in either case.
bool CZELDatabase::BindCoreLists(CHdrList* header, CHisList* history, CSysDefList* systems, CObjDefList* objects,
                                 CObsDefList* observations, CNodeDefList* nodes)
{
    m_header = header;
    m_history = history;
    m_systems = systems;
    m_objects = objects;
    m_observations = observations;
    m_nodes = nodes;
    return header != nullptr;
}

void CZELDatabase::BindLists(DatabaseLists& lists)
{
    BindCoreLists(&lists.header, &lists.history, &lists.systems, &lists.objects, &lists.observations, &lists.nodes);
    BindFurtherLists(lists.Further());
}

// The set is stored even when the result is false; false only says that it has no adjustment list.
bool CZELDatabase::BindFurtherLists(const FurtherLists& lists)
{
    m_further = lists;
    return lists.adjustments != nullptr;
}

bool CZELDatabase::AllFurtherBound() const
{
    const FurtherLists& f = m_further;
    return f.adjustments && f.positionFilters && f.observationFilters && f.echosounders && f.snippets && f.heights &&
           f.anchors && f.outputs && f.fix && f.settings && f.adcp && f.monitor && f.tides;
}

// Observation and event times go to the same two fields. If flags of both kinds are given, the
// event range is fetched last. Without any of these flags the times stay as OpenFile cleared them.
void CZELDatabase::ReadTimes(const CHdrList& header, std::uint32_t flags)
{
    if (flags & (readObservationTimes | readObservationTimes2)) {
        std::int32_t first = -1, last = -1;
        GetObservationTimeRange(*this, header, first, m_firstTime, last, m_lastTime);
    }
    if (flags & readEventTimes)
        GetEventTimeRange(*this, header, m_firstTime, m_lastTime);
}

// Reads a few chosen parts without touching the bound lists, and needs no binding. Null arguments
// are skipped. Once the file is open, each way out closes it, so another read needs another
// OpenFile.
bool CZELDatabase::ReadSummary(CHdrList* header, CHisList* history, CSysDefList* systems,
                               AdjustmentSettingsRecord* settings, std::uint32_t flags)
{
    BeginOperation("Read");
    if (m_closed)
        return Record(DatabaseFailure::notReady, -1, "the database is not open");
    try {
        // The header is read even if the caller does not want it, because the times and the format
        // version come from it.
        CHdrList own;
        CHdrList& h = header ? *header : own;
        // The "all" flag wins over the plain one: 0x3000 gives mode 2, 0x1000 gives 1, and neither
        // gives 0.
        const int mode = (flags & readHeaderNormaliseAll) ? 2 : (flags & readHeaderNormalise) ? 1 : 0;
        if (!h.Read(*this, false, mode, &m_units)) {
            RecordHeaderFailure(h);
            CloseFile();
            return false;
        }
        // m_block is set before each block is read so that the handler below can name the block in
        // which an exception arose.
        m_block = blockSystemDefinitions;
        if (systems)
            systems->ReadBlock(*this);
        m_block = blockHistoryInformation;
        if (history)
            history->Read(*this);
        m_block = -1;
        ReadTimes(h, flags);
        // A file with an observation event block counts as recorded, one without it as a template.
        // A kind already determined since OpenFile is kept.
        if (m_kind == kindUndefined)
            m_kind = FindBlock(blockObservationEvents) ? kindRecorded : kindTemplate;
        m_version = h.GetFormatVersion();
        std::uint64_t start = 0, size = 0;
        // The settings are the last record of the block, so they can be fetched from its end
        // without parsing the parts before them. With start 1000, size 5000 and, say, a 300-byte
        // record, reading begins at 5700. If the block is absent or too small, the caller's record
        // is left unchanged.
        if (settings && LocateBlock(*this, blockAdjustmentDefinitions, start, size) && size >= kSettingsRecordSize) {
            m_block = blockAdjustmentDefinitions;
            Seek(static_cast<std::int64_t>(start + size - kSettingsRecordSize), begin);
            // A short read would leave a mix of new and old bytes, so the whole record is zeroed
            // instead.
            if (Read(settings->data(), settings->size()) != settings->size())
                settings->fill(0);
        }
    } catch (const std::exception& e) {
        Record(DatabaseFailure::damaged, m_block, e.what());
        CloseFile();
        return false;
    }
    CloseFile();
    return true;
}

// Decides whether a read may go on. Version 18 passes and 19 is refused, with or without a
// confirmation. Below 18 the caller's confirmation is asked: version 2 gets the question about old
// settings, version 17 the one about upgrading. Without a confirmation, older versions pass
// unasked.
bool CZELDatabase::CheckVersion(const DatabaseReadOptions& options)
{
    const std::int32_t v = m_version;
    if (v == kCurrentVersion)
        return true;
    if (v > kCurrentVersion) {
        if (options.report == DatabaseReport::log)
            ZLog::LogFormat(0, ZLog::Fatal,
                            "Could not open database.\nDatabase was upgraded or recorded using a newer version of "
                            "Velmo.\n\n[%s]",
                            m_path.c_str());
        m_status |= statusVersionRefused;
        return Record(DatabaseFailure::newerVersion, -1,
                      FormatString("format version %d is newer than version %d, the newest this program reads",
                                   static_cast<int>(v), static_cast<int>(kCurrentVersion)));
    }
    if (!options.confirm)
        return true;
    // Matches ReadRemainingBlocks, which leaves the adjustment block unread below version 3; that
    // is why the user is warned that settings will be lost.
    if (v < 3) {
        const std::string text =
            FormatString("Old settings have been encountered and will be removed.\nDo you wish to continue?\n\n[%s]",
                         m_path.c_str());
        if (options.confirm(text))
            return true;
        ZLog::LogMessage(ZLog::Warning, "%s", text.c_str());
        m_status |= statusVersionRefused;
        return Record(
            DatabaseFailure::declined, -1,
            FormatString("format version %d holds old settings; their removal was declined", static_cast<int>(v)));
    }
    // The folder text in this question is what NameBackupFolder replaces with the real backup
    // folder, so the two must be changed together.
    const std::string text = NameBackupFolder(
        FormatString("Database format needs to be upgraded to a new version in order to support new features.\n\n"
                     "Info: Database will be backed up in \\Database\\Backup.\n\nWarning: Upgraded databases "
                     "cannot be used with older Velmo versions.\n\nSelect Yes to upgrade and continue.\nSelect No "
                     "to stop and return back to the Console.\n\n[%s]",
                     m_path.c_str()),
        m_path);
    if (options.confirm(text))
        return true;
    // A separate bit lets callers tell a declined upgrade from a refused version. ReadAll adds
    // statusCoreFailed in both cases.
    m_status |= statusUpgradeDeclined;
    return Record(DatabaseFailure::declined, -1,
                  FormatString("the upgrade from format version %d to %d was declined", static_cast<int>(v),
                               static_cast<int>(kCurrentVersion)));
}

// Clears what is bound before a read, so that a block absent from the new file, or a read that
// stops early, leaves no entries of the previous database behind.
void CZELDatabase::EmptyBoundLists()
{
    if (m_header)
        m_header->DeleteAllEntries();
    if (m_history)
        m_history->Reset();
    if (m_systems)
        m_systems->DeleteAll();
    if (m_objects)
        m_objects->DeleteAll();
    if (m_observations)
        m_observations->DeleteAll();
    if (m_nodes)
        m_nodes->DeleteAll();
    // Id 0 with no data then means that no adjustment block was kept.
    if (m_raw)
        *m_raw = RawBlock{};
    FurtherLists& f = m_further;
    if (f.adjustments)
        f.adjustments->DeleteAll();
    if (f.positionFilters)
        f.positionFilters->DeleteAll();
    if (f.observationFilters)
        f.observationFilters->DeleteAll();
    if (f.echosounders)
        f.echosounders->DeleteAll();
    if (f.snippets)
        f.snippets->RemoveAll();
    if (f.heights)
        f.heights->DeleteAll();
    if (f.anchors)
        f.anchors->DeleteAll();
    if (f.outputs)
        f.outputs->items.clear();
    if (f.fix)
        f.fix->Reset();
    if (f.settings)
        f.settings->fill(0);
    if (f.adcp)
        f.adcp->Clear();
    if (f.monitor)
        f.monitor->Clear();
    if (f.tides)
        f.tides->clear();
}

// Separates a damaged database from a file that is no database at all: if a header block can be
// found, the failure lies in its contents.
bool CZELDatabase::RecordHeaderFailure(const CHdrList& header)
{
    if (HasHeaderBlock(*this))
        return Record(DatabaseFailure::damaged, blockHeaderDefinitions, header.GetLastError());
    return Record(DatabaseFailure::notDatabase, -1, NotDatabaseCause());
}

// Needs a bound header, which ReadAll checks. The version is tested before systems and history are
// read, so a refusal leaves those lists empty.
bool CZELDatabase::ReadCore(const DatabaseReadOptions& options)
{
    const bool report = options.report == DatabaseReport::log;
    const std::uint32_t flags = options.flags;
    m_kind = FindBlock(blockObservationEvents) ? kindRecorded : kindTemplate;
    const int mode = (flags & readHeaderNormaliseAll) ? 2 : (flags & readHeaderNormalise) ? 1 : 0;
    if (!m_header->Read(*this, report, mode, &m_units))
        return RecordHeaderFailure(*m_header);
    ReadTimes(*m_header, flags);
    m_version = m_header->GetFormatVersion();
    if (!CheckVersion(options))
        return false;
    m_block = blockSystemDefinitions;
    if (m_systems)
        m_systems->ReadBlock(*this);
    m_block = blockHistoryInformation;
    if (m_history)
        m_history->Read(*this);
    m_block = -1;
    return true;
}

// A missing unit definition is only worth a note, not a failure, so the result is true on each
// path.
bool CZELDatabase::ApplyUnitsAndEpochs(bool report)
{
    if (!m_header->ApplyUnits(m_units) && report)
        ZLog::LogMessage(ZLog::Info, "No Survey Unit Definition record was found. Survey Unit is set to meters.");
    // 0.0 means that no epoch is pending. A stamped value such as 2024.5 is applied once and
    // cleared, so the next read takes the other branch unless StampEpochNow is called again.
    if (m_pendingEpoch >= 1900.0) {
        m_header->SetPairEpoch(m_pendingEpoch, true);
        m_pendingEpoch = 0.0;
    } else {
        m_header->SetPairEpochNow(false);
    }
    return true;
}

// With systems, observations and nodes all bound, everything is derived together; otherwise only
// the objects are filled. ReadAll treats false as a status bit and carries on, so a read can
// succeed with statusCoreFailed set.
bool CZELDatabase::DeriveDefinitions()
{
    if (m_header->IsEmpty() || !m_objects)
        return false;
    if (m_systems && m_observations && m_nodes) {
        DeriveObservationsAndNodes(*m_header, *m_systems, *m_objects, *m_observations, *m_nodes, m_units);
        return true;
    }
    std::vector<std::vector<std::uint8_t>> objects;
    m_header->CollectObjectRecords(objects);
    m_objects->DeleteAll();
    for (const auto& o : objects) {
        // Stored object records may differ in length from ObjRecord: shorter ones are padded with
        // zeros, longer ones are cut.
        ObjRecord r{};
        std::memcpy(r.bytes.data(), o.data(), std::min(o.size(), r.bytes.size()));
        m_objects->Add(r);
    }
    return m_systems != nullptr;
}

// The parts of this block follow one another and are read in sequence, so a part whose list is not
// bound is still read, into a scratch list, to reach the next one. A file with neither the current
// nor the older block counts as success.
bool CZELDatabase::ReadAdjustmentBlock()
{
    std::uint64_t start = 0, size = 0;
    std::int32_t id = blockAdjustmentDefinitions;
    if (!LocateBlock(*this, id, start, size)) {
        id = blockAdjustmentDefinitionsOld;
        if (!LocateBlock(*this, id, start, size))
            return true;
    }
    const std::uint64_t end = start + size;
    m_block = id;
    auto damaged = [&](const char* what) { return Record(DatabaseFailure::damaged, id, what); };
    // The bytes are copied before anything is parsed, so the kept block is free of the conversions
    // below. Reading moves the position, hence the seek back to the start for the parsing.
    if (m_raw) {
        m_raw->id = id;
        m_raw->data.resize(static_cast<std::size_t>(size));
        if (Read(m_raw->data.data(), m_raw->data.size()) != m_raw->data.size())
            return damaged("the block runs past the end of the file");
        Seek(static_cast<std::int64_t>(start), begin);
    }
    // Version 0 stands for the older block id. The current id is version 1 in formats without a
    // version byte; from kFirstVersionedAdjustmentFormat on, the block's first byte gives the
    // version.
    std::uint8_t version = 0;
    if (id == blockAdjustmentDefinitions) {
        version = 1;
        if (m_version >= kFirstVersionedAdjustmentFormat && Read(&version, 1) != 1)
            return damaged("the block ends before its version byte");
    }
    FurtherLists& f = m_further;
    CAdjDefList scratch;
    CAdjDefList& adjustments = f.adjustments ? *f.adjustments : scratch;
    adjustments.SetLists(m_objects, m_systems, m_observations, m_nodes);
    adjustments.format = 0;
    if (!adjustments.Read(*this, version >= 1, m_observations != nullptr))
        return damaged("the adjustment definitions are cut short or damaged");
    CFixDef fixScratch;
    if (!(f.fix ? *f.fix : fixScratch).ReadBlock(*this, version >= 1))
        return damaged("the fix definition is cut short or damaged");
    std::array<std::uint8_t, kOldSettingsRecordSize> old{};
    // In the older block the settings sit between the fix and the output definitions. They are
    // held in `old` until the end of this method, and the 304 bytes after them are skipped; the
    // remaining length is checked first so that the seek stays inside the file.
    if (id == blockAdjustmentDefinitionsOld) {
        if (Read(old.data(), old.size()) != old.size() || RemainingBytes() < 304)
            return damaged("the old settings record is cut short");
        Seek(304, current);
    }
    COutputDefList outputScratch;
    if (!(f.outputs ? *f.outputs : outputScratch).ReadBlock(*this, version >= 2))
        return damaged("the output definitions are cut short or damaged");
    CObjDefList objectScratch;
    CObjDefList& objects = m_objects ? *m_objects : objectScratch;
    Zel::Tides::CTideSettingsContainer tideScratch;
    // This layer knows no tide stations: an old gauge or closest height definition converts
    // without its sources (Rewrite and Upgrade keep the block as read instead).
    Zel::Tides::CTideStationList noStations;
    CNodeDefList nodeScratch;
    // The converter gets scratch lists in place of unbound ones, so it has valid lists to work
    // with whatever the caller bound.
    CHeightDefConverter converter(m_nodes ? m_nodes : &nodeScratch, &noStations, &adjustments,
                                  f.tides ? f.tides : &tideScratch);
    if (!ReadObjectAdjustmentPart(objects, *this, converter, version >= 1))
        return damaged("the object adjustments are cut short or damaged");
    // Observation ids of older generations in the object records.
    if (m_observations) {
        for (auto& o : objects) {
            EditFields(*o, [&](ObjDefFields& f) {
                // The scanned and the associated ids.
                for (auto* ids : {&f.scannedIds, &f.associatedIds}) {
                    for (std::int32_t& idv : *ids) {
                        const ObsRecord* found = nullptr;
                        // Two old number ranges are translated. 11000123 is looked up as
                        // observation id 94000123. 46001234 gives 1234 / 10 = 123 and matches an
                        // observation of type 92 or 93 whose id ends in 000123.
                        if (idv >= 11000000 && idv < 12000000)
                            found = m_observations->FindByObservationId(idv % 1000000 + 94000000);
                        else if (idv >= 46000000 && idv < 47000000)
                            found = m_observations->FindFirst([&](const ObsRecord& r) {
                                const ObsDefFields obs = ReadFields(r);
                                return (obs.type == 92 || obs.type == 93) && obs.id % 1000000 == (idv % 1000000) / 10;
                            });
                        // An id without a matching observation is left as it was.
                        if (found)
                            idv = ReadFields(*found).id;
                    }
                }
            });
        }
    }
    // Blocks below version 2 may carry a list of object id and index pairs. Requiring four bytes
    // for the count also keeps the unsigned subtraction below from wrapping round.
    if (version < 2 && GetPosition() + 4 <= end) {
        std::int32_t pairs = 0;
        // Each pair takes 8 bytes, so 1000 pairs with 7999 bytes left are rejected before the
        // loop. The multiplication is done in 64 bits so that a large count cannot overflow and
        // slip past the test.
        if (!ReadInt32(pairs) || pairs < 0 || static_cast<std::uint64_t>(pairs) * 8 > end - GetPosition())
            return damaged("the object index list runs past the end of the block");
        for (std::int32_t i = 0; i < pairs; ++i) {
            std::int32_t objectId = 0, index = 0;
            if (!ReadInt32(objectId) || !ReadInt32(index))
                return damaged("the object index list is cut short");
            // Pairs naming an object that is not in the list are skipped without an error.
            if (ObjRecord* r = objects.FindById(objectId))
                EditFields(*r, [index](ObjDefFields& f) { f.index = index; });
        }
    }
    if (f.settings) {
        if (version == 0 && m_version <= 1 && GetPosition() + 8 <= end)
            Seek(8, current);
        // A complete settings record before the end of the block takes precedence; otherwise the
        // settings are converted from `old`, which is still all zero unless the older block id was
        // read.
        if (GetPosition() + kSettingsRecordSize <= end) {
            if (Read(f.settings->data(), kSettingsRecordSize) != kSettingsRecordSize)
                return damaged("the settings record is cut short");
        } else {
            SettingsFromOldRecord(old, *f.settings);
        }
    }
    m_block = -1;
    return true;
}

// Runs one block reader and, if it returns false, works out why. If the reader throws, m_block
// keeps the id, so the handler in ReadAll can name the block.
bool CZELDatabase::ReadBlockWith(std::int32_t id, const std::function<bool()>& read)
{
    // Positioned at the block's header by FindBlock.
    m_block = id;
    const std::uint64_t at = GetPosition();
    bool ok = read();
    if (!ok) {
        // The header is read again to tell a truncated file from bad contents. If it announces 500
        // bytes and 320 are left, the size is reported as the cause; if the size fits, the records
        // themselves are blamed.
        Seek(static_cast<std::int64_t>(at), begin);
        sBlockHeader h;
        if (!ReadBlockHeader(h))
            Record(DatabaseFailure::damaged, id, "the block header is cut short");
        else if (h.DataSize() > RemainingBytes())
            Record(DatabaseFailure::damaged, id,
                   FormatString("the block announces %u bytes, but only %llu are left in the file", h.DataSize(),
                                static_cast<unsigned long long>(RemainingBytes())));
        else
            Record(DatabaseFailure::damaged, id, "its records are cut short or damaged");
    }
    m_block = -1;
    return ok;
}

// A failure in the adjustment block ends the read at once. The blocks after it are independent of
// each other: each is tried even if an earlier one failed, and the result is false if any did.
bool CZELDatabase::ReadRemainingBlocks()
{
    FurtherLists& f = m_further;
    // The other blocks are read whether or not block 34 is there, so that a write
    // after the read keeps them.
    if ((f.adjustments || m_objects) && m_version >= 3 &&
        (FindBlock(blockAdjustmentDefinitions) || FindBlock(blockAdjustmentDefinitionsOld)) && !ReadAdjustmentBlock())
        return false;
    bool ok = true;
    // Reads the first present block of `ids` with `read`.
    auto readFirstOf = [&](std::initializer_list<std::int32_t> ids, const std::function<bool()>& read) {
        for (std::int32_t id : ids)
            if (FindBlock(id)) {
                // The read stands before `&& ok` so that an earlier failure does not skip it. Ids
                // are listed with the current one first, so an older block is read only when the
                // current one is absent.
                ok = ReadBlockWith(id, read) && ok;
                return;
            }
    };
    if (f.positionFilters)
        readFirstOf({blockPositionFilterDefinitions, blockPositionFilterDefinitionsOld},
                    [&] { return f.positionFilters->ReadBlock(*this, true, &m_units); });
    if (f.observationFilters)
        readFirstOf({blockObservationFilterDefinitions}, [&] { return f.observationFilters->ReadBlock(*this); });
    if (f.echosounders)
        readFirstOf({blockEchosounderDefinitions}, [&] { return f.echosounders->ReadBlock(*this, m_version); });
    if (f.snippets)
        readFirstOf({blockSnippetDefinitions}, [&] { return f.snippets->ReadBlock(*this); });
    if (f.heights) {
        // Has its own loop because the reader must be told which generation of the block was
        // found. Just the first one present is read.
        for (std::int32_t id : {blockHeightDefinitions, blockHeightDefinitionsOld30, blockHeightDefinitionsOld28,
                                blockHeightDefinitionsOld25, blockHeightDefinitionsOld24}) {
            if (FindBlock(id)) {
                const auto read = [&] { return f.heights->ReadBlock(*this, id, m_observations, m_nodes, m_objects); };
                ok = ReadBlockWith(id, read) && ok;
                break;
            }
        }
    }
    if (f.anchors)
        readFirstOf({blockAnchorDefinitions, blockAnchorDefinitionsOld}, [&] { return f.anchors->ReadBlock(*this); });
    if (f.adcp)
        readFirstOf({blockAdcpDefinitions}, [&] { return ReadSerializedBlock(*this, blockAdcpDefinitions, *f.adcp); });
    if (f.monitor)
        readFirstOf({blockMonitorDefinitions},
                    [&] { return ReadSerializedBlock(*this, blockMonitorDefinitions, *f.monitor); });
    if (f.tides)
        readFirstOf({blockTideDefinitions}, [&] { return ReadSerializedBlock(*this, blockTideDefinitions, *f.tides); });
    return ok;
}

// Fills the bound lists from the open file. Units and epochs are applied before the definitions
// are derived, since the derivation uses m_units, and the remaining blocks come last because they
// refer to the derived lists.
bool CZELDatabase::ReadAll(const DatabaseReadOptions& options)
{
    BeginOperation("Read");
    const bool report = options.report == DatabaseReport::log;
    if (m_closed)
        return Record(DatabaseFailure::notReady, -1, "the database is not open");
    // Happens before the header check and the version question, so the bound lists end up empty
    // even if the read is then refused.
    EmptyBoundLists();
    if (!m_header) {
        Record(DatabaseFailure::notReady, -1, "no header list is bound");
        return Fail(statusCoreFailed);
    }
    try {
        if (!ReadCore(options))
            return Fail(statusCoreFailed);
        if (!ApplyUnitsAndEpochs(report))
            return Fail(statusUnitsFailed);
        // Not fatal: the status bit records it and the remaining blocks are still read.
        if (!DeriveDefinitions())
            m_status |= statusCoreFailed;
        if (!ReadRemainingBlocks()) {
            if (report)
                LogFailure("Unable to read database");
            return Fail(statusRestFailed);
        }
    } catch (const std::exception& e) {
        Record(DatabaseFailure::damaged, m_block, e.what());
        // Logged even when the caller asked for a quiet read, unlike the failure above.
        LogFailure("Unable to read database\nTerminating application");
        return Fail(statusRestFailed);
    }
    CloseFile();
    return true;
}

// If a file is already open, that file is read and the name is not used. In both cases the file is
// closed afterwards.
bool CZELDatabase::ReadHeaderOnly(const std::string& name, CHdrList& header, std::uint32_t flags)
{
    if (m_closed && !OpenFile(name, DatabaseAccess::read))
        return false;
    return ReadSummary(&header, nullptr, nullptr, nullptr, flags);
}

bool CZELDatabase::OpenAndRead(const std::string& name, const DatabaseReadOptions& options)
{
    // Remembered now because ReadAll closes the file, after which m_closed no longer shows how the
    // call began.
    const bool wasOpen = !m_closed;
    if (m_closed && !OpenFile(name, DatabaseAccess::read, options.report))
        return false;
    const bool ok = ReadAll(options);
    if (wasOpen) {
        // Opened again as it was; a failed read keeps its reason and status.
        const DatabaseError error = m_error;
        const std::uint32_t status = m_status;
        // Opening again clears the error and status, which is why both were saved above and are
        // put back after a failed read. The file is reopened for reading only.
        OpenFile(name, DatabaseAccess::read);
        if (!ok) {
            m_error = error;
            m_status |= status;
        }
    }
    return ok;
}

// Stores the current time as a decimal year, about 2024.5 in the middle of 2024. The next ReadAll
// uses it up in ApplyUnitsAndEpochs, unless ClearPendingEpoch is called first.
void CZELDatabase::StampEpochNow() { m_pendingEpoch = GetCurrentUtcTime().GetDecimalYear(); }

// The numbers follow DatabaseKind. Taking a plain integer lets a value outside the enumeration
// come back as "Unknown".
std::string CZELDatabase::GetKindName(std::int32_t kind)
{
    switch (kind) {
    case 0: return "Undefined";
    case 1: return "Template Database";
    case 2: return "Recorded Database";
    case 3: return "Results Database";
    default: return "Unknown";
    }
}

// Numbered separately from the kinds: 2 is "Replay" here but "Recorded Database" in GetKindName,
// so the two values must not be swapped.
std::string CZELDatabase::GetModeName(std::int32_t mode)
{
    switch (mode) {
    case 0: return "Undefined";
    case 1: return "Online";
    case 2: return "Replay";
    case 3: return "Process";
    default: return "Unknown";
    }
}
