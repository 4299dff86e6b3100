#pragma once
// What the database needs of the driver catalogue: descriptions, executables
// and I/O kinds of drivers by id. The systems subsystem's catalogue implements
// this interface; CDriverCatalogue is a small in-memory catalogue.
#include <cstdint>
#include <string>
#include <vector>

class IDriverCatalogue {
public:
    virtual ~IDriverCatalogue() = default;
    // Display name; empty when the id is not held.
    virtual std::string GetDescription(std::int32_t driverId) const = 0;
    // The executable followed by its arguments; empty when the id is not held.
    virtual std::string GetExecutableAndArguments(std::int32_t driverId) const = 0;
    // Ids of drivers of other families (SystemTypeOfDriver differs) with the same executable
    // and arguments, in catalogue order.
    virtual std::vector<std::int32_t> FindDriversWithSameExecutable(std::int32_t driverId) const = 0;
    // 0 when the id is not held.
    virtual std::int32_t GetWinsocketSwitch(std::int32_t driverId) const = 0;
    // 2 for network drivers; 3 when the id is not held.
    virtual std::int32_t GetIoKind(std::int32_t driverId) const = 0;
};

struct DriverCatalogueEntry {
    std::int32_t id = 0;
    std::string description;
    std::string executableAndArguments;
    std::int32_t winsocketSwitch = 0;
    std::int32_t ioKind = 0;
};

class CDriverCatalogue : public IDriverCatalogue {
public:
    std::vector<DriverCatalogueEntry> entries;

    std::string GetDescription(std::int32_t driverId) const override;
    std::string GetExecutableAndArguments(std::int32_t driverId) const override;
    std::vector<std::int32_t> FindDriversWithSameExecutable(std::int32_t driverId) const override;
    std::int32_t GetWinsocketSwitch(std::int32_t driverId) const override;
    std::int32_t GetIoKind(std::int32_t driverId) const override;

private:
    const DriverCatalogueEntry* Find(std::int32_t id) const;
};
