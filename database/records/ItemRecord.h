#pragma once
// Item types and the item record (its inline system record: SystemRecord.h).
//
// An item record is the 800-byte record of the 32-bit program: 200 int32
// words, word 0 the item type, words 4 to 197 an inline system record. Words
// 3 and 198 held pointers there (the sub-block array and the array of further
// system records); here those two arrays are held beside the image, as shared
// pointers, and the two words of the image stay 0.
//
// A by-value copy of an sItemData shares the two arrays, as the original's
// byte copy shared its pointers; CItemData makes copies that own their own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "database/codecs/SystemRecord.h"

enum ItemType : std::int32_t {
    typeUndefined = 0,
    typeMiscellaneous = 1,
    typeLastIdentifiers = 2,
    typeROOT = 3,
    typeSurveyParent = 4,
    typeGeneral = 5,
    typeGeodeticParent = 6,
    typePredefined = 7,
    typeDatumParent = 8,
    typeDatum = 9,
    typeDatumShiftParent = 10,
    typeDatumShift = 11,
    typeHeightParent = 12,
    typeHeightDatum = 13,
    typeMslModel = 14,
    typeDtmMode = 15,
    typeProjectionParent = 16,
    typeProjection = 17,
    typeLocalGrid = 18,
    typeUnitConvention = 19,
    typeOffsetConvention = 20,
    typeUTCtoGPSCorrection = 21,
    typeVelocityProfile = 22,
    typeObjectParent = 23,
    typeObject = 24,
    typeObjectSystemParent = 25,
    typeObjectSystem = 26,
    typeObservation = 27,
    typeUSBLTarget = 28,
    typeMTXNode = 29,
    typeSSSChannel = 30,
    typeSBPChannel = 31,
    typeObjectNodeParent = 32,
    typeVariableNode = 33,
    typeObjectLinkParent = 34,
    typeObjectLink = 35,
    typeSystemParent = 36,
    typeSystem = 37,
    typeDCS = 38,
    typeTideObservation = 39,
    typeFixedNodeParent = 40,
    typeFixedNode = 41,
    typeAttNode = 42,
    typeDoNotUse = 43,
};

constexpr std::int32_t kItemTypeCount = 44;

// The enumerator names in code order.
extern const char* const ItemTypeNames[kItemTypeCount];
// The name of an item type; empty for codes outside 0 to 43.
std::string GetItemTypeName(std::int32_t type);
// Items of type 26 and 37 carry system records.
inline bool IsSystemItemType(std::int32_t type) { return type == typeObjectSystem || type == typeSystem; }

struct sP2Block;
// Most items hold a few sub-blocks: those sit in the array itself.
using P2BlockArray = boost::container::small_vector<sP2Block, 4>;
using SysEntryArray = std::vector<sSysEntry>;

// The 800-byte item record as the 32-bit program laid it out. The two pointer
// words are kept as 0.
struct sItemImage {
    std::int32_t type = typeUndefined;  // word 0, ItemType
    std::int32_t treeItem = 0;          // word 1, handle of the item's tree node
    std::int32_t parent = -1;           // word 2, index of the parent item, -1 at top level
    std::uint32_t blockArraySlot = 0;   // word 3, pointer word of the original, always 0
    sSysEntry sys;                      // words 4 to 197, inline system record
    std::uint32_t sysArraySlot = 0;     // word 198, pointer word of the original, always 0
    std::int32_t word199 = 0;           // word 199, not used by the database code

    static constexpr std::size_t kSize = 800;
    static constexpr std::size_t kWords = 200;
};
static_assert(sizeof(sItemImage) == sItemImage::kSize);
static_assert(offsetof(sItemImage, sys) == 16);
static_assert(offsetof(sItemImage, sysArraySlot) == 792);

struct sItemData : sItemImage {
    // A reset record (ResetItemRecord).
    sItemData();

    std::shared_ptr<P2BlockArray> blocks;       // in place of word 3; null = no sub-blocks
    std::shared_ptr<SysEntryArray> sysEntries;  // in place of word 198; null = none

    ItemType Type() const { return static_cast<ItemType>(type); }
    bool IsSystemItem() const { return IsSystemItemType(type); }

    // The 800-byte image (little-endian; words 3 and 198 are 0).
    std::array<std::uint8_t, kSize> Image() const;
    // Takes the 200 words of an image; the two arrays are left as they are.
    void SetImage(std::span<const std::uint8_t, kSize> image);
};

// Word `index` (0 to 199) of the record's image; words 3 and 198 read 0.
std::int32_t GetItemWord(const sItemImage& record, int index);

// Writes the reset values into all 200 words and drops the record's hold on
// its arrays (other copies that share them keep them).
void ResetItemRecord(sItemData& record);
// Releases the sub-block array and the further system records, then resets
// the record. A second call does nothing more.
void FreeItemRecord(sItemData& record);
