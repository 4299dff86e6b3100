// Converts every length the template holds in survey units when the survey
// unit changes, so that positions, offsets, outlines and tolerances keep
// their physical size.
#include <cstring>
#include <deque>
#include <map>

#include "document/SubBlockFields.h"
#include "document/BlockRecords.h"
#include "document/UnitContext.h"
#include "database/codecs/AccuracyRecords.h"
#include "database/codecs/DredgeSystemRecords.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/MotionRecords.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/MultibeamRecords.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/PositionRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/SurveyDataRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codecs/UsblRecords.h"
#include "database/codesets/Units.h"
#include "database/records/HdrList.h"
#include "database/records/SurveyUnitRecord.h"

using namespace subblockfields;

namespace {

namespace Codecs = Zel::Codecs;
namespace geo = Zel::geo2::codecs;
using Codecs::OutlinePoint;

// Wraps a bare pointer as a span of the full record size. Nothing here can check the length, so
// the caller must pass a buffer of at least kSize bytes.
std::span<const std::uint8_t> UnitRecord(const std::uint8_t* unit) { return {unit, SurveyUnitRecord::kSize}; }

// The first offset convention record (24) and whether the middle value of an
// offset triple is a length: it is under the cartesian convention.
struct Convention {
    // Null when the template has no such record; callers then leave the offsets that depend on the
    // convention unscaled.
    const sP2Block* record = nullptr;
    bool middleIsLength = false;
};

// A record that is present but cannot be read still sets `record`, while `middleIsLength` stays
// false. The outer two values of a triple are then scaled and the middle one is left alone.
Convention ConventionOf(const CItemDataArray& items)
{
    Convention c;
    c.record = FirstOfType(items, Codecs::SummaryRecord::kId);
    const auto summary = RecordOf<Codecs::SummaryRecord>(c.record);
    c.middleIsLength = summary && summary->offsetConvention == Codecs::SummaryRecord::kCartesian;
    return c;
}

// Grid coordinate kinds; the others are geographical.
bool IsGridKind(std::int32_t kind) { return kind == 1 || kind == 9; }

// The ratio is narrowed to float first, so float fields are scaled in float arithmetic; the double
// overload keeps full precision.
void Scale(float& v, double r) { v *= static_cast<float>(r); }
void Scale(double& v, double r) { v *= r; }

// Reads the block's record, lets `change` alter it and writes it back; a block
// shorter than the record stays as it is.
template <typename Codec, typename F>
void Update(const sP2Block* b, F&& change)
{
    // The block is passed as const, but its bytes sit behind a shared pointer and are changed in
    // place. Any other block that shares the same data sees the new values.
    if (auto record = RecordOf<Codec>(b)) {
        change(*record);
        record->WriteTo(b->Bytes());
    }
}

// Update for a record with a text written whole by WriteTo: its numbers alone
// are written back, the text keeps its bytes.
template <typename Codec, typename F>
void UpdateNumbers(const sP2Block* b, F&& change)
{
    // A change that `change` makes to a text of the record is not meant to reach the block; use
    // Update when a whole record must be written.
    if (auto record = RecordOf<Codec>(b)) {
        change(*record);
        record->WriteNumbersTo(b->Bytes());
    }
}

// The accuracy values at `offset` of a sounder's block whose codes name a length.
void ScaleLengthValues(const sP2Block* b, std::size_t offset, double r)
{
    using Codecs::AccuracyRecord;
    // The accuracy record is embedded in a larger block, so the whole of it must fit from `offset`
    // on; otherwise none of its values are touched.
    if (!Fits(b, offset, AccuracyRecord::kSize))
        return;
    const auto bytes = b->Bytes().subspan(offset, AccuracyRecord::kSize);
    AccuracyRecord a = AccuracyRecord::Read(bytes);
    // Code k belongs to value k. Codes 4 to 7 and 17 are scaled: with codes 5, 8 and 17 and a
    // ratio of 2, the first and third values double and the second stays.
    for (std::size_t k = 0; k < AccuracyRecord::kValues; ++k)
        if (const std::uint8_t kind = a.codes[k]; (kind >= 4 && kind <= 7) || kind == 17)
            Scale(a.values[k], r);
    a.WriteTo(bytes);
}

// A position record of any form (258, 205, 73), when the block holds it.
template <typename F>
void UpdatePosition(const sP2Block* b, F&& change)
{
    using Codecs::PositionRecord;
    // The size needed depends on the form, so the block's own type selects it here, and the same
    // type must go to both Read and WriteTo.
    if (!Fits(b, 0, PositionRecord::MinimumSize(b->type)))
        return;
    PositionRecord p = PositionRecord::Read(b->type, b->Bytes());
    change(p);
    p.WriteTo(b->type, b->Bytes());
}

// Drops the item index that ForEachBlock supplies and hands over a pointer, the form the helpers
// above take. Blocks without data are already skipped, so `f` gets a usable block.
template <typename F>
void Each(const CItemDataArray& items, ItemBlockType type, F&& f)
{
    ForEachBlock(items, type, [&](const sP2Block& b, int) { f(&b); });
}

// The numbers are indexes of 4-byte words, not byte offsets: word 2 starts at byte 8. A word
// outside the block is skipped and the remaining ones are still scaled.
void ScaleFloats(const sP2Block* b, std::initializer_list<int> words, double r)
{
    for (int w : words)
        ScaleFloatWord(b, w, r);
}

// x, y, z of `count` outline points from `offset`, bounded by the block.
void ScalePoints(const sP2Block* b, std::size_t offset, std::int64_t count, double r)
{
    // `count` may come from the record itself and need not match the block. A zero or negative
    // count does nothing, and a count that is too large ends at the first point that does not fit,
    // since later ones lie further out.
    for (std::int64_t i = 0; i < count; ++i) {
        const std::size_t at = offset + static_cast<std::size_t>(i) * OutlinePoint::kSize;
        if (!Fits(b, at, OutlinePoint::kSize))
            return;
        const auto bytes = b->Bytes().subspan(at, OutlinePoint::kSize);
        OutlinePoint p = OutlinePoint::Read(bytes);
        for (float* v : {&p.x, &p.y, &p.z})
            Scale(*v, r);
        p.WriteTo(bytes);
    }
}

// The outline stored as records 267 to 270 of one object item: gathered as
// header entries, scaled through the shape-point codec, and put back.
void ScaleStoredOutline(sItemData& item, double r)
{
    // The descriptor supplies the object id under which the shape points are read and written, so
    // an item without it, or without its object record, keeps its outline as stored.
    const auto descriptor = RecordOf<Codecs::OutlineSettings>(Block(item, Codecs::OutlineSettings::kId));
    if (!Block(item, recObject) || !descriptor)
        return;
    // A temporary list lets the header's shape-point functions work on an item's sub-blocks.
    // Ordinals start at 1 and each type ends at the first missing one.
    CHdrList list;
    for (ItemBlockType type : {267, 268, 269, 270})
        for (int n = 1; const sP2Block* b = Block(item, type, n); ++n)
            list.AddEntry(type, b->length, b->Data());
    const std::int32_t objectId = descriptor->objectId;
    std::vector<std::uint8_t> points;
    list.ReadObjectShapePoints(objectId, points);
    const std::span<std::uint8_t> all(points);
    // The buffer holds points back to back. Only whole points are scaled; a shorter remainder at
    // the end would stay as it is.
    for (std::size_t at = 0; at + OutlinePoint::kSize <= all.size(); at += OutlinePoint::kSize) {
        const auto bytes = all.subspan(at, OutlinePoint::kSize);
        OutlinePoint p = OutlinePoint::Read(bytes);
        for (float* v : {&p.x, &p.y, &p.z})
            Scale(*v, r);
        p.WriteTo(bytes);
    }
    // With no points the item still has its original sub-blocks, because nothing has been written
    // to it so far.
    if (points.empty())
        return;
    list.WriteObjectShapePoints(objectId, points);

    // The rewritten entries take the places of the old sub-blocks of their
    // type, in order; further ones are appended.
    std::map<ItemBlockType, std::deque<const sHdrEntry*>> fresh;
    // The queues hold bare pointers into `list`, which owns the entries. The list must therefore
    // stay alive and unchanged until the last entry has been copied into the item.
    for (const auto& e : list.Entries())
        fresh[e->recordId].push_back(e.get());
    P2BlockArray rebuilt;
    for (const sP2Block& b : *item.blocks) {
        // Sub-blocks of other types keep their place and their order relative to each other.
        if (b.type < 267 || b.type > 270) {
            rebuilt.push_back(b);
            continue;
        }
        auto& queue = fresh[b.type];
        // Fewer entries than before means the surplus old sub-blocks are dropped: with three old
        // blocks of type 268 and two new entries, the third block disappears.
        if (queue.empty())
            continue;
        const sHdrEntry* e = queue.front();
        queue.pop_front();
        // Copying the old block keeps its other fields; only length and data are replaced. The
        // data gets a new allocation, because writing into the shared one would also change other
        // copies of the block and might not fit the new size.
        sP2Block copy = b;
        copy.length = e->Size();
        copy.data = std::shared_ptr<std::uint8_t[]>(new std::uint8_t[e->data.size()]);
        std::memcpy(copy.data.get(), e->data.data(), e->data.size());
        rebuilt.push_back(std::move(copy));
    }
    *item.blocks = std::move(rebuilt);
    // Entries used above were popped, so only the surplus is left here. This must follow the
    // assignment to the item's blocks, which would otherwise discard what is appended.
    for (auto& [type, queue] : fresh)
        for (const sHdrEntry* e : queue)
            AddItemRecordBlockCopy(&item, e);
}

}  // namespace

// The answer depends on the current `units`, so during a unit change it must be asked for only
// after SetUnit.
std::int32_t UnitContext::LengthUnitCode(double factor) const { return LengthUnitFromFactor(factor, units); }

// Converts in place and keeps no mark that it has done so: a second call with the same two records
// would scale everything again. Each record type should be handled in just one of the passes
// below, for the same reason. A null record for either unit leaves the template as it is.
void UnitContext::ChangeSurveyUnit(const std::uint8_t* oldUnit, const std::uint8_t* newUnit)
{
    if (!oldUnit || !newUnit)
        return;
    const double oldFactor = SurveyUnitRecord::Factor(UnitRecord(oldUnit));
    const double newFactor = SurveyUnitRecord::Factor(UnitRecord(newUnit));
    // Compares the factors, not the names, so two units with matching factors cause no conversion
    // and the unit in `units` is not replaced either.
    if (Zel::SurveyUnits::CompareConvToMeters(oldFactor, newFactor))
        return;

    // Must come before the passes below, since they get the unit code they store through
    // LengthUnitCode, which reads `units`.
    units.SetUnit(SurveyUnitRecord::Name(UnitRecord(newUnit)), newFactor);
    units.SetAngUnit(Zel::AngDegrees);

    RescaleGeodeticRecords(oldFactor, newFactor);
    RescaleObjectRecords(oldFactor, newFactor);
    RescaleSystemRecords(oldFactor, newFactor);
    RescaleObservationRecords(oldFactor, newFactor);

    const double r = SafeRatio(oldFactor, newFactor);
    // Written as a negation so that a NaN ratio is refused as well as zero and negative ones.
    if (!(r > 0.0))
        return;
    const std::int32_t u = LengthUnitCode(newFactor);
    // Every fixed node takes the new unit code along with its scaled values; changing one without
    // the other would make the stored coordinates mean a different place.
    Each(items, recFixedNode, [&](const sP2Block* b) {
        Update<geo::FixedNodeRecord>(b, [&](geo::FixedNodeRecord& n) {
            n.lengthUnit = u;
            for (double* v : {&n.heights.offset, &n.heights.accuracy, &n.northing, &n.easting, &n.height,
                              &n.stationHeight, &n.instrumentHeight})
                Scale(*v, r);
        });
    });
    const Convention conv = ConventionOf(items);
    if (conv.record)
        Each(items, recVariableNode, [&](const sP2Block* b) {
            using Codecs::VariableNode;
            if (!Fits(b, 0, VariableNode::kSize))
                return;
            // Read and written by hand rather than through Update, so that only the numbers go
            // back into the block.
            VariableNode n = VariableNode::Read(b->Bytes());
            for (float* v : {&n.offset[0], &n.offset[2], &n.sd[0], &n.sd[2]})
                Scale(*v, r);
            // When the middle value is not a length, scaling it would alter the node's direction
            // or whatever else it holds, so both the offset and its deviation are left alone.
            if (conv.middleIsLength)
                for (float* v : {&n.offset[1], &n.sd[1]})
                    Scale(*v, r);
            n.WriteNumbersTo(b->Bytes());
        });
    using Codecs::ObservationParametersRecord;
    Each(items, ObservationParametersRecord::kId, [&](const sP2Block* b) {
        Update<ObservationParametersRecord>(b, [&](ObservationParametersRecord& p) {
            // Leaves before the unit code is set, so values and unit of such a record stay
            // consistent with each other.
            if (p.type == 20)  // satellite observations keep their parameters
                return;
            Scale(p.speed, r);
            // For other kinds `extra` is not a length and keeps its value, while the speed and its
            // unit code still change.
            if (p.extraKind == 0)  // a lane width
                Scale(p.extra, r);
            p.speedUnit = u;
        });
    });
    using Codecs::DredgeBayRecord;
    Each(items, DredgeBayRecord::kId, [&](const sP2Block* b) {
        Update<DredgeBayRecord>(b, [&](DredgeBayRecord& bay) {
            // A volume grows with the cube of the length ratio: for a ratio of 2, lengths double
            // and the volume becomes 8 times as large.
            Scale(bay.volume, r * r * r);
            for (double* v : {&bay.length, &bay.width, &bay.spareLength})
                Scale(*v, r);
        });
    });
}

// Works out the ratio itself from the two factors, as the other passes do, so each pass can run
// without state from its caller beyond `units` and `items`.
void UnitContext::RescaleGeodeticRecords(double oldFactor, double newFactor)
{
    const double r = SafeRatio(oldFactor, newFactor);
    if (!(r > 0.0))
        return;
    using Codecs::LineDataRecord;
    const sP2Block* firstLine = FirstOfType(items, LineDataRecord::kId);
    // The first line record decides for the waypoints too, as they are scaled without a test of
    // their own. With kind 1 or 9 both are converted; with kind 2, for instance, the values are
    // geographical and must not be scaled.
    if (const auto line = RecordOf<LineDataRecord>(firstLine); line && IsGridKind(line->coordinateKind)) {
        Update<LineDataRecord>(firstLine, [&](LineDataRecord& l) {
            l.lengthUnit = LengthUnitCode(newFactor);
            Scale(l.easting, r);
            Scale(l.northing, r);
        });
        using Codecs::WaypointRecord;
        Each(items, WaypointRecord::kId, [&](const sP2Block* b) {
            Update<WaypointRecord>(b, [&](WaypointRecord& w) {
                Scale(w.easting, r);
                Scale(w.northing, r);
            });
        });
    }
    // The grid points of the magnetic variation hold grid coordinates when the grid says so.
    using Codecs::MagneticVariationGrid;
    using Codecs::MagneticVariationRecord;
    const auto grid = RecordOf<MagneticVariationGrid>(FirstOfType(items, MagneticVariationGrid::kId));
    // The points are judged by the first grid record alone; without one they stay unchanged.
    if (grid && IsGridKind(grid->coordinateKind))
        Each(items, MagneticVariationRecord::kId, [&](const sP2Block* b) {
            Update<MagneticVariationRecord>(b, [&](MagneticVariationRecord& p) {
                Scale(p.easting, r);
                Scale(p.northing, r);
            });
        });
    using Codecs::VelocityProfileHeader;
    Each(items, VelocityProfileHeader::kId, [&](const sP2Block* b) {
        // The header is marked as using survey units and the profile points are scaled by the same
        // ratio below, so the two loops must stay together.
        Update<VelocityProfileHeader>(b, [&](VelocityProfileHeader& h) {
            h.depthUnit = ukSurveyUnit;
            h.velocityUnit = ukUnitsPerSecond;
            Scale(h.sdDepth, r);
            Scale(h.sdVelocity, r);
        });
    });
    using Codecs::VelocityProfilePoint;
    Each(items, VelocityProfilePoint::kId, [&](const sP2Block* b) {
        Update<VelocityProfilePoint>(b, [&](VelocityProfilePoint& p) {
            Scale(p.depth, r);
            // A velocity is a length per second; the time part does not change, so it takes the
            // plain length ratio.
            Scale(p.velocity, r);
        });
    });
}

void UnitContext::RescaleObjectRecords(double oldFactor, double newFactor)
{
    const double r = SafeRatio(oldFactor, newFactor);
    if (!(r > 0.0))
        return;
    for (sItemData& item : items) {
        if (item.type != typeObject)
            continue;
        using Codecs::OutlineHeader;
        // The point count is stored inside the block, so the fixed part must fit before the count
        // may be read. ScalePoints then bounds the points themselves.
        if (const sP2Block* outline = Block(item, recObjectOld); outline && Fits(outline, 0, OutlineHeader::kOldSize))
            ScalePoints(outline, OutlineHeader::kOldPointsOffset, OutlineHeader::ReadOldPointCount(outline->Bytes()),
                        r);
        // Can replace the item's list of sub-blocks, so pointers to them taken earlier, such as
        // `outline`, must not be used after this call.
        ScaleStoredOutline(item, r);
    }
    using Codecs::GunArray;
    // Passes the full capacity instead of a stored count, so unused places are scaled too; a
    // shorter block simply ends the loop early.
    Each(items, GunArray::kId,
         [&](const sP2Block* b) { ScalePoints(b, GunArray::kPointsOffset, GunArray::kMaxPoints, r); });
    using Codecs::BundleRecord;
    Each(items, BundleRecord::kId, [&](const sP2Block* b) {
        UpdateNumbers<BundleRecord>(b, [&](BundleRecord& bundle) {
            for (double* v :
                 {&bundle.radius, &bundle.lengthBeforeCrp, &bundle.lengthAfterCrp, &bundle.pairedNodeDistance})
                Scale(*v, r);
        });
    });
    using Codecs::ObjectRecord;
    Each(items, ObjectRecord::kId, [&](const sP2Block* b) {
        UpdateNumbers<ObjectRecord>(b, [&](ObjectRecord& o) {
            for (float* v : {&o.heightAboveDraftReference, &o.sdDraft, &o.sdSquat, &o.sdLoad, &o.sdTide})
                Scale(*v, r);
        });
    });
}

void UnitContext::RescaleSystemRecords(double oldFactor, double newFactor)
{
    const double r = SafeRatio(oldFactor, newFactor);
    const Convention conv = ConventionOf(items);
    // Without an offset convention none of the system records are converted, including those that
    // hold no offset triple.
    if (!(r > 0.0) || !conv.record)
        return;
    const bool f = conv.middleIsLength;
    using Codecs::PositionRecord;
    // The antenna node's offsets, the middle one only when it is a length.
    auto nodeOffsets = [&](PositionRecord& p) {
        Scale(p.nodeOffsets[0], r);
        Scale(p.nodeOffsets[2], r);
        if (f)
            Scale(p.nodeOffsets[1], r);
    };
    // The height reference is a record packed inside the position record. It is decoded, scaled
    // and encoded back into `p`, and UpdatePosition then writes `p` to the block.
    auto heightOffset = [&](PositionRecord& p) {
        auto h = geo::HeightReferenceRecord::Read(p.heightReference);
        Scale(h.offset, r);
        Scale(h.accuracy, r);
        h.WriteTo(p.heightReference);
    };
    // The horizontal deviation is stored twice, and both copies must change together.
    auto sds = [&](PositionRecord& p) {
        for (float* v : {&p.sdHorizontal, &p.sdHorizontalCopy, &p.sdVertical})
            Scale(*v, r);
    };
    Each(items, PositionRecord::kId, [&](const sP2Block* b) {
        UpdatePosition(b, [&](PositionRecord& p) {
            nodeOffsets(p);
            heightOffset(p);
            // In this form the deviations have a unit of their own and follow the survey unit only
            // when the record says so. The offsets and the height are converted in either case.
            if (p.unit == ukSurveyUnit)
                sds(p);
        });
    });
    // The older form scales its deviations without a unit test, and the oldest one below has only
    // its node offsets scaled.
    Each(items, PositionRecord::kOldId, [&](const sP2Block* b) {
        UpdatePosition(b, [&](PositionRecord& p) {
            nodeOffsets(p);
            heightOffset(p);
            sds(p);
        });
    });
    Each(items, PositionRecord::kOldestId, [&](const sP2Block* b) { UpdatePosition(b, nodeOffsets); });
    using Codecs::UsblTransducerRecord;
    Each(items, UsblTransducerRecord::kId, [&](const sP2Block* b) {
        Update<UsblTransducerRecord>(b, [&](UsblTransducerRecord& t) {
            if (t.unit != ukSurveyUnit)
                return;
            Scale(t.usedVelocity, r);
            Scale(t.calibratedVelocity, r);
            // Kind 0 and the horizontal-vertical kind hold three lengths. The angle-range kind
            // holds an angle first, so only the range is scaled; for any other kind the deviations
            // stay as they are.
            if (t.sdKind == 0 || t.sdKind == UsblTransducerRecord::kSdHorizontalVertical)
                for (float* v : {&t.sdHorizontalOrAngle, &t.sdHorizontalCopy, &t.sdVerticalOrRange})
                    Scale(*v, r);
            else if (t.sdKind == UsblTransducerRecord::kSdAngleRange)
                Scale(t.sdVerticalOrRange, r);
        });
    });
    using Codecs::MotionSensorRecord;
    Each(items, MotionSensorRecord::kId, [&](const sP2Block* b) {
        Update<MotionSensorRecord>(b, [&](MotionSensorRecord& m) {
            if (m.heaveUnit != ukSurveyUnit)
                return;
            // The stored factor is replaced rather than scaled, and it must match the unit in
            // which the heave values below are now given.
            m.heaveFactor = newFactor;
            for (float* v : {&m.sdHeaveFixed, &m.heaveOffset, &m.sdHeaveOffset})
                Scale(*v, r);
        });
    });
    using Codecs::TransducerRecord;
    Each(items, TransducerRecord::kId, [&](const sP2Block* b) {
        const auto t = RecordOf<TransducerRecord>(b);
        // Tested outside Update because the result also governs the accuracy values, which
        // ScaleLengthValues changes in a separate step on the same block.
        if (!t || t->unit != ukSurveyUnit)
            return;
        Update<TransducerRecord>(b, [&](TransducerRecord& s) {
            for (float* v : {&s.usedVelocity, &s.calibratedVelocity, &s.manualDraft})
                Scale(*v, r);
        });
        // Runs after Update has written its record, so it reads current bytes and neither step
        // overwrites the other's result.
        ScaleLengthValues(b, TransducerRecord::kAccuracyOffset, r);
    });
    using Codecs::MultibeamRecord;
    Each(items, MultibeamRecord::kId, [&](const sP2Block* b) {
        // Unlike the transducer above, no unit is tested here: the velocity is scaled in every
        // such record that can be read.
        Update<MultibeamRecord>(b, [&](MultibeamRecord& m) { Scale(m.velocity, r); });
        ScaleLengthValues(b, MultibeamRecord::kAccuracyOffset, r);
    });
    using Codecs::MultiTransducerRecord;
    Each(items, MultiTransducerRecord::kId, [&](const sP2Block* b) {
        Update<MultiTransducerRecord>(b, [&](MultiTransducerRecord& m) { Scale(m.velocity, r); });
        ScaleLengthValues(b, MultiTransducerRecord::kAccuracyOffset, r);
    });
    // Records 141 and 189 have no codec yet: their lengths by place.
    Each(items, 141, [&](const sP2Block* b) { ScaleFloats(b, {2, 3}, r); });
    // The second argument is a byte offset, so the value fills bytes 16 to 23; a shorter block is
    // left alone.
    Each(items, 189, [&](const sP2Block* b) { ScaleDouble(b, 16, r); });
}

void UnitContext::RescaleObservationRecords(double oldFactor, double newFactor)
{
    const double r = SafeRatio(oldFactor, newFactor);
    const Convention conv = ConventionOf(items);
    // As for the systems, both a usable ratio and an offset convention are required before
    // anything is changed.
    if (!(r > 0.0) || !conv.record)
        return;
    const bool f = conv.middleIsLength;
    const std::int32_t u = LengthUnitCode(newFactor);
    using Codecs::GunArrayParameters;
    Each(items, GunArrayParameters::kId, [&](const sP2Block* b) {
        Update<GunArrayParameters>(b, [&](GunArrayParameters& g) {
            for (float* v :
                 {&g.towPointVessel[0], &g.towPointVessel[2], &g.towPointSea[0], &g.towPointSea[2], &g.centreOffset[0]})
                Scale(*v, r);
            // The middle values join in only when the convention makes them lengths; the loop
            // above covers those that are lengths under either convention.
            if (f)
                for (float* v : {&g.towPointVessel[1], &g.towPointSea[1], &g.centreOffset[1]})
                    Scale(*v, r);
            // Set for every readable record, whatever unit code it held before.
            g.depthUnit = u;
        });
    });
    using Codecs::GunDefinition;
    // x and z are scaled under either convention, y only when it is a length.
    Each(items, GunDefinition::kId, [&](const sP2Block* b) {
        Update<GunDefinition>(b, [&](GunDefinition& g) {
            Scale(g.x, r);
            Scale(g.z, r);
            if (f)
                Scale(g.y, r);
        });
    });
    using Codecs::DepthSensorDefinition;
    Each(items, DepthSensorDefinition::kId, [&](const sP2Block* b) {
        // Numbers only, so the text in the definition keeps its stored bytes.
        UpdateNumbers<DepthSensorDefinition>(b, [&](DepthSensorDefinition& d) {
            Scale(d.x, r);
            Scale(d.depthCorrection, r);
            if (f)
                Scale(d.y, r);
        });
    });
}
