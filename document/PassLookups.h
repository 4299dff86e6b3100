#pragma once
// Keyed look-ups for the passes that search the header list or the item
// array once per item. Each answers exactly as the linear search it stands
// for (first match in list order), over the contents as they were when it
// was built or last told of a change.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "database/items/ItemSearch.h"
#include "database/records/HdrList.h"

namespace docpass {

// The header list by record id and first record key. Entries must not be
// added or removed while it is in use; an entry whose words change is passed
// to Rekey.
class HeaderLookup {
public:
    explicit HeaderLookup(const CHdrList& header);

    // The first entry of `id` whose record keys match (-1 = any), as
    // ItemQueries::FindHeaderEntry.
    sHdrEntry* Find(HeaderRecordId id, std::int32_t key1, std::int32_t key2, std::int32_t key3) const;
    // The entries of `id` whose 32-bit word `word` equals `value` (a word
    // outside the record reads 0), in list order. Valid until the next Rekey.
    std::span<sHdrEntry* const> Where(HeaderRecordId id, int word, std::int32_t value) const;
    // Whether some entry of `id` has the first record key `key1` (-1 = any): when none has,
    // every Find(id, key1, ...) answers null.
    bool HoldsKey1(HeaderRecordId id, std::int32_t key1) const;
    // The entries of `id` in list order, as CHdrList::EntriesOf, and the first of them.
    std::vector<sHdrEntry*> EntriesOf(HeaderRecordId id) const;
    sHdrEntry* FirstEntry(HeaderRecordId id) const;
    // Takes the current keys of an entry of the list.
    void Rekey(const sHdrEntry* entry);
    // Hands `entry` to an item: false when an earlier call handed it out. For
    // the records an item gathers with Where: items that share a key (the
    // duplicate ids of a damaged template) would each write them back, and
    // every save would multiply them.
    bool Take(const sHdrEntry* entry) { return m_taken.insert(entry).second; }
    // Hands every entry out again, as to a lookup built afresh.
    void ForgetTaken() { m_taken.clear(); }

private:
    // Positions in the list chained by key, each chain in list order, the chain heads in an
    // open-addressed table: built without an allocation per key.
    class Chains {
    public:
        static constexpr std::uint32_t kNone = 0xffffffffu;        // no position; as a head: a free slot
        static constexpr std::uint32_t kEmptyChain = 0xfffffffeu;  // the head of a key whose chain emptied
        // Room for `positions` positions; the table is sized for `keys` keys and grows past them.
        void Reset(std::size_t positions, std::size_t keys);
        // Appends `pos`, which must be beyond every position of `key` added so far.
        void Append(std::uint64_t key, std::uint32_t pos);
        // The first position of `key`, or a value beyond every position.
        std::uint32_t First(std::uint64_t key) const;
        std::uint32_t Next(std::uint32_t pos) const { return m_next[pos]; }
        void Remove(std::uint64_t key, std::uint32_t pos);
        void Insert(std::uint64_t key, std::uint32_t pos);

    private:
        std::size_t Slot(std::uint64_t key) const;
        // Takes a free slot for `key`, doubling the table when it fills past three quarters.
        std::size_t Claim(std::size_t slot, std::uint64_t key);
        // A key with its chain's ends side by side: one probe reads one cache line.
        struct Head {
            std::uint64_t key = 0;
            std::uint32_t first = kNone;
            std::uint32_t last = kNone;
        };
        std::vector<Head> m_table;
        std::vector<std::uint32_t> m_next;  // per position
        std::size_t m_mask = 0;
        std::size_t m_used = 0;
    };
    // The entries of one (id, word) sorted by the word's value, in list order within a value.
    struct WordIndex {
        std::vector<std::int32_t> values;
        std::vector<sHdrEntry*> entries;
    };

    static std::uint64_t Pair(std::int32_t a, std::int32_t b)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
    }

    // Chains the entries of record `id` by their first keys, at the first search of the kind by
    // key: the kinds a run of passes never searches so are never keyed.
    void KeyKind(HeaderRecordId id, std::uint32_t first) const;
    bool IsKeyed(HeaderRecordId id) const;

    std::vector<sHdrEntry*> m_entries;
    mutable std::vector<std::int32_t> m_key1;  // per position, of the keyed kinds
    Chains m_byId;                             // by record id
    mutable Chains m_byKey1;                   // by (record id, first key), of the keyed kinds
    // The keyed kinds: record ids below kFewIds by flag, the others in a set.
    static constexpr HeaderRecordId kFewIds = 4096;
    mutable std::vector<bool> m_keyed = std::vector<bool>(kFewIds, false);
    mutable std::unordered_set<HeaderRecordId> m_keyedOthers;
    std::vector<std::pair<const sHdrEntry*, std::uint32_t>> m_position;  // sorted by entry, built on first Rekey
    mutable std::unordered_map<std::uint64_t, WordIndex> m_byWord;       // (id, word), built on first use
    std::unordered_set<const sHdrEntry*> m_taken;
};

// Sub-blocks of the item array by type and record keys, as FindByKeys (the
// first block with data, in item and block order). Built per type on first
// use; valid while no block of a type already asked for is added, removed
// or changed in its keys, and no block is removed from an item.
class ItemBlockIndex {
public:
    explicit ItemBlockIndex(const CItemDataArray& items) : m_items(items) {}
    // Indexes the types given in one walk over the items (a type asked for later in one of its own).
    ItemBlockIndex(const CItemDataArray& items, std::initializer_list<ItemBlockType> types);

    const sP2Block* Find(ItemBlockType type, std::int32_t key1, std::int32_t key2, std::int32_t key3,
                         int* itemIndex = nullptr) const;

private:
    // By position, so that blocks appended to an item do not move it.
    struct Ref {
        int item;
        std::uint32_t block;
        std::int32_t keys[3];
    };
    struct TypeIndex {
        std::vector<Ref> refs;  // in item and block order
        // (key, ref) sorted by that key, in ref order within a key
        std::vector<std::pair<std::int32_t, std::uint32_t>> bySlot[3];
        bool built[3] = {false, false, false};
    };
    void Index(std::span<const ItemBlockType> types) const;
    const TypeIndex& Of(ItemBlockType type) const;

    const CItemDataArray& m_items;
    mutable std::unordered_map<ItemBlockType, TypeIndex> m_types;
};

// A sub-block search by type and keys, as FindByKeys.
using BlockFinder = std::function<const sP2Block*(ItemBlockType, std::int32_t, std::int32_t, std::int32_t)>;

}  // namespace docpass

// The object a system sits on, as ItemQueries::GetSystemObjectId,
// with its sub-block searches done by `find`.
std::int32_t SystemObjectIdWith(const sSysEntry& system, const docpass::BlockFinder& find);
