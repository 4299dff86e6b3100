// Whole-file operations of a database: versions, integrity, upgrade, copy and backup, and
// the queries of the recorded chains.
#include "database/file/ZelDatabase.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "database/codecs/RecordedRecords.h"
#include "database/file/BlockFileQueries.h"
#include "database/file/DatabaseLists.h"
#include "database/file/DbMetaInformation.h"
#include "database/file/DerivedDefinitions.h"
#include "database/records/GeodeticText.h"
#include "foundation/bytes/LittleEndian.h"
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

namespace fs = std::filesystem;
using namespace Zel::DatabaseSupport;

namespace {
// Reads the header through a database object of its own, so the object a caller may have open is
// not touched. A file whose header cannot be read gives -1, and the three checks below build on
// that value.
std::int32_t VersionOfFile(const std::string& name)
{
    CZELDatabase db;
    CHdrList header;
    if (!db.ReadHeaderOnly(name, header))
        return -1;
    return db.GetVersion();
}
}  // namespace

bool CZELDatabase::IsOlderVersion(const std::string& name)
{
    // Without the test for v >= 0 an unreadable file, reported as -1, would count as an old one
    // and be offered for an upgrade.
    const std::int32_t v = VersionOfFile(name);
    return v >= 0 && v < kCurrentVersion;
}
bool CZELDatabase::IsCurrentVersion(const std::string& name) { return VersionOfFile(name) == kCurrentVersion; }
bool CZELDatabase::IsNewerVersion(const std::string& name) { return VersionOfFile(name) > kCurrentVersion; }

// Follows the chain of block headers by their declared sizes and looks at no block's content. No
// seek comes before the loop, so it relies on GetBlockCount leaving the position at the first
// header.
bool CZELDatabase::CheckIntegrity()
{
    BeginOperation("Check");
    if (!IsOpen())
        return Record(DatabaseFailure::notReady, -1, "the database is not open");
    const std::int32_t count = GetBlockCount();
    if (count == 0)
        return Record(DatabaseFailure::notDatabase, -1, "the file counts no blocks");
    // Counts the bytes the file accounts for: 4 for the block count, then 8 for a header plus its
    // data. Two blocks of 100 and 50 bytes need a file of exactly 4 + 108 + 58 = 170 bytes.
    std::uint64_t total = 4;
    sBlockHeader h;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!ReadBlockHeader(h))
            return Record(DatabaseFailure::damaged, -1,
                          FormatString("the file ends in the header of block %d of %d", static_cast<int>(i + 1),
                                       static_cast<int>(count)));
        total += 8 + h.DataSize();
        // Tested before the seek, so an oversized block is reported under its own id and not as a
        // cut header of the block after it.
        if (total > GetLength())
            return Record(DatabaseFailure::damaged, h.id,
                          FormatString("block %d of %d runs past the end of the file", static_cast<int>(i + 1),
                                       static_cast<int>(count)));
        Seek(h.DataSize(), current);
    }
    // The loop has already ruled out a total above the length, so a difference here means surplus
    // bytes and the subtraction below cannot wrap around.
    if (total != GetLength())
        return Record(DatabaseFailure::damaged, -1,
                      FormatString("%llu bytes follow the last of %d blocks",
                                   static_cast<unsigned long long>(GetLength() - total), static_cast<int>(count)));
    return true;
}

// Gives 0 when the file cannot be opened, fails CheckIntegrity or throws while being read. A file
// that passes is a recorded one if it holds a block of observation events, otherwise a template.
std::int32_t CZELDatabase::GetFileKind(const std::string& name, DatabaseError* error)
{
    CZELDatabase db;
    std::int32_t kind = 0;
    if (db.OpenFile(name, DatabaseAccess::read)) {
        try {
            if (db.CheckIntegrity())
                kind = db.FindBlock(blockObservationEvents) ? kindRecorded : kindTemplate;
        } catch (const std::exception& e) {
            db.Record(DatabaseFailure::damaged, -1, e.what());
            kind = 0;
        }
        db.CloseFile();
    }
    // Copied after success too, so whatever the caller's error object held before is overwritten.
    if (error)
        *error = db.m_error;
    return kind;
}

// Must run after the file has been read, when m_version and the raw block belong to it. An emptied
// raw block sends WriteAdjustmentBlock to its list branch; for format 8 the block is rebuilt, for
// format 9 the bytes read are written back unchanged.
void CZELDatabase::KeepAdjustmentBlockAsRead()
{
    // Block 34 of a format without its version byte must be rebuilt from the lists.
    if (m_raw && m_version < kFirstVersionedAdjustmentFormat)
        *m_raw = RawBlock{};
}

// Rewrite and Upgrade bind lists that are local to them, so each of their exits has to come
// through here; otherwise this object would keep pointers to destroyed lists.
void CZELDatabase::UnbindAll()
{
    BindCoreLists(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    BindFurtherLists({});
    BindRawAdjustmentBlock(nullptr);
}

// Reads the whole file into local lists, then opens the same file again for writing. As the raw
// block of a format below 9 is emptied in between, WriteAll refuses the save unless the header in
// use carries format 9 or later.
bool CZELDatabase::Rewrite(const std::string& name, const CHdrList* header)
{
    DatabaseLists lists;
    RawBlock adjustments;
    BindLists(lists);
    BindRawAdjustmentBlock(&adjustments);
    auto unbind = [this] { UnbindAll(); };
    if (!OpenFile(name, DatabaseAccess::read) || !ReadAll()) {
        unbind();
        return false;
    }
    KeepAdjustmentBlockAsRead();
    // Has to follow ReadAll, which fills the bound header list and would overwrite a replacement
    // made earlier.
    if (header)
        lists.header = *header;
    const bool ok = OpenFile(name, DatabaseAccess::write, DatabaseReport::log) && WriteAll();
    unbind();
    return ok;
}

// Goes through read, version test, backup and write in this order, so the database is not opened
// for writing until a backup exists. errorCode becomes 1 for a failed read, 3 for a failed backup
// and 2 for a failed write, matching GetUpgradeErrorText.
bool CZELDatabase::Upgrade(const std::string& name, std::uint32_t flags, std::int32_t& errorCode)
{
    errorCode = 0;
    DatabaseLists lists;
    RawBlock adjustments;
    BindLists(lists);
    BindRawAdjustmentBlock(&adjustments);
    auto unbind = [this] { UnbindAll(); };
    DatabaseReadOptions read;
    read.flags = flags;
    if (!OpenFile(name, DatabaseAccess::read) || !ReadAll(read)) {
        errorCode = 1;
        unbind();
        return false;
    }
    KeepAdjustmentBlockAsRead();
    // A current or newer file counts as success with errorCode 0; it gets neither a backup nor a
    // rewrite.
    if (m_version >= kCurrentVersion) {
        unbind();
        return true;
    }
    std::string error;
    if (!BackupDatabase(name, error)) {
        // BackupDatabase is a free function that hands back only a text, so its failure is entered
        // in this object's error here, where UpgradeWithMessage picks it up.
        BeginOperation("Upgrade");
        Record(DatabaseFailure::writeFailed, -1, error);
        errorCode = 3;
        unbind();
        return false;
    }
    // WriteAll tests the format version of the header and refuses one below 9 when the raw
    // adjustment bytes were emptied, so the header is brought up to date before the save.
    lists.header.SetCurrentVersion(true);
    EnsureGeodeticText(lists.header);
    if (!OpenFile(name, DatabaseAccess::write, DatabaseReport::log) || !WriteAll()) {
        errorCode = 2;
        unbind();
        return false;
    }
    unbind();
    return true;
}

std::string CZELDatabase::GetUpgradeErrorText(std::int32_t code)
{
    switch (code) {
    case 0: return {};
    case 1: return "Unable to load database";
    case 2: return "Unable to save database";
    case 3: return "Unable to backup database";
    case 4: return "Unable to unlock database";
    default: return "Unknown error";
    }
}

// On failure the message is the short text for the code, a blank line and the recorded cause.
// After a success it is empty, because code 0 has no text.
bool CZELDatabase::UpgradeWithMessage(const std::string& name, std::uint32_t flags, std::string& message)
{
    std::int32_t code = 0;
    const bool ok = Upgrade(name, flags, code);
    message = GetUpgradeErrorText(code);
    if (!ok && m_error)
        message += "\n\n" + m_error.Text();
    return ok;
}

// Builds a new template from the source: header, systems and history are read and written again,
// while the optional blocks are copied over as they are. An optional block is taken if it is in
// the fixed list below, asked for in blockIds and present in the source.
bool CZELDatabase::CopyTemplate(const std::string& source, const std::string& destination,
                                const std::set<std::int32_t>& blockIds, DatabaseError* error)
{
    auto fail = [&](DatabaseFailure failure, std::string cause) {
        if (error)
            *error = DatabaseError{failure, "Copy", source, -1, std::move(cause)};
        return false;
    };
    CZELFile in;
    Zel::FileException openError(Zel::FileException::none, 0, source, "");
    if (!in.Open(source, Zel::File::modeRead, &openError))
        return fail(openError.GetCause() == Zel::FileException::fileNotFound ? DatabaseFailure::notFound
                                                                             : DatabaseFailure::openFailed,
                    CauseOf(openError));
    if (error)
        *error = DatabaseError{};
    try {
        CHdrList header;
        // The two causes are told apart after the failure: a file that has a header block but
        // cannot be read is damaged, one without such a block is no database.
        if (!header.Read(in))
            return HasHeaderBlock(in) ? fail(DatabaseFailure::damaged, header.GetLastError())
                                      : fail(DatabaseFailure::notDatabase, NotDatabaseCause());
        CSysDefList systems;
        systems.ReadBlock(in);
        CHisList history;
        history.Read(in);
        // The copy does not carry on the source's history; it starts from a reset one with a
        // single save action set.
        history.Reset();
        history.SetEntry(CHisList::kSaveAction, 0);
        // The span below has a fixed extent and checks nothing itself, so the size test keeps
        // StampRecord within the record. A record of another size is copied without a new stamp.
        if (sHdrEntry* meta = header.FirstEntry(recMetaData);
            meta && meta->data.size() == CDbMetaInformation::kRecordSize) {
            CDbMetaInformation info;
            info.ReadReleaseVersion(true);
            info.ReadOsVersion(true);
            info.StampRecord(std::span<std::uint8_t, CDbMetaInformation::kRecordSize>(meta->data.data(),
                                                                                      CDbMetaInformation::kRecordSize));
        }
        Zel::FileReplacement replacement(destination);
        CZELFile out;
        Zel::FileException error(Zel::FileException::none, 0, replacement.TemporaryPath(), "");
        if (!out.Open(replacement.TemporaryPath(), Zel::File::modeReadWrite, &error))
            throw error;
        // Holds the place of the block count, which is known only after the optional blocks have
        // been tried.
        out.WriteInt32(0);
        header.Write(out);
        systems.WriteBlock(out);
        history.Write(out);
        // Starts at the three blocks just written. If blockIds is {34, 19, 50} and the source
        // holds 34 but not 19, the count ends at 4, as 50 is not in the list and is passed over.
        // The list also fixes the order of the copied blocks.
        std::int32_t count = 3;
        for (std::int32_t id : {34, 32, 19, 23, 36, 31, 39, 41, 42, 44})
            if (blockIds.count(id) && in.CopyBlock(&out, id))
                ++count;
        out.SeekToBegin();
        out.WriteInt32(count);
        // The replacement syncs the file before it renames it.
        out.Close();
        in.Close();
        replacement.Commit();
        return true;
    } catch (const std::exception& e) {
        ZLog::LogMessage(ZLog::Error, "Unable to copy database %s: %s", source.c_str(), e.what());
        return fail(DatabaseFailure::writeFailed, e.what());
    }
}

namespace {
// Walks the chain starting at the link of the first entry of `headerId`, calling `take`
// with each record; a record counts when its next offset is -1 or a forward link inside
// the block. Returns false when the chain has no start.
template <typename Take>
bool WalkChain(CZELFile& file, const CHdrList& header, HeaderRecordId headerId, std::size_t recordSize, Take take)
{
    const sHdrEntry* e = header.FirstEntry(headerId);
    std::uint64_t start = 0, size = 0;
    if (!e || e->link < 0 || !LocateBlock(file, blockObservationEvents, start, size))
        return false;
    CChainReader chain(file, start, size);
    std::vector<std::uint8_t> rec(recordSize);
    std::int32_t offset = e->link;
    // A failed read ends the walk just as the end of the chain does, so a result of true says that
    // a start was found, not that the chain was read to its end.
    while (chain.Read(offset, rec.data(), rec.size())) {
        const std::int32_t next = Zel::Codecs::ReadNextRecordOffset(rec);
        // Demanding a forward link keeps a looped chain from running forever. In a block of 1000
        // bytes a record at 200 may point to 300, but a link to 200 or 150 ends the walk, and that
        // record is not handed to `take`.
        const bool valid = next == -1 || (next > offset && static_cast<std::uint64_t>(next) <= size);
        if (!valid)
            return true;
        // `take` returns true to stop the walk, which is how the queries below end at their first
        // match.
        if (take(rec))
            return true;
        if (next == -1)
            return true;
        offset = next;
    }
    return true;
}

// The day decides first and the seconds count only within the same day: day 101 at 5 s is later
// than day 100 at 86000 s. Equal times count as not earlier, so the searches find a record exactly
// at the given time.
bool NotEarlier(const CZELTime& t, const CZELTime& at)
{
    return t.DayNumber() > at.DayNumber() || (t.DayNumber() == at.DayNumber() && t.SecondsOfDay() >= at.SecondsOfDay());
}
}  // namespace

// Takes the first valid record of the chain and stops there. When there is none, the result is
// false and time and number keep the caller's values.
bool CZELDatabase::GetFirstObservation(const CHdrList& header, CZELTime& time, std::int32_t& number)
{
    bool found = false;
    using Zel::Codecs::RecordedFix;
    WalkChain(*this, header, RecordedFix::kId, RecordedFix::kSize, [&](const std::vector<std::uint8_t>& r) {
        time = RecordDayTime(RecordedFix::Read(r).time);
        number = RecordedFix::Read(r).number;
        return found = true;
    });
    return found;
}

// Returns the first match in chain order, which is the earliest one only as far as the records are
// chained by time.
bool CZELDatabase::FindObservationAtOrAfter(const CHdrList& header, const CZELTime& at, CZELTime& time,
                                            std::int32_t& number)
{
    bool found = false;
    using Zel::Codecs::RecordedFix;
    WalkChain(*this, header, RecordedFix::kId, RecordedFix::kSize, [&](const std::vector<std::uint8_t>& r) {
        const CZELTime t = RecordDayTime(RecordedFix::Read(r).time);
        if (!NotEarlier(t, at))
            return false;
        time = t;
        number = RecordedFix::Read(r).number;
        return found = true;
    });
    return found;
}

// Finds the first event of kind 1 or 2 and skips all others. FindRecordedEventAfter accepts kind 5
// as well, so the two can settle on different events even for a very early start time.
bool CZELDatabase::FindRecordedEvent(const CHdrList& header, CZELTime& time)
{
    bool found = false;
    using Zel::Codecs::RecordedVersionEvent;
    WalkChain(*this, header, RecordedVersionEvent::kId, RecordedVersionEvent::kSize,
              [&](const std::vector<std::uint8_t>& r) {
                  const std::int32_t kind = RecordedVersionEvent::Read(r).kind;
                  if (kind != 1 && kind != 2)
                      return false;
                  time = RecordDayTime(RecordedVersionEvent::Read(r).time);
                  return found = true;
              });
    return found;
}

bool CZELDatabase::FindRecordedEventAfter(const CHdrList& header, const CZELTime& at, CZELTime& time)
{
    bool found = false;
    using Zel::Codecs::RecordedVersionEvent;
    WalkChain(*this, header, RecordedVersionEvent::kId, RecordedVersionEvent::kSize,
              [&](const std::vector<std::uint8_t>& r) {
                  const std::int32_t kind = RecordedVersionEvent::Read(r).kind;
                  const CZELTime t = RecordDayTime(RecordedVersionEvent::Read(r).time);
                  if ((kind != 1 && kind != 2 && kind != 5) || !NotEarlier(t, at))
                      return false;
                  time = t;
                  return found = true;
              });
    return found;
}

std::string BackupFolderOf(const std::string& path) { return (fs::path(path).parent_path() / "Backup").string(); }

// Replaces the first mention of the fixed folder name by the quoted real folder; a question
// without that mention comes back unchanged.
std::string NameBackupFolder(std::string question, const std::string& path)
{
    static const std::string named = "\\Database\\Backup";
    if (const std::size_t at = question.find(named); at != std::string::npos)
        question.replace(at, named.size(), QuotePath(BackupFolderOf(path)));
    return question;
}

// Copies the file under a name not yet taken, so earlier backups stay. On failure `error` holds a
// complete sentence and targetOut is left alone.
bool BackupDatabase(const std::string& path, std::string& error, std::string* targetOut)
{
    error.clear();
    const fs::path source(path);
    const fs::path folder = BackupFolderOf(path);
    const std::string stem = source.stem().string();
    fs::path target = folder / (stem + ".db_backup");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec) {
        // For survey.db the names tried are survey.db_backup, survey-2.db_backup,
        // survey-3.db_backup and so on. The search stops at 9999; if that name is taken too, the
        // copy below fails and reports it.
        for (int n = 2; fs::exists(target, ec) && n < 10000; ++n)
            target = folder / (stem + "-" + std::to_string(n) + ".db_backup");
        // copy_file without overwrite fails rather than replace a file that appeared meanwhile.
        fs::copy_file(source, target, fs::copy_options::none, ec);
    }
    // Covers both steps, as the copy is skipped when the folder could not be created and ec then
    // still holds that error.
    if (ec) {
        error = "Backup database " + QuotePath(path) + " to " + QuotePath(target.string()) + " failed (" +
                ec.message() + ")";
        return false;
    }
    if (targetOut)
        *targetOut = target.string();
    return true;
}
