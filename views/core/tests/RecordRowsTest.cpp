// The pane reads each sensor record through its codec: a record built through
// the codec, every shown field with a value of its own, shows each value in
// the row of that field, so a field read from the wrong place fails.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/SideScanRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/UsblRecords.h"
#include "views/core/PropertySheet.h"
#include "views/core/tests/ViewsFixture.h"

namespace record_rows_test {

using namespace Zel::Views;
namespace Codecs = Zel::Codecs;

namespace {

std::string Row(const PropertySheet& s, const std::string& label)
{
    for (const auto& r : s.rows)
        if (r.label == label + ": ")
            return r.value;
    return "<none>";
}

// Turns a codec record into the pair that an item block is made from: its record type and its
// bytes. Record must offer kId, kSize and WriteTo. The buffer gets its full size first, since
// WriteTo is handed existing bytes to fill.
template <typename Record>
std::pair<std::int32_t, std::vector<std::uint8_t>> Image(const Record& r)
{
    std::vector<std::uint8_t> bytes(Record::kSize, 0);
    r.WriteTo(bytes);
    return {Record::kId, bytes};
}

struct Case {
    const char* name;
    std::int32_t systemType;
    // A factory, not ready bytes: each lambda fills codec types of its own and reduces them to
    // type and bytes, so cases with different record classes fit one table.
    std::function<std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>>()> records;
    std::vector<std::pair<const char*, const char*>> rows;  // label, value
};

}  // namespace

TEST(RecordRows, EachShownFieldComesFromItsOwnPlace)
{
    const std::vector<Case> cases = {
        {"multi-transducer",
         26,
         [] {
             // The three offsets differ, so a swap among heading, roll and pitch shows. Flags have
             // two values only, and pitch differs from both roll and heave. Halves such as 1.5 are
             // exact in binary, so no rounding disturbs the three printed decimals.
             Codecs::MultiTransducerRecord m;
             m.transducers = 7;
             m.slot = "S9";
             m.headingOffset = 1.5, m.rollOffset = 2.5, m.pitchOffset = 3.5;
             m.rollStabilised = 1, m.pitchStabilised = 0, m.heaveCompensated = 1;
             m.beamWidth = 4.5f;
             // Codes are expected as wording, not as numbers: draft correction 1 as "Derived from
             // node offsets", bending mode 2 as the delta input text of the "Correction Mode" row.
             m.draftCorrection = 1;
             m.bendingMode = 2;
             return std::vector{Image(m)};
         },
         {{"Maximum number of transducers", "7"},
          {"Heading offset", "1.500 \u00b0"},
          {"Roll offset", "2.500 \u00b0"},
          {"Pitch offset", "3.500 \u00b0"},
          {"Unit is roll stabilized", "Yes"},
          {"Unit is pitch stabilized", "No"},
          {"Unit is heave compensated", "Yes"},
          {"Beam angle width", "4.500 \u00b0"},
          {"Draft Correction", "Derived from node offsets"},
          {"Slot", "S9"},
          {"Correction Mode", "Enabled - Delta Input (Obs 1 - Obs 2)"}}},
        {"single-beam transducer",
         1,
         [] {
             Codecs::TransducerRecord t;
             t.channel = 3;
             t.name = "Deep";
             t.roll = 1.25f, t.pitch = 2.75f;
             // No expected label speaks of a footprint. The Yes/No rows below are roll stabilized,
             // pitch stabilized, heave compensated and beam angle width applied: two of each
             // value, as in these four flags.
             t.footprintBelow = 1, t.footprintBelowCopy = 0, t.footprintException = 1, t.heaveCompensated = 0;
             t.beamWidth = 6.5f;
             t.reprocessing = Codecs::TransducerRecord::kNoReprocessingSquat;
             // Mode and figure share one row: the manual draft of 0.75 is expected inside the
             // text, as "Manually specified (0.75)".
             t.draftCorrection = Codecs::TransducerRecord::kDraftManual;
             t.manualDraft = 0.75f;
             t.slot = std::string("T1");
             return std::vector{Image(t)};
         },
         {{"Echosounder reference number", "3"},
          {"Echosounder description", "Deep"},
          {"Roll offset", "1.250 \u00b0"},
          {"Pitch offset", "2.750 \u00b0"},
          {"Unit is roll stabilized", "No"},
          {"Unit is pitch stabilized", "Yes"},
          {"Unit is heave compensated", "No"},
          {"Beam angle width applied", "Yes"},
          {"Beam angle width", "6.500 \u00b0"},
          {"Processing Mode", "Depths require no re-processing (superimpose squat)"},
          {"Draft Correction", "Manually specified (0.75)"},
          {"Slot", "T1"}}},
        {"side-scan sonar",
         27,
         [] {
             Codecs::SideScanRecord g;
             g.maxBeams = 512, g.channels = 2;
             g.sidescanType = 1;
             g.velocitySource = 1, g.velocity = 1500.0f;
             return std::vector{Image(g)};
         },
         {{"Number of beams", "512"},
          {"Number of channels", "2"},
          {"Associated multibeam system", "None (Stand Alone)"},
          {"Use given sound velocity", "1500.000 m/s"}}},
        {"USBL",
         2,
         [] {
             Codecs::UsblSystemRecord d;
             d.number = 4;
             d.zSign = 1;
             d.delaysApplied = 0, d.velocityCalibrated = 1;
             // One code per axis, each with its own text: 1 reads "Raw VRU", 2 "Corrected VRU" and
             // 8 "Computation setting", so mixing up the axes changes a row.
             d.rollCorrections = 1, d.pitchCorrections = 2, d.headingCorrections = 8;
             d.rollOffsetNegated = 1, d.pitchOffsetNegated = 0, d.headingOffsetNegated = 1;
             Codecs::UsblTransducerRecord p;
             p.rollOffset = 0.5f, p.pitchOffset = 1.5f, p.headingOffset = 2.5f;
             // With this kind the two shared fields hold an angle and a range. The angle, 0.25, is
             // expected under "SD angle"; the range has no row in the table below.
             p.sdKind = Codecs::UsblTransducerRecord::kSdAngleRange;
             p.sdHorizontalOrAngle = 0.25f, p.sdVerticalOrRange = 3.0f;
             p.sdRollOffset = 0.125f, p.sdPitchOffset = 0.375f, p.sdHeadingOffset = 0.625f;
             return std::vector{Image(d), Image(p)};
         },
         {{"USBL system reference number", "4"},
          {"Sign convention for Z-axis data", "Positive downward (depth)"},
          {"Roll alignment", "Raw VRU"},
          {"Pitch alignment", "Corrected VRU"},
          {"Horizontal alignment", "Computation setting"},
          {"Turn around delays", "Not corrected"},
          {"Velocity of propagation", "Calibrated"},
          {"Roll alignment offset", "0.500 \u00b0"},
          {"Pitch alignment offset", "1.500 \u00b0"},
          {"Heading alignment offset", "2.500 \u00b0"},
          {"Sign convention roll offset", "Positive heeling to port"},
          {"Sign convention pitch offset", "Positive bow up"},
          {"Sign convention heading offset", "Positive to port"},
          {"SD angle", "0.250 \u00b0"},
          {"SD roll offset", "0.125 \u00b0"},
          {"SD pitch offset", "0.375 \u00b0"},
          {"SD heading offset", "0.625 \u00b0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = viewstest::NewTemplate();
        const int system = viewstest::AddSystem(*doc, 70, c.systemType, 0, 0, c.name);
        // The vector returned by records() lives until the loop ends, so the references into it
        // hold. USBL attaches two blocks to the one item, and the sheet is built after the last of
        // them.
        for (auto& [type, bytes] : c.records())
            AddItemRecordBlock(&doc->items[static_cast<std::size_t>(system)], type, bytes.data(),
                               static_cast<std::int32_t>(bytes.size()));
        const PropertySheet s = BuildPropertySheet(*doc, system);
        // Only the listed rows are compared; further rows and the order of rows are left open. A
        // mismatch does not stop the remaining comparisons.
        for (const auto& [label, value] : c.rows)
            EXPECT_EQ(Row(s, label), value) << label;
    }
}

}  // namespace record_rows_test
