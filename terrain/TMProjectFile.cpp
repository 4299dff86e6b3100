/*
 * Opens, creates, saves and closes one terrain project through an engine object, and answers small
 * queries about units, limits, versions and paths. Construction sets object limits, reads, imports
 * or creates the project, and stops early when status is not zero; otherwise it goes on to
 * callbacks, attributes, layers and set checks. Calls wrapped in Ok store their result in status,
 * so a later call overwrites an earlier failure. CheckLockFile clears a read lock before the
 * constructor reads a project and before a save, and the engine's lock code is kept in lockStatus
 * for messages. The program folder is shared by the whole process behind a mutex.
 */
#include "terrain/TMProjectFile.h"

#include "terrain/engine/NameText.h"

#include "terrain/drawing/PenTable.h"
#include "terrain/engine/LockFile.h"

#include "platform/Folders.h"
#include "platform/Prompt.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace Zel::terrain {

namespace {

std::mutex g_folderMutex;
std::string g_programFolder;

}  // namespace

// An empty override means none is set, so setting an empty folder brings back the executable's own
// directory. That default is worked out on each call and not stored.
std::string TerrainProgramFolder()
{
    {
        // The inner block frees the mutex before the executable lookup, which does not touch the
        // shared string.
        const std::lock_guard lock(g_folderMutex);
        if (!g_programFolder.empty())
            return g_programFolder;
    }
    const std::string exe = ExecutablePath();
    return std::filesystem::path(exe).parent_path().string();
}

void SetTerrainProgramFolder(const std::string& folder)
{
    const std::lock_guard lock(g_folderMutex);
    g_programFolder = folder;
}

// The text is stored in message first, so it can still be read after the box closes. The result is
// the button code from ShowMessage.
int CTMProjectFile::Show(const std::string& text, unsigned style)
{
    message = text;
    return ShowMessage(text, "Terrain model", style);
}

CTMProjectFile::CTMProjectFile(const char* newPath, bool useAttributeDefinitions, bool showMessages,
                               bool createSurveyLinesLayer)
    : m_engine(std::make_unique<Engine>()), m_showMessages(showMessages)
{
    status = 0;
    context = 1;
    std::array<std::int32_t, 3> limits{};
    m_engine->GetObjectLimits(limits);
    // Set before any project is read, because the object limit is one of the causes the failure
    // message below gives for a non-zero status.
    m_engine->SetObjectLimits(0, {9999999, 9999999, 500});

    // A null path or one such as "a.p" (3 characters) falls back to the template name, which is
    // relative and so resolves against the current directory.
    path = newPath == nullptr || std::string(newPath).size() < 4 ? std::string(kTemplateProjectName)
                                                                 : std::string(newPath);
    path = path.substr(0, 255);
    bool isNew = false;
    int lock = 0;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        // ImportCadFile is tried first on every existing path. When it returns false, the
        // extension decides: ".dgn" goes to the DGN import, anything else is read as a project.
        if (ImportCadFile()) {
            // the drawing was imported into a new project
        } else if (!EndsWithNoCase(path, ".dgn")) {
            CheckLockFile();
            Ok(m_engine->ReadProject(path, lock));
            lockStatus = lock;
        } else {
            ImportDgnFile();
        }
        if (showMessages && (status != 0 || (lockStatus != kNotLocked && lockStatus != kLockedLocalUser))) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%d", status);
            Show("Could not open project file " + path + "\n\nLock Status: " + GetLockStatusText() +
                     "\n\n(Check also maximum objects setting, if status (" + buffer + ") is not zero)",
                 MB_OK);
        }
    } else {
        // A missing project starts as a copy of the template in the same folder: "C:/jobs/a.pro"
        // looks for "C:/jobs/Template.pro". The inequality test keeps the template from being its
        // own source. isNew stays false on this route, so the template's own units are kept.
        const auto slash = path.find_last_of("/\\");
        const std::string templatePath =
            (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + kTemplateProjectName;
        if (templatePath != path && std::filesystem::exists(templatePath, ec)) {
            std::filesystem::copy_file(templatePath, path, std::filesystem::copy_options::none, ec);
            CheckLockFile();
            Ok(m_engine->ReadProject(path, lock));
        } else {
            Ok(m_engine->NewProject(path, lock));
            isNew = true;
        }
        lockStatus = lock;
    }

    // Returning here still leaves a constructed object, so its destructor will run and close the
    // engine's project. status keeps the code of the failed open.
    if (status != 0)
        return;
    RegisterGraphicCallbacks();
    plot = {};
    LoadAttributeDefinitions(useAttributeDefinitions);
    view = 0;
    newLayerColour1 = newLayerColour2 = 14;
    if (isNew) {
        if (createSurveyLinesLayer) {
            currentLayer = FindOrCreateLayer(kSurveyLinesLayer);
            m_engine->SetCurrentLayer(kSurveyLinesLayer);
        }
        UnitSettings units;
        if (m_engine->GetUnitSettings(units) == kOk) {
            units.factor = 1.0;
            units.letter = 'M';
            m_engine->SetUnitSettings(units);
        }
    }
    // Chooses layer 1 if there is one, else layer 0: five layers give min(4, 1) = 1, one layer
    // gives 0, and no layers give -1, raised to 0.
    currentLayer = std::max(0, std::min(GetNumLayers() - 1, 1));
    ClearLayerCaches();
    ValidateSets();
    ConvertRadiusPoints();
    // Cleared after the setup steps, so that changes they make to the project do not mark it as
    // modified by the user. status is likewise reset, because zero is what tells callers the
    // project is open.
    m_engine->SetDirty(false);
    undoPending = false;
    status = 0;
}

CTMProjectFile::~CTMProjectFile()
{
    viewPorts.clear();
    m_engine->CloseProject();
}

void CTMProjectFile::ClearLayerCaches()
{
    dtmLinkedLayers.clear();
    dtmUnlinkedLayers.clear();
}

// Returns true when nothing blocks access: no extension, no lock file, or a read lock that was
// removed. The second line of the lock file decides; the first is read only to get past it. Any
// other text, an unreadable file or a failed removal gives false.
bool CTMProjectFile::CheckLockFile()
{
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos)
        return true;
    const std::string lock = LockFilePath(path);
    std::error_code ec;
    if (!std::filesystem::exists(lock, ec))
        return true;
    std::ifstream in(lock);
    if (!in)
        return false;
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    if (in.bad())
        return false;
    // Closed before the removal below, since Windows normally refuses to delete a file that is
    // still open.
    in.close();
    // Drops the carriage return left when a file with CRLF line ends is read without translation;
    // otherwise the comparison would fail.
    if (!second.empty() && second.back() == '\r')
        second.pop_back();
    if (second != "Locked for Read")
        return false;
    return std::filesystem::remove(lock, ec) && !ec;
}

// A new path replaces the stored one, so later saves go there too; null saves to the current path.
// "job.dat" becomes "job.dat.pro", while "job.PRO" stays as it is.
bool CTMProjectFile::SaveProject(const char* newPath, int writeFlag, bool showMessages)
{
    if (newPath)
        path = std::string(newPath).substr(0, 255);
    // The extension is compared ignoring case; the path itself keeps its case.
    if (!EndsWithNoCase(path, ".pro") && !EndsWithNoCase(path, ".~pr"))
        path += ".pro";
    ValidateSets();
    m_engine->SetAppVersion(5, 700);
    // A blocking lock ends the save without a message and leaves status unchanged, so the return
    // value is what tells the caller.
    if (!CheckLockFile())
        return false;
    int lock = 0;
    Ok(m_engine->WriteProject(writeFlag, path, lock));
    lockStatus = lock;
    if (showMessages && (status != 0 || lockStatus != kNotLocked))
        Show("Could not write project file " + path + "\nLock Status: " + GetLockStatusText(), MB_OK);
    return status == 0;
}

bool CTMProjectFile::CompressProject(bool showMessages)
{
    m_engine->SetUserSettings(1, 0);
    const int compressed = m_engine->CompressProject();
    // Runs even after a failed compression, so the setting does not stay at 0. The compression
    // error takes precedence over one from this call.
    const int restored = m_engine->SetUserSettings(1, 1);
    status = compressed != kOk ? compressed : restored;
    if (status != kOk) {
        if (showMessages)
            Show("Could not compress current project", MB_OK);
        return false;
    }
    return true;
}

std::string CTMProjectFile::LockStatusText(int code)
{
    switch (code) {
    case 1: return "Not locked";
    case 2: return "Lock file cannot be opened";
    case 3: return "Locked by local user";
    case 4: return "Locked by another user";
    case 5: return "Temporarily locked for reading by another process";
    case 6: return "Temporarily locked for writing by another process";
    default: return "No lock status information available";
    }
}

std::string CTMProjectFile::GetLockStatusText() const { return LockStatusText(lockStatus); }

bool CTMProjectFile::IsDirty() const { return m_engine->IsDirty(); }

void CTMProjectFile::SetDirty(bool flag) { m_engine->SetDirty(flag); }

// The folder keeps its trailing separator: "C:/jobs/a.pro" gives "C:/jobs/" and "C:a.pro" gives
// "C:". A bare file name is returned whole.
std::string CTMProjectFile::GetProjectPath(bool folderOnly) const
{
    if (!folderOnly)
        return path;
    auto at = path.find_last_of("/\\");
    if (at == std::string::npos)
        at = path.find_last_of(':');
    return at == std::string::npos ? path : path.substr(0, at + 1);
}

void CTMProjectFile::SetProjectPath(const std::string& newPath) { path = newPath.substr(0, 255); }

std::int32_t CTMProjectFile::GetObjectCount() const { return m_engine->ObjectCount(); }

std::int32_t CTMProjectFile::GetMaxObjects()
{
    std::array<std::int32_t, 3> limits{};
    Ok(m_engine->GetObjectLimits(limits));
    return limits[0];
}

// The engine takes all three limits together, so the current ones are read first and only the
// first is replaced. If that read fails, nothing is set.
void CTMProjectFile::SetMaxObjects(std::int32_t n)
{
    std::array<std::int32_t, 3> limits{};
    if (Ok(m_engine->GetObjectLimits(limits)))
        Ok(m_engine->SetObjectLimits(1, {n, limits[1], limits[2]}));
}

// The engine's integer holds the version times 100: 570 gives 5 + 0.70 = 5.70, and 705 gives 7.05.
float CTMProjectFile::GetVersion(bool engine) const
{
    const int v = m_engine->Version(engine);
    return static_cast<float>(v / 100) + static_cast<float>(v % 100) / 100.0f;
}

// Reads from the file at path, not from the open engine. The output is zeroed first, so a failure
// leaves zeros and the code in status.
void CTMProjectFile::ReadProjectHeader(ProjectHeader& out)
{
    out = {};
    int version = 0;
    std::int32_t a = 0, b = 0;
    if (Ok(Engine::ReadProjectHeader(path, version, a, b))) {
        out.version = static_cast<float>(version / 100) + static_cast<float>(version % 100) / 100.0f;
        out.value1 = a;
        out.value2 = b;
    }
}

bool CTMProjectFile::SetView(std::int32_t newView)
{
    if (newView < 0 || newView >= kViewCount)
        return false;
    view = newView;
    return true;
}

std::string CTMProjectFile::GetUnitName()
{
    UnitSettings units;
    Ok(m_engine->GetUnitSettings(units));
    if (units.factor == 1.0)
        return "Meters";
    // These are exact comparisons: the international foot, then the US survey foot at two
    // precisions. A factor rounded differently is reported as "User-Defined".
    if (units.factor == 0.3048 || units.factor == 0.304800609601 || units.factor == 0.304800609601219)
        return "Feet";
    return "User-Defined";
}

// Reads the settings before writing them back, so the other unit fields survive.
void CTMProjectFile::SetUnitFactor(double factor)
{
    UnitSettings units;
    if (!Ok(m_engine->GetUnitSettings(units)))
        return;
    units.factor = factor;
    units.letter = factor == 1.0 ? 'M' : 'E';
    Ok(m_engine->SetUnitSettings(units));
}

bool CTMProjectFile::LoadAttributeDefinitions(bool use)
{
    if (!use) {
        attributeDefinitionsLoaded = false;
        return false;
    }
    const std::string file = GetProgramFolder(true) + kAttributeDefinitionFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Show("Could not find attribute definition file " + file +
                 "\nThis file should be located in the Velmo program folder",
             MB_OK);
        attributeDefinitionsLoaded = false;
        return false;
    }
    // The project stays open without attributes, as without the file.
    if (m_engine->LoadAttributeDefinitions(file) != kOk) {
        Show("Could not read attribute definition file " + m_engine->LastFileError(), MB_OK);
        attributeDefinitionsLoaded = false;
        return false;
    }
    const int count = m_engine->AttributeDefinitionCount();
    // Slot k will hold the engine's index of the set called names[k], or -1 if absent. Resetting
    // first stops indices from an earlier load from lingering.
    attributeSets.fill(-1);
    static const char* const names[6] = {"Point", "Line", "PointTML", "LineTML", "Comments", "HyperLink"};
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (m_engine->AttributeSetName(i, name) != kOk)
            continue;
        for (int k = 0; k < 6; ++k)
            if (name == names[k])
                attributeSets[static_cast<std::size_t>(k)] = i;
    }
    const auto found = [&](int k) { return attributeSets[static_cast<std::size_t>(k)] >= 0; };
    // One complete pair is enough: "Point" with "Line" counts as loaded, but "Point" with
    // "LineTML" alone does not.
    attributeDefinitionsLoaded = (found(0) && found(1)) || (found(2) && found(3)) || (found(4) && found(5));
    return attributeDefinitionsLoaded;
}

// True means carry on. A missing file or unreadable size passes silently, as does exactly 2621440
// bytes; one byte more asks the user, with Cancel as the default button.
bool CTMProjectFile::CheckFileSize(const std::string& filePath)
{
    std::error_code ec;
    if (!std::filesystem::exists(filePath, ec))
        return true;
    const auto size = std::filesystem::file_size(filePath, ec);
    if (ec || size <= kRecommendedLineDatabaseSize)
        return true;
    return ShowMessage("The filesize of the selected linedatabase file " + filePath +
                           "\nis larger than the recommended maximum filesize (2.5 MB)\nSelect OK if you want to "
                           "continue...",
                       "Terrain model", MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) == IDOK;
}

std::string CTMProjectFile::GetProgramFolder(bool withSeparator)
{
    std::string folder = TerrainProgramFolder();
    // "/opt/tm//" is cut to "/opt/tm", so adding the separator gives exactly one. The size test
    // keeps a lone "/" from becoming empty.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return withSeparator ? folder + "/" : folder;
}

// Compares the result directly instead of using Ok, so a validity query leaves status untouched.
bool CTMProjectFile::IsValidRecord(std::int32_t record) const { return m_engine->IsValidRecord(record) == kOk; }

bool CTMProjectFile::IsValidPoint(std::int32_t number) const { return m_engine->IsValidPoint(number) == kOk; }

// Names are appended without clearing the vector, so reusing one accumulates entries.
void CTMProjectFile::GetImageNames(std::vector<std::string>& names) const
{
    for (const std::string& image : m_engine->Images())
        names.push_back(image);
}

// The image is attached to the current view, so call SetView beforehand to target another one.
bool CTMProjectFile::AddImage(const std::string& imagePath, double a, double b, double c, double d)
{
    return Ok(m_engine->AddImage(view, {a, b, c, d}, imagePath.substr(0, 255)));
}

}  // namespace Zel::terrain
