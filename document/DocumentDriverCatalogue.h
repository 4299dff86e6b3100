/*
 * Adapts a CDriversIO to the driver catalogue interface: each question goes straight through, and
 * nothing is cached or changed on the way.
 */
#pragma once
// The document's driver catalogue in the terms the database's system
// relations ask it.
#include "database/codesets/DriverCatalogue.h"
#include "systems/drivers/DriversIO.h"

class DocumentDriverCatalogue : public IDriverCatalogue {
public:
    explicit DocumentDriverCatalogue(const CDriversIO& drivers) : m_io(drivers) {}
    std::string GetDescription(std::int32_t id) const override { return m_io.GetDescription(id); }
    std::string GetExecutableAndArguments(std::int32_t id) const override { return m_io.GetExecutableAndArguments(id); }
    std::vector<std::int32_t> FindDriversWithSameExecutable(std::int32_t id) const override
    {
        return m_io.FindDriversWithSameExecutable(id);
    }
    std::int32_t GetWinsocketSwitch(std::int32_t id) const override { return m_io.GetWinsocketSwitch(id); }
    // The interface's I/O kind is the driver type, passed on unconverted.
    std::int32_t GetIoKind(std::int32_t id) const override { return m_io.GetDriverType(id); }

private:
    // Not owned: the CDriversIO given to the constructor must outlive this object.
    const CDriversIO& m_io;
};
