/*
 * Checks the stored layout of dredging, timing, datum and small system records, and the byte copy
 * that carries a datum's name into a key record. The layout tests pass rows of label, offset and
 * pointer to member to Check. Where a record holds arrays, the rows go into a vector first and
 * Append adds the array elements before Check is called. The last test works on raw images
 * instead: it writes a key record, lets CopyShortName change it in place and compares the complete
 * result with the bytes expected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "database/codecs/DredgeSystemRecords.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/PpsRecords.h"
#include "database/codecs/SystemBlockRecords.h"
#include "database/tests/CodecCases.h"

namespace {

using namespace codec_cases;
using namespace Zel::Codecs;

TEST(SystemCodecs, DredgeMainRecordFields)
{
    using R = DredgeMainRecord;
    // The scalar rows step over the ranges of the three arrays added below. Thus triggers at 52 is
    // followed by headHeading at 216, and statusPairs at 232 by backfillArea at 308. A scalar row
    // placed inside one of those ranges would claim bytes that belong to an array.
    std::vector<Field<R>> rows{Number("systemId", 0, &R::systemId),
                               Number("created", 4, &R::created),
                               Number("headNode", 8, &R::headNode),
                               Number("head2Node", 12, &R::head2Node),
                               Number("type", 16, &R::type),
                               Number("spudPoleNode", 20, &R::spudPoleNode),
                               Number("densityVelocity", 24, &R::densityVelocity),
                               Number("tds", 28, &R::tds),
                               Number("pmo", 32, &R::pmo),
                               Number("backfillObservation", 36, &R::backfillObservation),
                               Number("grabSwitchObservation", 40, &R::grabSwitchObservation),
                               Number("bays", 44, &R::bays),
                               Number("statusSource", 48, &R::statusSource),
                               Number("triggers", 52, &R::triggers),
                               Number("headHeading", 216, &R::headHeading),
                               Number("headPitch", 220, &R::headPitch),
                               Number("headRoll", 224, &R::headRoll),
                               Number("cleared", 228, &R::cleared),
                               Number("statusPairs", 232, &R::statusPairs),
                               Number("backfillArea", 308, &R::backfillArea),
                               Number("currentVelocityObservation", 312, &R::currentVelocityObservation),
                               Number("currentDirectionObservation", 316, &R::currentDirectionObservation)};
    // The trigger words may fill 216 - 56 = 160 bytes. One element more than fits there would run
    // into headHeading.
    Append(rows, Elements("triggerWords", 56, &R::triggerWords));
    // Values and states are two arrays one behind the other, not alternating pairs. Each has 36
    // bytes: 272 - 236 for the values and 308 - 272 for the states.
    Append(rows, Elements("statusValues", 236, &R::statusValues));
    Append(rows, Elements("statusStates", 272, &R::statusStates));
    Check<R>(rows);
}

TEST(SystemCodecs, DredgeBayProductionGaussianFields)
{
    using B = DredgeBayRecord;
    // The measures from volume at 16 to spareLength at 40 are eight bytes apart, and the fields
    // around them four. The first row is at 4.
    Check<B>({Number("number", 4, &B::number), Number("systemId", 8, &B::systemId),
              Number("centreNode", 12, &B::centreNode), Number("volume", 16, &B::volume),
              Number("length", 24, &B::length), Number("width", 32, &B::width),
              Number("spareLength", 40, &B::spareLength), Number("dumpShape", 48, &B::dumpShape),
              Number("switchObservation", 52, &B::switchObservation)});
    using P = DredgeProductionRecord;
    // The record holds two sets of the same four fields, and the second set lies 144 bytes behind
    // the first: 8 becomes 152, 12 becomes 156, 16 becomes 160 and 24 becomes 168. A field moved
    // in one set has to move in the other to keep that distance.
    Check<P>({Number("systemId", 4, &P::systemId), Number("density1", 8, &P::density1),
              Number("velocity1", 12, &P::velocity1), Number("pipeDiameter1", 16, &P::pipeDiameter1),
              Number("pmoValve1", 24, &P::pmoValve1), Number("density2", 152, &P::density2),
              Number("velocity2", 156, &P::velocity2), Number("pipeDiameter2", 160, &P::pipeDiameter2),
              Number("pmoValve2", 168, &P::pmoValve2)});
    using G = DredgeGaussianRecord;
    std::vector<Field<G>> rows{Number("created", 0, &G::created), Number("systemId", 4, &G::systemId),
                               Number("cellSize", 36, &G::cellSize)};
    // The observations lie between systemId and cellSize and have 36 - 8 = 28 bytes.
    Append(rows, Elements("observations", 8, &G::observations));
    Check<G>(rows);
}

TEST(SystemCodecs, DredgeTdsRecordFields)
{
    using R = DredgeTdsRecord;
    // levelSensors at 40 and draftSensors at 92 each stand directly before the array of the same
    // kind. The level observations have 92 - 44 = 48 bytes, so a longer array would overwrite
    // draftSensors.
    std::vector<Field<R>> rows{Number("systemId", 4, &R::systemId),
                               Number("objectId", 8, &R::objectId),
                               Number("mode", 12, &R::mode),
                               Number("tdsObservation", 16, &R::tdsObservation),
                               Number("volumeMode", 20, &R::volumeMode),
                               Number("displacementMode", 24, &R::displacementMode),
                               Number("volumeObservation", 28, &R::volumeObservation),
                               Number("loadObservation", 32, &R::loadObservation),
                               Number("displacementObservation", 36, &R::displacementObservation),
                               Number("levelSensors", 40, &R::levelSensors),
                               Number("draftSensors", 92, &R::draftSensors)};
    Append(rows, Elements("levelObservations", 44, &R::levelObservations));
    Append(rows, Elements("draftObservations", 96, &R::draftObservations));
    Check<R>(rows);
}

TEST(SystemCodecs, PpsRecordFields)
{
    using A = PpsAdapterLinkRecord;
    // The link record has the adapter id at 4 and the system id at 8. The two records below have
    // them the other way round, so reading one with the offsets of another would swap the ids
    // without any error in size.
    Check<A>(
        {Number("word0", 0, &A::word0), Number("adapterId", 4, &A::adapterId), Number("systemId", 8, &A::systemId)});
    using T = TimeSyncRecord;
    Check<T>(
        {Number("word0", 0, &T::word0), Number("systemId", 4, &T::systemId), Number("adapterId", 8, &T::adapterId)});
    using O = PpsOptionsRecord;
    Check<O>({Number("word0", 0, &O::word0), Number("systemId", 4, &O::systemId), Number("adapterId", 8, &O::adapterId),
              Number("method", 12, &O::method), Number("clockSyncDisabled", 16, &O::clockSyncDisabled)});
}

TEST(SystemCodecs, SmallSystemBlockFields)
{
    using P = SystemPresenceRecord;
    // A record with a single field still gets its own check, as its id stands at 0 while
    // EventingRecord has it at 4.
    Check<P>({Number("systemId", 0, &P::systemId)});
    using E = EventingRecord;
    Check<E>({Number("created", 0, &E::created), Number("systemId", 4, &E::systemId)});
    using A = ArpaRecord;
    // The orientation is at 16, not directly behind nodeId at 8.
    Check<A>({Number("systemId", 0, &A::systemId), Number("objectId", 4, &A::objectId), Number("nodeId", 8, &A::nodeId),
              Number("orientation", 16, &A::orientation)});
    using C = ClosureRecord;
    std::vector<Field<C>> rows{Number("systemId", 0, &C::systemId)};
    Append(rows, Elements("ports", 4, &C::ports));
    Check<C>(rows);
    using D = DeviceControlRecord;
    Check<D>(
        {Number("word0", 0, &D::word0), Number("systemId", 4, &D::systemId), Number("controlled", 8, &D::controlled)});
}

TEST(SystemCodecs, DescriptionAndOpticalFields)
{
    using SD = SystemDescriptionRecord;
    // The capacity is given as a plain 72, so a change of the text's size in the codec has to be
    // repeated here. The text covers bytes 4 to 75.
    Check<SD>({Number("systemId", 0, &SD::systemId), codec_cases::Text("description", 4, 72, &SD::description)});
    using OC = OpticalCorrectionsRecord;
    std::vector<Field<OC>> optical{Number("systemId", 0, &OC::systemId)};
    Append(optical, Elements("corrections", 4, &OC::corrections));
    Check<OC>(optical);
    using RC = ReflectorCorrectionRecord;
    Check<RC>({Number("systemId", 0, &RC::systemId), Number("node", 4, &RC::node), Number("length", 8, &RC::length),
               Number("height", 12, &RC::height)});
}

// Record 71 is the datum key of the geodetic set-up and, in older templates, the
// satellite system's texts behind it.
TEST(SystemCodecs, DatumKeyAndSatelliteTextFields)
{
    using K = Zel::geo2::codecs::DatumKeyRecord;
    // The short name ends before byte 13, and datumId follows at 16. The three texts behind it
    // touch each other: 20 + 19 = 39, 39 + 11 = 50, and 50 + 34 = 84 is the end of software.
    // Changing one of these capacities therefore shifts or overlaps the next text.
    Check<K>({Number("key", 0, &K::key), codec_cases::Text("shortName", 4, 9, &K::shortName),
              Number("datumId", 16, &K::datumId),
              codec_cases::Text("differentialOperator", 20, 19, &K::differentialOperator),
              codec_cases::Text("differentialName", 39, 11, &K::differentialName),
              codec_cases::Text("software", 50, 34, &K::software)});
}

// The short name is copied byte for byte from the datum name, neither
// converted nor cut at a terminator; the rest of the key record stays.
TEST(SystemCodecs, DatumKeyShortNameFromDatumBytes)
{
    using K = Zel::geo2::codecs::DatumKeyRecord;
    using D = Zel::geo2::codecs::DatumRecord;
    // A case pairs the source bytes with the bytes that should land in the key. An empty shortName
    // means that the key has to stay as it was.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> name;  // bytes from the datum name's offset on
        std::vector<std::uint8_t> shortName;
    };
    // Eight bytes are copied. The long name loses its last two, Y and Z, and 0xE9 arrives
    // unconverted. In the second case the zero after ED50 does not stop the copy, so q, r and s
    // come along. With seven bytes the source is one short, and nothing is copied, not even the
    // part that is there.
    const Case cases[] = {
        {"long name", {'R', 0xE9, 'S', 'E', 'A', 'U', ' ', 'X', 'Y', 'Z'}, {'R', 0xE9, 'S', 'E', 'A', 'U', ' ', 'X'}},
        {"short name with bytes behind",
         {'E', 'D', '5', '0', 0, 'q', 'r', 's'},
         {'E', 'D', '5', '0', 0, 'q', 'r', 's'}},
        {"image too short", {'E', 'D', '5', '0', 0, 'q', 'r'}, {}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since the same comparison runs for all of them.
        SCOPED_TRACE(c.what);
        // The image ends exactly where the case's name bytes end, which is what makes the
        // seven-byte case too short. The filler 0x11 in front would show up in the key if the copy
        // started too early.
        std::vector<std::uint8_t> datum(D::kNameAt + c.name.size(), 0x11);
        std::copy(c.name.begin(), c.name.end(), datum.begin() + D::kNameAt);
        // The fields around the short name get values too, so that a copy reaching beyond its
        // eight bytes can be noticed in datumId or the texts.
        K before;
        before.key = 7;
        before.shortName = "old";
        before.datumId = 4;
        before.software = "tool";
        std::vector<std::uint8_t> key = before.ToImage();
        // The expected image is taken before the call, because CopyShortName changes key in place.
        std::vector<std::uint8_t> expected = key;
        // Offset 4 is where the short name lies in the key record. For the empty case this copies
        // nothing.
        std::copy(c.shortName.begin(), c.shortName.end(), expected.begin() + 4);
        K::CopyShortName(key, datum);
        // Comparing whole images also covers the bytes that must not change, such as the ninth
        // byte of the name field at 12, which the eight copied bytes do not reach.
        EXPECT_EQ(key, expected);
    }
}

}  // namespace
