#pragma once
// Every list of a database (DatabaseLists), a complete database in memory
// (CZELContainer: the database object with those lists) and a collection of them
// in recording order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/file/DatabaseLists.h"
#include "database/file/ZelDatabase.h"

// Selection flags of CZELContainer::ReadSelected.
enum ContainerReadFlags : std::uint32_t {
    containerCoreLists = 0x10,
    containerDerived = 0x20,
    containerAdjustments = 0x100,
    containerFilters = 0x200,
    containerOthers = 0x400,
};

class CZELContainer : public DatabaseLists {
public:
    CZELContainer();
    ~CZELContainer();
    CZELContainer(const CZELContainer&) = delete;
    CZELContainer& operator=(const CZELContainer&) = delete;

    bool OpenFile(const std::string& name);
    bool ReadSummary(const std::string& name, std::uint32_t flags);
    bool ReadSelected(const std::string& name, std::uint32_t flags);
    bool Load(const std::string& name, bool clearFirst);
    bool Save(const std::string& name, bool clearAfterwards);

    CZELDatabase database;
    // How OpenFile opens the file.
    DatabaseAccess access = DatabaseAccess::read;
    DatabaseReport report = DatabaseReport::quiet;
    // Asked before an older database is read in (see DatabaseReadOptions).
    DatabaseConfirmation confirm;
};

class CZELContainerCollection {
public:
    CZELContainerCollection() = default;
    virtual ~CZELContainerCollection() { Clear(); }

    // Reads every file; keeps those with a recording entry (and, with `sameTemplate`,
    // the same save time as the first file with one) in order of their recording end.
    // With DatabaseAccess::write the kept files are left open for writing.
    bool Open(const std::vector<std::string>& names, DatabaseAccess access, bool sameTemplate, std::uint32_t flags);
    void Clear();
    bool GetStartTime(SYSTEMTIME& time) const;

    std::size_t GetCount() const { return m_containers.size(); }
    CZELContainer& operator[](std::size_t i) { return *m_containers[i]; }
    const CZELContainer& operator[](std::size_t i) const { return *m_containers[i]; }
    const std::vector<std::string>& RejectedNames() const { return m_rejected; }
    // Why each of RejectedNames was left out, in the same order.
    const std::vector<std::string>& RejectionReasons() const { return m_reasons; }

private:
    std::vector<std::unique_ptr<CZELContainer>> m_containers;
    std::vector<std::string> m_rejected;
    std::vector<std::string> m_reasons;
};
