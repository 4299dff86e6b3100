/*
 * Looks drivers up by id with a linear search through the in-memory entries; an id not held gives
 * a fixed fallback rather than an error.
 */
#include "database/codesets/DriverCatalogue.h"

#include "database/codesets/TypeCodes.h"

// The first of duplicate ids wins; the pointer goes stale when entries reallocates.
const DriverCatalogueEntry* CDriverCatalogue::Find(std::int32_t id) const
{
    for (const auto& e : entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

std::string CDriverCatalogue::GetDescription(std::int32_t id) const
{
    const auto* e = Find(id);
    return e ? e->description : std::string();
}

std::string CDriverCatalogue::GetExecutableAndArguments(std::int32_t id) const
{
    const auto* e = Find(id);
    return e ? e->executableAndArguments : std::string();
}

std::vector<std::int32_t> CDriverCatalogue::FindDriversWithSameExecutable(std::int32_t id) const
{
    std::vector<std::int32_t> ids;
    const auto* self = Find(id);
    if (!self)
        return ids;
    // The driver itself drops out because its system type equals its own.
    for (const auto& e : entries)
        if (SystemTypeOfDriver(e.id) != SystemTypeOfDriver(id) &&
            e.executableAndArguments == self->executableAndArguments)
            ids.push_back(e.id);
    return ids;
}

std::int32_t CDriverCatalogue::GetWinsocketSwitch(std::int32_t id) const
{
    const auto* e = Find(id);
    return e ? e->winsocketSwitch : 0;
}

std::int32_t CDriverCatalogue::GetIoKind(std::int32_t id) const
{
    const auto* e = Find(id);
    // 3 differs from 0, the default of a held entry.
    return e ? e->ioKind : 3;
}
