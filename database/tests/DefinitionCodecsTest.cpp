// The definition record codecs on records of the template fixtures: each record
// read gives the values the fixture wrote, written back gives the same bytes, and
// changing one field changes only bytes that field owns (setting it back through a
// fresh read restores the record byte for byte).
#include "database/codecs/AdjustmentRecords.h"
#include "database/codecs/DefinitionRecords.h"
#include "database/codecs/EchosounderRecords.h"
#include "database/lists/AdjDefList.h"
#include "database/lists/FixDef.h"
#include "database/tests/FixtureBuilder.h"
#include "database/tests/TemplateImage.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

namespace codecs = Zel::Codecs;
using fixture::Bytes;
using fixture::TemplateImage;

// Gives the bit pattern of a value as the unsigned integer of the same width. Comparing patterns
// instead of values lets a NaN equal itself and tells -0.0 from 0.0. A type of another size than
// 1, 2, 4 or 8 bytes does not compile, because bit_cast needs equal sizes.
template <typename T>
auto Bits(T v)
{
    using U = std::conditional_t<sizeof(T) == 1, std::uint8_t,
                                 std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                                    std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    return std::bit_cast<U>(v);
}
// Inverts all bits, which gives a different pattern whatever the field held, so no field needs a
// test value of its own. An int32 5 becomes -6, and a float 0.0f becomes a NaN with the pattern
// 0xFFFFFFFF, which is why Same has to compare bits.
template <typename T>
void Modify(T& v)
{
    // The cast back is needed for 8 and 16 bit fields: ~ promotes them to int, and bit_cast would
    // then see two different sizes.
    v = std::bit_cast<T>(static_cast<decltype(Bits(v))>(~Bits(v)));
}
// One character differs from the old text and still fits a short text field, so the new value is
// not lost to truncation. A field that already holds "x" gets "y".
void Modify(std::string& s) { s = s == "x" ? "y" : "x"; }
template <typename T, std::size_t N>
void Modify(std::array<T, N>& a)
{
    // Changing the last element reaches the far end of the array, so a codec that handled too few
    // elements would not bring the change to the record. The element's own overload does the work,
    // so N must not be 0.
    Modify(a[N - 1]);
}
// Equality of bit patterns, not of values: an inverted float may be a NaN, which == would report
// as different from its own copy.
template <typename T>
bool Same(const T& a, const T& b)
{
    return Bits(a) == Bits(b);
}
bool Same(const std::string& a, const std::string& b) { return a == b; }
template <typename T, std::size_t N>
bool Same(const std::array<T, N>& a, const std::array<T, N>& b)
{
    // Goes element by element, so each pair is compared by the overload for its type.
    for (std::size_t i = 0; i < N; ++i)
        if (!Same(a[i], b[i]))
            return false;
    return true;
}

// One field of a record with its type erased, so that integers, texts and arrays can stand in the
// same vector and go through the same loop in CheckRecord.
template <typename Codec>
struct Member {
    // Shown in the failure trace; nothing is looked up by it.
    std::string name;
    std::function<void(Codec&)> modify;
    std::function<void(Codec&, const Codec&)> copy;  // the field of the second into the first
    std::function<bool(const Codec&, const Codec&)> same;
};
// Builds the three operations from a pointer to member, which also fixes Codec and T. The Modify
// and Same overloads have to stay above this template: for std::string and std::array,
// argument-dependent lookup searches std and would not find overloads declared later in this
// namespace.
template <typename Codec, typename T>
Member<Codec> Of(std::string name, T Codec::*m)
{
    return {std::move(name), [m](Codec& c) { Modify(c.*m); }, [m](Codec& a, const Codec& b) { a.*m = b.*m; },
            [m](const Codec& a, const Codec& b) { return Same(a.*m, b.*m); }};
}

// Runs the round trip for the whole record, then for one field at a time. Codec has to offer
// kSize, Read and WriteTo. A wrong record size ends only this function, not the calling test,
// because ASSERT_EQ returns from the function it stands in.
template <typename Codec>
void CheckRecord(const Bytes& record, const std::vector<Member<Codec>>& members)
{
    ASSERT_EQ(record.size(), Codec::kSize);
    const Codec read = Codec::Read(record);
    // WriteTo works on an existing buffer. Starting from the record means that bytes no field
    // holds do not have to be produced for the comparison to succeed.
    Bytes back = record;
    read.WriteTo(back);
    EXPECT_EQ(back, record) << "written back";
    for (const auto& m : members) {
        SCOPED_TRACE(m.name);
        // Each field starts again from the unchanged read, so a failure in one does not carry over
        // to the next.
        Codec changed = read;
        m.modify(changed);
        Bytes bytes = record;
        changed.WriteTo(bytes);
        EXPECT_NE(bytes, record) << "the change does not reach the record";
        // The fresh read is what reveals a change that spilled into a neighbour: it picks up the
        // damaged neighbour, and restoring the one field then leaves the difference in place.
        // Restoring a copy of the first read would cover it up.
        Codec again = Codec::Read(bytes);
        EXPECT_TRUE(m.same(again, changed)) << "the changed value does not read back";
        m.copy(again, read);
        // Writes over the changed bytes, not over a new copy of the record, so a stray byte that
        // no field holds also stays visible.
        again.WriteTo(bytes);
        EXPECT_EQ(bytes, record) << "bytes outside the field changed";
    }
}

TemplateImage Load(const Bytes& image)
{
    TemplateImage t;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failed load the callers stop at their own count checks before they index anything.
    EXPECT_TRUE(t.Load(image, hdrReadNormalise));
    return t;
}

// Takes one observation and one node from the older template, compares selected fields with the
// fixture's values, and then hands each record to CheckRecord.
TEST(DefinitionCodecs, ObservationAndNodeOfAnOlderTemplate)
{
    const TemplateImage t = Load(fixture::OldGenerationTemplate());
    // The counts are fatal checks because the elements are indexed right after them.
    ASSERT_EQ(t.observations.GetCount(), 1u);
    ASSERT_EQ(t.nodes.GetCount(), 2u);

    using O = codecs::ObservationDefRecord;
    // Copied into a Bytes vector, the type CheckRecord takes and writes back into.
    const Bytes observation(t.observations[0].bytes.begin(), t.observations[0].bytes.end());
    const O o = O::Read(observation);
    EXPECT_EQ(o.number, 1);
    EXPECT_EQ(o.id, 1);
    EXPECT_EQ(o.systemId, 1);
    EXPECT_EQ(o.name, "Position");
    EXPECT_EQ(o.node, 1);
    EXPECT_EQ(o.type, 30);
    // The codec has to be named explicitly: a braced list gives the compiler nothing to deduce the
    // vector's element type from.
    CheckRecord<O>(observation, {Of("number", &O::number),
                                 Of("id", &O::id),
                                 Of("systemId", &O::systemId),
                                 Of("name", &O::name),
                                 Of("working", &O::working),
                                 Of("bytes74", &O::bytes74),
                                 Of("node", &O::node),
                                 Of("node2", &O::node2),
                                 Of("type", &O::type),
                                 Of("unitKind", &O::unitKind),
                                 Of("value92", &O::value92),
                                 Of("referenceNode", &O::referenceNode),
                                 Of("transducerCount", &O::transducerCount),
                                 Of("value104", &O::value104),
                                 Of("soundVelocity1", &O::soundVelocity1),
                                 Of("soundVelocity2", &O::soundVelocity2),
                                 Of("constant1", &O::constant1),
                                 Of("constant2", &O::constant2),
                                 Of("scale", &O::scale),
                                 Of("quadratic", &O::quadratic),
                                 Of("aprioriSd", &O::aprioriSd),
                                 Of("value164", &O::value164),
                                 Of("text1", &O::text1),
                                 Of("text2", &O::text2),
                                 Of("text3", &O::text3),
                                 Of("limit", &O::limit)});

    using N = codecs::NodeDefRecord;
    const Bytes node(t.nodes[0].bytes.begin(), t.nodes[0].bytes.end());
    const N n = N::Read(node);
    EXPECT_EQ(n.number, 1);
    EXPECT_EQ(n.linkId, 101);
    EXPECT_EQ(n.name, "Antenna");
    EXPECT_EQ(n.objectId, 5);
    EXPECT_EQ(n.value84, -1);  // not in the older layout
    // Exact comparison of the double is right here, since 1.5 has an exact binary form and the
    // codec moves bits without arithmetic.
    EXPECT_EQ(n.position[0], 1.5);
    CheckRecord<N>(node, {Of("number", &N::number), Of("linkId", &N::linkId), Of("satellite", &N::satellite),
                          Of("name", &N::name), Of("bytes73", &N::bytes73), Of("type", &N::type),
                          Of("objectId", &N::objectId), Of("value84", &N::value84), Of("position", &N::position),
                          Of("sd", &N::sd)});
}

TEST(DefinitionCodecs, AnchorEchosounderAndHeightOfAnOlderTemplate)
{
    const TemplateImage t = Load(fixture::OldGenerationTemplate());
    ASSERT_EQ(t.anchors.GetCount(), 1u);
    ASSERT_EQ(t.echosounders.GetCount(), 1u);
    ASSERT_EQ(t.heights.GetCount(), 1u);

    using A = codecs::AnchorDefRecord;
    const Bytes anchor(t.anchors[0].bytes.begin(), t.anchors[0].bytes.end());
    const A a = A::Read(anchor);
    EXPECT_EQ(a.name, "Anchor one");
    EXPECT_EQ(a.id, 1);
    EXPECT_EQ(a.values116[0], 52.5);
    CheckRecord<A>(anchor, {Of("name", &A::name), Of("id", &A::id), Of("values84", &A::values84),
                            Of("values116", &A::values116), Of("counters164", &A::counters164),
                            Of("counters216", &A::counters216)});

    using E = codecs::EchosounderListFields;
    const Bytes echosounder(t.echosounders[0].bytes.begin(), t.echosounders[0].bytes.end());
    const E e = E::Read(echosounder);
    EXPECT_EQ(e.size, 768);
    EXPECT_EQ(e.key, 3);
    // ReadKey is a second way to the same field and has to agree with the full read.
    EXPECT_EQ(E::ReadKey(echosounder), 3);
    CheckRecord<E>(echosounder, {Of("size", &E::size), Of("key", &E::key), Of("rgb", &E::rgb), Of("factor", &E::factor),
                                 Of("value", &E::value), Of("flags", &E::flags)});

    using H = codecs::HeightDefRecord;
    const Bytes height(t.heights[0].bytes.begin(), t.heights[0].bytes.end());
    const H h = H::Read(height);
    EXPECT_EQ(h.size, 16);
    EXPECT_EQ(h.version, 1);
    EXPECT_EQ(h.systemId, 1);
    EXPECT_EQ(h.value, 2);
    CheckRecord<H>(height, {Of("size", &H::size), Of("version", &H::version), Of("systemId", &H::systemId),
                            Of("value", &H::value)});
}

// The object records come as raw byte vectors out of the template's header, unlike the other
// definitions, which are taken from lists of the template.
TEST(DefinitionCodecs, ObjectOfACurrentTemplate)
{
    const TemplateImage t = Load(fixture::CurrentTemplate());
    std::vector<std::vector<std::uint8_t>> objects;
    t.header.CollectObjectRecords(objects);
    ASSERT_EQ(objects.size(), 1u);

    using O = codecs::ObjectDefRecord;
    const O o = O::Read(objects[0]);
    EXPECT_EQ(o.size, 384);
    EXPECT_EQ(o.version, 5);
    EXPECT_EQ(o.id, 5);
    // The id taken alone must match the id of the complete read, or lookups by id and decoded
    // records would disagree.
    EXPECT_EQ(O::ReadId(objects[0]), 5);
    EXPECT_EQ(o.name, "Vessel");
    EXPECT_EQ(o.heightAboveDraftReference, 2.5);
    EXPECT_EQ(o.density, 1000.0f);
    CheckRecord<O>(objects[0], {Of("size", &O::size),
                                Of("version", &O::version),
                                Of("subVersion", &O::subVersion),
                                Of("id", &O::id),
                                Of("name", &O::name),
                                Of("referenceNode", &O::referenceNode),
                                Of("bytes52", &O::bytes52),
                                Of("scannedIds", &O::scannedIds),
                                Of("associatedIds", &O::associatedIds),
                                Of("tideStrategy", &O::tideStrategy),
                                Of("bytes176", &O::bytes176),
                                Of("values212", &O::values212),
                                Of("value224", &O::value224),
                                Of("heightModelCode", &O::heightModelCode),
                                Of("heightAboveDraftReference", &O::heightAboveDraftReference),
                                Of("bytes240", &O::bytes240),
                                Of("index", &O::index),
                                Of("value252", &O::value252),
                                Of("value256", &O::value256),
                                Of("value260", &O::value260),
                                Of("value264", &O::value264),
                                Of("bytes268", &O::bytes268),
                                Of("type", &O::type),
                                Of("value312", &O::value312),
                                Of("value316", &O::value316),
                                Of("pressure", &O::pressure),
                                Of("value324", &O::value324),
                                Of("density", &O::density),
                                Of("bytes332", &O::bytes332),
                                Of("bytes336", &O::bytes336),
                                Of("bytes352", &O::bytes352)});
}

// These records come from the defaults of the classes that create them, not from a template, so
// the expected numbers pin down those defaults as well as the field positions.
TEST(DefinitionCodecs, AdjustmentAndFixRecordsAsTheListsMakeThem)
{
    using S = codecs::AdjustmentSettingsRecord;
    const CAdjustDef definition(3, "Main");
    const Bytes settings(definition.GetSettings().begin(), definition.GetSettings().end());
    const S s = S::Read(settings);
    EXPECT_EQ(s.name, "Main");
    EXPECT_EQ(s.id, 3);
    // A new definition has no reference node, which is stored as -1 and not as 0.
    EXPECT_EQ(s.referenceNode, -1);
    EXPECT_EQ(s.count96, 10000);
    EXPECT_EQ(s.unit, 25);
    CheckRecord<S>(settings, {Of("name", &S::name), Of("id", &S::id), Of("referenceId", &S::referenceId),
                              Of("mode", &S::mode), Of("contentFlags", &S::contentFlags), Of("flags", &S::flags),
                              Of("count72", &S::count72), Of("value76", &S::value76), Of("value80", &S::value80),
                              Of("value84", &S::value84), Of("minimumLimit", &S::minimumLimit),
                              Of("value92", &S::value92), Of("count96", &S::count96), Of("unitsFlag", &S::unitsFlag),
                              Of("unit", &S::unit), Of("kind", &S::kind), Of("value136", &S::value136),
                              Of("position", &S::position), Of("referenceNode", &S::referenceNode)});

    using E = codecs::AdjustmentEntryRecord;
    // The default entry is mostly a check of initial values; value76 starts at -1, which the test
    // of the old layout below relies on.
    const sAdjEntry defaults = sAdjEntry::Defaults();
    const Bytes entry(defaults.bytes.begin(), defaults.bytes.end());
    const E e = E::Read(entry);
    EXPECT_EQ(e.mode, entryUnused);
    EXPECT_EQ(e.weighting, 0x20u);
    EXPECT_EQ(e.value76, -1);
    CheckRecord<E>(entry, {Of("mode", &E::mode), Of("flags", &E::flags), Of("factor8", &E::factor8),
                           Of("factor12", &E::factor12), Of("bytes16", &E::bytes16), Of("weighting", &E::weighting),
                           Of("aprioriSd", &E::aprioriSd), Of("observation", &E::observation), Of("nodes", &E::nodes),
                           Of("limit", &E::limit), Of("limit2", &E::limit2), Of("value76", &E::value76)});

    using F = codecs::FixDefRecord;
    CFixDef fix;
    fix.PortNumber = 3;
    // Port and flags are the two values set here. Mode 1, interval 10 and solFix 100 expected
    // below come from the initial state of CFixDef.
    fix.Flags = CFixDef::FlagBeepOnFix;
    std::uint8_t raw[CFixDef::kRecordSize];
    fix.ToRecord(raw);
    const Bytes record(std::begin(raw), std::end(raw));
    const F f = F::Read(record);
    EXPECT_EQ(f.mode, 1);
    EXPECT_EQ(f.interval, 10.0f);
    EXPECT_EQ(f.solFix, 100);
    EXPECT_EQ(f.port, 3);
    EXPECT_EQ(f.flags, CFixDef::FlagBeepOnFix);
    CheckRecord<F>(record, {Of("mode", &F::mode), Of("preloadTime", &F::preloadTime), Of("interval", &F::interval),
                            Of("triggerTimeout", &F::triggerTimeout), Of("solFix", &F::solFix),
                            Of("increment", &F::increment), Of("port", &F::port), Of("flags", &F::flags)});
}

// An older entry keeps the fields it holds; the others keep their defaults.
TEST(DefinitionCodecs, OldEntryAndObjectLayoutsReadIntoTheCurrentRecord)
{
    using E = codecs::AdjustmentEntryRecord;
    const E current = sAdjEntry::Defaults().Fields();
    // An all-zero old entry separates the two groups of fields: what ReadOld takes over turns to
    // 0, and what it leaves alone keeps its default, such as the -1 of value76.
    Bytes old(E::kOldSize, 0);
    E into = current;
    // Fills an existing record, so the caller has to supply the defaults beforehand; fields
    // missing from the old layout are left as they were.
    E::ReadOld(old, into);
    EXPECT_EQ(into.mode, 0);
    EXPECT_EQ(into.limit, 0.0f);
    EXPECT_EQ(into.value76, current.value76) << "not in the old entry";
    EXPECT_EQ(into.limit2, current.limit2);

    // Version 4 of the object record holds its later fields behind the height definition.
    using O = codecs::ObjectDefRecord;
    const fixture::Record v4 = fixture::Record(1424)
                                   .I32(0, 1424)
                                   .U8(4, 4)
                                   .I32(8, 250)
                                   .Text(12, 36, "Tow")
                                   .I32(1248, 44)
                                   .I32(1396, 7)
                                   .F32(1416, 1025.0f);
    std::int32_t size = 0;
    int version = 0;
    // Size and version are delivered through the two reference arguments; both start at 0, so the
    // values checked below must come from the bytes.
    O::ReadHead(v4.bytes(), size, version);
    EXPECT_EQ(size, 1424);
    EXPECT_EQ(version, 4);
    O o;
    O::ReadOld(v4.bytes(), 4, o);
    EXPECT_EQ(o.id, 250);
    EXPECT_EQ(o.name, "Tow");
    EXPECT_EQ(o.tideStrategy, 44);
    EXPECT_EQ(o.type, 7);
    EXPECT_EQ(o.density, 1025.0f);
    O v2;
    // Reads the same bytes as version 2. Byte 4 still says 4 and offset 1248 still holds 44, so
    // the result shows that the version argument decides the layout, not the record's own version
    // byte.
    O::ReadOld(v4.bytes(), 2, v2);
    EXPECT_EQ(v2.id, 250);
    EXPECT_EQ(v2.tideStrategy, 0) << "versions before 4 hold no later fields";
}

}  // namespace
