/*
 * Lists the catalogue's geoid and level models for selection boxes, and checks that the models in
 * use are listed and have their files. A CGeoidList is loaded and filtered once, in its
 * constructor, and then walked with First and Next, which hand out ids until they return -1; the
 * three model combos share one fill routine built on that walk. The checks work without the list:
 * they build a CGeoidInfo from the id, settle which file applies to it and return HeightModelCheck
 * bits. Their mode argument decides whether the user is told as well.
 */
#include "heights/geoid/GeoidList.h"

#include "database/codecs/GeodeticRecords.h"
#include "database/codesets/Conversions.h"
#include "foundation/text/Log.h"
#include "geodesy/FileLocation.h"
#include "geodesy/GeodeticMessages.h"
#include "heights/geoid/GeoidFiles.h"
#include "heights/geoid/GeoidVocabulary.h"
#include "platform/DataFileProblems.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr char kNotAvailable[] = "Not Available";
constexpr char kNoFilesFound[] = "No Files Found";

// Kind 0 lists geoid models, 1 level models and 2 both. A non-null box ends up with at least one
// row, so true does not mean that a model was found: callers must look for the id -1.
bool FillCombo(GeoidComboEntries* box, int kind, int firstId, int onlyId, bool usableOnly, bool useDatumName)
{
    if (!box)
        return false;
    box->clear();
    CGeoidList list(kind, firstId, onlyId, usableOnly);
    for (int id = list.First(); CGeoidList::IsValidId(id); id = list.Next())
        box->push_back({useDatumName ? GetGeoidModelDatumName(id) : GetGeoidModelShortName(id), id});
    if (box->empty()) {
        // The placeholder row keeps the box from being blank; its id of -1 can't be mistaken for a
        // model, since model ids start at 0.
        const int message = kind == 0 ? 43012 : kind == 1 ? 43013 : 43011;
        box->push_back({useDatumName ? GetGeodeticMessage(message) : std::string(kNotAvailable), -1});
    }
    return !box->empty();
}

// Step 2 of the checks: which file the entry of a model is checked with.
void AdjustModelFile(CGeoidInfo& e, std::string& file, const GeoidModelFolders* folders, int id)
{
    // For a method that takes no project file, the caller's name is dropped in favour of the
    // entry's own file. For a project method the caller's file replaces e.GeoidFile, so the
    // usability test that follows looks at the project's file. An empty project name leaves the
    // entry as it was.
    if (!IsProjectModelMethod(e.CalcOption)) {
        file = e.GeoidFile;
    } else if (!file.empty()) {
        // The result can be ignored: when the search fails, the name stays in `file`, and the
        // later tests report it.
        ResolveGeoidModelFile(id, file, folders, 0);
        if (!file.empty())
            e.GeoidFile = file;
    }
}

// Checks one model; adds to `flags` and `message`.
void CheckOne(int id, std::string file, const GeoidModelFolders* folders, int notInCatalogue, int mode, int& flags,
              std::string& message)
{
    CGeoidInfo e(id);
    AdjustModelFile(e, file, folders, id);
    // This assigns rather than adds, so `flags` must hold nothing worth keeping on entry. An
    // unlisted model sets its bit without adding text.
    if (!e.IsId(id))
        flags = notInCatalogue;
    if (!e.IsModelFileUsable()) {
        flags |= HeightModelCheck::kFileMissing;
        if (mode != 0)
            message += FormatGeodeticMessage(43003, {e.GeoidFile}) + "\n";
    }
    if (!file.empty() && !e.ResolveModelFile(file, folders)) {
        flags |= HeightModelCheck::kFileMissing;
        if (mode != 0)
            message += FormatGeodeticMessage(43003, {GeoidFileNameOfPath(file)}) + "\n";
    }
}

}  // namespace

// A grid installed apart from its entry: every folder a model file is sought in counts
// (the geoid folders of the data folders and of the project).
bool CGeoidList::FoundElsewhere(CGeoidInfo& e) const
{
    // Plug-in models and file options 1 to 3 are left out of the folder search.
    const bool plugin = e.CalcOption == GeoidCodes::kMethodDll || (e.FileOption >= 1 && e.FileOption <= 3);
    if (plugin || e.GeoidFile.empty())
        return false;
    const GeoidModelFolders folders = DefaultGeoidModelFolders();
    const std::string found = LocateGeoidModelFile(e.GeoidFile, &folders);
    if (found.empty())
        return false;
    // On success the caller's entry keeps the located path, so the list holds the file that was
    // really found.
    e.GeoidFile = found;
    return e.IsModelFileUsable();
}

// An entry of the catalogue's folders left out for its missing file is said once, with the
// folders sought.
void CGeoidList::NoteMissingFile(const CGeoidInfo& e) const
{
    const auto entry = m_entryFiles.find(e.id);
    const bool plugin = e.CalcOption == GeoidCodes::kMethodDll || (e.FileOption >= 1 && e.FileOption <= 3);
    // Only entries that came with a catalogue file of their own are reported, since the notice has
    // to name that file; others are dropped silently.
    if (entry == m_entryFiles.end() || e.GeoidFile.empty() || plugin)
        return;
    const GeoidModelFolders folders = DefaultGeoidModelFolders();
    std::string sought;
    for (const std::string& folder : GeoidSearchFolders(&folders))
        sought += "\n" + folder;
    Zel::SayDataFileProblem(entry->second, "A geoid model catalogue entry cannot be used",
                            "\"" + e.DatumName + "\" is not listed: its file " + GeoidFileNameOfPath(e.GeoidFile) +
                                " is in none of the geoid folders:" + sought,
                            "The other models are listed.");
}

// The positions are set to the ends after filtering, because Filter changes the sizes. Calling
// Next before First therefore gives -1.
CGeoidList::CGeoidList(int kind, int firstId, int onlyId, bool usableOnly)
    : m_kind(kind), m_firstId(firstId), m_onlyId(onlyId), m_usableOnly(usableOnly)
{
    LoadFromGeodesyLibrary();
    Filter();
    m_geoidPos = m_geoid.size();
    m_levelPos = m_level.size();
}

// The order matters: First skips entries by position and expects ids 0 and 1 to head the geoid
// list and 1000 the level list. The local models 900 and 1900 close their lists.
bool CGeoidList::LoadFromGeodesyLibrary()
{
    m_geoid = {BuiltInGeoidInfo(0), BuiltInGeoidInfo(1)};
    m_level = {BuiltInGeoidInfo(1000)};
    for (const GeoidModelParameters& p : GeoidModelSourceEntries(true)) {
        // The local models are added from the built-in entries below; taking them from the source
        // too would list them twice.
        if (p.code == 900 || p.code == 1900)
            continue;
        if (!p.entryFile.empty())
            m_entryFiles[p.code] = p.entryFile;
        if (IsGeoidModelId(p.code))
            m_geoid.emplace_back(p);
        else if (IsLevelModelId(p.code))
            m_level.emplace_back(p);
    }
    m_geoid.push_back(BuiltInGeoidInfo(900));
    m_level.push_back(BuiltInGeoidInfo(1900));
    return true;
}

// Entries of fixed status pass both filters without a file check. The second filter touches geoid
// models only, and an m_onlyId below 0 turns it off.
void CGeoidList::Filter()
{
    if (m_usableOnly) {
        for (std::vector<CGeoidInfo>* entries : {&m_geoid, &m_level}) {
            std::vector<CGeoidInfo> kept;
            for (CGeoidInfo& e : *entries) {
                if (IsFixedStatus(e.status)) {
                    kept.push_back(e);
                    continue;
                }
                if (e.id < 0 || e.id == 999 || e.id >= 1999)
                    continue;
                // A named file that is missing makes the entry invalid.
                const int status = e.status;
                // The test can mark the entry invalid, so its status is saved before and put back
                // before the second attempt with a file from the search folders.
                if (e.IsModelFileUsable()) {
                    kept.push_back(e);
                    continue;
                }
                e.status = status;
                if (FoundElsewhere(e))
                    kept.push_back(e);
                else
                    NoteMissingFile(e);
            }
            *entries = std::move(kept);
        }
    }
    if (m_onlyId >= 0)
        std::erase_if(m_geoid, [this](const CGeoidInfo& e) { return !IsFixedStatus(e.status) && e.id != m_onlyId; });
}

// m_firstId is not searched for; it only decides how many leading entries are skipped. For geoids,
// 0 skips none, 1 skips the first, and 2 or 500 both skip two. For levels, anything above 1000
// skips the first entry.
int CGeoidList::First()
{
    if (m_kind == 1) {
        m_levelPos = m_firstId > 1000 ? 1 : 0;
        // With the geoid position at its end, Next goes straight to the levels.
        m_geoidPos = m_geoid.size();
        return m_levelPos < m_level.size() ? m_level[m_levelPos].id : -1;
    }
    if (m_kind != 0 && m_kind != 2)
        return -1;
    m_geoidPos = 0;
    if (m_firstId > 0)
        ++m_geoidPos;
    if (m_firstId > 1)
        ++m_geoidPos;
    // For kind 0 the level position starts at its end, so the walk stops after the last geoid.
    m_levelPos = m_kind == 0 ? m_level.size() : 0;
    if (m_geoidPos >= m_geoid.size()) {
        m_geoidPos = m_geoid.size();
        m_levelPos = m_level.size();
        return -1;
    }
    return m_geoid[m_geoidPos].id;
}

// Once it has returned -1, it keeps doing so until First is called again. In a kind 2 walk,
// stepping off the last geoid also moves the level position from 0 to 1, so the level entry at
// index 0 is not returned.
int CGeoidList::Next()
{
    if (m_geoidPos < m_geoid.size()) {
        ++m_geoidPos;
        if (m_geoidPos < m_geoid.size())
            return m_geoid[m_geoidPos].id;
    }
    if (m_levelPos >= m_level.size())
        return -1;
    ++m_levelPos;
    return m_levelPos < m_level.size() ? m_level[m_levelPos].id : -1;
}

bool FillGeoidModelCombo(GeoidComboEntries* box, int firstId, int onlyId, bool usableOnly, bool useDatumName)
{
    return FillCombo(box, 0, firstId, onlyId, usableOnly, useDatumName);
}

bool FillLevelModelCombo(GeoidComboEntries* box, int firstId, int onlyId, bool usableOnly, bool useDatumName)
{
    return FillCombo(box, 1, firstId, onlyId, usableOnly, useDatumName);
}

bool FillHeightModelCombo(GeoidComboEntries* box, int firstId, int onlyId, bool usableOnly, bool useDatumName)
{
    return FillCombo(box, 2, firstId, onlyId, usableOnly, useDatumName);
}

// `folders` is not searched here: when given, it switches the rows to full paths and the
// placeholder to the geodetic message. The row numbers count from 1 across all extensions and are
// not model ids.
bool FillModelFileCombo(GeoidComboEntries* box, const std::string& folder, const std::vector<std::string>& extensions,
                        const GeoidModelFolders* folders)
{
    namespace fs = std::filesystem;
    if (!box)
        return false;
    box->clear();
    int number = 1;
    if (!folder.empty()) {
        for (const std::string& extension : extensions) {
            std::vector<fs::path> found;
            std::error_code ec;
            // The error codes keep an unreadable folder from throwing; the loop just ends, and
            // files found until then are kept.
            for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
                std::error_code fileError;
                if (it->is_regular_file(fileError) &&
                    GeoidFileExtension(it->path().filename().string()) == GeoidFileExtension("." + extension))
                    found.push_back(it->path());
            }
            // Directory order is unspecified, so sorting gives stable rows within each extension;
            // the groups follow the order of `extensions`.
            std::sort(found.begin(), found.end());
            for (const fs::path& p : found)
                box->push_back({folders ? p.string() : p.filename().string(), number++});
        }
    }
    if (box->empty())
        box->push_back({folders ? GetGeodeticMessage(43010) : std::string(kNoFilesFound), -1});
    return !box->empty();
}

std::string FormatGeoidModelCaption(int id, const std::string& file, bool useDatumName)
{
    std::string text = useDatumName ? GetGeoidModelDatumName(id) : GetGeoidModelShortName(id);
    if (file.empty())
        return text;
    // Only the part up to the first " - " is kept. "Local - Grid" has it at 5, is cut to 8
    // characters, "Local - ", and the file name follows. Without a prefix, the caption is the file
    // name alone.
    const std::size_t dash = text.find(" - ");
    if (dash == std::string::npos || dash == 0)
        text.clear();
    else
        text.resize(dash + 3);
    return text + GeoidFileNameOfPath(file);
}

// Returns 0 or kFileMissing. An empty name counts as no file to find, not as a failure.
int ResolveGeoidModelFile(int /*id*/, std::string& file, const GeoidModelFolders* folders, int /*mode*/)
{
    if (file.empty())
        return 0;
    const std::string projectExtension = GetProjectGeoidFileExt();
    // The extension "pro" stands in for the project's own one and is replaced before the search.
    if (GeoidFileExtension(file) == "pro" && projectExtension != "pro")
        file = ReplaceGeoidFileExtension(file, projectExtension);
    const std::string remembered = file;
    file = LocateGeoidModelFile(file, folders);
    if (file.empty()) {
        // The caller gets the name back with its extension already replaced, so that messages can
        // show it.
        file = remembered;
        return HeightModelCheck::kFileMissing;
    }
    return 0;
}

int CheckHeightModels(int geoidId, int levelId, std::string geoidFile, std::string levelFile,
                      const GeoidModelFolders* folders, int mode)
{
    int flags = 0;
    // Ids 0, 1 and 1000 need no model file, so a pair such as 1 and 1000 returns 0. With mode 0, a
    // model in use is reported without looking at its file.
    if (geoidId > 1 || levelId > 1000) {
        flags = HeightModelCheck::kModelInUse;
        if (mode != 0) {
            std::string message;
            flags = CheckHeightModelFiles(geoidId, levelId, geoidFile, levelFile, folders, message, mode) |
                    HeightModelCheck::kModelInUse;
        }
    }
    return flags;
}

// `reference` must point to at least HeightReferenceRecord::kSize bytes; null counts as no model
// in use.
int CheckHeightModels(const std::uint8_t* reference, const GeoidModelFolders* folders, int mode)
{
    if (!reference)
        return 0;
    using Zel::geo2::codecs::HeightReferenceRecord;
    const HeightReferenceRecord r = HeightReferenceRecord::Read({reference, HeightReferenceRecord::kSize});
    return CheckHeightModels(r.geoidModel, r.levelModel, r.geoidFile, r.levelFile, folders, mode);
}

int CheckHeightModelFiles(int geoidId, int levelId, std::string geoidFile, std::string levelFile,
                          const GeoidModelFolders* folders, std::string& message, int mode)
{
    message.clear();
    int flags = 0;
    if (geoidId > 1)
        CheckOne(geoidId, geoidFile, folders, HeightModelCheck::kGeoidNotInCatalogue, mode, flags, message);
    if (levelId > 1000) {
        // The level model gets its own flags because CheckOne may overwrite what it is given,
        // which would lose the geoid's bits.
        int levelFlags = 0;
        CheckOne(levelId, levelFile, folders, HeightModelCheck::kLevelNotInCatalogue, mode, levelFlags, message);
        flags |= levelFlags;
    }
    if (!message.empty()) {
        if (flags & (HeightModelCheck::kGeoidNotInCatalogue | HeightModelCheck::kFileMissing))
            message += GetGeodeticMessage(43008);
        else if (flags & HeightModelCheck::kLevelNotInCatalogue)
            message += GetGeodeticMessage(43009);
        message += "\n\n" + GetGeodeticMessage(43001);
        // Only mode 1 shows the box; other non-zero modes leave the text to the caller in
        // `message`.
        if (mode == 1)
            ZLog::WriteMessage(ZLog::kMessageBox, ZLog::Warning, message);
    }
    return flags;
}

// Unlike CheckHeightModelFiles, this stops at the first problem and returns a single flag. The
// flag is the same in every mode; only mode 1 also warns. An id that is not listed returns without
// a warning.
int CheckGeoidModelFile(int id, std::string file, const GeoidModelFolders* folders, int mode)
{
    CGeoidInfo e(id);
    AdjustModelFile(e, file, folders, id);
    auto warn = [mode](const std::string& name) {
        if (mode == 1)
            ZLog::WriteMessage(ZLog::kMessageBox, ZLog::Warning,
                               FormatGeodeticMessage(43003, {name}) + "\n" + GetGeodeticMessage(43008) + "\n\n" +
                                   GetGeodeticMessage(43001));
    };
    if (!e.IsId(id))
        return HeightModelCheck::kGeoidNotInCatalogue;
    if (!e.IsModelFileUsable()) {
        warn(e.GeoidFile);
        return HeightModelCheck::kFileMissing;
    }
    if (!file.empty() && !e.ResolveModelFile(file, folders)) {
        warn(GeoidFileNameOfPath(file));
        return HeightModelCheck::kFileMissing;
    }
    return 0;
}
