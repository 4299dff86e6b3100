/*
 * Works out which systems of a template share a driver program and connection with a given one,
 * and carries an edit over to them. The finder fills a CSystemRelations when constructed: first
 * the linked systems found among the items, then free slots for drivers of the same program that
 * no related system uses. The comparison turns two records into a mask of difference groups, and
 * the copy takes the same mask, so the two must agree on the fields of each group.
 * PassEditToRelatedSystems joins these steps and prompts the user before it writes.
 */
#include "database/items/SystemRelations.h"

#include <algorithm>
#include <map>

#include <boost/algorithm/string/predicate.hpp>

#include "database/codesets/TypeCodes.h"
#include "database/items/ItemSearch.h"
#include "database/codesets/DriverCatalogue.h"
#include "foundation/text/StringFunctions.h"
#include "platform/Prompt.h"

using O = sSysEntry::Offset;

namespace {
// A linked system and a free slot are told apart by itemIndex alone. A kind outside 1 to 3 matches
// nothing.
bool KindMatches(const CRelatedSystem& r, int kind)
{
    return kind == 1 || (kind == 2 && r.itemIndex == -1) || (kind == 3 && r.itemIndex != -1);
}
std::int32_t I(const sSysEntry& s, std::size_t o) { return s.GetInt32(o); }
}  // namespace

void CSystemRelations::Reset()
{
    system = sSysEntry{};
    related.clear();
}

std::int32_t CSystemRelations::CountRelatedSystems(int kind) const
{
    if (kind < 1 || kind > 3)
        return 0;
    return static_cast<std::int32_t>(
        std::count_if(related.begin(), related.end(), [kind](const auto& r) { return KindMatches(r, kind); }));
}

const CRelatedSystem* CSystemRelations::GetRelatedSystem(int n, int kind) const
{
    // n is decremented only for entries of the wanted kind, since && stops before it otherwise.
    // With entries linked, free, linked, asking for n = 1 of kind 3 returns the third. A negative
    // n never reaches zero and gives nullptr.
    for (const auto& r : related)
        if (KindMatches(r, kind) && n-- == 0)
            return &r;
    return nullptr;
}

std::vector<std::int32_t> CSystemRelations::GetFreeSlotDriverIds() const
{
    std::vector<std::int32_t> ids;
    for (const auto& r : related)
        if (r.itemIndex == -1)
            ids.push_back(r.record.DriverId());
    return ids;
}

// Returns a copy, and a default entry when there is no free slot. Both have itemIndex -1, so the
// index does not tell a caller which it got.
CRelatedSystem CSystemRelations::GetFirstFreeSlot() const
{
    const CRelatedSystem* r = GetRelatedSystem(0, 2);
    return r ? *r : CRelatedSystem{};
}

bool CSystemRelations::HasFreeSlotOfType(std::int32_t systemType) const
{
    return std::any_of(related.begin(), related.end(), [systemType](const auto& r) {
        return r.itemIndex == -1 && r.record.SystemType() == systemType;
    });
}

// Both drivers must have the same non-zero I/O kind and both records the same port. For kinds
// other than 2 that is enough. Kind 2 also needs equal winsocket switches: 3 asks for nothing
// more, 1 and 6 ask for an equal first I/O parameter, and other values are never related.
bool IsRelatedSystem(const sSysEntry& a, const sSysEntry& b, const IDriverCatalogue& catalogue)
{
    const std::int32_t kindA = catalogue.GetIoKind(a.DriverId()), kindB = catalogue.GetIoKind(b.DriverId());
    if (kindA != kindB || kindA == 0 || a.Port() != b.Port())
        return false;
    if (kindA != 2)
        return true;
    const std::int32_t sw = catalogue.GetWinsocketSwitch(a.DriverId());
    if (sw != catalogue.GetWinsocketSwitch(b.DriverId()))
        return false;
    if (sw == 3)
        return true;
    if (sw == 1 || sw == 6)
        return a.IoParam(0) == b.IoParam(0);
    return false;
}

// Each group sets one bit, so a mask of 0 means that none of the compared fields differ. Latency 0
// changed to 5 with all else equal gives 0x20.
std::uint32_t CompareSystemRecords(const sSysEntry& a, const sSysEntry& b)
{
    std::uint32_t mask = 0;
    auto differ = [&](std::initializer_list<std::size_t> offsets) {
        return std::any_of(offsets.begin(), offsets.end(), [&](std::size_t o) { return I(a, o) != I(b, o); });
    };
    constexpr std::size_t kWord = 4;
    if (differ({O::OffSystemType, O::OffSystemId, O::OffSystemKeys, O::OffSystemKeys + kWord,
                O::OffSystemKeys + 2 * kWord}))
        mask |= groupIdentity;
    if (differ({O::OffDriverId}))
        mask |= groupDriver;
    if (differ({O::OffPort}))
        mask |= groupPort;
    // The fourth I/O parameter counts only where both records set it.
    constexpr std::size_t kFourth = O::OffIoParams + 3 * kWord;
    // The port is compared here as well as in its own group, so a changed port sets both bits: 0x4
    // and 0x8 together, 0xC. A fourth parameter of -1 on either side is no difference: -1 against
    // 7 leaves the bit clear, 3 against 7 sets it.
    if (differ({O::OffIoParams, O::OffIoParams + kWord, O::OffIoParams + 2 * kWord, O::OffPort}) ||
        (I(a, kFourth) != -1 && I(b, kFourth) != -1 && I(a, kFourth) != I(b, kFourth)))
        mask |= groupIoParameters;
    if (differ({O::OffTimeTag, O::OffTimeTag + kWord}))
        mask |= groupTimeTag;
    if (a.Latency() != b.Latency())
        mask |= groupLatency;
    if (a.UpdateRate() != b.UpdateRate())
        mask |= groupUpdateRate;
    if (a.RawName() != b.RawName())
        mask |= groupName;
    if (differ({O::OffValue692}))
        mask |= groupValue692;
    // This field is a single byte; reading a word here would draw its neighbours into the
    // comparison.
    if (a.bytes[O::OffFilterSourceIp] != b.bytes[O::OffFilterSourceIp])
        mask |= groupSourceIpFilter;
    return mask;
}

void CopySystemRecordParts(sSysEntry& d, const sSysEntry& s, std::uint32_t mask)
{
    // Whole fields of the same record layout: always inside both records.
    auto copy = [&](std::size_t offset, std::size_t count) {
        // The source range starts at the same offset as the destination, so only bytes of the
        // chosen field change.
        std::copy_n(s.bytes.begin() + static_cast<std::ptrdiff_t>(offset), count,
                    d.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    constexpr std::size_t kWord = 4;
    if (mask & groupIdentity) {
        copy(O::OffSystemType, kWord);
        copy(O::OffSystemId, kWord);
        copy(O::OffSystemKeys, 3 * kWord);
    }
    if (mask & groupDriver)
        copy(O::OffDriverId, kWord);
    if (mask & groupPort)
        copy(O::OffPort, kWord);
    // One run of five words, which relies on the port lying directly behind the four parameters.
    // The fourth parameter is copied too, even where the comparison passed over it.
    if (mask & groupIoParameters)
        copy(O::OffIoParams, 4 * kWord + kWord);  // the four parameters and the port
    if (mask & groupTimeTag)
        copy(O::OffTimeTag, 2 * kWord);
    if (mask & groupLatency)
        copy(O::OffLatency, kWord);
    if (mask & groupUpdateRate)
        copy(O::OffUpdateRate, kWord);
    if (mask & groupName)
        d.SetRawName(s.RawName().substr(0, 75));
    if (mask & groupValue692)
        copy(O::OffValue692, kWord);
    if (mask & groupSourceIpFilter)
        copy(O::OffFilterSourceIp, 1);
}

CSystemRelationsFinder::CSystemRelationsFinder(CSystemRelations& relations, const sSysEntry& system,
                                               const CItemDataArray& items, const IDriverCatalogue& catalogue)
    : m_relations(relations), m_items(items), m_catalogue(catalogue)
{
    // A template that already has a time synchronization system is offered no free slot for a
    // second one.
    m_allowTimeSynchronization = items.FindSystemItemByType(stTimeSynchronization) == nullptr;
    // Reset also clears the system record, so it has to come before the assignment, and the
    // argument must not refer to the record inside relations.
    m_relations.Reset();
    m_relations.system = system;
    Compute();
}

// Appends to the related list without emptying it. The constructor resets the list and then calls
// this once; a further call would add the entries again.
void CSystemRelationsFinder::Compute()
{
    const sSysEntry& r = m_relations.system;
    const std::string executable = m_catalogue.GetExecutableAndArguments(r.DriverId());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const sItemData& item = m_items[i];
        if (!item.IsSystemItem())
            continue;
        // Sharing a connection is not enough: the program and its arguments must be equal too,
        // ignoring case. The id test keeps the system from being listed as related to itself.
        if (IsRelatedSystem(item.sys, r, m_catalogue) &&
            boost::algorithm::iequals(m_catalogue.GetExecutableAndArguments(item.sys.DriverId()), executable) &&
            item.sys.SystemId() != r.SystemId()) {
            CRelatedSystem linked;
            linked.record = item.sys;
            linked.itemIndex = static_cast<std::int32_t>(i);
            m_relations.related.push_back(linked);
        }
    }
    for (std::int32_t driver : m_catalogue.FindDriversWithSameExecutable(r.DriverId())) {
        // Unlike the loop above, this makes no exception for the system's own id, so its stored
        // record can also count as occupying its driver.
        const bool present = std::any_of(m_items.begin(), m_items.end(), [&](const sItemData& item) {
            return item.IsSystemItem() && item.sys.DriverId() == driver && IsRelatedSystem(item.sys, r, m_catalogue);
        });
        if (present || (!m_allowTimeSynchronization && SystemTypeOfDriver(driver) == stTimeSynchronization))
            continue;
        // A slot carries only type and driver, and its itemIndex stays -1, which is what marks it
        // as free.
        CRelatedSystem slot;
        slot.record.SetSystemType(SystemTypeOfDriver(driver));
        slot.record.SetDriverId(driver);
        m_relations.related.push_back(slot);
    }
}

std::string CSystemRelationsFinder::GetListText(int kind) const
{
    std::string text;
    for (const auto& r : m_relations.related)
        if (KindMatches(r, kind) && kind >= 1 && kind <= 3)
            text += FormatString("%s [%s]\n", r.record.Name().c_str(),
                                 m_catalogue.GetDescription(r.record.DriverId()).c_str());
    return text;
}

void CSystemRelationsFinder::GetListLabels(int kind, std::vector<std::string>& labels,
                                           std::vector<std::int32_t>& types) const
{
    // Types are counted over all related entries, whatever kind is asked for. A linked system and
    // a free slot of one type therefore both get the driver description added, even when only one
    // of them is listed.
    std::map<std::int32_t, int> perType;
    for (const auto& r : m_relations.related)
        ++perType[r.record.SystemType()];
    std::vector<std::pair<std::string, std::int32_t>> pairs;
    for (const auto& r : m_relations.related) {
        if (kind < 1 || kind > 3 || !KindMatches(r, kind))
            continue;
        const std::int32_t type = r.record.SystemType();
        std::string label = GetSystemTypeName(type);
        if (perType[type] >= 2)
            label = FormatString("%s [%s]\n", label.c_str(), m_catalogue.GetDescription(r.record.DriverId()).c_str());
        pairs.emplace_back(label, type);
    }
    // Label and type are sorted as pairs so that the two output vectors stay parallel; equal
    // labels keep their order. The results are appended to whatever the vectors already hold.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [label, type] : pairs) {
        labels.push_back(label);
        types.push_back(type);
    }
}

int PassEditToRelatedSystems(CItemDataArray& items, const sSysEntry& before, const sSysEntry& after,
                             const IDriverCatalogue& catalogue)
{
    CSystemRelations relations;
    CSystemRelationsFinder finder(relations, after, items, catalogue);
    if (relations.CountRelatedSystems(3) == 0)
        return 0;
    // The name is left out because each system keeps its own; a mere rename ends with a mask of 0
    // and no prompt.
    const std::uint32_t mask = CompareSystemRecords(before, after) & ~std::uint32_t{groupName};
    // A change of identity or driver stops the whole transfer, including other groups changed in
    // the same edit. Copying those fields would give the related systems this one's type, id or
    // driver.
    if (mask == 0 || (mask & (groupIdentity | groupDriver)))
        return 0;
    const std::string list = finder.GetListText(3);
    auto ask = [&](const char* group) {
        const std::string text = FormatString(
            "Modifications [%s] were made to the system.\n\nDo you want to apply the changes to the related "
            "systems?\n\nRelated systems are:\n%s",
            group, list.c_str());
        return Zel::ShowMessage(text, "", Zel::MB_YESNO | Zel::MB_ICONQUESTION) == Zel::IDYES;
    };
    // A single question covers the whole mask, and the port is tested first because its change
    // also sets the I/O parameter bit. Declining leaves all related systems untouched.
    if (mask & groupPort) {
        if (!ask("Port Number"))
            return 0;
    } else if (mask & groupSourceIpFilter) {
        if (!ask("Filter on source IP"))
            return 0;
    } else {
        // Builds a comma-separated list in the order given here, for example "I/O Parameters,
        // Latency" for mask 0x28.
        std::string groups;
        for (const auto& [bit, name] :
             {std::pair{groupIoParameters, "I/O Parameters"}, std::pair{groupUpdateRate, "Update Rate"},
              std::pair{groupLatency, "Latency"}, std::pair{groupTimeTag, "3rd Party Time tag"}})
            if (mask & bit)
                groups += (groups.empty() ? "" : ", ") + std::string(name);
        Zel::ShowMessage(FormatString("Modifications [%s] were made to the system.\n\nThese changes will be applied "
                                      "to all related systems\n\nRelated systems are:\n%s",
                                      groups.c_str(), list.c_str()),
                         "", Zel::MB_OK | Zel::MB_ICONWARNING);
    }
    int changed = 0;
    for (const auto& r : relations.related) {
        // Skips the free slots, which have no item to write to. The other indices are still valid,
        // as records are overwritten in place and no item is added or removed.
        if (r.itemIndex < 0 || static_cast<std::size_t>(r.itemIndex) >= items.size())
            continue;
        CopySystemRecordParts(items[static_cast<std::size_t>(r.itemIndex)].sys, after, mask);
        ++changed;
    }
    return changed;
}
