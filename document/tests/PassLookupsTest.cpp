// The keyed look-ups of the passes answer as the linear searches they replace.
#include <gtest/gtest.h>

#include <random>

#include "document/SubBlockFields.h"
#include "document/PassLookups.h"
#include "document/PassTools.h"

namespace {

using namespace docpass;

// Record ids with keys in different places: 65 (4, 44), 129 (0, 4), 258 (8,
// 12, 16), 204 (0, 32 plus one), 194 (0), 77 (4) and 9 (none).
constexpr HeaderRecordId kIds[] = {65, 129, 258, 204, 194, 77, 9};

sHdrEntry* LinearFind(const CHdrList& header, HeaderRecordId id, std::int32_t k1, std::int32_t k2, std::int32_t k3)
{
    for (const auto& e : header.Entries())
        if (e->recordId == id && RecordKeysMatch(id, e->Bytes(), k1, k2, k3))
            return e.get();
    return nullptr;
}

std::vector<sHdrEntry*> LinearWhere(const CHdrList& header, HeaderRecordId id, int word, std::int32_t value)
{
    std::vector<sHdrEntry*> out;
    for (sHdrEntry* e : header.EntriesOf(id))
        if (Word(e, word) == value)
            out.push_back(e);
    return out;
}

// Many entries with few distinct key values, some of them cut short.
CHdrList MixedHeader()
{
    CHdrList header;
    std::mt19937 random(7);
    for (int n = 0; n < 600; ++n) {
        const HeaderRecordId id = kIds[random() % std::size(kIds)];
        const std::int32_t size = random() % 9 == 0 ? 8 : 104;
        std::uint8_t* data = header.AddEntry(id, size);
        std::span<std::uint8_t> bytes(data, static_cast<std::size_t>(size));
        for (int w = 0; w < size / 4; ++w)
            SetWord(bytes, w, static_cast<std::int32_t>(random() % 4) - 1);
    }
    return header;
}

void ExpectSameAnswers(const CHdrList& header, const HeaderLookup& lookup)
{
    for (HeaderRecordId id : kIds)
        for (std::int32_t k1 = -1; k1 <= 3; ++k1) {
            for (std::int32_t k2 = -1; k2 <= 3; ++k2)
                for (std::int32_t k3 : {-1, 0, 2}) {
                    ASSERT_EQ(lookup.Find(id, k1, k2, k3), LinearFind(header, id, k1, k2, k3))
                        << id << " " << k1 << " " << k2 << " " << k3;
                }
            ASSERT_EQ(lookup.HoldsKey1(id, k1), LinearFind(header, id, k1, -1, -1) != nullptr) << id << " " << k1;
        }
    for (HeaderRecordId id : {65, 129, 258, 204, 194, 77, 9, 300}) {
        ASSERT_EQ(lookup.EntriesOf(id), header.EntriesOf(id)) << id;
        ASSERT_EQ(lookup.FirstEntry(id), header.FirstEntry(id)) << id;
    }
    for (HeaderRecordId id : kIds)
        for (int word : {0, 1, 2, 30})
            for (std::int32_t value = -1; value <= 3; ++value) {
                const auto where = lookup.Where(id, word, value);
                ASSERT_EQ(std::vector<sHdrEntry*>(where.begin(), where.end()), LinearWhere(header, id, word, value))
                    << id << " " << word;
            }
}

TEST(HeaderLookup, AnswersAsTheLinearSearchBeforeAndAfterKeysChange)
{
    CHdrList header = MixedHeader();
    HeaderLookup lookup(header);
    ExpectSameAnswers(header, lookup);

    // First keys rewritten in place (258 at byte 8, 129 at 0) and passed on.
    int changed = 0;
    for (const auto& e : header.Entries()) {
        if (e->recordId == 258 && e->Size() > 12) {
            SetWord(e->Bytes(), 2, Word(e.get(), 2) == 1 ? 3 : 1);
            lookup.Rekey(e.get());
            ++changed;
        } else if (e->recordId == 129 && changed % 2 == 0) {
            SetWord(e->Bytes(), 0, 2);
            lookup.Rekey(e.get());
            ++changed;
        }
    }
    ASSERT_GT(changed, 10);
    ExpectSameAnswers(header, lookup);
}

// Keys moved to ever new values, back and forth between entries: the index takes more keys than
// it was built with and still answers in list order.
TEST(HeaderLookup, AnswersAsTheLinearSearchAfterManyNewKeys)
{
    CHdrList header;
    for (int n = 0; n < 40; ++n) {
        std::uint8_t* data = header.AddEntry(258, 104);
        SetWord(std::span<std::uint8_t>(data, 104), 2, n % 10);
    }
    HeaderLookup lookup(header);
    const auto& entries = header.Entries();
    for (int round = 1; round <= 12; ++round) {
        for (std::size_t n = 0; n < entries.size(); ++n) {
            // Every third entry moves to a value of its own, the others rotate over shared ones.
            const std::int32_t k1 =
                n % 3 == 0 ? 1000 * round + static_cast<std::int32_t>(n) : static_cast<std::int32_t>((n + round) % 10);
            SetWord(entries[n]->Bytes(), 2, k1);
            lookup.Rekey(entries[n].get());
        }
        for (std::int32_t k1 = -1; k1 < 10; ++k1)
            ASSERT_EQ(lookup.Find(258, k1, -1, -1), LinearFind(header, 258, k1, -1, -1)) << round << " " << k1;
        for (std::size_t n = 0; n < entries.size(); n += 3) {
            ASSERT_EQ(lookup.Find(258, 1000 * round + static_cast<std::int32_t>(n), -1, -1), entries[n].get());
            if (round > 1) {
                ASSERT_EQ(lookup.Find(258, 1000 * (round - 1) + static_cast<std::int32_t>(n), -1, -1), nullptr);
            }
        }
    }
}

TEST(ItemBlockIndex, AnswersAsFindByKeys)
{
    const CHdrList header = MixedHeader();
    CItemDataArray items;
    const auto& entries = header.Entries();
    for (std::size_t first = 0; first < entries.size(); first += 5) {
        CItemData item(typeSystem);
        for (std::size_t k = first; k < std::min(first + 5, entries.size()); ++k)
            item.AddBlockCopy(entries[k].get());
        items.emplace_back();
        item.DetachRecord(items.back());
    }
    items.emplace_back();  // an item without blocks

    // Each type indexed when first asked for, and three of them (one absent) in one walk.
    const ItemBlockIndex index(items);
    const ItemBlockIndex prebuilt(items, {65, 258, 300, 65});
    for (const ItemBlockIndex* tried : {&index, &prebuilt})
        for (HeaderRecordId id : kIds)
            for (std::int32_t k1 = -1; k1 <= 3; ++k1)
                for (std::int32_t k2 = -1; k2 <= 3; ++k2)
                    for (std::int32_t k3 : {-1, 0, 2}) {
                        int expectedItem = -5, item = -5;
                        const sP2Block* expected = subblockfields::FindByKeys(items, id, k1, k2, k3, &expectedItem);
                        ASSERT_EQ(tried->Find(id, k1, k2, k3, &item), expected) << id << " " << k1 << " " << k2;
                        EXPECT_EQ(item, expectedItem);
                    }
    // Blocks appended to an item afterwards do not move what the index found.
    ASSERT_NE(index.Find(65, -1, 1, -1), nullptr);
    for (sItemData& it : items)
        for (int k = 0; k < 40; ++k)
            AddItemRecordBlock(&it, 78, "abcd", 4);
    EXPECT_EQ(index.Find(65, -1, 1, -1), subblockfields::FindByKeys(items, 65, -1, 1, -1));
}

}  // namespace
