/*
 * Answers repeated searches of a header list and an item array from indexes that keep the original
 * order. Header entries are known by list position and linked into chains whose heads sit in a
 * hash table. The chains by record id are filled at construction; those by first key and the
 * sorted word indexes are filled when a search first needs them. After an entry's words change,
 * Rekey moves it between chains and drops the word indexes of its kind. Item blocks are collected
 * by type in one walk, then sorted by the key searched. Const searches fill these caches, so
 * threads sharing an object need a lock.
 */
#include "document/PassLookups.h"

#include <algorithm>
#include <functional>
#include <vector>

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

void HeaderLookup::Chains::Reset(std::size_t positions, std::size_t keys)
{
    // At most three quarters full with `keys` keys, so that Claim need not grow it.
    std::size_t size = 16;
    // The size stays a power of two so that size - 1 works as a bit mask. For 100 keys it doubles
    // from 16 to 256, since 128 slots would allow only 96.
    while (4 * keys > 3 * size)
        size *= 2;
    m_mask = size - 1;
    m_table.assign(size, Head{});
    m_next.assign(positions, kNone);
    m_used = 0;
}

// Expects a slot that Slot found free for `key`. It leaves `first` at kNone, so the caller must
// set it before the next probe, or the slot still passes for free. With 16 slots, the 13th key
// triggers the doubling.
std::size_t HeaderLookup::Chains::Claim(std::size_t slot, std::uint64_t key)
{
    if (4 * (m_used + 1) > 3 * m_table.size()) {
        std::vector<Head> old = std::move(m_table);
        m_mask = 2 * old.size() - 1;
        m_table.assign(old.size() * 2, Head{});
        m_used = 0;
        for (const Head& h : old) {
            // Emptied chains can be dropped here because every remaining key is placed afresh.
            // m_next stays as it is, since it goes by list position and not by slot.
            if (h.first == kNone || h.first == kEmptyChain)
                continue;
            m_table[Slot(h.key)] = h;
            ++m_used;
        }
        // The slot passed in was an index into the old table.
        slot = Slot(key);
    }
    m_table[slot].key = key;
    ++m_used;
    return slot;
}

// Gives the slot that holds `key`, or the free one where it belongs. The probe ends because Claim
// keeps at least a quarter of the slots at kNone.
std::size_t HeaderLookup::Chains::Slot(std::uint64_t key) const
{
    std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & m_mask;
    while (m_table[slot].first != kNone && m_table[slot].key != key)
        slot = (slot + 1) & m_mask;
    return slot;
}

// Links at the tail through `last`, without walking the chain. The chain must not have been
// emptied by Remove, which leaves `last` at kNone; KeyKind appends a kind's pairs once, before
// Rekey can remove any.
void HeaderLookup::Chains::Append(std::uint64_t key, std::uint32_t pos)
{
    std::size_t slot = Slot(key);
    if (m_table[slot].first == kNone) {
        slot = Claim(slot, key);
        m_table[slot].first = pos;
    } else {
        m_next[m_table[slot].last] = pos;
    }
    m_table[slot].last = pos;
}

std::uint32_t HeaderLookup::Chains::First(std::uint64_t key) const { return m_table[Slot(key)].first; }

void HeaderLookup::Chains::Remove(std::uint64_t key, std::uint32_t pos)
{
    Head& h = m_table[Slot(key)];
    if (h.first == kNone || h.first == kEmptyChain)
        return;
    // `link` points at whatever leads to the current position, the head's `first` or an element of
    // m_next, so unlinking is the same single write for both. `previous` trails behind because
    // `last` must step back when the tail goes.
    std::uint32_t* link = &h.first;
    std::uint32_t previous = kNone;
    while (*link != kNone && *link != pos) {
        previous = *link;
        link = &m_next[*link];
    }
    if (*link == kNone)
        return;
    *link = m_next[pos];
    m_next[pos] = kNone;
    if (h.last == pos)
        h.last = previous;
    // The slot stays taken: freeing it would break the probe sequence of the keys after it.
    if (h.first == kNone)
        h.first = kEmptyChain;
}

void HeaderLookup::Chains::Insert(std::uint64_t key, std::uint32_t pos)
{
    std::size_t slot = Slot(key);
    if (m_table[slot].first == kNone || m_table[slot].first == kEmptyChain) {
        // An emptied chain still owns its slot and is counted in m_used, so only a key without a
        // slot claims one.
        if (m_table[slot].first == kNone)
            slot = Claim(slot, key);
        m_table[slot].first = pos;
        m_table[slot].last = pos;
        m_next[pos] = kNone;
        return;
    }
    Head& h = m_table[slot];
    // Stops at the link to the first position not below `pos`, which keeps list order. Inserting 7
    // into 2, 5, 9 stops at the link from 5: 7 then leads to 9, and 5 to 7.
    std::uint32_t* link = &h.first;
    while (*link != kNone && *link < pos)
        link = &m_next[*link];
    m_next[pos] = *link;
    if (*link == kNone)
        h.last = pos;
    *link = pos;
}

HeaderLookup::HeaderLookup(const CHdrList& header)
{
    const auto& entries = header.Entries();
    const std::size_t n = entries.size();
    m_entries.resize(n);
    m_key1.assign(n, -1);
    // Few record ids; the (id, first key) pairs are chained kind by kind as they are searched.
    m_byId.Reset(n, 0);
    m_byKey1.Reset(n, 0);
    // Positions rise with the loop, as Append requires. The second half of the pair is 0 for every
    // id, so each look-up in m_byId must use 0 as well.
    for (std::size_t i = 0; i < n; ++i) {
        sHdrEntry* e = entries[i].get();
        m_entries[i] = e;
        m_byId.Append(Pair(e->recordId, 0), static_cast<std::uint32_t>(i));
    }
}

bool HeaderLookup::IsKeyed(HeaderRecordId id) const
{
    return id >= 0 && id < kFewIds ? m_keyed[static_cast<std::size_t>(id)] : m_keyedOthers.contains(id);
}

// `first` must be the head of the id's chain in m_byId. Without the early return, a second call
// would append the same positions again and close the chain into a loop.
void HeaderLookup::KeyKind(HeaderRecordId id, std::uint32_t first) const
{
    if (IsKeyed(id))
        return;
    for (std::uint32_t pos = first; pos < m_entries.size(); pos = m_byId.Next(pos)) {
        const std::int32_t k1 = FirstKey(id, *m_entries[pos]);
        m_key1[pos] = k1;
        m_byKey1.Append(Pair(id, k1), pos);
    }
    if (id >= 0 && id < kFewIds)
        m_keyed[static_cast<std::size_t>(id)] = true;
    else
        m_keyedOthers.insert(id);
}

sHdrEntry* HeaderLookup::Find(HeaderRecordId id, std::int32_t key1, std::int32_t key2, std::int32_t key3) const
{
    // The few record ids fit the cache: a record kind the list does not hold is answered
    // without a probe into the large table of keys.
    if (key1 != -1) {
        const std::uint32_t first = m_byId.First(Pair(id, 0));
        if (first >= m_entries.size())
            return nullptr;
        KeyKind(id, first);
    }
    // The chain settles the first key, and RecordKeysMatch then tests the current bytes. Find(7,
    // 3, 5, -1) visits only the entries chained under (7, 3); with key1 at -1 it would visit all
    // entries of kind 7.
    const Chains& chains = key1 != -1 ? m_byKey1 : m_byId;
    for (std::uint32_t pos = chains.First(Pair(id, key1 != -1 ? key1 : 0)); pos < m_entries.size();
         pos = chains.Next(pos)) {
        sHdrEntry* e = m_entries[pos];
        if (RecordKeysMatch(id, e->Bytes(), key1, key2, key3))
            return e;
    }
    return nullptr;
}

bool HeaderLookup::HoldsKey1(HeaderRecordId id, std::int32_t key1) const
{
    if (key1 != -1) {
        const std::uint32_t first = m_byId.First(Pair(id, 0));
        if (first >= m_entries.size())
            return false;
        KeyKind(id, first);
    }
    const Chains& chains = key1 != -1 ? m_byKey1 : m_byId;
    // kNone and kEmptyChain both lie beyond the last position, so one comparison covers a key
    // never seen and a key whose entries have all moved away.
    return chains.First(Pair(id, key1 != -1 ? key1 : 0)) < m_entries.size();
}

std::vector<sHdrEntry*> HeaderLookup::EntriesOf(HeaderRecordId id) const
{
    std::vector<sHdrEntry*> out;
    for (std::uint32_t pos = m_byId.First(Pair(id, 0)); pos < m_entries.size(); pos = m_byId.Next(pos))
        out.push_back(m_entries[pos]);
    return out;
}

sHdrEntry* HeaderLookup::FirstEntry(HeaderRecordId id) const
{
    const std::uint32_t pos = m_byId.First(Pair(id, 0));
    return pos < m_entries.size() ? m_entries[pos] : nullptr;
}

std::span<sHdrEntry* const> HeaderLookup::Where(HeaderRecordId id, int word, std::int32_t value) const
{
    // A kind without entries gets an empty index too, so it is not collected again. Adding other
    // pairs does not move the values of the map, so earlier spans survive it.
    auto [index, fresh] = m_byWord.try_emplace(Pair(id, word));
    WordIndex& w = index->second;
    if (fresh) {
        std::vector<std::pair<std::int32_t, std::uint32_t>> byValue;
        for (std::uint32_t pos = m_byId.First(Pair(id, 0)); pos < m_entries.size(); pos = m_byId.Next(pos))
            byValue.emplace_back(Word(m_entries[pos], word), pos);
        // Positions come in list order; a stable sort keeps it within a value.
        std::stable_sort(byValue.begin(), byValue.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        w.values.reserve(byValue.size());
        w.entries.reserve(byValue.size());
        for (const auto& [v, pos] : byValue) {
            w.values.push_back(v);
            w.entries.push_back(m_entries[pos]);
        }
    }
    // Both vectors run in parallel, so offsets in one serve the other: for values 1, 3, 3, 8 and a
    // search for 3, the span starts at 1 and has length 2.
    const auto [from, to] = std::equal_range(w.values.begin(), w.values.end(), value);
    return std::span<sHdrEntry* const>(w.entries).subspan(static_cast<std::size_t>(from - w.values.begin()),
                                                          static_cast<std::size_t>(to - from));
}

// The entry's recordId must be the one it had at construction, as m_byId is not updated here. An
// entry that is not in the list changes nothing.
void HeaderLookup::Rekey(const sHdrEntry* entry)
{
    if (m_position.empty()) {
        m_position.reserve(m_entries.size());
        for (std::uint32_t pos = 0; pos < m_entries.size(); ++pos)
            m_position.emplace_back(m_entries[pos], pos);
        // std::less gives a total order over unrelated pointers, which plain < does not promise.
        std::sort(m_position.begin(), m_position.end(),
                  [](const auto& a, const auto& b) { return std::less<const sHdrEntry*>()(a.first, b.first); });
    }
    const auto at =
        std::lower_bound(m_position.begin(), m_position.end(), entry,
                         [](const auto& p, const sHdrEntry* e) { return std::less<const sHdrEntry*>()(p.first, e); });
    if (at == m_position.end() || at->first != entry)
        return;
    const std::uint32_t pos = at->second;
    const HeaderRecordId id = entry->recordId;
    // The upper half of the map key is the record id. This must precede the returns below, because
    // word indexes also exist for kinds not keyed and depend on more than the first key.
    std::erase_if(m_byWord, [id](const auto& w) { return static_cast<std::int32_t>(w.first >> 32) == id; });
    // A kind not keyed yet takes the entry's keys as they are when it is.
    if (!IsKeyed(id))
        return;
    const std::int32_t k1 = FirstKey(id, *entry);
    if (k1 == m_key1[pos])
        return;
    // The record already holds its new key, so only m_key1 still tells which chain to leave; it is
    // therefore updated last.
    m_byKey1.Remove(Pair(id, m_key1[pos]), pos);
    m_byKey1.Insert(Pair(id, k1), pos);
    m_key1[pos] = k1;
}

// ---- ItemBlockIndex -----------------------------------------------------------

ItemBlockIndex::ItemBlockIndex(const CItemDataArray& items, std::initializer_list<ItemBlockType> types) : m_items(items)
{
    Index(std::span<const ItemBlockType>(types.begin(), types.size()));
}

void ItemBlockIndex::Index(std::span<const ItemBlockType> types) const
{
    // The types not indexed yet, each with its index.
    std::vector<std::pair<ItemBlockType, TypeIndex*>> wanted;
    for (ItemBlockType type : types) {
        // unordered_map does not move its values, so the pointers kept in `wanted` survive later
        // insertions. A type listed twice is wanted once.
        auto [it, fresh] = m_types.try_emplace(type);
        if (fresh)
            wanted.emplace_back(type, &it->second);
    }
    if (wanted.empty())
        return;
    // The index of each type wanted, by type (record ids are small): one look per block, however
    // many types are wanted.
    constexpr std::int32_t kTabled = 4096;
    std::vector<TypeIndex*> byType(kTabled, nullptr);
    // A single type outside 0 to 4095 sends the whole batch to the scan of `wanted`.
    bool tabled = true;
    for (const auto& [type, index] : wanted) {
        if (type < 0 || type >= kTabled)
            tabled = false;
        else if (!byType[static_cast<std::size_t>(type)])
            byType[static_cast<std::size_t>(type)] = index;
    }
    const auto indexOf = [&](ItemBlockType type) -> TypeIndex* {
        if (tabled)
            return type >= 0 && type < kTabled ? byType[static_cast<std::size_t>(type)] : nullptr;
        for (const auto& [t, index] : wanted)
            if (t == type)
                return index;
        return nullptr;
    };
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i].blocks)
            continue;
        const P2BlockArray& blocks = *m_items[i].blocks;
        for (std::size_t n = 0; n < blocks.size(); ++n) {
            const sP2Block& b = blocks[n];
            if (!b.data)
                continue;
            TypeIndex* index = indexOf(b.type);
            if (!index)
                continue;
            Ref ref{static_cast<int>(i), static_cast<std::uint32_t>(n), {}};
            GetRecordKeys(b.type, b.Bytes(), &ref.keys[0], &ref.keys[1], &ref.keys[2]);
            index->refs.push_back(ref);
        }
    }
}

const ItemBlockIndex::TypeIndex& ItemBlockIndex::Of(ItemBlockType type) const
{
    const auto found = m_types.find(type);
    if (found != m_types.end())
        return found->second;
    Index(std::span<const ItemBlockType>(&type, 1));
    return m_types.find(type)->second;
}

const sP2Block* ItemBlockIndex::Find(ItemBlockType type, std::int32_t key1, std::int32_t key2, std::int32_t key3,
                                     int* itemIndex) const
{
    const std::int32_t wanted[3] = {key1, key2, key3};
    // The cast lets the key orders be built on first use; m_types is mutable, so the index itself
    // is not a const object.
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
    // The first key given picks the sort order, and `matches` checks the others. With all three at
    // -1, the first ref is the answer.
    const int slot = wanted[0] != -1 ? 0 : wanted[1] != -1 ? 1 : wanted[2] != -1 ? 2 : -1;
    if (slot < 0)
        return index.refs.empty() ? nullptr : hit(index.refs.front());
    auto& order = index.bySlot[slot];
    if (!index.built[slot]) {
        order.reserve(index.refs.size());
        for (std::uint32_t n = 0; n < index.refs.size(); ++n)
            order.emplace_back(index.refs[n].keys[slot], n);
        // Stability makes the first match the earliest block. If slot 1 holds 9, 4, 9, the order
        // is (4, 1), (9, 0), (9, 2), and a search for 9 tries ref 0 before ref 2.
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        index.built[slot] = true;
    }
    auto at = std::lower_bound(order.begin(), order.end(), wanted[slot],
                               [](const auto& entry, std::int32_t key) { return entry.first < key; });
    for (; at != order.end() && at->first == wanted[slot]; ++at)
        if (matches(index.refs[at->second]))
            return hit(index.refs[at->second]);
    return nullptr;
}

}  // namespace docpass
