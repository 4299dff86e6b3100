// Converts every length the template holds in survey units when the survey
// unit changes, so that positions, offsets, outlines and tolerances keep
// their physical size.
#include <cstring>
#include <deque>
#include <map>

#include "document/DocBlockAccess.h"
#include "document/DocumentServices.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codesets/Units.h"
#include "database/records/HdrList.h"
#include "database/records/SurveyUnitRecord.h"

using namespace docblock;

namespace {

constexpr std::size_t kShapePointSize = Zel::Codecs::OutlinePoint::kSize;

std::span<const std::uint8_t> UnitRecord(const std::uint8_t* unit) { return {unit, SurveyUnitRecord::kSize}; }

// The first offset convention record (24) and its word 4: whether the middle
// value of an offset triple is a length.
struct Convention {
    const sP2Block* record = nullptr;
    bool middleIsLength = false;
};

Convention ConventionOf(const CItemDataArray& items)
{
    Convention c;
    c.record = FirstOfType(items, 24);
    c.middleIsLength = c.record && Word(c.record, 4, 0) == 1;
    return c;
}

template <typename F>
void Each(const CItemDataArray& items, ItemBlockType type, F&& f)
{
    ForEachBlock(items, type, [&](const sP2Block& b, int) { f(&b); });
}

void ScaleFloats(const sP2Block* b, std::initializer_list<int> words, double r)
{
    for (int w : words)
        ScaleFloatWord(b, w, r);
}

void ScaleDoubles(const sP2Block* b, std::initializer_list<std::size_t> offsets, double r)
{
    for (std::size_t o : offsets)
        ScaleDouble(b, o, r);
}

// x, y, z of `count` 28-byte points from `offset`, bounded by the block.
void ScalePoints(const sP2Block* b, std::size_t offset, std::int64_t count, double r)
{
    for (std::int64_t i = 0; i < count; ++i) {
        const std::size_t at = offset + static_cast<std::size_t>(i) * kShapePointSize;
        if (!Fits(b, at, 12))
            return;
        for (std::size_t k = 0; k < 3; ++k)
            if (Fits(b, at + 4 * k, 4))
                Set<float>(b, at + 4 * k, static_cast<float>(Get<float>(b, at + 4 * k, 0.0f) * static_cast<float>(r)));
    }
}

// The outline stored as records 267 to 270 of one object item: gathered as
// header entries, scaled through the shape-point codec, and put back.
void ScaleStoredOutline(sItemData& item, double r)
{
    const sP2Block* descriptor = Block(item, 268);
    if (!Block(item, recObject) || !descriptor)
        return;
    CHdrList list;
    for (ItemBlockType type : {267, 268, 269, 270})
        for (int n = 1; const sP2Block* b = Block(item, type, n); ++n)
            list.AddEntry(type, b->length, b->Data());
    const std::int32_t objectId = Word(descriptor, 0, -1);
    std::vector<std::uint8_t> points;
    list.ReadObjectShapePoints(objectId, points);
    using Zel::Codecs::OutlinePoint;
    const std::span<std::uint8_t> all(points);
    for (std::size_t at = 0; at + OutlinePoint::kSize <= all.size(); at += OutlinePoint::kSize) {
        const auto bytes = all.subspan(at, OutlinePoint::kSize);
        OutlinePoint p = OutlinePoint::Read(bytes);
        for (float* v : {&p.x, &p.y, &p.z})
            *v *= static_cast<float>(r);
        p.WriteTo(bytes);
    }
    if (points.empty())
        return;
    list.WriteObjectShapePoints(objectId, points);

    // The rewritten entries take the places of the old sub-blocks of their
    // type, in order; further ones are appended.
    std::map<ItemBlockType, std::deque<const sHdrEntry*>> fresh;
    for (const auto& e : list.Entries())
        fresh[e->recordId].push_back(e.get());
    P2BlockArray rebuilt;
    for (const sP2Block& b : *item.blocks) {
        if (b.type < 267 || b.type > 270) {
            rebuilt.push_back(b);
            continue;
        }
        auto& queue = fresh[b.type];
        if (queue.empty())
            continue;
        const sHdrEntry* e = queue.front();
        queue.pop_front();
        sP2Block copy = b;
        copy.length = e->Size();
        copy.data = std::shared_ptr<std::uint8_t[]>(new std::uint8_t[e->data.size()]);
        std::memcpy(copy.data.get(), e->data.data(), e->data.size());
        rebuilt.push_back(std::move(copy));
    }
    *item.blocks = std::move(rebuilt);
    for (auto& [type, queue] : fresh)
        for (const sHdrEntry* e : queue)
            AddItemRecordBlockCopy(&item, e);
}

} // namespace

std::int32_t CTamsoraDocServices::LengthUnitCode(double factor) const { return LengthUnitFromFactor(factor, units); }

void CTamsoraDocServices::ChangeSurveyUnit(const std::uint8_t* oldUnit, const std::uint8_t* newUnit)
{
    if (!oldUnit || !newUnit)
        return;
    const double oldFactor = SurveyUnitRecord::Factor(UnitRecord(oldUnit));
    const double newFactor = SurveyUnitRecord::Factor(UnitRecord(newUnit));
    if (Zel::SurveyUnits::CompareConvToMeters(oldFactor, newFactor))
        return;

    units.SetUnit(SurveyUnitRecord::Name(UnitRecord(newUnit)), newFactor);
    units.SetAngUnit(Zel::AngDegrees);

    RescaleGeodeticRecords(oldFactor, newFactor);
    RescaleObjectRecords(oldFactor, newFactor);
    RescaleSystemRecords(oldFactor, newFactor);
    RescaleObservationRecords(oldFactor, newFactor);

    const double r = SafeRatio(oldFactor, newFactor);
    if (!(r > 0.0))
        return;
    const std::int32_t u = LengthUnitCode(newFactor);
    Each(items, recFixedNode, [&](const sP2Block* b) {
        SetWord(b, 170, u);
        ScaleDoubles(b, {584, 592, 640, 648, 656, 664, 672}, r);
    });
    const Convention conv = ConventionOf(items);
    if (conv.record)
        Each(items, recVariableNode, [&](const sP2Block* b) {
            ScaleFloats(b, {8, 10, 11, 13}, r);
            if (conv.middleIsLength)
                ScaleFloats(b, {9, 12}, r);
        });
    Each(items, 68, [&](const sP2Block* b) {
        if (Word(b, 0, 0) == 20)
            return;
        ScaleDouble(b, 8, r);
        if (Word(b, 7, -1) == 0)
            ScaleDouble(b, 16, r);
        SetWord(b, 6, u);
    });
    Each(items, 217, [&](const sP2Block* b) {
        ScaleDouble(b, 16, r * r * r);
        ScaleDoubles(b, {24, 32, 40}, r);
    });
}

void CTamsoraDocServices::RescaleGeodeticRecords(double oldFactor, double newFactor)
{
    const double r = SafeRatio(oldFactor, newFactor);
    if (!(r > 0.0))
        return;
    const sP2Block* first9 = FirstOfType(items, 9);
    if (first9 && (Word(first9, 1, 0) == 1 || Word(first9, 1, 0) == 9)) {
        SetWord(first9, 17, LengthUnitCode(newFactor));
        ScaleDoubles(first9, {40, 48}, r);
        Each(items, 10, [&](const sP2Block* b) { ScaleDoubles(b, {40, 48}, r); });
    }
    const sP2Block* first11 = FirstOfType(items, 11);
    if (first11 && (Word(first11, 4, 0) == 1 || Word(first11, 4, 0) == 9))
        Each(items, 11, [&](const sP2Block* b) { ScaleDoubles(b, {40, 48}, r); });
    Each(items, 193, [&](const sP2Block* b) {
        SetWord(b, 16, ukSurveyUnit);
        SetWord(b, 17, 19);
        ScaleFloats(b, {23, 24}, r);
    });
    Each(items, 194, [&](const sP2Block* b) { ScaleFloats(b, {1, 2}, r); });
}

void CTamsoraDocServices::RescaleObjectRecords(double oldFactor, double newFactor)
{
    const double r = SafeRatio(oldFactor, newFactor);
    if (!(r > 0.0))
        return;
    for (sItemData& item : items) {
        if (item.type != typeObject)
            continue;
        if (const sP2Block* outline = Block(item, recObjectOld))
            ScalePoints(outline, 80, Word(outline, 19, 0), r);
        ScaleStoredOutline(item, r);
    }
    Each(items, 168, [&](const sP2Block* b) { ScalePoints(b, 68, 1000, r); });
    Each(items, 229, [&](const sP2Block* b) { ScaleDoubles(b, {40, 48, 56, 64}, r); });
    Each(items, 197, [&](const sP2Block* b) { ScaleFloats(b, {3, 4, 5, 6, 7}, r); });
}

void CTamsoraDocServices::RescaleSystemRecords(double oldFactor, double newFactor)
{
    const double r = SafeRatio(oldFactor, newFactor);
    const Convention conv = ConventionOf(items);
    if (!(r > 0.0) || !conv.record)
        return;
    const bool f = conv.middleIsLength;
    // Words of a triple, the middle one only when it is a length.
    auto triple = [&](const sP2Block* b, int first) {
        ScaleFloats(b, {first, first + 2}, r);
        if (f)
            ScaleFloatWord(b, first + 1, r);
    };
    // For k = 0 to 15: word `word` + k when byte `byteAt` + k names a length kind.
    auto lengthSlots = [&](const sP2Block* b, int word, std::size_t byteAt) {
        for (int k = 0; k < 16; ++k) {
            const std::uint8_t kind = Get<std::uint8_t>(b, byteAt + static_cast<std::size_t>(k), 0);
            if ((kind >= 4 && kind <= 7) || kind == 17)
                ScaleFloatWord(b, word + k, r);
        }
    };
    Each(items, 258, [&](const sP2Block* b) {
        triple(b, 152);
        ScaleDoubles(b, {584, 592}, r);
        if (Word(b, 6, 0) == ukSurveyUnit)
            ScaleFloats(b, {155, 156, 157}, r);
    });
    Each(items, 205, [&](const sP2Block* b) {
        triple(b, 148);
        ScaleDoubles(b, {568, 576}, r);
        ScaleFloats(b, {151, 152, 153}, r);
    });
    Each(items, 73, [&](const sP2Block* b) { triple(b, 4); });
    Each(items, 195, [&](const sP2Block* b) {
        if (Word(b, 15, 0) != ukSurveyUnit)
            return;
        ScaleFloats(b, {13, 14}, r);
        const std::int32_t mode = Word(b, 3, -1);
        if (mode == 0 || mode == 1)
            ScaleFloats(b, {4, 5, 6}, r);
        else if (mode == 2)
            ScaleFloatWord(b, 6, r);
    });
    Each(items, 226, [&](const sP2Block* b) {
        if (Word(b, 9, 0) != ukSurveyUnit)
            return;
        Set<double>(b, 48, newFactor);
        ScaleFloats(b, {47, 51, 54}, r);
    });
    Each(items, 219, [&](const sP2Block* b) {
        if (Word(b, 6, 0) != ukSurveyUnit)
            return;
        ScaleFloats(b, {4, 5, 47}, r);
        lengthSlots(b, 27, 172);
    });
    Each(items, 220, [&](const sP2Block* b) {
        ScaleFloatWord(b, 20, r);
        lengthSlots(b, 30, 184);
    });
    Each(items, 221, [&](const sP2Block* b) {
        ScaleDouble(b, 72, r);
        lengthSlots(b, 24, 160);
    });
    Each(items, 141, [&](const sP2Block* b) { ScaleFloats(b, {2, 3}, r); });
    Each(items, 189, [&](const sP2Block* b) { ScaleDouble(b, 16, r); });
}

void CTamsoraDocServices::RescaleObservationRecords(double oldFactor, double newFactor)
{
    const double r = SafeRatio(oldFactor, newFactor);
    const Convention conv = ConventionOf(items);
    if (!(r > 0.0) || !conv.record)
        return;
    const bool f = conv.middleIsLength;
    const std::int32_t u = LengthUnitCode(newFactor);
    Each(items, 54, [&](const sP2Block* b) {
        ScaleFloats(b, {2, 4, 5, 7, 8}, r);
        if (f)
            ScaleFloats(b, {3, 6, 9}, r);
        SetWord(b, 13, u);
    });
    Each(items, 55, [&](const sP2Block* b) {
        ScaleFloats(b, {3, 5}, r);
        if (f)
            ScaleFloatWord(b, 4, r);
    });
    Each(items, 57, [&](const sP2Block* b) {
        ScaleFloats(b, {6, 8}, r);
        if (f)
            ScaleFloatWord(b, 7, r);
    });
}
