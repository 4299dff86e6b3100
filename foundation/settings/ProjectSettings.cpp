/*
 * Holds a project's settings, loaded from a versioned binary file and overlaid with the values of
 * the zel.project file beside it, and derives folder paths, file filters and number formats from
 * them. Construction sets defaults, finds the file through an override or the settings store,
 * loads it and, if asked, starts a thread that loads it again whenever a shared event is set.
 * Because of that thread, getters lock m_mutex and return copies. ReadBody and Store must agree
 * field by field on the file layout.
 */
#include "foundation/settings/ProjectSettings.h"

#include "foundation/archive/MfcArchive.h"
#include "platform/IpcEvent.h"
#include "foundation/settings/ProjectMetadata.h"
#include "foundation/settings/Registry.h"
#include "foundation/charset/Charset.h"
#include "foundation/text/ZgfFileExtension.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/FileReplace.h"
#include "platform/Prompt.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

using Zel::CArchiveException;

namespace {

// One row per folder kind. A kind is a single bit, so it can be tested against the folder masks.
// Two kinds may share a sub-folder and differ in their files: 0x2 and 0x8000 both use /DxfToZxf,
// one for *.zxf and the other for *.dxf.
struct KindInfo {
    std::uint32_t kind;
    const char* subFolder;
    // Written without the dot; empty where no single extension stands for the kind.
    const char* extension;
    const char* description;
    const char* patterns;  // nullptr: built from the zgf file kinds
    // Makes GetFileFilter add a second entry, "All Files (*.*)".
    bool allFiles;
};

// Sub-folders are written with '/' here; stored paths with '\' are accepted everywhere.
const KindInfo kKinds[] = {
    {0x1, "/Database", "db", "ZEL Databases", "*.db", false},
    {0x2, "/DxfToZxf", "zxf", "ZXF Files", "*.zxf", true},
    {0x4, "/GridData", "grd", "Sounding Grid Files", "*.grd", false},
    {0x8, "/LineData", "zgfline", "Line Data Files", nullptr, false},
    {0x10, "/Tide", "ztf", "Tide Files", "*.ztf; *.ztd", false},
    {0x20, "/Mapping", "pro", "Project Files", "*.pro", false},
    {0x40, "/Support", "", "Support Files", "*.lsf; *.shp; *.par; *.asc; *.zplot", true},
    {0x80, "/Graphics", "", "All Graphic Files", "*.*", false},
    {0x100, "/DtmData", "", "DTM Files", "*.zpd; *.pts; *.txt", true},
    {0x200, "/Export", "txt", "Export Files", "*.txt", true},
    {0x400, "/Import", "", "All Import Files", "*.*", false},
    {0x800, "/LogFiles", "log", "Log Files", "*.log", true},
    {0x1000, "/Results", "res", "Results Files", "*.res", false},
    {0x2000, "/TEMP", "", "All Files", "*.*", false},
    {0x4000, "/Database", "db", "ZEL Databases", "*.db", false},
    {0x8000, "/DxfToZxf", "dxf", "DXF Files", "*.dxf", true},
    {0x10000, "/Export/PRO", "pro", "Export Pro Files", "*.pro", true},
    {0x20000, "/Export/Donar", "dia", "Export Donar Files", "*.dia", true},
    {0x40000, "/Export/ZMS", "xml", "Export XML Files", "*.xml", true},
    {0x80000, "/Geoid", "zgfvom", "Geoid Files", nullptr, false},
    {0x100000, "/Settings", "xml", "Settings", "*.xml", true},
    {0x200000, "/Settings/Display", "xml", "Display Settings", "*.xml", true},
    {0x400000, "/Settings/LogFile", "xml", "Generic Layout Files", "*.xml", false},
    {0x800000, "/Settings/Export", "xml", "Generic Layout Files", "*.xml", false},
    {0x1000000, "/Annotations", "zgfanno", "Annotation Files", nullptr, false},
    {0x2000000, "/Recordings", "", "Recordings", "*.*", false},
    {0x4000000, "/Settings/VesselTypes", "", "Vessel Types", "*.*", false},
    {0x8000000, "/Tide/TideDefinition", "ztf", "Tide Definition Files", "*.ztf", false},
    {0x10000000, "/Tide/TideData", "ztd", "Tide Data Files", "*.ztd", false},
    {0x20000000, "/Annotations/Icons", "png", "Icon Files", "*.png", false},
    {0x40000000, "/ZNC", "znc", "ENC Overlay Files", "*.znc; *.000", false},
};

// Matches one exact bit. A combination such as 0x3 finds nothing and is treated like an unknown
// kind.
const KindInfo* FindKind(std::uint32_t kind)
{
    for (const auto& k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

std::string Patterns(const KindInfo* k)
{
    // Without a row the pattern is that of the settings file itself, which goes with the "Project
    // Settings" text of GetFileKindDescription.
    if (!k)
        return "*.zcn";
    if (k->patterns)
        return k->patterns;
    std::string out;
    auto add = [&](const std::string& p) { out += (out.empty() ? "" : "; ") + p; };
    // A new row with a null pattern needs its own branch here; otherwise it falls into the last
    // one and gets the extension of zgf kind 8, as 0x1000000 does.
    if (k->kind == 0x8) {
        for (int zgfKind : {1, 64, 2, 128, 4})
            add("*." + Zel::zgf::file_extension(zgfKind));
        add("*.pro");
    } else if (k->kind == 0x80000) {
        add("*." + Zel::zgf::file_extension(16));
        add("*.bin");
    } else {
        add("*." + Zel::zgf::file_extension(8));
    }
    return out;
}

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// Builds a format string from a format string: "%%%d.%dlf" with 10 and 3 gives "%10.3lf". snprintf
// ignores surplus arguments, so a format with a single %d can leave b alone.
std::string FormatText(const char* format, int a, int b = 0)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

void ThrowIf(bool bad, CArchiveException::Cause cause, const std::string& path)
{
    if (bad)
        throw CArchiveException(cause, path);
}

bool InRange(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

// The current settings file as the settings store names it; empty when none.
std::string SettingsFileFromStore(int mode)
{
    // The override wins in both modes; the store is asked only when there is none.
    std::string path = Zel::ProjectSettingsFileOverride();
    if (!path.empty())
        return path;
    if (mode == 1) {
        CZELRegistry registry("Project", 3, 0);
        registry.ReadOrDefault("Last Project", path, "");
    } else {
        CZELRegistry registry(0, 0);
        registry.ReadOrDefault("ProjectSettingsFile 9", path, "");
    }
    return path;
}

}  // namespace

CProjectSettings::CProjectSettings(int startWatcher, int mode) : m_mode(mode)
{
    // Reset comes first because its defaults stay in force when no file can be opened. It also
    // sets m_reportErrors to 0, so a failed load during construction shows no message. The watcher
    // starts last, when the first load is over.
    Reset(0);
    m_settingsFilePath = SettingsFileFromStore(mode);
    LoadZcnFileChecked();
    StartWatcher(startWatcher);
}

CProjectSettings::CProjectSettings(const CProjectSettings& other, int startWatcher, int mode) : m_mode(mode)
{
    Reset(0);
    {
        // Only the source is locked: no other thread works on the new object before StartWatcher
        // runs.
        std::scoped_lock lock(other.m_mutex);
        m_stored.f2 = other.m_stored.f2;
        m_userName = other.m_userName;
        m_spare = other.m_spare;
        m_projectFolder = other.m_projectFolder;
        m_settingsFileTitle = other.m_settingsFileTitle;
        m_dataRoot = other.m_dataRoot;
        m_s2 = other.m_s2;
        m_s3 = other.m_s3;
        m_folderKindMask = other.m_folderKindMask;
        m_crsWkt = other.m_crsWkt;
        m_reportErrors = other.m_reportErrors;
        m_fileState = other.m_fileState;
        m_projectTag = other.m_projectTag;
        m_stored = other.m_stored;
        m_jobNumber = other.m_jobNumber;
    }
    StartWatcher(startWatcher);
}

CProjectSettings::~CProjectSettings()
{
    // The thread must be gone before the members it uses are cleared and destroyed.
    StopWatcher();
    Reset(0);
}

// A set bit keeps that kind in the project folder even when a data root is configured. 0xF9FFFFFF,
// for instance, leaves out only 0x2000000 (/Recordings) and 0x4000000 (/Settings/VesselTypes).
std::uint32_t CProjectSettings::DefaultMask(int mode) { return mode == 1 ? 0x0710A85Bu : 0xF9FFFFFFu; }

// With keepStored other than 0, the stored values, folder mask, data root, m_s2, user name and job
// number survive, while the project folder, title, CRS text and tag are cleared either way.
// m_settingsFilePath is never touched, so a later Load(nullptr, ...) still finds its file.
void CProjectSettings::Reset(int keepStored)
{
    std::scoped_lock lock(m_mutex);
    m_reportErrors = 0;
    m_spare.clear();
    m_projectFolder.clear();
    m_settingsFileTitle.clear();
    m_s3.clear();
    m_crsWkt.clear();
    m_projectTag.fill(0);
    if (keepStored == 0) {
        m_folderKindMask = DefaultMask(m_mode);
        m_dataRoot.clear();
        m_s2.clear();
        m_userName.clear();
        m_stored = Stored{};
        // Index 1 is the number of decimals that Decimals() returns, so number formats start with
        // two places.
        static const std::int32_t defaults[12] = {0, 2, 0, 1, 24, 1, 0, 1, 0, 0, 0, 0};
        for (int n = 0; n < 12; ++n)
            m_stored.i[static_cast<std::size_t>(n)] = defaults[n];
        m_stored.i[12] = 0;
        m_stored.f1 = 1;
        m_stored.f2 = 1;
        static const double ranges[kGroups][6][2] = {
            {{-25, 0}, {-2, 2}, {0, 1}, {1136073600, 1136160000}, {0, 10}, {-5, 5}},
            {{0, 655}, {0, 10}, {0, 100}, {1136073600, 1136160000}, {0, 10}, {-5, 5}},
            {{0, 655}, {0, 10}, {0, 100}, {1136073600, 1136160000}, {0, 10}, {-5, 5}},
            {{0, 100}, {0, 1}, {0, 100}, {1136073600, 1136160000}, {0, 10}, {-5, 5}},
            {{-128, 0}, {0, 1}, {-128, 0}, {1136073600, 1136160000}, {-128, 0}, {-128, 127}},
        };
        for (int g = 0; g < kGroups; ++g)
            for (int e = 0; e < 6; ++e) {
                auto& entry = m_stored.ranges[static_cast<std::size_t>(g)][static_cast<std::size_t>(e)];
                entry.low = ranges[g][e][0];
                entry.high = ranges[g][e][1];
            }
        m_jobNumber.clear();
    }
    m_fileState = stateCurrent;
}

// An unknown kind gives an empty name, which GetFolderPath takes to mean the project folder
// itself.
std::string CProjectSettings::GetSubFolderName(std::uint32_t kind)
{
    const KindInfo* k = FindKind(kind);
    return k ? k->subFolder : "";
}

std::string CProjectSettings::GetFileExtension(std::uint32_t kind)
{
    const KindInfo* k = FindKind(kind);
    return k ? k->extension : "";
}

std::string CProjectSettings::GetFileKindDescription(std::uint32_t kind)
{
    const KindInfo* k = FindKind(kind);
    return k ? k->description : "Project Settings";
}

std::string CProjectSettings::GetFileFilter(std::uint32_t kind)
{
    const KindInfo* k = FindKind(kind);
    const std::string patterns = Patterns(k);
    // Kind 0x2 gives "ZXF Files (*.zxf)|*.zxf|All Files (*.*)|*.*|". The text always ends with
    // '|', which GetFileDialogFilter relies on.
    std::string filter = GetFileKindDescription(kind) + " (" + patterns + ")|" + patterns + "|";
    if (k && k->allFiles)
        filter += "All Files (*.*)|*.*|";
    return filter;
}

std::string CProjectSettings::GetFileDialogFilter(std::uint32_t kind, bool nulSeparated)
{
    std::string filter = GetFileFilter(kind);
    if (nulSeparated) {
        for (char& c : filter)
            if (c == '|')
                c = '\0';
        // The final '|' has just become a NUL, so this one makes the double NUL that ends a
        // Windows-style filter list. The result holds embedded NULs: use its size, not strlen.
        filter.push_back('\0');
    }
    return filter;
}

std::string CProjectSettings::GetFolderPath(std::uint32_t kind, bool trailingSeparator) const
{
    std::scoped_lock lock(m_mutex);
    const std::string sub = GetSubFolderName(kind);
    std::string result;
    if (sub.empty()) {
        result = m_projectFolder;
    } else {
        // The data root is used only when three things hold: the kind belongs to kDataRootKinds, a
        // data root is set, and the kind's bit in m_folderKindMask is clear. Otherwise the folder
        // lies in the project.
        const bool projectBased =
            (kind & kDataRootKinds) != kind || m_dataRoot.empty() || (m_folderKindMask & kind) != 0;
        std::string base = projectBased ? m_projectFolder : m_dataRoot;
        // The sub-folder names begin with '/', so separators at the end of the base are removed to
        // avoid a double one.
        while (!base.empty() && IsPathSeparator(base.back()))
            base.pop_back();
        result = base + sub;
    }
    if (trailingSeparator)
        result += '/';
    return result;
}

std::string CProjectSettings::GetProjectFolder() const
{
    std::scoped_lock lock(m_mutex);
    return m_projectFolder;
}

std::string CProjectSettings::GetProjectName() const
{
    std::string folder = GetProjectFolder();
    while (!folder.empty() && IsPathSeparator(folder.back()))
        folder.pop_back();
    // The extension is kept because this is a folder name: "/work/Lake.2" gives "Lake.2", not
    // "Lake".
    return ExtractFileName(folder, false);
}

std::string CProjectSettings::GetCurrentDatabasePath() const
{
    std::scoped_lock lock(m_mutex);
    // The name may come straight from a settings file with a path in front; only its last part is
    // used, so the result lies directly in the Database folder.
    const std::string name = ExtractFileName(m_stored.t1, false);
    if (name.empty() || m_projectFolder.empty())
        return {};
    // GetFolderPath locks m_mutex again on this thread, so the mutex has to be a recursive one.
    return GetFolderPath(0x1, true) + name;
}

void CProjectSettings::SetCurrentDatabaseName(const std::string& fileName)
{
    std::scoped_lock lock(m_mutex);
    // Changes memory only; the name reaches the disk with the next Store.
    m_stored.t1 = ExtractFileName(fileName, false);
}

std::string CProjectSettings::GetDataRoot() const
{
    std::scoped_lock lock(m_mutex);
    return m_dataRoot;
}

// Returns a printf format, not a formatted number: 3 gives "%.3lf". -1 stands for the project's
// own number of decimals.
std::string CProjectSettings::GetPrecisionFormat(int decimals) const
{
    return FormatText("%%.%dlf", decimals == -1 ? Decimals() : decimals);
}

std::string CProjectSettings::GetWidthPrecisionFormat(int width, int decimals) const
{
    return FormatText("%%%d.%dlf", width, decimals == -1 ? Decimals() : decimals);
}

std::string CProjectSettings::GetFolderOfPath(const std::string& path, bool withoutSeparator)
{
    // Both separators count, since stored paths may use either. "/p/a.zcn" gives "/p/" or, without
    // the separator, "/p"; a bare file name gives an empty string.
    const auto pos = path.find_last_of("\\/");
    if (pos == std::string::npos)
        return {};
    return path.substr(0, withoutSeparator ? pos : pos + 1);
}

std::string CProjectSettings::ExtractFileName(const std::string& path, bool withoutExtension)
{
    const auto pos = path.find_last_of("\\/");
    std::string name = pos == std::string::npos ? path : path.substr(pos + 1);
    if (withoutExtension) {
        // Only the last extension goes: "Job.v2.zcn" becomes "Job.v2".
        const auto dot = name.rfind('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    return name;
}

std::string CProjectSettings::GetMetadataFilePath(const char* path, bool inFolder) const
{
    if (!inFolder)
        return "zel.project";
    // A null path means the current settings file. If that is empty too, the bare file name is
    // returned.
    const std::string base = path ? std::string(path) : GetSettingsFilePath();
    return GetFolderOfPath(base, false) + "zel.project";
}

// Turns file and archive errors into the result 0, so that the constructor and the watcher can go
// on; a message appears only while m_reportErrors is set.
int CProjectSettings::LoadZcnFileChecked()
{
    try {
        return Load(nullptr, false);
    } catch (const Zel::FileException& e) {
        if (m_reportErrors)
            Zel::ShowMessage(e.what(), "", Zel::MB_OK | Zel::MB_ICONERROR);
    } catch (const CArchiveException& e) {
        if (m_reportErrors) {
            std::string text = e.what();
            // Cut before the cause is appended, so a long path cannot push the explanation out of
            // the message.
            if (text.size() > 260)
                text.resize(260);
            if (e.GetCause() == CArchiveException::badSchema)
                text += "\nIncompatible file version detected.\n";
            else if (e.GetCause() == CArchiveException::badIndex)
                text += "\nCorrupt ZCN file detected.\n";
            Zel::ShowMessage(text, "", Zel::MB_OK | Zel::MB_ICONERROR);
        }
    }
    return 0;
}

int CProjectSettings::Load(const char* pathArg, bool forceCurrent)
{
    const std::string path = pathArg ? std::string(pathArg) : GetSettingsFilePath();
    {
        // Folder and title are set before the file is opened, so they follow the requested path
        // even when the load then fails.
        std::scoped_lock lock(m_mutex);
        m_projectFolder = GetFolderOfPath(path, true);
        m_settingsFileTitle = ExtractFileName(path, true);
    }
    if (path.empty())
        throw Zel::FileException(Zel::FileException::badPath, 0, path, "No project settings file");

    Zel::File file(path, Zel::File::modeRead);
    const std::uint64_t length = file.GetLength();
    // A settings file is about 13 KB; anything far larger is not one.
    if (length > (16u << 20))
        throw CArchiveException(CArchiveException::badIndex, path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    std::size_t got = 0;
    // Read may deliver less than asked for. A result of 0 means the file ended early, and the
    // buffer is then cut to what arrived.
    while (got < bytes.size()) {
        const std::size_t n = file.Read(bytes.data() + got, bytes.size() - got);
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(got);
    file.Close();

    {
        std::scoped_lock lock(m_mutex);
        m_settingsFilePath = path;
        ReadBody(bytes.data(), bytes.size(), path, forceCurrent);
    }

    const std::string metadata = GetMetadataFilePath(path.c_str(), true);
    std::error_code ec;
    // The metadata is read after the settings file, so its values win. A new metadata file is
    // written only in mode 0 and only when nothing exists under that name; one that exists but
    // cannot be read is left alone.
    if (!ReadMetadata(metadata) && m_mode == 0 && !std::filesystem::exists(metadata, ec))
        WriteMetadata(metadata);
    return 1;
}

// Reads the fields in exactly the order Store writes them; a change to one needs the same change
// in the other. Called with m_mutex held.
void CProjectSettings::ReadBody(const std::uint8_t* data, std::size_t size, const std::string& path, bool forceCurrent)
{
    Zel::MfcArchiveReader ar(data, size, path);
    int version = ar.ReadU8();
    // Forcing treats the bytes as the newest layout whatever the version byte says, so the schema
    // test below cannot fail.
    if (forceCurrent) {
        m_fileState = stateForced;
        version = kVersion;
    } else {
        m_fileState = version == kVersion ? stateCurrent : stateOlder;
    }
    ThrowIf(version < 8 || version > kVersion, CArchiveException::badSchema, path);

    auto& i = m_stored.i;
    m_dataRoot = ar.ReadString();
    m_s2 = ar.ReadString();
    ar.ReadString();  // spare, dropped
    m_s3 = ar.ReadString();
    m_folderKindMask = ar.ReadU32();
    m_userName = ar.ReadString();
    m_stored.f2 = ar.ReadI32();
    i[6] = ar.ReadI32();   // I7
    i[7] = ar.ReadI32();   // I8
    i[9] = ar.ReadI32();   // I10
    i[0] = ar.ReadI32();   // I1
    ar.ReadI32();          // I6 is never taken from a file
    i[3] = ar.ReadI32();   // I4
    i[2] = ar.ReadI32();   // I3
    i[8] = ar.ReadI32();   // I9
    i[1] = ar.ReadI32();   // I2
    i[4] = ar.ReadI32();   // I5
    i[10] = ar.ReadI32();  // I11
    i[11] = ar.ReadI32();  // I12
    m_stored.f1 = ar.ReadI32();
    // The file order is t1, t3, t2, not that of the names; Store writes them in the same order.
    m_stored.t1 = ar.ReadFixedText(kTextWidth);
    m_stored.t3 = ar.ReadFixedText(kTextWidth);
    m_stored.t2 = ar.ReadFixedText(kTextWidth);
    for (auto& group : m_stored.ranges)
        for (auto& entry : group) {
            const std::size_t start = ar.Position();
            entry.selector = ar.ReadI32();
            ar.ReadU32();  // padding
            entry.low = ar.ReadDouble();
            entry.high = ar.ReadDouble();
            entry.text = ar.ReadFixedText(kTextWidth);
            ar.ReadU32();  // padding
            (void)start;
        }
    m_stored.surveyType = ar.ReadFixedText(kTextWidth);
    m_stored.description = ar.ReadFixedText(kDescriptionWidth);
    // Later versions only added fields at the end: version 8 stops after the description, 9 adds
    // this number, 10 the project tag and 11 the job number. Missing ones get 0 or empty values.
    i[12] = version >= 9 ? ar.ReadI32() : 0;
    if (version >= 10)
        ar.ReadBytes(m_projectTag.data(), m_projectTag.size());
    else
        m_projectTag.fill(0);
    m_jobNumber = version >= 11 ? ar.ReadString() : std::string();

    // Catches data that is long enough but nonsense. i[1], for example, becomes the precision of
    // number formats and must lie between 0 and 12.
    const bool bad = !InRange(m_stored.f2, 0, 1) || !InRange(i[6], 0, 1) || !InRange(i[7], 0, 1) ||
                     !InRange(m_stored.f1, 0, 1) || !InRange(i[5], 0, 3) || !InRange(i[8], 0, 3) ||
                     !InRange(i[9], 0, 3) || !InRange(i[0], -1, 14) || !InRange(i[3], 0, 1) || !InRange(i[2], 0, 1) ||
                     !InRange(i[1], 0, 12) || !InRange(i[10], 0, 2) || !InRange(i[11], -12, 14);
    ThrowIf(bad, CArchiveException::badIndex, path);
}

void CProjectSettings::Store(const std::string& path)
{
    Zel::MfcArchiveWriter ar;
    {
        std::scoped_lock lock(m_mutex);
        const auto& i = m_stored.i;
        ar.WriteU8(kVersion);
        ar.WriteString(m_dataRoot);
        ar.WriteString(m_s2);
        ar.WriteString("");
        ar.WriteString(m_s3);
        ar.WriteU32(m_folderKindMask);
        ar.WriteString(m_userName);
        ar.WriteI32(m_stored.f2);
        // The order of the values in the file, matching ReadBody. Index 5 is written to keep its
        // place, although ReadBody skips it.
        for (int n : {6, 7, 9, 0, 5, 3, 2, 8, 1, 4, 10, 11})
            ar.WriteI32(i[static_cast<std::size_t>(n)]);
        ar.WriteI32(m_stored.f1);
        ar.WriteFixedText(m_stored.t1, kTextWidth);
        ar.WriteFixedText(m_stored.t3, kTextWidth);
        ar.WriteFixedText(m_stored.t2, kTextWidth);
        for (const auto& group : m_stored.ranges)
            for (const auto& entry : group) {
                ar.WriteI32(entry.selector);
                ar.WriteU32(0);
                ar.WriteDouble(entry.low);
                ar.WriteDouble(entry.high);
                ar.WriteFixedText(entry.text, kTextWidth);
                ar.WriteU32(0);
            }
        ar.WriteFixedText(m_stored.surveyType, kTextWidth);
        ar.WriteFixedText(m_stored.description, kDescriptionWidth);
        ar.WriteI32(i[12]);
        ar.WriteBytes(m_projectTag.data(), m_projectTag.size());
        ar.WriteString(m_jobNumber);
        if (m_fileState != stateCurrent)
            m_fileState = stateForced;
    }
    const auto& bytes = ar.Bytes();
    // The bytes were gathered under the lock; the slow file write happens after its release, so
    // other threads can go on reading settings.
    Zel::ReplaceFileContent(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool CProjectSettings::ReadMetadata(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    ProjectMetadata meta(path);
    std::scoped_lock lock(m_mutex);
    // Values longer than the fixed fields are cut on a character boundary of the file's code page.
    auto fit = [](const std::string& utf8, std::size_t width) {
        // One byte of the width is kept for the terminator. Converting to the code page and back
        // leaves in memory the same text a later Store and load would give.
        return AnsiToUtf8(Zel::ToLegacyField(utf8, width - 1));
    };
    // A field absent from the metadata leaves the value from the settings file as it is.
    if (auto v = meta.GetUser())
        m_userName = *v;
    if (auto v = meta.GetSurveyType())
        m_stored.surveyType = fit(*v, kTextWidth);
    if (auto v = meta.GetDescription())
        m_stored.description = fit(*v, kDescriptionWidth);
    if (auto v = meta.GetCrsWkt())
        m_crsWkt = *v;
    if (auto v = meta.GetJobNumber())
        m_jobNumber = *v;
    // True means only that the file is there, not that its content could be read; Load needs no
    // more to decide against creating one.
    return true;
}

bool CProjectSettings::WriteMetadata(const std::string& path)
{
    ProjectMetadata meta(path);
    {
        std::scoped_lock lock(m_mutex);
        meta.SetUser(m_userName);
        meta.SetSurveyType(m_stored.surveyType);
        meta.SetDescription(m_stored.description);
        meta.SetCrsWkt(m_crsWkt);
        meta.SetJobNumber(m_jobNumber);
    }
    // Outside the lock, as it reads and writes the disk. If the existing file cannot be read, meta
    // keeps its marks, and its destructor tries again and logs.
    return meta.Save();
}

CProjectSettings::Stored CProjectSettings::Snapshot() const
{
    // One lock for the whole structure, so the values belong together; separate getter calls could
    // straddle a reload by the watcher.
    std::scoped_lock lock(m_mutex);
    return m_stored;
}

int CProjectSettings::Decimals() const
{
    std::scoped_lock lock(m_mutex);
    return m_stored.i[1];
}

std::string CProjectSettings::GetSettingsFilePath() const
{
    std::scoped_lock lock(m_mutex);
    return m_settingsFilePath;
}

std::string CProjectSettings::GetUserName() const
{
    std::scoped_lock lock(m_mutex);
    return m_userName;
}

std::string CProjectSettings::GetCrsWkt() const
{
    std::scoped_lock lock(m_mutex);
    return m_crsWkt;
}

std::string CProjectSettings::GetJobNumber() const
{
    std::scoped_lock lock(m_mutex);
    return m_jobNumber;
}

int CProjectSettings::GetFileState() const
{
    std::scoped_lock lock(m_mutex);
    return m_fileState;
}

void CProjectSettings::StartWatcher(int start)
{
    if (!start)
        return;
    m_sharedEvent = std::make_unique<CIpcEvent>("Console_Global_Settings");
    // Serves only to end the thread. Its count is never read back, so once written it stays
    // readable for both Wait and poll.
    m_stopFd = ::eventfd(0, EFD_CLOEXEC);
    // Without a usable event or descriptor the settings still work, but are not reloaded by
    // themselves; StopWatcher tidies up what was created.
    if (m_stopFd < 0 || !m_sharedEvent->IsValid())
        return;
    m_watcher = std::thread([this] { WatcherLoop(); });
}

// Must not be called with m_mutex held: the thread may be waiting for it inside Load, and the join
// would never end.
void CProjectSettings::StopWatcher()
{
    if (m_watcher.joinable()) {
        const std::uint64_t one = 1;
        // A signal can interrupt the write; without the retry the thread would get no stop signal
        // and the join would hang.
        while (::write(m_stopFd, &one, sizeof one) < 0 && errno == EINTR) {
        }
        // Join first, then close: the thread still waits on the descriptor and the event until it
        // ends.
        m_watcher.join();
    }
    if (m_stopFd >= 0)
        ::close(m_stopFd);
    m_stopFd = -1;
    m_sharedEvent.reset();
}

void CProjectSettings::WatcherLoop()
{
    // Pause between attempts while the event stays set and the file cannot be read.
    constexpr int kRetryPauseMs = 1000;
    constexpr int kSettleMs = 100;
    // Serves as a pause that a stop request cuts short, since poll returns as soon as the
    // descriptor is readable.
    auto stopped = [this](int ms) {
        pollfd fd{m_stopFd, POLLIN, 0};
        return ::poll(&fd, 1, ms) > 0;
    };
    for (;;) {
        const auto result = m_sharedEvent->Wait(-1, m_stopFd);
        // Anything but Set, such as a stop request, ends the thread.
        if (result != CIpcEvent::WaitResult::Set)
            return;
        // Loads from the remembered path; the settings store is not asked again. The event is
        // reset only after a successful load, so a failure leaves it set and the next turn tries
        // again after a second.
        if (LoadZcnFileChecked()) {
            if (stopped(kSettleMs))
                return;
            m_sharedEvent->Reset();
        } else if (stopped(kRetryPauseMs)) {
            return;
        }
    }
}
