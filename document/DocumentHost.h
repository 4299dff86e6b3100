#pragma once
// What the document takes from its surroundings: the clock, facts about the
// host program, file choices, the database lock, the leap-second table, the
// project, the geodesy services not built into the core, the editors the
// launchers run and the driver warning dialog. The Qt program supplies its
// own; tests script them. Messages go through Zel::ShowMessage.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "document/GeodesyHooks.h"
#include "foundation/text/ZelTime.h"
#include "platform/FileLock.h"

namespace Zel::Doc {

class IGeodeticEditors;
class IItemEditors;
class ISystemEditors;

// The current UTC time.
class IClock {
public:
    virtual ~IClock() = default;
    virtual SYSTEMTIME NowUtc() const = 0;
};
class SystemClock : public IClock {
public:
    SYSTEMTIME NowUtc() const override { return GetCurrentUtcSystemTime(); }
};

// Version texts and the operating-system record stamped into a template.
class IHostFacts {
public:
    static constexpr std::size_t kOsRecordSize = 156;
    virtual ~IHostFacts() = default;
    virtual std::string ApplicationName() const { return "Tamsora"; }
    virtual std::string ProductVersion() const = 0;
    virtual std::string FileVersion() const = 0;
    // The 156-byte version record of the running system.
    virtual std::array<std::uint8_t, kOsRecordSize> OsVersionRecord() const = 0;
};
// The build's version and a record filled from uname().
class BuildHostFacts : public IHostFacts {
public:
    std::string ProductVersion() const override;
    std::string FileVersion() const override;
    std::array<std::uint8_t, kOsRecordSize> OsVersionRecord() const override;
};

// File choices; an empty result means Cancel.
class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // A new database to create; an existing file is offered only after the
    // chooser confirmed that it may be replaced.
    virtual std::optional<std::string> ChooseNewDatabase(const std::string& initialName) = 0;
    // The target of Save As.
    virtual std::optional<std::string> ChooseSaveAsTarget(const std::string& initialName) = 0;
};
class NoFileChooser : public IFileChooser {
public:
    std::optional<std::string> ChooseNewDatabase(const std::string&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveAsTarget(const std::string&) override { return std::nullopt; }
};

// The lock that tells other instances that a database is in use. Never waits.
class IDatabaseLock {
public:
    virtual ~IDatabaseLock() = default;
    // Releases a lock held, then tries to lock `path`; false when another holds it.
    virtual bool TryLock(const std::string& path) = 0;
    virtual void Release() = 0;
    virtual bool IsHeld() const = 0;
    // Releases a lock held, then marks `path` as viewed read-only: a mark that
    // keeps nobody from locking it, so that its writer can say who reads it.
    virtual void Watch(const std::string& /*path*/) {}
    // Who views `path` read-only elsewhere; empty when nobody does.
    virtual std::string ViewerElsewhere(const std::string& /*path*/) const { return {}; }
    // The holder that the label of `path` names while no lock of this machine
    // shows it (a holder on another machine); empty when there is none.
    virtual std::string LabelOnlyHolder(const std::string& /*path*/) const { return {}; }
    // Who holds `path` when another program does (after a failed TryLock, or for a
    // file this lock does not hold); empty when nobody else does.
    virtual std::string HolderElsewhere(const std::string& /*path*/) const { return {}; }
    // A problem of the lock's own folder met by the last TryLock (the lock was
    // still taken on the file itself), given once: empty when there was none or
    // it was given before.
    virtual std::string NewFolderProblem() { return {}; }
    // A save that renames a new file over the held one: `fd` is that file; it
    // is locked before the rename and held instead of the old one after it.
    virtual bool LockReplacement(int /*fd*/) { return true; }
    virtual void AdoptReplacement(int fd);
};
// Two locks together: an advisory lock on the database file itself, which
// every instance on every machine sharing the folder sees, as do programs that
// lock it with flock or lockf (platform/FileLock.h, with a label beside the
// file naming the holder); and a flock on a lock file in this session's runtime
// folder named after the canonical path, for the programs of this session.
// Either held elsewhere makes the database held. A runtime folder that cannot
// be used is a FolderProblem, not a held database; a lock file is removed when
// its lock is released. The kernel drops both when the process ends.
class FileDatabaseLock : public IDatabaseLock {
public:
    FileDatabaseLock() = default;
    ~FileDatabaseLock() override;
    FileDatabaseLock(const FileDatabaseLock&) = delete;
    FileDatabaseLock& operator=(const FileDatabaseLock&) = delete;
    bool TryLock(const std::string& path) override;
    void Release() override;
    bool IsHeld() const override { return m_fd >= 0 || m_file.IsHeld(); }
    void Watch(const std::string& path) override;
    std::string ViewerElsewhere(const std::string& path) const override;
    std::string LabelOnlyHolder(const std::string& path) const override;
    std::string HolderElsewhere(const std::string& path) const override;
    std::string NewFolderProblem() override;
    bool LockReplacement(int fd) override;
    void AdoptReplacement(int fd) override;
    // The lock file used for a database path.
    static std::string LockFilePath(const std::string& databasePath);

private:
    // Takes the runtime folder's lock; false when another holds it.
    bool TakeSessionLock(const std::string& path);

    int m_fd = -1;
    std::string m_lockFile;
    Zel::FileLock m_file;
    Zel::FileViewerMark m_viewer;
    std::string m_folderProblem;
    std::string m_folderProblemSaid;
};

// The leap-second table.
class ILeapSeconds {
public:
    virtual ~ILeapSeconds() = default;
    // GPS minus UTC at `utc`; false when the table has no entry for it.
    virtual bool Lookup(const SYSTEMTIME& utc, std::int32_t& seconds, SYSTEMTIME& entryTime) const = 0;
};
// The shipped utc2gps.xml.
class TableLeapSeconds : public ILeapSeconds {
public:
    bool Lookup(const SYSTEMTIME& utc, std::int32_t& seconds, SYSTEMTIME& entryTime) const override;
};

// The current project as the document needs it.
class IProject {
public:
    virtual ~IProject() = default;
    virtual std::string Name() const { return {}; }
    virtual std::string CrsWkt() const { return {}; }
    virtual std::string CurrentDatabasePath() const { return {}; }
    // The broadcast's parameter after a save of the project's current database
    // while the legacy geodetic configuration is in use.
    static constexpr std::uint32_t kLegacyGeodeticSaved = 3;
    // Tells the suite that the project's settings changed (the settings broadcast).
    virtual void BroadcastSettings(std::uint32_t /*parameter*/) {}
};

// The driver warning dialog: shows the problems and returns IDOK ("Yes, fix
// now") or IDCANCEL ("No, quit"). Without a dialog nobody can answer: quit.
class IDriverWarningDialog {
public:
    virtual ~IDriverWarningDialog() = default;
    virtual int Show(const std::string& warnings);
};

// How far a long task of the document (the open of a template) has come, for a view to show.
// Begin and End bracket the task; Step says that `done` of its `total` steps are behind it.
// Steps outside a Begin and its End (a new template's passes) are not part of a task.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void Begin() {}
    virtual void Step(int /*done*/, int /*total*/) {}
    virtual void End() {}
};

// Everything together; a member left null gets its default.
struct DocumentHost {
    std::shared_ptr<IClock> clock;
    std::shared_ptr<IHostFacts> facts;
    std::shared_ptr<IFileChooser> files;
    std::shared_ptr<IDatabaseLock> lock;
    std::shared_ptr<ILeapSeconds> leapSeconds;
    std::shared_ptr<IProject> project;
    std::shared_ptr<IGeodesyServices> geodesy;
    std::shared_ptr<IDriverWarningDialog> driverWarnings;
    std::shared_ptr<IGeodeticEditors> geodeticEditors;
    std::shared_ptr<ISystemEditors> systemEditors;
    std::shared_ptr<IItemEditors> itemEditors;
    std::shared_ptr<IProgress> progress;
    // Where the driver catalogue is read from; empty: the catalogue's own search.
    std::string driverCataloguePath;

    // Fills every null member with its default.
    void Complete();
};

}  // namespace Zel::Doc
