/*
 * Keeps a list of adjustment definitions, each a settings block plus entries that refer to
 * observations by number. An entry carries its stored bytes and run-time pointers to the
 * observation and its two nodes; LinkEntries() resolves those pointers from the stored numbers, so
 * the lists must be set with SetLists() first. Adding, removing or changing the mode of entries
 * through the definition also refreshes two content bits in its settings. The Uses... queries walk
 * the entries to tell whether a node, object or system is still referred to. The list reads and
 * writes the definitions in several file formats, repairs settings and ids on loading, and fills
 * selection lists; the last functions turn status bits into text.
 */
#include "database/lists/AdjDefList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "database/codesets/ObservationTypes.h"
#include "database/codecs/ZelFile.h"
#include "database/codecs/SystemRecord.h"
#include "database/lists/CrossListQueries.h"
#include "database/lists/LegacyTextField.h"
#include "database/lists/SysDefList.h"
#include "foundation/text/StringFunctions.h"

namespace {

// A missing observation gives -1, which lies outside all the type ranges tested below, so
// AddEntry() can call this for an entry without a link. ObsNumber() has no such case and needs a
// non-null pointer.
std::int32_t ObsType(const ObsRecord* o) { return o ? ReadFields(*o).type : -1; }
std::int32_t ObsNumber(const ObsRecord* o) { return ObsNumberOf(*o); }

// A short read counts as a failure, so a truncated file stops the load instead of leaving a
// half-filled record.
bool ReadExact(CZELFile& file, void* p, std::size_t n) { return file.Read(p, n) == n; }

// Older 48-byte entries carry the fields of the current entry up to the observation
// number at the same offsets, and the limit at 44.
sAdjEntry ConvertOldEntry(std::span<const std::uint8_t, sAdjEntry::kOldSize> old)
{
    // Starting from the defaults gives the fields that the old layout does not carry a defined
    // value.
    sAdjEntry e = sAdjEntry::Defaults();
    e.Edit([&](AdjEntryFields& f) { AdjEntryFields::ReadOld(old, f); });
    return e;
}

// The node pair of the observation's nodes.
void LinkNodes(sAdjEntry& e, const CNodeDefList* nodes)
{
    // Both pointers are cleared before any early return, so an entry that loses its observation
    // does not keep nodes from an earlier link.
    e.node = e.node2 = nullptr;
    if (!e.observation || !nodes)
        return;
    const ObsDefFields o = ReadFields(*e.observation);
    e.node = nodes->FindById(o.node);
    e.node2 = nodes->FindById(o.node2);
}

}  // namespace

// ---- sAdjEntry ---------------------------------------------------------------------

sAdjEntry sAdjEntry::Defaults()
{
    sAdjEntry e;
    e.Edit([](AdjEntryFields& f) {
        f.mode = entryUnused;
        f.flags = 7;
        f.factor8 = 1.0f;
        f.factor12 = 5.0f;
        // 0x20 is a value AddEntry() accepts as it stands; only certain observation types get
        // their lower four bits changed there.
        f.weighting = 0x20;
        f.value76 = -1;
    });
    return e;
}

std::int32_t sAdjEntry::Mode() const { return Fields().mode; }
void sAdjEntry::SetMode(std::int32_t mode)
{
    // Changes this entry alone. The content flags of the owning definition follow when
    // UpdateContentFlags() runs, which SetObservationMode() takes care of.
    Edit([mode](AdjEntryFields& f) { f.mode = mode; });
}
std::int32_t sAdjEntry::ObservationNumber() const
{
    // A linked observation overrides the stored number, so if the observation is renumbered the
    // entry follows it. The stored number counts only while there is no link.
    return observation ? ObsNumber(observation) : Fields().observation;
}

// ---- CAdjustDef --------------------------------------------------------------------

CAdjustDef::CAdjustDef() { InitSettings(0, std::string()); }
// The default constructor uses id 0, which AssignMissingIds() treats as missing; a definition
// meant to keep its identity needs a positive id or -1.
CAdjustDef::CAdjustDef(std::int32_t id, const std::string& name) { InitSettings(id, name); }

CAdjustDef& CAdjustDef::operator=(const CAdjustDef& o)
{
    // Needed for correctness, not just speed: clearing m_entries below would destroy the source
    // entries before they were copied.
    if (this == &o)
        return *this;
    m_objects = o.m_objects;
    m_systems = o.m_systems;
    m_observations = o.m_observations;
    m_nodes = o.m_nodes;
    m_settings = o.m_settings;
    m_entries.clear();
    // Entries are owned through unique_ptr, so each is cloned and the two definitions can then be
    // edited independently. The list pointers above are shared, not cloned.
    for (const auto& e : o.m_entries)
        m_entries.push_back(std::make_unique<sAdjEntry>(*e));
    return *this;
}

void CAdjustDef::SetLists(CObjDefList* objects, CSysDefList* systems, CObsDefList* observations, CNodeDefList* nodes)
{
    // Only the pointers are stored; entries already present keep their old links until
    // LinkEntries() is called. The lists are not owned here and must outlive the definition.
    m_objects = objects;
    m_systems = systems;
    m_observations = observations;
    m_nodes = nodes;
}

void CAdjustDef::InitSettings(std::int32_t id, const std::string& name)
{
    // Every field not named below starts as zero. The entries are left alone, so this resets the
    // settings only.
    m_settings.fill(0);
    EditSettings([&](AdjSettingsFields& f) {
        f.name = ToLegacyText(name, AdjSettingsFields::kNameCapacity);
        f.id = id;
        f.referenceId = -1;
        f.mode = 2;
        f.flags = 0x11;
        f.count72 = 10;
        f.value76 = 1;
        f.value80 = 80.0f;
        f.value84 = 1.0f;
        f.count96 = 10000;
        f.unitsFlag = 1;
        f.unit = 25;
        f.kind = 2;
        // A negative value means no reference node; ValidateSettings() and AssignMissingIds() both
        // test for it.
        f.referenceNode = -1;
    });
}

std::int32_t CAdjustDef::GetId() const { return SettingsFields().id; }
std::string CAdjustDef::GetName() const { return FromLegacyText(SettingsFields().name); }
std::uint32_t CAdjustDef::GetContentFlags() const { return SettingsFields().contentFlags; }

sAdjEntry* CAdjustDef::FindEntry(std::int32_t number) const
{
    // Linear search, first match wins. Entries without a link are also found, by their stored
    // number, so a match does not prove that the observation still exists.
    for (const auto& e : m_entries)
        if (e->ObservationNumber() == number)
            return e.get();
    return nullptr;
}

// Raises positive limits that are below the minimum and leaves zero or negative ones untouched,
// since zero can mean "no limit" (see GetObservationLimit). With a minimum of 10, a limit of 4
// becomes 10, while 0 and 12 stay. A minimum of 0 changes nothing.
void CAdjustDef::ApplyMinimumLimit(sAdjEntry& e) const
{
    const float minimum = SettingsFields().minimumLimit;
    e.Edit([minimum](AdjEntryFields& f) {
        for (float* v : {&f.limit, &f.limit2})
            if (*v > 0.0f && *v < minimum)
                *v = minimum;
    });
}

// Takes ownership and keeps observation numbers unique: a null entry or a number already present
// is refused, and the refused entry is destroyed. An accepted entry gets its weighting normalised
// and its limits raised to the minimum before it is stored.
bool CAdjustDef::AddEntry(std::unique_ptr<sAdjEntry> entry)
{
    if (!entry || FindEntry(entry->ObservationNumber()))
        return false;
    AdjEntryFields f = entry->Fields();
    const std::uint32_t w = f.weighting;
    // The low byte holds two choices: the upper half must be exactly one of four single bits, the
    // lower half 0, 1, 2 or 4. For example 0x35 becomes 0x20, because 0x30 is not a single bit and
    // 5 is out of range.
    std::uint32_t upper = w & 0xF0, lower = w & 0x0F;
    if (upper != 0x10 && upper != 0x20 && upper != 0x40 && upper != 0x80)
        upper = 0x20;
    if (lower == 3 || lower >= 5)
        lower = 0;
    const std::int32_t type = ObsType(entry->observation);
    // These types may not have a lower half of 0, so 0x20 becomes 0x21 for type 30. This must
    // follow the clean-up above, which can itself produce the 0.
    if ((type >= 30 && type <= 32) || type == 68 || type == 69) {
        if (lower == 0)
            lower = 1;
    } else if (type == 40) {
        // Type 40 does not take the value 4, and takes 0 only when the entry has an a-priori
        // standard deviation other than zero.
        if (lower == 4)
            lower = 1;
        else if (lower == 0 && f.aprioriSd == 0.0f)
            lower = 1;
    }
    // Bits above the low byte pass through unchanged.
    f.weighting = (w & ~0xFFu) | upper | lower;
    f.WriteTo(entry->bytes);
    ApplyMinimumLimit(*entry);
    m_entries.push_back(std::move(entry));
    UpdateContentFlags();
    return true;
}

bool CAdjustDef::CreateEntry(ObsRecord* observation, const sAdjEntry* templateEntry)
{
    // Tested before anything is built; AddEntry() repeats the test, because it can also be called
    // directly and because an entry without an observation skips this one.
    if (observation && FindEntry(ObsNumber(observation)))
        return false;
    auto e = std::make_unique<sAdjEntry>(sAdjEntry::Defaults());
    e->Edit([&](AdjEntryFields& f) {
        if (observation) {
            const ObsDefFields o = ReadFields(*observation);
            f.aprioriSd = o.aprioriSd;
            f.limit = o.limit;
            f.observation = o.number;
        }
        f.limit2 = 0.0f;
    });
    if (templateEntry) {
        // The template replaces all the bytes, including the standard deviation, limit and number
        // just taken from the observation. The mode is then reset so that a copy of a used entry
        // does not start out in use, and the link set below decides what ObservationNumber()
        // returns.
        e->bytes = templateEntry->bytes;
        e->SetMode(entryUnused);
    }
    e->observation = observation;
    LinkNodes(*e, m_nodes);
    return AddEntry(std::move(e));
}

bool CAdjustDef::SetObservationMode(ObsRecord* observation, std::int32_t mode)
{
    if (!observation)
        return false;
    // An observation without an entry gets a default one first, so even setting the unused mode
    // creates an entry. The search is then repeated because CreateEntry() returns only success or
    // failure, not the entry.
    if (!FindEntry(ObsNumber(observation)))
        CreateEntry(observation);
    sAdjEntry* e = FindEntry(ObsNumber(observation));
    if (!e)
        return false;
    e->SetMode(mode);
    ApplyMinimumLimit(*e);
    UpdateContentFlags();
    return true;
}

bool CAdjustDef::UseObservation(ObsRecord* observation) { return SetObservationMode(observation, entryUsed); }
bool CAdjustDef::SetObservationDefault(ObsRecord* observation) { return SetObservationMode(observation, entryUnused); }

void CAdjustDef::UpdateContentFlags()
{
    // Bits 0 and 1 are rebuilt from nothing, so they also disappear when the last matching entry
    // goes; the other bits are kept. Bit 0 stands for a GPS observation in use, bit 1 for a
    // differential correction in use.
    std::uint32_t flags = GetContentFlags() & ~3u;
    for (const auto& e : m_entries) {
        if (!IsEntryUsed(e.get()))
            continue;
        if (IsGpsObservation(e->observation->Bytes()))
            flags |= 1;
        else if (IsDifferentialCorrection(e->observation->Bytes()))
            flags |= 2;
        // Both bits are set, so further entries cannot change the result.
        if ((flags & 3) == 3)
            break;
    }
    EditSettings([flags](AdjSettingsFields& f) { f.contentFlags = flags; });
}

// Returns the largest limit among the linked entries of this type, or the default limit of the
// type when none matches. Limits 3 and 5 give 5; with zeroMeansNone, a further entry with limit 0
// makes the answer 0, because one unlimited entry lifts the limit for all.
float CAdjustDef::GetObservationLimit(std::int32_t type, bool zeroMeansNone, bool inUseOnly) const
{
    bool found = false;
    float result = 0.0f;
    for (const auto& e : m_entries) {
        if (!e->observation || ObsType(e->observation) != type)
            continue;
        if (inUseOnly && e->Mode() != entryUsed)
            continue;
        const float limit = e->Fields().limit;
        if (zeroMeansNone && limit <= 0.0f)
            return 0.0f;
        // The first match is taken as it is, not compared with the initial 0, so a negative limit
        // is not silently turned into 0.
        result = found ? std::max(result, limit) : limit;
        found = true;
    }
    return found ? result : GetDefaultObservationLimit(type);
}

void CAdjustDef::DeleteEntries()
{
    m_entries.clear();
    // With no entries left both content bits must be clear, so no scan is needed.
    EditSettings([](AdjSettingsFields& f) { f.contentFlags &= ~3u; });
}

bool CAdjustDef::RemoveEntryAt(std::size_t index)
{
    if (index >= m_entries.size())
        return false;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    UpdateContentFlags();
    return true;
}

bool CAdjustDef::RemoveObservation(const ObsRecord* observation)
{
    // An entry that has only the stored number and no link is not removed here; the call then
    // returns false.
    if (!HasLinkedEntry(observation))
        return false;
    const std::int32_t number = ObsNumber(observation);
    // Runs backwards because each removal shifts the later entries down by one; going forwards
    // would skip the entry after a removed one.
    for (std::size_t i = m_entries.size(); i-- > 0;)
        if (m_entries[i]->ObservationNumber() == number)
            RemoveEntryAt(i);
    return true;
}

bool CAdjustDef::HasLinkedEntry(const ObsRecord* observation) const
{
    return observation && IsEntryLinked(FindEntry(ObsNumber(observation)));
}

bool CAdjustDef::ObservationState(const ObsRecord* observation, std::int32_t mode) const
{
    if (!observation)
        return false;
    const sAdjEntry* e = FindEntry(ObsNumber(observation));
    // The link test comes first because FindEntry() may have returned null, and the mode can only
    // be read from an existing entry.
    return IsEntryLinked(e) && e->Mode() == mode;
}

bool CAdjustDef::IsObservationUsed(const ObsRecord* o) const { return ObservationState(o, entryUsed); }
bool CAdjustDef::IsObservationPartner(const ObsRecord* o) const { return ObservationState(o, entryPartner); }
bool CAdjustDef::IsObservationUnused(const ObsRecord* o) const { return ObservationState(o, entryUnused); }

bool CAdjustDef::HasObservationNumber(std::int32_t number) const
{
    // Counts linked entries only, unlike FindEntry(), which also matches the stored number of an
    // unlinked entry.
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [number](const auto& e) { return e->observation && ObsNumber(e->observation) == number; });
}

bool CAdjustDef::UsesNode(std::int32_t nodeNumber, bool includeOffsets) const
{
    for (const auto& e : m_entries) {
        if (!e->observation)
            continue;
        const std::int32_t type = ObsType(e->observation);
        // Entries of types 37 to 39 count as a use of the node only when the caller asks for
        // offsets.
        if (type >= 37 && type <= 39 && !includeOffsets)
            continue;
        const ObsDefFields o = ReadFields(*e->observation);
        if (o.node == nodeNumber || o.node2 == nodeNumber)
            return true;
    }
    return false;
}

bool CAdjustDef::UsesSystem(std::int32_t systemId, std::int32_t objectId) const
{
    for (const auto& e : m_entries) {
        if (!e->observation)
            continue;
        const ObsDefFields o = ReadFields(*e->observation);
        if (o.systemId != systemId)
            continue;
        // An object id of zero or less means any object, so a matching system is enough. Otherwise
        // one of the two nodes must belong to the object, which cannot be decided without a node
        // list.
        if (objectId <= 0)
            return true;
        if (!m_nodes)
            continue;
        for (std::int32_t node : {o.node, o.node2})
            if (m_nodes->GetObjectId(node) == objectId)
                return true;
    }
    return false;
}

namespace {
// The two ends are judged differently: the first node counts unless its type is one of three
// excluded ones, the second only if it is constrained or variable. The entry must be linked, as
// the observation is read without a test; both callers make sure of that.
bool EntryUsesObjectNodes(const sAdjEntry& e, std::int32_t objectId, const CNodeDefList& nodes)
{
    const ObsDefFields o = ReadFields(*e.observation);
    if (const NodeRecord* n1 = nodes.FindById(o.node)) {
        const NodeDefFields n = ReadFields(*n1);
        if (n.type != ntDcsStation && n.type != ntFixed && n.type != ntSatelliteVehicle && n.objectId == objectId)
            return true;
    }
    if (const NodeRecord* n2 = nodes.FindById(o.node2)) {
        const NodeDefFields n = ReadFields(*n2);
        if ((n.type == ntConstrained || n.type == ntVariable) && n.objectId == objectId)
            return true;
    }
    return false;
}
}  // namespace

bool CAdjustDef::UsesObjectNodes(std::int32_t objectId, const CNodeDefList& nodes) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const auto& e) { return e->observation && EntryUsesObjectNodes(*e, objectId, nodes); });
}

bool CAdjustDef::UsesObjectInUse(std::int32_t objectId, const CNodeDefList& nodes, bool positionOnly) const
{
    for (const auto& e : m_entries) {
        if (!IsEntryUsed(e.get()))
            continue;
        if (positionOnly && !IsPositionObservation(e->observation->Bytes()) &&
            !IsBundleObservation(e->observation->Bytes(), m_nodes, m_objects, m_systems))
            continue;
        if (EntryUsesObjectNodes(*e, objectId, nodes))
            return true;
    }
    return false;
}

bool CAdjustDef::UsesNodeObject(std::int32_t nodeNumber) const
{
    if (!m_nodes || !m_objects)
        return false;
    const std::int32_t objectId = m_nodes->GetObjectId(nodeNumber);
    // The object must still be in the object list; a node that carries the id of a deleted object
    // gives false.
    return m_objects->FindById(objectId) && UsesObjectNodes(objectId, *m_nodes);
}

// Tells whether the definition uses another object that is connected to this one through node
// links. The linked nodes of all its nodes are first gathered in one temporary list, then the
// object of each is tested.
bool CAdjustDef::UsesLinkedObjects(std::int32_t objectId, const CHdrList& header) const
{
    if (!m_nodes)
        return false;
    CNodeDefList reached;
    for (const NodeRecord* n : m_nodes->NodesOfObject(objectId))
        m_nodes->CopyLinkedNodes(header, NodeNumberOf(*n), reached);
    std::set<std::int32_t> tested;
    for (std::size_t i = 0; i < reached.GetCount(); ++i) {
        const std::int32_t linked = ReadFields(reached[i]).objectId;
        // The object itself is left out, and the set makes sure that each linked object is scanned
        // only once even when many of its nodes were reached.
        if (linked != objectId && tested.insert(linked).second && UsesObjectNodes(linked, *m_nodes))
            return true;
    }
    return false;
}

bool CAdjustDef::NodeOfObject(std::int32_t nodeNumber, std::int32_t objectId) const
{
    // Without a specific object every node passes, even one that is not in the node list. The
    // callers rely on this to ask about any object.
    if (objectId <= 0)
        return true;
    return m_nodes && m_nodes->FindById(nodeNumber) && m_nodes->GetObjectId(nodeNumber) == objectId;
}

// Common loop of the queries below: the entry must be linked and have exactly the given mode
// before the test sees its observation, so the tests need no null check.
template <class Test>
bool CAdjustDef::AnyLinkedEntry(std::int32_t mode, Test test) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& e) {
        return IsEntryLinked(e.get()) && e->Mode() == mode && test(*e->observation);
    });
}

bool CAdjustDef::UsesSystemRecord(const sSysEntry& system, std::int32_t mode, bool positionOnly) const
{
    const std::int32_t systemId = system.SystemId();
    return AnyLinkedEntry(mode, [&](const ObsRecord& o) {
        if (ReadFields(o).systemId != systemId)
            return false;
        return !positionOnly || IsPositionObservation(o.Bytes()) ||
               IsBundleObservation(o.Bytes(), m_nodes, m_objects, m_systems);
    });
}

bool CAdjustDef::UsesObjectPosition(std::int32_t objectId, std::int32_t mode) const
{
    return AnyLinkedEntry(mode, [&](const ObsRecord& o) {
        return (IsGpsObservation(o.Bytes()) || IsPositionObservation(o.Bytes())) &&
               NodeOfObject(ReadFields(o).node, objectId);
    });
}

bool CAdjustDef::UsesObjectUsbl(std::int32_t objectId, std::int32_t mode) const
{
    return AnyLinkedEntry(mode, [&](const ObsRecord& o) {
        // For USBL the object is looked up through the second node, whereas the position and
        // height aiding queries use the first.
        return IsUsblObservation(o.Bytes()) && NodeOfObject(ReadFields(o).node2, objectId);
    });
}

bool CAdjustDef::UsesHeightOrFixedNode(std::int32_t objectId, std::int32_t mode) const
{
    return AnyLinkedEntry(mode, [&](const ObsRecord& o) {
        const ObsDefFields f = ReadFields(o);
        const std::int32_t node = f.node;
        const std::int32_t node2 = f.node2;
        bool fixed = false;
        // Either end may be the fixed node. Without a node list nothing counts as fixed, and only
        // height observations can pass.
        for (std::int32_t n : {node, node2})
            if (const NodeRecord* r = m_nodes ? m_nodes->FindById(n) : nullptr)
                fixed = fixed || ReadFields(*r).type == ntFixed;
        if (!fixed && !IsHeightObservation(o.Bytes()))
            return false;
        return NodeOfObject(node, objectId) || NodeOfObject(node2, objectId);
    });
}

bool CAdjustDef::UsesHeightAiding(std::int32_t objectId, std::int32_t mode) const
{
    return AnyLinkedEntry(mode, [&](const ObsRecord& o) {
        return IsHeightAidingObservation(o.Bytes()) && NodeOfObject(ReadFields(o).node, objectId);
    });
}

void CAdjustDef::LinkEntries()
{
    for (auto& e : m_entries) {
        // Reads the stored field and not ObservationNumber(), which would follow the old pointer;
        // that pointer may no longer be valid when the lists have changed.
        const std::int32_t number = e->Fields().observation;
        e->observation = m_observations ? m_observations->FindById(number) : nullptr;
        LinkNodes(*e, m_nodes);
    }
    // Has to come after the loop, since the flags depend on the observations just linked.
    UpdateContentFlags();
}

// ---- CAdjDefList -------------------------------------------------------------------

CAdjDefList& CAdjDefList::operator=(const CAdjDefList& o)
{
    if (this != &o) {
        items.clear();
        for (const auto& d : o.items)
            items.push_back(std::make_unique<CAdjustDef>(*d));
        format = o.format;
        // Also passes the lists on to the definitions cloned above.
        SetLists(o.m_objects, o.m_systems, o.m_observations, o.m_nodes);
    }
    return *this;
}

void CAdjDefList::SetLists(CObjDefList* objects, CSysDefList* systems, CObsDefList* observations, CNodeDefList* nodes)
{
    m_objects = objects;
    m_systems = systems;
    m_observations = observations;
    m_nodes = nodes;
    for (auto& d : items)
        d->SetLists(objects, systems, observations, nodes);
}

// Takes the largest answer of all definitions. A definition without a matching entry answers with
// the default of the type, so that default takes part in the comparison: 5 from one definition and
// a default of 8 from another give 8.
float CAdjDefList::GetObservationLimit(std::int32_t type, bool zeroMeansNone, bool inUseOnly) const
{
    bool found = false;
    float result = 0.0f;
    for (const auto& d : items) {
        const float v = d->GetObservationLimit(type, zeroMeansNone, inUseOnly);
        if (zeroMeansNone && v <= 0.0f)
            return 0.0f;
        found = true;
        result = std::max(result, v);
    }
    return found ? result : GetDefaultObservationLimit(type);
}

void CAdjDefList::Write(CZELFile& file)
{
    // Saving always uses the current layout, so a list loaded from an older format is converted by
    // writing it.
    format = kFormat;
    file.Write(&format, 1);
    file.WriteInt32(static_cast<std::int32_t>(items.size()));
    for (const auto& d : items) {
        file.Write(d->GetSettings().data(), CAdjustDef::kSettingsSize);
        file.WriteInt32(static_cast<std::int32_t>(d->Entries().size()));
        for (const auto& e : d->Entries()) {
            // A copy is edited so that saving leaves the live entry unchanged. The number of the
            // linked observation is written in place of the stored one, which lets LinkEntries()
            // find it again after loading. The node field is written as zeros and cleared again by
            // Read().
            sAdjEntry stored = *e;
            stored.Edit([&](AdjEntryFields& f) {
                if (e->observation && ObsNumber(e->observation) > 0)
                    f.observation = ObsNumber(e->observation);
                f.nodes.fill(0);
            });
            file.Write(stored.bytes.data(), stored.bytes.size());
        }
    }
}

namespace {
void ValidateSettings(AdjSettingsFields& s)
{
    // Values outside 5 to 60 become 0, which for minimumLimit switches ApplyMinimumLimit() off.
    // The negated form also catches NaN, for which both comparisons are false.
    for (float* v : {&s.minimumLimit, &s.value92})
        if (!(*v >= 5.0f && *v <= 60.0f))
            *v = 0.0f;
    // Afterwards mode is 0 exactly when there is a reference node: a node forces 0, and without
    // one a stored 0 becomes 1.
    if (s.referenceNode < 0) {
        if (s.mode == 0)
            s.mode = 1;
    } else {
        s.mode = 0;
    }
    if (s.unitsFlag == 0) {
        s.unitsFlag = 1;
        s.unit = 25;
        s.kind = 2;
    }
    if (s.count96 <= 0) {
        s.count96 = 10000;
        s.value136 = -2;
    }
    // Resets the unit when the position vector has a length between 5,371,000 and 7,371,000. A
    // vector of (6378137, 0, 0) differs by 7,137 and gives unit 0; (0, 0, 0) differs by 6,371,000
    // and keeps its unit. It runs after the unit defaults above, so a unit just set to 25 can
    // still change here.
    if (s.kind == 2 && s.unit != 0) {
        const double x = s.position[0], y = s.position[1], z = s.position[2];
        if (std::fabs(std::sqrt(x * x + y * y + z * z) - 6371000.0) < 1000000.0)
            s.unit = 0;
    }
}
}  // namespace

// Appends the definitions of the file to the list. Formats 0 and 1 have the old settings, formats
// up to 2 the old entries, and format 3 may lack limits. When readFormat is false, the format
// already held by the list decides the layout.
bool CAdjDefList::Read(CZELFile& file, bool readFormat, bool link)
{
    if (readFormat && !ReadExact(file, &format, 1))
        return false;
    std::int32_t count = 0;
    // Each definition needs at least the four bytes of its entry count, so a count that cannot fit
    // in the rest of the file is refused before the loop. The product is formed in 64 bits so that
    // it cannot overflow.
    if (!file.ReadInt32(count) || count < 0 || count > kMaxDefinitions ||
        static_cast<std::uint64_t>(count) * 4 > file.RemainingBytes())
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        auto d = std::make_unique<CAdjustDef>();
        d->SetLists(m_objects, m_systems, m_observations, m_nodes);
        auto& s = d->GetSettings();
        if (format <= 1) {
            if (!ReadExact(file, s.data(), CAdjustDef::kOldSettingsSize))
                return false;
            // Bytes past the old size keep the defaults from the constructor. These three fields
            // are set by hand, and with reference node -1 the validation below leaves mode at 1.
            d->EditSettings([](AdjSettingsFields& f) {
                f.contentFlags = 0;
                f.referenceNode = -1;
                f.mode = 1;
            });
        } else if (!ReadExact(file, s.data(), CAdjustDef::kSettingsSize)) {
            return false;
        }
        d->EditSettings(ValidateSettings);
        if (format == 0) {
            // Format 0 has 148 more bytes here that are not used; they must be consumed so that
            // the entry count is read from the right place.
            std::uint8_t skip[4 + 144];
            if (!ReadExact(file, skip, sizeof skip))
                return false;
        }
        std::int32_t entries = 0;
        const std::size_t entrySize = format <= 2 ? sAdjEntry::kOldSize : sAdjEntry::kSize;
        if (!file.ReadInt32(entries) || entries < 0 || entries > kMaxEntries ||
            static_cast<std::uint64_t>(entries) * entrySize > file.RemainingBytes())
            return false;
        for (std::int32_t k = 0; k < entries; ++k) {
            auto e = std::make_unique<sAdjEntry>();
            if (format <= 2) {
                std::array<std::uint8_t, sAdjEntry::kOldSize> old{};
                if (!ReadExact(file, old.data(), old.size()))
                    return false;
                *e = ConvertOldEntry(old);
            } else {
                if (!ReadExact(file, e->bytes.data(), sAdjEntry::kSize))
                    return false;
            }
            e->Edit([](AdjEntryFields& f) { f.nodes.fill(0); });
            // Goes straight into the list without AddEntry(), so weighting and limits stay as they
            // were stored.
            d->Entries().push_back(std::move(e));
        }
        items.push_back(std::move(d));
    }
    AssignMissingIds();
    if (link)
        for (auto& d : items)
            d->LinkEntries();
    // Has to wait for the linking, because the default limit depends on the type of the
    // observation. Without linking the zero limits remain.
    if (link && format == 3) {
        // Entries of format 3 without a limit take the default limit of their type.
        for (auto& d : items)
            for (auto& e : d->Entries())
                if (e->Fields().limit == 0.0f && e->observation)
                    e->Edit([&](AdjEntryFields& f) { f.limit = GetDefaultObservationLimit(ObsType(e->observation)); });
    }
    return true;
}

// Gives a new id to definitions whose id is zero, below -1 or already seen; the first holder of a
// duplicate keeps it. Ids of -1 and definitions with a reference node are left alone. Ids 3, 3, 0,
// 1 become 3, 2, 4, 1, and the result is 2.
int CAdjDefList::AssignMissingIds()
{
    // All ids are collected before any is given out, so a new id cannot collide with one that
    // appears later in the list.
    std::set<std::int32_t> held;
    for (const auto& d : items)
        held.insert(d->GetId());
    std::set<std::int32_t> seen;
    std::int32_t next = 1;
    int renumbered = 0;
    for (auto& d : items) {
        const std::int32_t id = d->GetId();
        const bool missing = id != -1 && (id <= 0 || !seen.insert(id).second);
        if (!missing || d->SettingsFields().referenceNode >= 0)
            continue;
        while (held.count(next))
            ++next;
        d->EditSettings([next](AdjSettingsFields& f) { f.id = next; });
        held.insert(next);
        seen.insert(next);
        ++renumbered;
    }
    return renumbered;
}

void CAdjDefList::FillCombo(IAdjCombo& combo, std::int32_t selectedId, bool withPriorityEntry) const
{
    // Redrawing is off while the entries change, and must be switched on again at the end.
    combo.SetRedraw(false);
    combo.ResetContent();
    if (withPriorityEntry && !items.empty()) {
        const int index = combo.AddEntry("From Priority List", nullptr);
        if (selectedId == 0)
            combo.SetCurSel(index);
    }
    for (const auto& d : items) {
        // The entry is handed a plain pointer to a definition that this list owns, so the combo
        // has to be refilled after definitions are removed or replaced.
        const int index = combo.AddEntry(d->GetName(), d.get());
        if (d->GetId() == selectedId)
            combo.SetCurSel(index);
    }
    combo.SetRedraw(true);
}

void CAdjDefList::FillList(std::vector<std::string>& names, std::vector<std::int32_t>& ids) const
{
    // Both vectors are appended to, not cleared, and grow in step, so equal positions belong
    // together when the caller starts with empty ones.
    names.push_back("Priority (Computation Setup)");
    ids.push_back(-1);
    for (const auto& d : items) {
        names.push_back(d->GetName());
        ids.push_back(d->GetId());
    }
}

// Builds a definition with one observation for each fixed node. The observations are added to the
// caller's list, and the definition keeps pointers to that list and to the nodes, so both must
// outlive it. Without fixed nodes an empty definition is still added.
bool CAdjDefList::CreateFixedNodesDefinition(const CNodeDefList* nodes, CObsDefList* observations)
{
    if (!nodes || !observations)
        return false;
    // The id -1 is one that AssignMissingIds() does not replace.
    auto d = std::make_unique<CAdjustDef>(-1, "[Fixed Nodes]");
    d->SetLists(m_objects, m_systems, observations, const_cast<CNodeDefList*>(nodes));
    for (const auto& n : *nodes) {
        const NodeDefFields node = ReadFields(*n);
        if (node.type != ntFixed)
            continue;
        ObsRecord o{};
        // The observation takes the number of its node, so unique node numbers give unique
        // entries.
        EditFields(o, [&](ObsDefFields& f) {
            f.number = node.number;
            f.node = node.number;
        });
        ObsRecord* added = observations->Add(o);
        d->CreateEntry(added);
    }
    items.push_back(std::move(d));
    return true;
}

// ---- Status texts ------------------------------------------------------------------

namespace {
void Append(std::string& text, const std::string& separator, const std::string& part)
{
    if (!text.empty())
        text += separator;
    text += part;
}
}  // namespace

// Joins the texts of all set bits in bit order. Status 0x50 with node 12 and separator ", " gives
// "LSA singular at node 12, No reference time". A status with only bits above 0x100 gives an empty
// string, not "OK".
std::string GetSolutionStatusText(std::uint32_t status, const std::string& sep, std::int32_t node, float threshold)
{
    if (status == 0)
        return "OK";
    std::string t;
    static const char* const kTexts[] = {"No degrees of freedom", "No unknowns", "No observations", "No solution"};
    for (int bit = 0; bit < 4; ++bit)
        if (status & (1u << bit))
            Append(t, sep, kTexts[bit]);
    if (status & 0x10)
        Append(t, sep, FormatString("LSA singular at node %d", node));
    if (status & 0x20)
        Append(t, sep, FormatString("No convergence below %2.2G", static_cast<double>(threshold)));
    if (status & 0x40)
        Append(t, sep, "No reference time");
    if (status & 0x80)
        Append(t, sep, "F-test failure");
    if (status & 0x100)
        Append(t, sep, "Large shift");
    return t;
}

std::string GetObservationStatusText(std::uint32_t status, const std::string& sep)
{
    if (status == 0)
        return "OK";
    std::string t;
    // At most one bracketed state is shown; when several of bits 28 to 31 are set, the lowest
    // wins. GetObservationStatusShortText() uses the same order.
    if (status & (1u << 28))
        Append(t, sep, "[Predicted]");
    else if (status & (1u << 29))
        Append(t, sep, "[Old]");
    else if (status & (1u << 30))
        Append(t, sep, "[Invalid]");
    else if (status & (1u << 31))
        Append(t, sep, "[Reset]");
    // The order of the table is the order of the texts, and it is not the bit order: bits 20 to 23
    // come first and 19 follows 8. Bits 24 to 27 have no text.
    static const struct {
        int bit;
        const char* text;
    } kBits[] = {{20, "Old data"},       {21, "No rotation"},   {22, "No MWLM"},       {23, "Outside MWLM"},
                 {0, "No check"},        {1, "No data"},        {2, "Disabled"},       {3, "Standby"},
                 {4, "Stale"},           {5, "Blocked"},        {6, "Unlinked"},       {7, "Unknown node"},
                 {8, "Bad data"},        {19, "Disconnected"},  {9, "Snooped"},        {10, "W-test failure"},
                 {11, "F-test failure"}, {12, "No range"},      {13, "No correction"}, {14, "Wrong IODE"},
                 {15, "No ephemeris"},   {16, "Bad ephemeris"}, {17, "Unhealthy"},     {18, "Below mask"}};
    for (const auto& b : kBits)
        if (status & (1u << b.bit))
            Append(t, sep, b.text);
    return t;
}

std::string GetObservationStatusShortText(std::uint32_t status)
{
    if (status == 0)
        return "OK";
    if (status & (1u << 28))
        return "Predicted";
    if (status & (1u << 29))
        return "Old";
    if (status & (1u << 30))
        return "Invalid";
    if (status & (1u << 31))
        return "Reset";
    // Only lower bits are set: the short form has no words for them and returns an empty string,
    // so the caller can tell this from "OK".
    return {};
}

std::string GetDopName(std::int32_t kind)
{
    static const char* const kNames[] = {"GDOP", "PDOP", "HDOP", "TDOP", "VDOP", "user", "RTCM"};
    // The range test protects the array access; its upper bound must change together with the
    // table.
    return kind >= 0 && kind < 7 ? kNames[kind] : "N/A";
}
