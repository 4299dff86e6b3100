#pragma once
// The suite's view of the current survey project: the project settings file
// (".zcn"), the project's folders per kind of file, file-dialog filters, number
// formats and the settings the suite's programs share through that file. With its
// watcher on, it reloads the file whenever the session event
// "Console_Global_Settings" is set.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CIpcEvent;

class CProjectSettings {
public:
    static constexpr int kVersion = 11;
    static constexpr int kGroups = 5;
    static constexpr int kEntriesPerGroup = 7;
    static constexpr std::size_t kTextWidth = 260;
    static constexpr std::size_t kDescriptionWidth = 2048;
    static constexpr std::uint32_t kDataRootKinds = 0x01F880FF;

    struct RangeEntry {
        std::int32_t selector = 0;
        double low = 0.0;
        double high = 0.0;
        std::string text;  // UTF-8, at most 259 bytes in the file's code page
    };

    // The settings the file stores, I1..I13, F1, F2 and the texts.
    struct Stored {
        std::array<std::int32_t, 13> i{};  // i[0] is I1 ... i[12] is I13
        std::int32_t f1 = 1;
        std::int32_t f2 = 1;
        std::string t1, t2, t3;  // t1: the current database's file name
        std::array<std::array<RangeEntry, kEntriesPerGroup>, kGroups> ranges{};
        std::string surveyType;
        std::string description;
    };

    // Reads the settings file path from the settings provider ("ProjectSettingsFile 9"
    // in mode 0, "Project\Last Project" in mode 1; a file given to the process,
    // ProjectSettingsFileOverride, in place of either), loads it and, with
    // `startWatcher`, starts the watcher.
    CProjectSettings(int startWatcher = 1, int mode = 0);
    // Copies the stored settings of `other` without reading any file.
    CProjectSettings(const CProjectSettings& other, int startWatcher, int mode);
    ~CProjectSettings();
    CProjectSettings(const CProjectSettings&) = delete;
    CProjectSettings& operator=(const CProjectSettings&) = delete;

    std::string GetFolderPath(std::uint32_t kind, bool trailingSeparator) const;
    static std::string GetSubFolderName(std::uint32_t kind);
    static std::string GetFileExtension(std::uint32_t kind);
    static std::string GetFileKindDescription(std::uint32_t kind);
    static std::string GetFileFilter(std::uint32_t kind);
    static std::string GetFileDialogFilter(std::uint32_t kind, bool nulSeparated);

    std::string GetProjectFolder() const;
    // The project's name: the last folder name of the project folder; empty without one.
    std::string GetProjectName() const;
    // The project's current database: the database file name the settings keep (T1) in
    // the project's Database folder; empty when they name none or there is no project.
    std::string GetCurrentDatabasePath() const;
    // Names the current database (a file name in the Database folder; a path is cut to
    // its file name) for the next Store.
    void SetCurrentDatabaseName(const std::string& fileName);
    std::string GetDataRoot() const;
    std::string GetPrecisionFormat(int decimals) const;
    std::string GetWidthPrecisionFormat(int width, int decimals) const;

    // Loads the current settings file; 1 on success, 0 on failure (errors are shown
    // only when report errors is on).
    int LoadZcnFileChecked();
    // Loads `path` (the current settings file when null); throws Zel::FileException
    // or Zel::CArchiveException on failure.
    int Load(const char* path, bool forceCurrent = false);
    // Writes the settings to `path` (replacing the file only when the write succeeded).
    void Store(const std::string& path);

    std::string GetMetadataFilePath(const char* path, bool inFolder) const;
    bool ReadMetadata(const std::string& path);
    bool WriteMetadata(const std::string& path);

    void Reset(int keepStored);

    static std::string GetFolderOfPath(const std::string& path, bool withoutSeparator);
    static std::string ExtractFileName(const std::string& path, bool withoutExtension);

    // Accessors. A watcher may reload at any time: use Snapshot() for a consistent copy.
    Stored Snapshot() const;
    int Decimals() const;
    std::string GetSettingsFilePath() const;
    std::string GetUserName() const;
    std::string GetCrsWkt() const;
    std::string GetJobNumber() const;
    int GetFileState() const;
    void SetReportErrors(int on) { m_reportErrors = on; }
    bool IsWatching() const { return m_watcher.joinable(); }

    // The file state: 1 current version or nothing read, 2 older version, 3 forced or written.
    enum FileState { stateCurrent = 1, stateOlder = 2, stateForced = 3 };

private:
    void ReadBody(const std::uint8_t* data, std::size_t size, const std::string& path, bool forceCurrent);
    void StartWatcher(int start);
    void StopWatcher();
    void WatcherLoop();
    static std::uint32_t DefaultMask(int mode);

    mutable std::recursive_mutex m_mutex;
    std::unique_ptr<CIpcEvent> m_sharedEvent;
    int m_stopFd = -1;
    std::thread m_watcher;
    int m_mode = 0;

    Stored m_stored;
    std::string m_userName;
    std::string m_spare;
    std::string m_projectFolder;
    std::string m_settingsFileTitle;
    std::string m_dataRoot;
    std::string m_s2;
    std::string m_s3;
    std::uint32_t m_folderKindMask = 0;
    std::string m_settingsFilePath;
    std::string m_crsWkt;
    std::array<std::uint8_t, 16> m_projectTag{};
    std::string m_jobNumber;
    int m_reportErrors = 0;
    int m_fileState = stateCurrent;
};
