/*
 * Collects the systems that share a reference system's driver program and connection, then the
 * drivers of that program that could still be added. The finder's constructor does all the work
 * and writes into the caller's relations object. Existing items come first, in item order,
 * followed by addable drivers, so counting and indexing by kind only filter one vector.
 */
#include "app/document/SystemRelations.h"

#include <algorithm>

#include "database/codesets/TypeCodes.h"
#include "foundation/text/StringFunctions.h"
#include "systems/drivers/DriversIO.h"

namespace {

constexpr std::int32_t kNetworkDriver = 2;

// The index counts 32-bit words, so word 2 is read at byte offset 8.
std::int32_t Word(const sSysEntry& s, int word) { return s.GetInt32(static_cast<std::size_t>(word) * 4); }

// Same non-zero I/O kind and port; network drivers also need the same
// network I/O kind and, for kinds 1 and 6, the same address word.
bool SameConnection(const sSysEntry& a, const sSysEntry& b, const CDriversIO& drivers)
{
    const std::int32_t kind = drivers.GetDriverType(a.DriverId());
    if (kind == 0 || kind != drivers.GetDriverType(b.DriverId()) || a.Port() != b.Port())
        return false;
    if (kind != kNetworkDriver)
        return true;
    const std::int32_t network = drivers.GetWinsocketSwitch(a.DriverId());
    if (network != drivers.GetWinsocketSwitch(b.DriverId()))
        return false;
    if (network == 1 || network == 6)
        return Word(a, 2) == Word(b, 2);
    // Kind 3 matches on kind and port alone; two systems that are both of kind 2, for example, are
    // unrelated.
    return network == 3;
}

} // namespace

// Leaves pendingSystemType and pendingFlag as they were.
void CSystemRelations::Reset()
{
    reference = sSysEntry{};
    entries.clear();
}

bool CSystemRelations::IsOfKind(const CRelatedSystem& entry, int kind)
{
    switch (kind) {
    case kindAll: return true;
    case kindAddable: return entry.itemIndex == -1;
    case kindExisting: return entry.itemIndex != -1;
    default: return false;
    }
}

int CSystemRelations::CountRelatedSystems(int kind) const
{
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [kind](const CRelatedSystem& e) { return IsOfKind(e, kind); }));
}

const CRelatedSystem* CSystemRelations::GetRelated(int n, int kind) const
{
    // n counts down only on entries of the wanted kind, because the kind is tested first. The
    // result points into entries, so changing that vector can invalidate it.
    for (const CRelatedSystem& e : entries)
        if (IsOfKind(e, kind) && n-- == 0)
            return &e;
    return nullptr;
}

CSystemRelationsFinder::CSystemRelationsFinder(CSystemRelations& relations, const sSysEntry& reference,
                                               const CItemDataArray& items, const CDriversIO& drivers)
{
    relations.Reset();
    relations.reference = reference;
    const std::string program = drivers.GetExecutableAndArguments(reference.DriverId());
    bool hasTimeSync = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const sItemData& item = items[i];
        if (!item.IsSystemItem())
            continue;
        // Noted before the filters below, so a time synchronization item counts even when it runs
        // another program or connection.
        hasTimeSync = hasTimeSync || item.sys.SystemType() == stTimeSynchronization;
        if (item.sys.SystemId() == reference.SystemId() || program.empty())
            continue;
        if (!StringsEqual(drivers.GetExecutableAndArguments(item.sys.DriverId()), program, true))
            continue;
        if (SameConnection(reference, item.sys, drivers))
            relations.entries.push_back({item.sys, static_cast<std::int32_t>(i)});
    }
    for (std::int32_t driver : drivers.FindDriversWithSameExecutable(reference.DriverId())) {
        // Addable entries are searched too, so a driver listed twice is added once. An item
        // rejected above for its connection does not make its driver used.
        const bool used = std::any_of(relations.entries.begin(), relations.entries.end(),
                                      [driver](const CRelatedSystem& e) { return e.record.DriverId() == driver; });
        // The system type is the driver id without its last four digits: 20013 gives 2.
        const std::int32_t systemType = driver / 10000;
        if (used || (systemType == stTimeSynchronization && hasTimeSync))
            continue;
        CRelatedSystem addable;
        addable.record.SetSystemType(systemType);
        addable.record.SetDriverId(driver);
        relations.entries.push_back(addable);
    }
}
