// Opening, creating and saving a template database file.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "document/BlockRecords.h"
#include "document/PassLookups.h"
#include "document/SharedHeaderLookup.h"
#include "document/PassTools.h"
#include "document/TamsoraDoc.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codecs/ZelFile.h"
#include "database/codesets/Conversions.h"
#include "database/file/ZelDatabase.h"
#include "database/records/GeodeticText.h"
#include "foundation/text/Log.h"
#include "foundation/text/StringFunctions.h"
#include "platform/FileReplace.h"
#include "platform/PathStatus.h"
#include "platform/Prompt.h"
#include "resources/strings/StringTable.h"

namespace fs = std::filesystem;
using namespace docpass;

namespace {

constexpr const char* kFailedToOpen = "Failed to open document.";
constexpr const char* kFailedToSave = "Failed to save document.";
// "New Database": the title of the new-database and save-as file dialogs.
constexpr std::int32_t kNewDatabaseTitle = 42617;

// What an open reads, held apart from the document until the whole file has
// been read and accepted.
struct LoadedTemplate {
    CHdrList header;
    CSysDefList sysDefs;
    CHisList history;
    CEsDtmDefList esDefs;
    std::vector<KeptBlock> kept;
    bool events = false;
};

int FormatVersionOf(const CHdrList& header)
{
    using Zel::Codecs::VersionRecord;
    const sHdrEntry* e = header.FirstEntry(VersionRecord::kId);
    if (!e)
        return CTamsoraDoc::kCurrentFormat;
    // From 1.00 on the record holds the version number (100 and up) and the format build;
    // before, a major and minor version, read as format 2.
    const VersionRecord v = subblockfields::ZeroPaddedRecord<VersionRecord>(e->Bytes());
    if (v.first < 100)
        return 2;
    return v.second > static_cast<std::uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(v.second);
}

// Reads the counted blocks. A damaged file raises Zel::FileException, its text naming the file.
void ReadTemplate(CZELFile& file, LoadedTemplate& out)
{
    auto damaged = [&file](const std::string& what) {
        throw Zel::FileException(Zel::FileException::invalidFile, 0, file.GetFilePath(),
                                 file.GetFilePath() + " is damaged: " + what);
    };
    file.SeekToBegin();
    const std::uint64_t length = file.GetLength();
    if (length == 0)
        return;
    if (length < 4)
        damaged("the file is too short for a block count");
    const std::int32_t count = file.GetBlockCount();
    if (count < 0)
        damaged("the block count is negative");
    // A count of 0 with nothing after it is a new template; anything after it is no template.
    if (count == 0) {
        if (length > 4)
            damaged("the block count is 0 but " + std::to_string(length - 4) +
                    " bytes follow it: the file holds no template");
        return;
    }
    if (!out.header.Read(file, true, hdrReadNormalise))
        damaged(out.header.GetLastError());
    out.sysDefs.ReadBlock(file);
    out.history.Read(file);

    file.Seek(4, Zel::File::begin);
    for (std::int32_t n = 0; n < count; ++n) {
        sBlockHeader block;
        if (!file.ReadBlockHeader(block))
            damaged(FormatString("the file ends before the header of block %d of %d", static_cast<int>(n + 1),
                                 static_cast<int>(count)));
        if (block.size < 0 || static_cast<std::uint64_t>(block.size) > file.RemainingBytes())
            damaged(FormatString("block %d runs past the end of the file", static_cast<int>(block.id)));
        const std::uint64_t dataStart = file.GetPosition();
        switch (block.id) {
        case blockHeaderDefinitions:
        case blockSystemDefinitions:
        case blockHistoryInformation:
        case blockUnused:
        case blockHeaderDefinitionsOld:
        case blockSystemDefinitionsOld2:
        case blockSystemDefinitionsOld27: break;
        case blockObservationEvents: out.events = true; break;
        default: {
            KeptBlock kept;
            kept.id = block.id;
            kept.data.assign(block.DataSize(), 0);
            if (file.Read(kept.data.data(), kept.data.size()) != kept.data.size())
                damaged("a block is cut short");
            if (block.id == blockEchosounderDefinitions) {
                file.Seek(static_cast<std::int64_t>(dataStart) - 8, Zel::File::begin);
                out.esDefs.ReadBlock(file, FormatVersionOf(out.header));
            }
            out.kept.push_back(std::move(kept));
            break;
        }
        }
        file.Seek(static_cast<std::int64_t>(dataStart + block.DataSize()), Zel::File::begin);
    }
}

// strerror's text with a lower-case first letter, to follow a colon.
std::string ErrorText(int error)
{
    std::string text = std::strerror(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

std::string FileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

// A hash of the file's content, 0 when it cannot be read: the 64-bit words in four lanes, each
// lane mixed on its own so that they run side by side, then the last bytes and the length. A
// chunk's bytes past its last whole stride wait for the next read.
std::uint64_t ContentHashOf(const std::string& path)
{
    std::string problem;
    const int fd = Zel::OpenRegularFileForReading(path, problem);
    if (fd < 0)
        return 0;
    constexpr std::size_t kStride = 32;
    const auto mix = [](std::uint64_t h, std::uint64_t word) {
        return std::rotl(h ^ (word * 0x9E3779B97F4A7C15ull), 31) * 0xC2B2AE3D27D4EB4Full;
    };
    const auto wordAt = [](const std::uint8_t* p) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    std::uint64_t lanes[4] = {1, 2, 3, 4};
    std::uint64_t length = 0;
    constexpr std::size_t kChunk = 1 << 20;
    const auto chunk = std::make_unique_for_overwrite<std::uint8_t[]>(kChunk);
    std::size_t held = 0;
    for (;;) {
        const ssize_t n = ::read(fd, chunk.get() + held, kChunk - held);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        length += static_cast<std::uint64_t>(n);
        const std::size_t have = held + static_cast<std::size_t>(n);
        std::size_t at = 0;
        for (; at + kStride <= have; at += kStride)
            for (std::size_t k = 0; k < 4; ++k)
                lanes[k] = mix(lanes[k], wordAt(chunk.get() + at + 8 * k));
        held = have - at;
        std::memmove(chunk.get(), chunk.get() + at, held);
    }
    ::close(fd);
    std::uint8_t tail[kStride] = {};
    std::memcpy(tail, chunk.get(), held);
    std::uint64_t hash = length;
    for (std::size_t k = 0; k < 4; ++k)
        hash = mix(hash, mix(lanes[k], wordAt(tail + 8 * k)));
    return hash;
}

DiskStamp StampOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return DiskStamp{true,
                     static_cast<std::uint64_t>(st.st_dev),
                     static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::int64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     ContentHashOf(path)};
}

// Whether the file at `path` is not what `stamp` saw: the content is read only
// when the file's status is the same.
bool ChangedOnDisk(const std::string& path, const DiskStamp& stamp)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return true;
    DiskStamp now = stamp;
    now.device = static_cast<std::uint64_t>(st.st_dev);
    now.inode = static_cast<std::uint64_t>(st.st_ino);
    now.size = static_cast<std::int64_t>(st.st_size);
    now.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return now != stamp || ContentHashOf(path) != stamp.contentHash;
}

// Whether `path` lies on a file system mounted read-only.
bool OnReadOnlyFileSystem(const std::string& path)
{
    struct statvfs fs {};
    return ::statvfs(path.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
}

// No write right, or no write bit at all (which the root user would pass over).
bool IsReadOnlyFile(const std::string& path, const struct stat& st)
{
    return ::access(path.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0;
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}

void ReportFileError(const char* prompt, const std::string& detail, const std::string& caption)
{
    std::string text = prompt;
    if (!detail.empty())
        text += "\n\n" + detail;
    Zel::ShowMessage(text, caption, Zel::MB_OK | Zel::MB_ICONERROR);
}

// Whether `path` is a regular file this user may read, with its status in `st`.
// Says why not, but for a missing file: that is the caller's to report.
bool CheckOpenableFile(const std::string& path, struct stat& st, const Zel::Doc::IHostFacts& facts)
{
    if (::stat(path.c_str(), &st) != 0) {
        const int error = errno;
        if (error != ENOENT && error != ENOTDIR)
            ReportFileError(kFailedToOpen, path + " cannot be read: " + ErrorText(error) + ".",
                            facts.ApplicationName());
        return false;
    }
    // Said before the lock is taken: a file that cannot be opened is not "in use".
    if (!S_ISREG(st.st_mode)) {
        ReportFileError(kFailedToOpen, path + (S_ISDIR(st.st_mode) ? " is a folder." : " is not a regular file."),
                        facts.ApplicationName());
        return false;
    }
    if (::access(path.c_str(), R_OK) != 0) {
        const int error = errno;
        ReportFileError(kFailedToOpen, path + " cannot be read: " + ErrorText(error) + ".", facts.ApplicationName());
        return false;
    }
    return true;
}

// The accepted file at `path` replaces the document's contents; the objects are rebuilt
// from its header.
void TakeLoadedTemplate(CTamsoraDoc& doc, LoadedTemplate& loaded, const std::string& path, const DiskStamp& stamp,
                        bool markModified)
{
    doc.DeleteContents();
    doc.header = std::move(loaded.header);
    doc.sysDefs = std::move(loaded.sysDefs);
    doc.history = loaded.history;
    doc.esDefs = std::move(loaded.esDefs);
    doc.kept.blocks = std::move(loaded.kept);
    doc.kept.observationEvents = loaded.events ? 1 : 0;
    if (!doc.kept.blocks.empty())
        doc.kept.present = {1, 1};
    std::vector<std::vector<std::uint8_t>> objects;
    doc.header.CollectObjectRecords(objects);
    for (const auto& o : objects) {
        ObjRecord r;
        std::memcpy(r.bytes.data(), o.data(), std::min(o.size(), r.bytes.size()));
        doc.objDefs.Add(r);
    }
    doc.databasePath = path;
    doc.state.newDocument = 0;
    doc.state.modified = markModified;
    doc.state.disk = stamp;
    if (markModified && doc.header.FirstEntry(recHeightLevel))
        doc.CheckVerticalDatumAgainstMwlm();
    doc.geodesyState.valid = 0;
}

}  // namespace

int CTamsoraDoc::GetFormatVersion() const { return FormatVersionOf(header); }

std::string CTamsoraDoc::DriverCatalogueProblems() const
{
    std::string text;
    for (const std::string& error : drivers.Errors())
        text += (text.empty() ? "" : "\n") + error;
    if (!text.empty())
        return text;
    const std::string& path = m_host.driverCataloguePath;
    if (path.empty())
        return "No driver catalogue names a driver.";
    const Zel::PathStatus status = Zel::StatPath(path);
    switch (status.kind) {
    case Zel::PathKind::missing: return path + ": the file does not exist";
    case Zel::PathKind::directory: return path + ": it is a folder";
    case Zel::PathKind::unreadable: return path + ": " + status.reason;
    default: return path + ": it names no driver";
    }
}

bool CTamsoraDoc::LoadDriverCatalogue()
{
    if (m_host.driverCataloguePath.empty())
        return drivers.Load();
    // Load() sets the readers up; the one named file then replaces what it found.
    drivers.Load();
    drivers.Clear();
    return drivers.LoadFile(m_host.driverCataloguePath) && drivers.Count() > 0;
}

std::string CTamsoraDoc::DriverCatalogueFaultText() const
{
    // The file and its fault are said in place of the guess at a cause.
    std::string text = Zel::Strings::GetString(42294);
    const std::string guess = "Possible cause: syntax mistake";
    const std::string problems = DriverCatalogueProblems();
    const std::string cause = "Cause:\n" + problems;
    // A schema document that fails is named as such, not as the catalogue file.
    const std::string catalogue = "DRIVERS.IO.json file";
    if (problems.rfind("Driver schema document", 0) == 0)
        if (const auto at = text.find(catalogue); at != std::string::npos)
            text.replace(at, catalogue.size(), "a driver schema document");
    if (const auto at = text.find(guess); at != std::string::npos)
        text.replace(at, guess.size(), cause);
    else
        text += "\n\n" + cause;
    return text;
}

bool CTamsoraDoc::AcceptLoadedHeader(const std::string& path, CHdrList& loaded, bool events, bool& markModified)
{
    if (loaded.IsEmpty()) {
        markModified = TakeProjectCoordinateSystem(loaded);
        return true;
    }
    const int version = FormatVersionOf(loaded);
    if (version > kCurrentFormat) {
        ShowDocMessage(FormatString(Zel::Strings::GetString(42344).c_str(), FileNameOf(path).c_str()),
                       Zel::MB_OK | Zel::MB_ICONERROR | Zel::MB_SYSTEMMODAL);
        return false;
    }
    // A release newer than this program's with a format it reads: said, then read.
    if (const sHdrEntry* e = loaded.FirstEntry(Zel::Codecs::VersionRecord::kId); e && version == kCurrentFormat) {
        const auto v = subblockfields::ZeroPaddedRecord<Zel::Codecs::VersionRecord>(e->Bytes());
        if (v.first > static_cast<std::uint32_t>(kCurrentRelease))
            ShowDocMessage(FormatString("%s was written by release %u.%02u, newer than this program's release "
                                        "%d.%02d. Its template format %d is the one this program reads and "
                                        "writes; a save stamps it with release %d.%02d.",
                                        FileNameOf(path).c_str(), v.first / 100, v.first % 100, kCurrentRelease / 100,
                                        kCurrentRelease % 100, version, kCurrentRelease / 100, kCurrentRelease % 100),
                           Zel::MB_OK | Zel::MB_ICONINFORMATION);
    }
    if (version < kCurrentFormat && !events) {
        if (AskDoc(NameBackupFolder(Zel::Strings::GetString(42341), path),
                   Zel::MB_YESNO | Zel::MB_ICONQUESTION | Zel::MB_SYSTEMMODAL) != Zel::IDYES)
            return false;
        std::string error;
        if (!::BackupDatabase(path, error)) {
            Zel::ShowMessage(error, "Backup Failed", Zel::MB_OK | Zel::MB_ICONWARNING | Zel::MB_SYSTEMMODAL);
            return false;
        }
        if (loaded.SetVersion(static_cast<std::uint32_t>(kCurrentRelease), static_cast<std::uint32_t>(kCurrentFormat)))
            markModified = true;
        m_host.geodesy->CreateGeodeticSettingsRecord(loaded);
    }
    return true;
}

bool CTamsoraDoc::OnOpenDocument(const std::string& path)
{
    struct stat st {};
    if (!CheckOpenableFile(path, st, *m_host.facts))
        return false;
    // The open in steps for the host's progress: the read, each load pass and the views.
    m_opening = true;
    m_host.progress->Begin();
    struct OpenEnd {
        CTamsoraDoc& doc;
        ~OpenEnd()
        {
            doc.m_opening = false;
            doc.m_host.progress->End();
        }
    } end{*this};
    const int steps = LoadPassCount() + 2;
    const std::string previousPath = databasePath;
    const std::int32_t previousReadOnly = state.readOnly;
    state.readOnly = IsReadOnlyFile(path, st) ? 1 : 0;
    LockDatabase(path);

    // Puts the previous document's lock and state back after a failure.
    auto fail = [&]() {
        ReleaseDatabaseLock();
        state.readOnly = previousReadOnly;
        if (!previousPath.empty()) {
            m_openMark.Set(previousPath);
            if (previousReadOnly)
                m_host.lock->Watch(previousPath);
            else if (!m_host.lock->TryLock(previousPath))
                state.readOnly = 1;
        }
        return false;
    };

    const DiskStamp stamp = StampOf(path);
    CZELFile file;
    Zel::FileException openError(Zel::FileException::none, 0, path, "");
    if (!file.Open(path, Zel::File::modeRead, &openError)) {
        ReportFileError(kFailedToOpen, openError.what(), m_host.facts->ApplicationName());
        return fail();
    }
    if (!LoadDriverCatalogue()) {
        ShowDocMessage(DriverCatalogueFaultText(), Zel::MB_OK | Zel::MB_ICONWARNING);
        return fail();
    }
    LoadedTemplate loaded;
    try {
        ReadTemplate(file, loaded);
        file.Close();
        m_host.progress->Step(1, steps);
    } catch (const Zel::FileException& e) {
        ReportFileError(kFailedToOpen, e.what(), m_host.facts->ApplicationName());
        return fail();
    }
    // Temporary files left beside the template by a writer that was killed. Only
    // once the template read whole: beside a damaged one they may hold its last save.
    Zel::RemoveStaleTemporaries(path);
    // An empty file opens as a new template; the user is told that it was empty.
    if (stamp.known && stamp.size == 0)
        ShowDocMessage("\"" + path +
                           "\" is empty (0 bytes): it opens as a new template, which a save writes "
                           "into it.",
                       Zel::MB_OK | Zel::MB_ICONINFORMATION);

    bool markModified = false;
    if (!AcceptLoadedHeader(path, loaded.header, loaded.events, markModified))
        return fail();

    TakeLoadedTemplate(*this, loaded, path, stamp, markModified);

    if (RenumberSharedSystemIds() && !kept.observationEvents)
        state.modified = true;
    if (UpgradePpsSystems() && !kept.observationEvents)
        state.modified = true;
    RunLoadPasses({1, steps});
    UpdateAllViews(hintRebuildTree);
    m_host.progress->Step(steps, steps);
    databasePath = path;
    state.title = FileNameOf(path);
    if (!m_undefinedSystemObservations.empty()) {
        // The report lists them; the tree has no place for them.
        std::string text = FormatString("%s holds observations of systems that are not defined. They are kept, "
                                        "saved with the template and listed in its report, but are not shown in "
                                        "the tree:",
                                        FileNameOf(path).c_str());
        constexpr std::size_t kListed = 20;
        for (std::size_t i = 0; i < m_undefinedSystemObservations.size() && i < kListed; ++i)
            text += "\n" + m_undefinedSystemObservations[i];
        if (m_undefinedSystemObservations.size() > kListed)
            text += "\n... and " + std::to_string(m_undefinedSystemObservations.size() - kListed) + " more";
        ShowDocMessage(text, Zel::MB_OK | Zel::MB_ICONWARNING);
    }
    return true;
}

bool GeodesySession::TakeProjectCoordinateSystem(CHdrList& list)
{
    if (IsGeodeticEditMode())
        return false;
    const std::string wkt = m_host.project->CrsWkt();
    list.WriteSettingsText(wkt);
    m_host.geodesy->ApplyProjectCrsText(list, wkt);
    return true;
}

bool CTamsoraDoc::OnNewDocument()
{
    if (!state.buildDefaults)
        return true;
    DeleteContents();
    if (!LoadDriverCatalogue())
        ZLog::LogMessage(ZLog::Warning, "The driver catalogue could not be loaded for the new template: %s",
                         DriverCatalogueProblems().c_str());
    // The program's new template is the project's new template: it takes the project's
    // coordinate system as a new database file of the project does.
    const bool projectCrs = TakeProjectCoordinateSystem(header);
    RunLoadPasses();
    if (projectCrs && header.FirstEntry(recHeightLevel))
        CheckVerticalDatumAgainstMwlm();
    UpdateAllViews(hintRebuildTree);
    state.newDocument = 1;
    // Nothing the user entered yet: closing the untouched template asks nothing.
    state.modified = false;
    return true;
}

void EditorLaunchers::RunFollowUpEditors()
{
    // The template's geodesy first (a new template's, where it is edited here); the object and
    // system wizards need its datums and grids, so without a valid geodesy they are left to the user.
    if (!geodesyState.valid && (settings.options.legacyGeodeticWizard || (state.newDocument && IsGeodeticEditMode())))
        EditGeodeticConfiguration(kModeNew, -1);
    if (!geodesyState.valid)
        return;
    // Objects added since the template was read count too.
    if (state.objectsPresent || FindItemIndexByType(typeObject) >= 0)
        return;
    const int index = EditObject(kModeNew, -1);
    if (index == -1)
        return;
    const std::int32_t objectId = index > 0 && static_cast<std::size_t>(index) < items.size()
                                      ? GetObjectIdOfRecord(items[static_cast<std::size_t>(index)])
                                      : -1;
    EditSystem(kModeNew, -1, objectId);
}

void GeodesySession::CheckVerticalDatumAgainstMwlm()
{
    sHdrEntry* e = header.FirstEntry(recHeightLevel);
    if (!e || m_host.geodesy->VerticalDatumMatchesMwlm(e->data.data(), e->data.size()))
        return;
    const std::string dbName = fs::path(databasePath).stem().string();
    std::string text =
        FormatString(Zel::Strings::GetString(2291).c_str(), m_host.project->Name().c_str(), dbName.c_str());
    if (state.readOnly) {
        text += Zel::Strings::GetString(2294);
        ShowDocMessage(text, Zel::MB_OK | Zel::MB_ICONINFORMATION | Zel::MB_SYSTEMMODAL);
        return;
    }
    text += Zel::Strings::GetString(2292) + Zel::Strings::GetString(2293);
    if (AskDoc(text, Zel::MB_YESNO | Zel::MB_ICONQUESTION | Zel::MB_SYSTEMMODAL) == Zel::IDYES)
        CommitHeightLevel(header);
}

// The passes of a save in their order; the shared ones only read the header.
const CTamsoraDoc::DocumentPass CTamsoraDoc::kSavePasses[] = {
    {"record 126 of systems", &CTamsoraDoc::AttachRecord126ToSystems, true},
    {"system node records", &CTamsoraDoc::RebuildSystemNodeRecords, true},
    {"special items", &CTamsoraDoc::RebuildSpecialItems, true},
    {"driver settings", &CTamsoraDoc::StripDriverSettings, true},
    {"recording records", &CTamsoraDoc::RebuildRecordingRecords, true},
    {"offset convention counters", &CTamsoraDoc::UpdateOffsetConventionCounters, false},
    {"object counts", &CTamsoraDoc::UpdateObjectCounts, false},
    {"object system counts", &CTamsoraDoc::UpdateObjectSystemCounts, false},
};

void CTamsoraDoc::PrepareSave()
{
    // The blocks the save passes make again (records 126 and 78 of the systems, the special
    // records and the recording records), dropped in one walk.
    items.DeleteBlocksOfTypes({recCycle, Zel::Codecs::GnssHeightRecord::kId, 74, 131, 132, 133, 238, 240, 243});
    RunPasses(kSavePasses);
    WriteBackGeodeticText();
    items.CollectBlocks(header);
    const SYSTEMTIME now = m_host.clock->NowUtc();
    history.SetEntry(CHisList::kSaveAction, 0, &now, false);
    history.SetEntry(CHisList::kSaveAction, 0, &now, true);
}

void CTamsoraDoc::WriteSystemDefinitions(CZELFile& file) const
{
    const std::uint64_t start = file.BeginBlock();
    auto put = [&file](sSysEntry s) {
        s.SetVersion(sSysEntry::kVersion);
        file.Write(s.bytes.data(), s.bytes.size());
    };
    for (const sItemData& item : items) {
        // Items of type 0 that carry a system record are systems of a type
        // without an item kind: written back as read. The load gives them the
        // record as further record too, so that one of system type 0 counts.
        const bool keptSystem = item.type == typeUndefined && (item.sys.SystemType() != stUndefined ||
                                                               (item.sysEntries && !item.sysEntries->empty()));
        if (!item.IsSystemItem() && !keptSystem)
            continue;
        if (item.sysEntries && !item.sysEntries->empty())
            for (const sSysEntry& s : *item.sysEntries)
                put(s);
        else
            put(item.sys);
    }
    file.EndBlock(start, file.GetPosition() - start, blockSystemDefinitions);
}

void CTamsoraDoc::WriteDatabase(const std::string& path)
{
    // The guard was asked by MayReplace; the template's own file is its own to replace.
    Zel::FileReplacement replacement(path, Zel::kNewFileMode, false);
    {
        CZELFile out;
        Zel::FileException openError(Zel::FileException::none, 0, replacement.TemporaryPath(), "");
        if (!out.Open(replacement.TemporaryPath(), Zel::File::modeReadWrite, &openError))
            throw openError;
        // On its way to the disk while it is written: the replacement's sync waits for the end alone.
        out.WriteBehind(true);
        std::int32_t count = 0;
        out.WriteInt32(0);

        // A file with recorded observation events keeps everything up to the
        // end of its first block 7; the blocks before it become unused blocks.
        struct stat st {};
        CZELFile old;
        if (::stat(path.c_str(), &st) == 0 && st.st_size > 0 && old.Open(path, Zel::File::modeRead) &&
            old.FindBlock(blockObservationEvents)) {
            const std::int32_t oldCount = old.GetBlockCount();
            old.Seek(4, Zel::File::begin);
            std::vector<std::uint8_t> data;
            for (std::int32_t n = 0; n < oldCount; ++n) {
                sBlockHeader block;
                if (!old.ReadBlockHeader(block) || block.size < 0 ||
                    static_cast<std::uint64_t>(block.size) > old.RemainingBytes())
                    throw Zel::FileException(Zel::FileException::invalidFile, 0, path, "damaged block in the old file");
                data.resize(block.DataSize());
                if (old.Read(data.data(), data.size()) != data.size())
                    throw Zel::FileException(Zel::FileException::endOfFile, 0, path, "short read");
                const bool events = block.id == blockObservationEvents;
                out.WriteBlockHeader(sBlockHeader{events ? block.id : blockUnused, block.size});
                out.Write(data.data(), data.size());
                ++count;
                if (events)
                    break;
            }
        }
        old.Close();

        header.Write(out);
        WriteSystemDefinitions(out);
        history.Write(out);
        count += 3;
        if (kept.present[0] && kept.present[1]) {
            for (const KeptBlock& k : kept.blocks) {
                if (k.id == blockEchosounderDefinitions && !esDefs.IsEmpty()) {
                    const_cast<CEsDtmDefList&>(esDefs).WriteBlock(out, GetFormatVersion());
                } else {
                    out.WriteBlockHeader(sBlockHeader{k.id, static_cast<std::int32_t>(k.data.size())});
                    out.Write(k.data.data(), k.data.size());
                }
                ++count;
            }
        }
        out.SeekToBegin();
        out.WriteInt32(count);
        // The replacement syncs the file before it renames it.
        out.Close();
    }
    // The lock held on the database goes over to the file that replaces it, also
    // when the file was deleted meanwhile and is written again under its name.
    const bool holdsThis =
        !state.saveAsPending && m_host.lock->IsHeld() && (IsSameFile(path, databasePath) || path == databasePath);
    if (holdsThis) {
        replacement.KeepDescriptor();
        m_host.lock->LockReplacement(replacement.Descriptor());
    }
    replacement.Commit();
    if (holdsThis && replacement.Renamed())
        m_host.lock->AdoptReplacement(replacement.ReleaseDescriptor());
}

bool CTamsoraDoc::MayReplace(const std::string& path)
{
    const bool ownFile = !databasePath.empty() && (IsSameFile(path, databasePath) || path == databasePath);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // The template read or saved here is gone: said before it is written again.
        if (ownFile && state.disk.known && errno == ENOENT)
            return AskDoc("\"" + path +
                              "\" was deleted from disk since this program read or saved it.\n\n"
                              "Write this template there again?",
                          Zel::MB_YESNO | Zel::MB_ICONWARNING) == Zel::IDYES;
        return true;
    }
    // The one guard of every writer: a template open here or held by another program is not replaced.
    if (const std::string refusal = Zel::WriteRefusal(path, &m_openMark, !state.readOnly && HoldsDatabaseLock());
        !refusal.empty()) {
        ShowDocMessage(refusal + "\nNo file was written.", Zel::MB_OK | Zel::MB_ICONERROR);
        return false;
    }
    if (ownFile && state.disk.known && ChangedOnDisk(path, state.disk) &&
        AskDoc("\"" + path +
                   "\" was changed on disk since this program read or saved it.\n\n"
                   "Replace it with this template? The changes made to the file will be lost.",
               Zel::MB_YESNO | Zel::MB_ICONWARNING | Zel::MB_DEFBUTTON2) != Zel::IDYES)
        return false;
    // Nothing can be written there, whatever the answer would be.
    if (OnReadOnlyFileSystem(path)) {
        ShowDocMessage("\"" + path +
                           "\" is on a file system mounted read-only: it cannot be replaced.\n"
                           "No file was written.",
                       Zel::MB_OK | Zel::MB_ICONERROR);
        return false;
    }
    if (IsReadOnlyFile(path, st) && AskDoc("\"" + path + "\" is read-only.\n\nReplace it all the same?",
                                           Zel::MB_YESNO | Zel::MB_ICONWARNING | Zel::MB_DEFBUTTON2) != Zel::IDYES)
        return false;
    return true;
}

bool CTamsoraDoc::OnSaveDocument(const std::string& path)
{
    if (!MayReplace(path))
        return false;
    try {
        PrepareSave();
        WriteDatabase(path);
    } catch (const Zel::FileException& e) {
        ReportFileError(kFailedToSave, e.what(), m_host.facts->ApplicationName());
        return false;
    }
    if (state.saveAsPending) {
        ReleaseDatabaseLock();
        databasePath = path;
        state.readOnly = 0;
        LockDatabase(path);
        state.saveAsPending = 0;
        state.newDocument = 0;
    }
    state.title = FileNameOf(databasePath.empty() ? path : databasePath);
    state.modified = false;
    if (IsSameFile(path, databasePath))
        state.disk = StampOf(path);
    // The template holds the project's geodesy while it is edited here: the suite reloads it.
    if (IsGeodeticEditMode() && path == m_host.project->CurrentDatabasePath())
        m_host.project->BroadcastSettings(Zel::Doc::IProject::kLegacyGeodeticSaved);
    return true;
}

bool CTamsoraDoc::NewDatabase()
{
    const auto chosen = m_host.files->ChooseNewDatabase(Zel::Strings::GetString(kNewDatabaseTitle));
    if (!chosen)
        return false;
    // A new, empty database file; an existing file is replaced only through the
    // save, never cut here.
    std::error_code ec;
    const std::string full = fs::absolute(*chosen, ec).string();
    if (ec) {
        ShowDocMessage(Zel::PathProblemText("database", *chosen, ec.message()), Zel::MB_OK | Zel::MB_ICONERROR);
        return false;
    }
    // A path whose status cannot be read is reported, never taken for a missing file.
    const Zel::PathStatus status = Zel::StatPath(full);
    if (status.kind == Zel::PathKind::unreadable) {
        ShowDocMessage(Zel::PathProblemText("database", full, status.reason), Zel::MB_OK | Zel::MB_ICONERROR);
        return false;
    }
    if (!SaveModified())
        return false;
    if (status.kind == Zel::PathKind::missing) {
        CZELFile created;
        Zel::FileException error(Zel::FileException::none, 0, full, "");
        if (!created.Open(full, Zel::File::modeCreate | Zel::File::modeReadWrite, &error)) {
            ShowDocMessage(std::string("The new database cannot be created: ") + error.what(),
                           Zel::MB_OK | Zel::MB_ICONERROR);
            return false;
        }
        created.WriteInt32(0);
        created.Close();
        if (!OnOpenDocument(full))
            return false;
        return true;
    }
    // The user chose to replace an existing database: build the new template
    // in memory and let the first save replace the file. One another program
    // holds is not taken.
    if (const std::string refusal = Zel::WriteRefusal(full, &m_openMark, !state.readOnly && HoldsDatabaseLock());
        !refusal.empty()) {
        ShowDocMessage(refusal, Zel::MB_OK | Zel::MB_ICONERROR);
        return false;
    }
    ReleaseDatabaseLock();
    state.readOnly = 0;
    LockDatabase(full);
    state.buildDefaults = 1;
    OnNewDocument();
    databasePath = full;
    state.title = FileNameOf(full);
    state.newDocument = 0;
    return true;
}

bool CTamsoraDoc::SaveDatabaseAs()
{
    if (kept.observationEvents &&
        AskDoc(Zel::Strings::GetString(6611), Zel::MB_YESNO | Zel::MB_ICONQUESTION) != Zel::IDYES)
        return false;
    // A template that has its file suggests that file; a new one "New Database".
    const bool hasFile = !databasePath.empty() && !state.newDocument;
    const auto chosen =
        m_host.files->ChooseSaveAsTarget(hasFile ? databasePath : Zel::Strings::GetString(kNewDatabaseTitle));
    if (!chosen)
        return false;
    std::error_code ec;
    const std::string full = fs::absolute(*chosen, ec).string();
    if (ec)
        return false;
    state.saveAsPending = 1;
    // The template without the recorded events: the kept prefix of the old
    // file stays with the old file.
    const bool events = kept.observationEvents != 0;
    const bool ok = OnSaveDocument(full);
    if (!ok) {
        state.saveAsPending = 0;
        return false;
    }
    if (events)
        kept.observationEvents = 0;
    return true;
}
