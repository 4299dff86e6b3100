/*
 * Assembles binary sub-block images through chained setters, attaches them to item records, and
 * reads single fields back by block type, ordinal and offset. A test builds Blk values, passes
 * them through Item or a narrower builder to DocFixture::Add, calls a service on doc, and then
 * reads the changed bytes with Read, FloatWord or IntWord. The setters and readers do no range
 * checks, so an offset plus the value's size must fit in the block.
 */
#pragma once
// Builds item records with sub-blocks for the document service tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "document/ComboSources.h"
#include "document/ItemEdits.h"
#include "database/codesets/HeaderRecordSizes.h"

namespace svc {

// The document's services over one model, without the document's host.
struct TemplateServices : virtual ItemQueries,
                          virtual ItemEdits,
                          virtual ItemTexts,
                          virtual UnitContext,
                          virtual ComboSources {};

// A sub-block image with little-endian setters by word or byte offset.
class Blk {
public:
    // A size of 0 selects the type's default size. The image starts zeroed, so fields a test
    // leaves unset read as 0.
    explicit Blk(ItemBlockType type, std::size_t size = 0) : m_type(type), m_bytes(size ? size : DefaultSize(type), 0)
    {
    }
    // Word setters count in 4-byte units: W(7, v) fills bytes 28 to 31. D, S, B and T take byte
    // offsets instead.
    Blk& W(int word, std::int32_t v) { return Put(static_cast<std::size_t>(word) * 4, v); }
    Blk& F(int word, float v) { return Put(static_cast<std::size_t>(word) * 4, v); }
    Blk& D(std::size_t offset, double v) { return Put(offset, v); }
    Blk& S(std::size_t offset, std::int16_t v) { return Put(offset, v); }
    Blk& B(std::size_t offset, std::uint8_t v) { return Put(offset, v); }
    // Copies the characters without a terminator; the zeroed image supplies it, as long as the
    // following byte has not been set.
    Blk& T(std::size_t offset, const std::string& text)
    {
        std::memcpy(m_bytes.data() + offset, text.data(), text.size());
        return *this;
    }
    ItemBlockType Type() const { return m_type; }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    static std::size_t DefaultSize(ItemBlockType type)
    {
        const int size = GetHeaderRecordSize(type);
        // Types without a positive size in the header table get 1024 bytes.
        return size > 0 ? static_cast<std::size_t>(size) : 1024;
    }
    template <typename T>
    Blk& Put(std::size_t offset, T v)
    {
        std::memcpy(m_bytes.data() + offset, &v, sizeof(T));
        return *this;
    }
    ItemBlockType m_type;
    std::vector<std::uint8_t> m_bytes;
};

inline sItemData Item(std::int32_t itemType, std::vector<Blk> blocks = {})
{
    sItemData record;
    record.type = itemType;
    // List order sets the ordinals: the second Blk of a type is read back with ordinal 2.
    for (const Blk& b : blocks)
        AddItemRecordBlock(&record, b.Type(), b.Bytes().data(), static_cast<std::int32_t>(b.Bytes().size()));
    return record;
}

// A system item (type 37) with the system record's type, id, driver and name.
inline sItemData SystemItem(std::int32_t systemType, std::int32_t systemId, const std::string& name,
                            std::int32_t driver = 0, std::int32_t itemType = 37)
{
    sItemData record = Item(itemType);
    record.sys.StampHeader();
    record.sys.SetSystemType(systemType);
    record.sys.SetSystemId(systemId);
    record.sys.SetDriverId(driver);
    record.sys.SetName(name);
    return record;
}

inline Blk VariableNode(std::int32_t nodeId, std::int32_t objectId, const std::string& name, float x = 0, float y = 0,
                        float z = 0)
{
    // Word 7 starts at byte 28, so the name has 20 bytes from byte 8. The coordinates then take
    // bytes 32 to 43.
    return Blk(201).W(1, nodeId).T(8, name).W(7, objectId).F(8, x).F(9, y).F(10, z);
}

inline Blk FixedNode(std::int32_t nodeId, const std::string& name) { return Blk(204).W(0, nodeId).T(4, name); }

inline Blk Datum(std::int32_t number, const std::string& name, const std::string& ellipsoid, double a, double invf)
{
    // The three doubles fill bytes 48 to 71, exactly the end of the 72-byte image.
    return Blk(13, 72).W(0, number).T(4, name).T(23, ellipsoid).D(48, a).D(56, 1.0).D(64, invf);
}

inline Blk UnitRecord(const std::string& name, double factor) { return Blk(153, 48).T(0, name).D(40, factor); }

class DocFixture : public ::testing::Test {
protected:
    int Add(sItemData record)
    {
        // The returned index is the item's position at this moment; removing an earlier item
        // shifts it.
        doc.items.push_back(std::move(record));
        return static_cast<int>(doc.items.size()) - 1;
    }
    // The first sub-block of `type` over all items.
    std::uint8_t* Find(ItemBlockType type, int ordinal = 1) { return doc.items.FindBlock(type, ordinal); }
    template <typename T>
    T Read(ItemBlockType type, std::size_t offset, int ordinal = 1)
    {
        T v;
        // Copying avoids an unaligned access. The block must exist, since the pointer from Find is
        // used directly; ordinals start at 1.
        std::memcpy(&v, Find(type, ordinal) + offset, sizeof(T));
        return v;
    }
    float FloatWord(ItemBlockType type, int word, int ordinal = 1)
    {
        return Read<float>(type, static_cast<std::size_t>(word) * 4, ordinal);
    }
    std::int32_t IntWord(ItemBlockType type, int word, int ordinal = 1)
    {
        return Read<std::int32_t>(type, static_cast<std::size_t>(word) * 4, ordinal);
    }

    TemplateServices doc;
};

inline std::vector<std::string> Texts(const ComboList& list)
{
    std::vector<std::string> out;
    for (const auto& e : list)
        out.push_back(e.text);
    return out;
}

inline std::vector<std::int32_t> Data(const ComboList& list)
{
    std::vector<std::int32_t> out;
    for (const auto& e : list)
        out.push_back(e.data);
    return out;
}

}  // namespace svc
