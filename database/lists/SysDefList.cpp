/*
 * Reads the system definitions from the current block or one of two older ones, writes them back
 * to the current block, and answers lookups over them. On reading, each record is converted if its
 * layout is old, gets a type code upgrade and is stored; a second upgrade then runs over the whole
 * list. The lookups take the first match, and those that return an id use -1 for none.
 * GetSystemIdOfEntry picks among them by the kind of reference a header entry carries.
 */
#include "database/lists/SysDefList.h"

#include <set>

#include "database/codecs/SystemReferenceRecords.h"
#include "database/codesets/Conversions.h"
#include "database/lists/RecordUpgrades.h"
#include "database/records/HdrList.h"

bool CSysDefList::WriteBlock(CZELFile& file)
{
    WriteRecords(file, blockSystemDefinitions, [](sSysEntry& s) { s.StampHeader(); });
    return true;
}

bool CSysDefList::ReadBlock(CZELFile& file)
{
    // The current block is tried first, then the older ones; id remembers which was found, because
    // it decides both the record size and the conversion.
    std::int32_t id = blockSystemDefinitions;
    if (!file.FindBlock(id)) {
        id = blockSystemDefinitionsOld27;
        if (!file.FindBlock(id)) {
            id = blockSystemDefinitionsOld2;
            if (!file.FindBlock(id))
                return false;
        }
    }
    const std::size_t stored = id == blockSystemDefinitions        ? sSysEntry::kSize
                               : id == blockSystemDefinitionsOld27 ? kSystemRecord512Size
                                                                   : kSystemRecord148Size;
    ReadRecords(file, stored, [this, id](std::span<const std::uint8_t> raw) {
        sSysEntry s;
        if (id == blockSystemDefinitions)
            std::copy(raw.begin(), raw.end(), s.bytes.begin());
        else if (id == blockSystemDefinitionsOld27)
            s = ConvertSystemRecord512(raw.first<kSystemRecord512Size>());
        else
            s = ConvertSystemRecord148(raw.first<kSystemRecord148Size>());
        UpgradeSystemTypeCode(s);
        AddToStore(s);
        return true;
    });
    // This step takes the whole list, so it waits until the records are stored. The pointers are
    // borrowed; m_records keeps ownership.
    std::vector<sSysEntry*> all;
    for (auto& r : m_records)
        all.push_back(r.get());
    ReplaceRetiredTypeCodes(all);
    return true;
}

sSysEntry* CSysDefList::FindByTypeAndKey(std::int32_t type, std::int32_t key) const
{
    return FindFirst([=](const sSysEntry& s) { return s.SystemType() == type && s.SystemKey(0) == key; });
}

std::int32_t CSysDefList::GetSystemIdOfType(std::int32_t systemType) const
{
    const sSysEntry* s = FindFirst([=](const sSysEntry& r) { return r.SystemType() == systemType; });
    return s ? s->SystemId() : -1;
}

std::int32_t CSysDefList::GetSystemIdByName(const std::string& utf8Name) const
{
    const sSysEntry* s = FindFirst([&](const sSysEntry& r) { return r.Name() == utf8Name; });
    return s ? s->SystemId() : -1;
}

std::int32_t CSysDefList::FindByKeys(std::initializer_list<std::int32_t> types,
                                     std::initializer_list<std::int32_t> keys) const
{
    const sSysEntry* s = FindFirst([&](const sSysEntry& r) {
        if (std::find(types.begin(), types.end(), r.SystemType()) == types.end())
            return false;
        // Keys are compared by position, and just as many as were given. With keys {4, 2} a system
        // whose keys are 4, 2, 9 matches, since the third is not looked at.
        int i = 0;
        for (std::int32_t k : keys)
            if (r.SystemKey(i++) != k)
                return false;
        return true;
    });
    return s ? s->SystemId() : -1;
}

std::int32_t CSysDefList::FindPositionNavigationSystem(std::int32_t k0, std::int32_t k1, std::int32_t k2) const
{
    return FindByKeys({stPositionNavigation}, {k0, k1, k2});
}

std::int32_t CSysDefList::FindUsblSystem(std::int32_t k0, std::int32_t k1) const
{
    return FindByKeys({stUsbl}, {k0, k1});
}

std::int32_t CSysDefList::FindPitchRollHeaveSystem(std::int32_t k0, std::int32_t k1) const
{
    return FindByKeys({stPitchRollHeave}, {k0, k1});
}

std::int32_t CSysDefList::FindSinglebeamOrMagnetometerSystem(std::int32_t k0, std::int32_t k1) const
{
    // The two types rank equally: whichever system comes first in the list wins.
    return FindByKeys({stSinglebeamEchosounder, stMagnetometer}, {k0, k1});
}

std::int32_t CSysDefList::FindSinglebeamSystem(std::int32_t k0, std::int32_t k1) const
{
    return FindByKeys({stSinglebeamEchosounder}, {k0, k1});
}

std::int32_t CSysDefList::GetSystemIdOfEntry(const sHdrEntry* entry) const
{
    if (!entry)
        return -1;
    using Ref = Zel::Codecs::HeaderSystemReference;
    const Ref ref = Ref::Read(entry->recordId, entry->data);
    const auto& v = ref.values;
    switch (ref.kind) {
    // The id is passed on without a lookup, so it can name a system that isn't in the list; the
    // ADCP reference below is checked for existence and type.
    case Ref::systemId: return v[0];
    case Ref::type12Keys: return FindPositionNavigationSystem(v[0], v[1], v[2]);
    case Ref::type2Keys: return FindUsblSystem(v[0], v[1]);
    case Ref::type3Keys: return FindPitchRollHeaveSystem(v[0], v[1]);
    case Ref::type1Or35Keys: return FindSinglebeamOrMagnetometerSystem(v[0], v[1]);
    case Ref::type1Keys: return FindSinglebeamSystem(v[0], v[1]);
    case Ref::adcpSystemId: {
        const sSysEntry* s = FindById(v[0]);
        return s && s->SystemType() == stAdcp ? v[0] : -1;
    }
    case Ref::none: break;
    }
    return -1;
}

std::int32_t CSysDefList::GetFreeSystemId() const
{
    std::set<std::int32_t> used;
    for (const auto& r : m_records)
        used.insert(r->SystemId());
    // Gaps are reused: with ids 1, 2 and 4 taken the result is 3. If 1 to 999999 are all taken, it
    // is 0.
    for (std::int32_t id = 1; id <= 999999; ++id)
        if (!used.count(id))
            return id;
    return 0;
}

void CSysDefList::AssignRecords(const CSysDefList& other)
{
    // Entries are dropped from the front or added just to match the count; the last loop
    // overwrites each position, so it doesn't matter which ones stay.
    while (GetCount() > other.GetCount())
        m_records.erase(m_records.begin());
    while (GetCount() < other.GetCount())
        Add(sSysEntry{});
    for (std::size_t i = 0; i < GetCount(); ++i)
        (*this)[i] = other[i];
}

bool CSysDefList::AddAsciiLoggerSystem(std::int32_t& newId)
{
    // A second ASCII logger is refused, and newId is then left untouched.
    if (FindFirst([](const sSysEntry& s) { return s.DriverId() == kAsciiLoggerDriverId; }))
        return false;
    // Gaps stay open here, unlike in GetFreeSystemId: ids 1, 2 and 4 give 5, and an empty list
    // gives 1.
    std::int32_t highest = 0;
    for (const auto& r : m_records)
        highest = std::max(highest, r->SystemId());
    newId = highest + 1;
    Add(MakeAsciiLoggerSystem(newId));
    return true;
}
