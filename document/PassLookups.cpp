#include "document/PassLookups.h"

#include <algorithm>

#include "document/PassTools.h"

namespace docpass {

namespace {

std::int32_t FirstKey(HeaderRecordId id, const sHdrEntry& e)
{
    std::int32_t k1 = -1;
    GetRecordKeys(id, e.Bytes(), &k1, nullptr, nullptr);
    return k1;
}

}  // namespace

// ---- HeaderLookup -------------------------------------------------------------

HeaderLookup::HeaderLookup(const CHdrList& header)
{
    const auto& entries = header.Entries();
    m_entries.reserve(entries.size());
    m_key1.reserve(entries.size());
    m_position.reserve(entries.size());
    for (const auto& e : entries) {
        const auto pos = static_cast<std::uint32_t>(m_entries.size());
        const std::int32_t k1 = FirstKey(e->recordId, *e);
        m_entries.push_back(e.get());
        m_key1.push_back(k1);
        m_position.emplace(e.get(), pos);
        m_byId[e->recordId].push_back(pos);
        m_byKey1[Pair(e->recordId, k1)].push_back(pos);
    }
}

sHdrEntry* HeaderLookup::Find(HeaderRecordId id, std::int32_t key1, std::int32_t key2, std::int32_t key3) const
{
    const Positions* candidates = nullptr;
    if (key1 != -1) {
        const auto found = m_byKey1.find(Pair(id, key1));
        candidates = found != m_byKey1.end() ? &found->second : nullptr;
    } else {
        const auto found = m_byId.find(id);
        candidates = found != m_byId.end() ? &found->second : nullptr;
    }
    if (!candidates)
        return nullptr;
    for (std::uint32_t pos : *candidates) {
        sHdrEntry* e = m_entries[pos];
        if (RecordKeysMatch(id, e->Bytes(), key1, key2, key3))
            return e;
    }
    return nullptr;
}

const std::vector<sHdrEntry*>& HeaderLookup::Where(HeaderRecordId id, int word, std::int32_t value) const
{
    static const std::vector<sHdrEntry*> none;
    auto [index, fresh] = m_byWord.try_emplace(Pair(id, word));
    if (fresh) {
        if (const auto ofId = m_byId.find(id); ofId != m_byId.end())
            for (std::uint32_t pos : ofId->second)
                index->second[Word(m_entries[pos], word)].push_back(m_entries[pos]);
    }
    const auto found = index->second.find(value);
    return found != index->second.end() ? found->second : none;
}

void HeaderLookup::Rekey(const sHdrEntry* entry)
{
    const auto at = m_position.find(entry);
    if (at == m_position.end())
        return;
    const std::uint32_t pos = at->second;
    const HeaderRecordId id = entry->recordId;
    std::erase_if(m_byWord, [id](const auto& w) { return static_cast<std::int32_t>(w.first >> 32) == id; });
    const std::int32_t k1 = FirstKey(id, *entry);
    if (k1 == m_key1[pos])
        return;
    Positions& old = m_byKey1[Pair(id, m_key1[pos])];
    old.erase(std::lower_bound(old.begin(), old.end(), pos));
    Positions& now = m_byKey1[Pair(id, k1)];
    now.insert(std::lower_bound(now.begin(), now.end(), pos), pos);
    m_key1[pos] = k1;
}

// ---- ItemBlockIndex -----------------------------------------------------------

const ItemBlockIndex::TypeIndex& ItemBlockIndex::Of(ItemBlockType type) const
{
    auto [it, fresh] = m_types.try_emplace(type);
    if (fresh) {
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (!m_items[i].blocks)
                continue;
            const P2BlockArray& blocks = *m_items[i].blocks;
            for (std::size_t n = 0; n < blocks.size(); ++n) {
                const sP2Block& b = blocks[n];
                if (b.type != type || !b.data)
                    continue;
                Ref ref{static_cast<int>(i), static_cast<std::uint32_t>(n), {}};
                GetRecordKeys(type, b.Bytes(), &ref.keys[0], &ref.keys[1], &ref.keys[2]);
                it->second.refs.push_back(ref);
            }
        }
    }
    return it->second;
}

const sP2Block* ItemBlockIndex::Find(ItemBlockType type, std::int32_t key1, std::int32_t key2, std::int32_t key3,
                                     int* itemIndex) const
{
    const std::int32_t wanted[3] = {key1, key2, key3};
    auto& index = const_cast<TypeIndex&>(Of(type));
    auto matches = [&wanted](const Ref& r) {
        for (int k = 0; k < 3; ++k)
            if (wanted[k] != -1 && wanted[k] != r.keys[k])
                return false;
        return true;
    };
    auto hit = [this, itemIndex](const Ref& r) {
        if (itemIndex)
            *itemIndex = r.item;
        return &(*m_items[static_cast<std::size_t>(r.item)].blocks)[r.block];
    };
    const int slot = wanted[0] != -1 ? 0 : wanted[1] != -1 ? 1 : wanted[2] != -1 ? 2 : -1;
    if (slot < 0)
        return index.refs.empty() ? nullptr : hit(index.refs.front());
    if (!index.built[slot]) {
        for (std::uint32_t n = 0; n < index.refs.size(); ++n)
            index.bySlot[slot][index.refs[n].keys[slot]].push_back(n);
        index.built[slot] = true;
    }
    const auto found = index.bySlot[slot].find(wanted[slot]);
    if (found == index.bySlot[slot].end())
        return nullptr;
    for (std::uint32_t n : found->second)
        if (matches(index.refs[n]))
            return hit(index.refs[n]);
    return nullptr;
}

}  // namespace docpass
