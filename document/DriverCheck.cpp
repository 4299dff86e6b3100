// The check of the set-up's drivers, observations, links and ports before
// the program closes.
#include <optional>
#include <set>
#include <unordered_map>

#include "document/BlockRecords.h"
#include "document/PassLookups.h"
#include "document/PassTools.h"
#include "document/DriverCheck.h"
#include "database/codecs/DredgeSystemRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codesets/TypeCodes.h"
#include "foundation/charset/Charset.h"
#include "foundation/text/StringFunctions.h"
#include "platform/Prompt.h"

using namespace docpass;
using subblockfields::ZeroPaddedRecord;

namespace {

namespace Codecs = Zel::Codecs;

const SysEntryArray::value_type* FindSystem(const SysEntryArray& list, std::int32_t id)
{
    if (id <= 0)
        return nullptr;
    for (const sSysEntry& s : list)
        if (s.SystemId() == id)
            return &s;
    return nullptr;
}

}  // namespace

void DriverCheck::CollectDriverWarnings(std::vector<std::string>& warnings) const
{
    // 1. Dredging settings.
    std::vector<std::vector<std::uint8_t>> settings, heads;
    items.CollectBlocksOfType(settings, Codecs::DredgeMainRecord::kId);
    items.CollectBlocksOfType(heads, Codecs::DredgeProductionRecord::kId);
    if (!settings.empty() || !heads.empty()) {
        SysEntryArray dredges, eventing;
        items.CollectSystemEntriesOf(dredges, stDredging);
        items.CollectSystemEntriesOf(eventing, stEventing);
        std::multiset<std::int32_t> eventIds, observationIds;
        for (const sSysEntry& s : eventing)
            eventIds.insert(s.SystemId());
        std::vector<std::vector<std::uint8_t>> observations;
        items.CollectBlocksOfType(observations, recObservation);
        for (const auto& o : observations)
            observationIds.insert(ZeroPaddedRecord<Codecs::ObservationDefinitionRecord>(o).id);
        auto missing = [&observationIds](std::int32_t id) { return id != 0 && !observationIds.count(id); };
        auto add = [&warnings](const char* format, const sSysEntry& system) {
            warnings.push_back(FormatString(format, system.Name().c_str()));
        };
        for (const auto& bytes : settings) {
            const auto r = ZeroPaddedRecord<Codecs::DredgeMainRecord>(bytes);
            const sSysEntry* system = FindSystem(dredges, r.systemId);
            if (!system)
                continue;
            if (missing(r.backfillObservation))
                add("Dredging System '%s' Back Fill Observation not found", *system);
            if (missing(r.grabSwitchObservation))
                add("Dredging System '%s' Grab Open/Close Observation not found", *system);
            if (missing(r.currentVelocityObservation))
                add("Dredging System '%s' Current Velocity Observation not found", *system);
            if (missing(r.currentDirectionObservation))
                add("Dredging System '%s' Current Direction Observation not found", *system);
            const std::int32_t status = r.statusSource;
            if (status > 0 && !observationIds.count(status))
                add("Dredging System '%s' Status Observation not found", *system);
            else if (status < 0 && !eventIds.count(-status))
                add("Dredging System '%s' Status Eventing System not found", *system);
        }
        using P = Codecs::DredgeProductionRecord;
        static const std::pair<std::int32_t P::*, const char*> kHeadFields[] = {
            {&P::density1, "Dredging System '%s' Mixture Density, Head 1 not found"},
            {&P::velocity1, "Dredging System '%s' Mixture Velocity, Head 1 not found"},
            {&P::pmoValve1, "Dredging System '%s' PMO Observation, Head 1 not found"},
            {&P::density2, "Dredging System '%s' Mixture Density, Head 2 not found"},
            {&P::velocity2, "Dredging System '%s' Mixture Velocity, Head 2 not found"},
            {&P::pmoValve2, "Dredging System '%s' PMO Observation, Head 2 not found"},
        };
        for (const auto& bytes : heads) {
            const auto r = ZeroPaddedRecord<P>(bytes);
            const sSysEntry* system = FindSystem(dredges, r.systemId);
            if (!system)
                continue;
            for (const auto& [field, format] : kHeadFields)
                if (missing(r.*field))
                    add(format, *system);
        }
    }

    // 2. Driver status.
    if (!kept.observationEvents)
        CollectDriverStatusWarnings(warnings);

    // 3. Links.
    std::vector<std::vector<std::uint8_t>> links;
    items.CollectBlocksOfType(links, Codecs::NodeLinkRecord::kId);
    for (const auto& bytes : links) {
        const auto link = ZeroPaddedRecord<Codecs::NodeLinkRecord>(bytes);
        const std::uint8_t* a = items.FindBlockByKeys(recVariableNode, link.node1, -1, -1);
        const std::uint8_t* b = items.FindBlockByKeys(recVariableNode, link.node2, -1, -1);
        if (a && b)
            continue;
        if (a || b) {
            using Codecs::VariableNode;
            const std::uint8_t* node = a ? a : b;
            const std::string name = AnsiToUtf8(VariableNode::Read({node, VariableNode::kSize}).name);
            warnings.push_back(FormatString("Broken link found between %s and an unknown node", name.c_str()));
        } else {
            warnings.push_back("Unknown Link found");
        }
    }

    // 4. Ports of the "System Cloner" drivers.
    SysEntryArray all;
    items.CollectSystemEntriesOf(all, -1);
    std::set<std::int32_t> ports;
    for (const sSysEntry& s : all) {
        if (drivers.GetWinsocketSwitch(s.DriverId()) != 5)
            continue;
        if (!ports.insert(s.Port()).second) {
            warnings.push_back(FormatString(
                "Port number %d is used by multiple 'System Cloner' drivers.\r\nPlease correct this situation.",
                s.Port()));
            break;
        }
    }
}

void DriverCheck::CollectDriverStatusWarnings(std::vector<std::string>& warnings) const
{
    // Built at the first warning: the systems' objects by an index of the blocks, each object's
    // name looked up once.
    std::optional<ItemBlockIndex> blocks;
    std::unordered_map<std::int32_t, std::string> objectNames;
    // Every system item: a system of the systems node runs a driver as a system on an object
    // does, and its missing driver stops it as surely (its object name is empty).
    for (const sItemData& it : items) {
        if (!IsSystemItemType(it.type))
            continue;
        const std::int32_t driver = it.sys.DriverId();
        if (driver == 0)
            continue;
        const std::int32_t status = drivers.GetDriverStatus(driver);
        const char* format = nullptr;
        if (status & 1)
            format = "System '%s' on object '%s'\r\nDriver: '%s' (driver number %d) is deprecated.\r\n"
                     "Support for this driver will be discontinued in one of the upcoming versions.\r\n"
                     "Please select another suitable driver.";
        else if (status & 2)
            format = "System '%s' on object '%s'\r\nDriver: '%s' (driver number %d) is no longer supported.\r\n"
                     "Please select another suitable driver.";
        else if (status & 4)
            format = "System '%s' on object '%s'\r\nUnable to find driver '%s' (driver number %d).\r\n"
                     "Please select another suitable driver.";
        if (!format)
            continue;
        if (!blocks)
            blocks.emplace(items);
        const std::int32_t object =
            SystemObjectIdWith(it.sys, [&blocks](ItemBlockType t, std::int32_t k1, std::int32_t k2, std::int32_t k3) {
                return blocks->Find(t, k1, k2, k3);
            });
        auto name = objectNames.find(object);
        if (name == objectNames.end())
            name = objectNames.emplace(object, object >= 0 ? GetOwnerObjectName(object) : std::string()).first;
        const std::string& objectName = name->second;
        warnings.push_back(FormatString(format, it.sys.Name().c_str(), objectName.c_str(),
                                        drivers.GetDescription(driver).c_str(), driver));
    }
}

std::string DriverCheck::JoinDriverWarnings(const std::vector<std::string>& warnings)
{
    std::string text;
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        if (i > 0)
            text += std::string(48, '-') + "\r\n";
        text += warnings[i] + "\r\n";
    }
    return text;
}

bool DriverCheck::CheckDriverWarnings()
{
    std::vector<std::string> warnings;
    CollectDriverWarnings(warnings);
    if (warnings.empty())
        return true;
    return m_host.driverWarnings->Show(JoinDriverWarnings(warnings)) == Zel::IDCANCEL;
}
