#include "database/lists/SysDefList.h"

#include <set>

#include "database/items/Conversions.h"
#include "database/lists/RecordUpgrades.h"
#include "database/records/HdrList.h"

namespace le = Zel::le;

bool CSysDefList::WriteBlock(CZELFile& file)
{
    WriteRecords(file, blockSystemDefinitions, [](sSysEntry& s) { s.StampHeader(); });
    return true;
}

bool CSysDefList::ReadBlock(CZELFile& file)
{
    std::int32_t id = blockSystemDefinitions;
    if (!file.FindBlock(id)) {
        id = blockSystemDefinitionsOld27;
        if (!file.FindBlock(id)) {
            id = blockSystemDefinitionsOld2;
            if (!file.FindBlock(id))
                return false;
        }
    }
    const std::size_t stored = id == blockSystemDefinitions ? sSysEntry::kSize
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
        Add(s);
        return true;
    });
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

bool CSysDefList::HasSystemType11() const
{
    return GetSystemIdOfType(stSatelliteNavigation) != -1;
}

std::int32_t CSysDefList::FindByKeys(std::initializer_list<std::int32_t> types,
                                     std::initializer_list<std::int32_t> keys) const
{
    const sSysEntry* s = FindFirst([&](const sSysEntry& r) {
        if (std::find(types.begin(), types.end(), r.SystemType()) == types.end())
            return false;
        int i = 0;
        for (std::int32_t k : keys)
            if (r.SystemKey(i++) != k)
                return false;
        return true;
    });
    return s ? s->SystemId() : -1;
}

std::int32_t CSysDefList::FindType12System(std::int32_t k0, std::int32_t k1, std::int32_t k2) const
{
    return FindByKeys({stPositionNavigation}, {k0, k1, k2});
}

std::int32_t CSysDefList::FindType2System(std::int32_t k0, std::int32_t k1) const
{
    return FindByKeys({stUsbl}, {k0, k1});
}

std::int32_t CSysDefList::FindType3System(std::int32_t k0, std::int32_t k1) const
{
    return FindByKeys({stPitchRollHeave}, {k0, k1});
}

std::int32_t CSysDefList::FindType1Or35System(std::int32_t k0, std::int32_t k1) const
{
    return FindByKeys({stSinglebeamEchosounder, stMagnetometer}, {k0, k1});
}

std::int32_t CSysDefList::FindType1System(std::int32_t k0, std::int32_t k1) const
{
    return FindByKeys({stSinglebeamEchosounder}, {k0, k1});
}

std::int32_t CSysDefList::GetSystemIdOfEntry(const sHdrEntry* entry) const
{
    if (!entry)
        return -1;
    const auto& d = entry->data;
    auto at = [&d](std::size_t off) { return d.size() >= off + 4 ? le::I32(d, off) : -1; };
    switch (entry->recordId) {
    case 69: case 77: case 126: case 138: case 140: case 141: case 143: case 147: case 155: case 157:
    case 171: case 173: case 177: case 185: case 187: case 189: case 200: case 207: case 248: case 253:
    case 256:
        return at(0);
    case 174: case 208: case 209: case 210: case 212: case 220: case 221: case 225: case 231: case 238:
    case 240: case 241: case 243: case 249: case 251: case 254: case 257: case 265: case 266:
        return at(4);
    case 70: case 217: case 244: case 245:
        return at(8);
    case 78:
        return at(12);
    case 65:
        return at(44);
    case 73: case 205:
        return FindType12System(at(0), at(4), at(8));
    case 258:
        return FindType12System(at(8), at(12), at(16));
    case 128: case 195: case 202:
        return FindType2System(at(0), at(4));
    case 260:
        return FindType2System(at(4), at(8));
    case 226:
        return FindType3System(at(4), at(8));
    case 219:
        return FindType1Or35System(at(4), at(8));
    case 234:
        return FindType1System(at(4), at(8));
    case 262: {
        const std::int32_t id = at(4);
        const sSysEntry* s = FindById(id);
        return s && s->SystemType() == stAdcp ? id : -1;
    }
    default:
        return -1;
    }
}

std::int32_t CSysDefList::GetFreeSystemId() const
{
    std::set<std::int32_t> used;
    for (const auto& r : m_records)
        used.insert(r->SystemId());
    for (std::int32_t id = 1; id <= 999999; ++id)
        if (!used.count(id))
            return id;
    return 0;
}

void CSysDefList::AssignRecords(const CSysDefList& other)
{
    while (GetCount() > other.GetCount())
        m_records.erase(m_records.begin());
    while (GetCount() < other.GetCount())
        Add(sSysEntry{});
    for (std::size_t i = 0; i < GetCount(); ++i)
        (*this)[i] = other[i];
}

bool CSysDefList::AddAsciiLoggerSystem(std::int32_t& newId)
{
    if (FindFirst([](const sSysEntry& s) { return s.DriverId() == kAsciiLoggerDriverId; }))
        return false;
    std::int32_t highest = 0;
    for (const auto& r : m_records)
        highest = std::max(highest, r->SystemId());
    newId = highest + 1;
    Add(MakeAsciiLoggerSystem(newId));
    return true;
}
