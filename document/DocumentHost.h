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
#include "document/SystemEditors.h"
#include "database/records/HisList.h"

namespace Zel::Doc {

class IGeodeticEditors;
class IItemEditors;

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
};
// flock on a lock file in the runtime folder named after the canonical path
// of the database; the kernel drops it when the process ends. Two locks of one
// process on the same database also exclude each other.
class FileDatabaseLock : public IDatabaseLock {
public:
    FileDatabaseLock() = default;
    ~FileDatabaseLock() override;
    FileDatabaseLock(const FileDatabaseLock&) = delete;
    FileDatabaseLock& operator=(const FileDatabaseLock&) = delete;
    bool TryLock(const std::string& path) override;
    void Release() override;
    bool IsHeld() const override { return m_fd >= 0; }
    // The lock file used for a database path.
    static std::string LockFilePath(const std::string& databasePath);

private:
    int m_fd = -1;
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
    // Where the driver catalogue is read from; empty: the catalogue's own search.
    std::string driverCataloguePath;

    // Fills every null member with its default.
    void Complete();
};

}  // namespace Zel::Doc
