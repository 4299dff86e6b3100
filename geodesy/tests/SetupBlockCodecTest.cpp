// The geodetic set-up block against fixture bytes: each field from its own
// bytes, written back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "database/codecs/GeodeticRecords.h"
#include "database/tests/CodecCases.h"
#include "geodesy/DatumTrafo.h"
#include "geodesy/SetupBlockCodec.h"

using namespace codec_cases;
using R = ClassicCodecs::SetupBlockRecord;

namespace {

// A row for every record copy of an image array: its bytes as they are.
template <std::size_t Size, std::size_t Count>
void AppendImages(std::vector<Field<R>>& rows, const std::string& name, std::size_t offset,
                  std::array<std::array<std::uint8_t, Size>, Count> R::*member)
{
    // Copy i starts at offset + Size * i. Each copy gets a row of its own, so a failure names the
    // index, as in "shifts[2]".
    for (std::size_t i = 0; i < Count; ++i) {
        const std::size_t at = offset + Size * i;
        // The two lambdas capture by value because they are called after this loop's i and at are
        // gone. The first is given the whole block, hence the b.begin() + at.
        rows.push_back({name + "[" + std::to_string(i) + "]", at, Size,
                        [=](const R& r, Zel::le::ConstBytes b) {
                            return std::equal((r.*member)[i].begin(), (r.*member)[i].end(), b.begin() + at);
                        },
                        [=](R& r) {
                            // Inverting changes each byte of the copy whatever the fixture holds,
                            // so no byte can keep its old value by chance.
                            for (auto& byte : (r.*member)[i])
                                byte = static_cast<std::uint8_t>(~byte);
                        }});
    }
}

}  // namespace

TEST(SetupBlockCodec, Fields)
{
    EXPECT_EQ(R::kSize, 3080u);
    std::vector<Field<R>> rows{
        Number("projectionType", 0, &R::projectionType),
        Number("localGridKind", 4, &R::localGridKind),
        Text("projectionName", 168, 59, &R::projectionName),
        Number("gridCode", 228, &R::gridCode),
        Number("gridMethod", 230, &R::gridMethod),
        Number("wgs84Slot", 3056, &R::wgs84Slot),
        Number("options", 3060, &R::options),
        Number("requiredFiles", 3064, &R::requiredFiles),
        Number("record139", 3068, &R::record139),
        Number("lengthFactor", 3072, &R::lengthFactor),
    };
    Append(rows, Elements("parameters", 8, &R::parameters));
    Append(rows, Elements("localParameters", 72, &R::localParameters));
    // The offsets keep the arrays from overlapping: the two height references of 576 bytes run
    // from 1904 to 3056, where wgs84Slot begins. A changed image size moves the arrays behind it.
    AppendImages(rows, "datums", 232, &R::datums);
    AppendImages(rows, "shifts", 880, &R::shifts);
    AppendImages(rows, "rates", 1232, &R::rates);
    AppendImages(rows, "rotationPoints", 1584, &R::rotationPoints);
    AppendImages(rows, "epochs", 1744, &R::epochs);
    AppendImages(rows, "heightReferences", 1904, &R::heightReferences);
    Check<R>(rows);
}

TEST(SetupBlockCodec, TheProjectionAloneFromItsLeadingBytes)
{
    const auto fixture = Fixture(R::kSize);
    const R whole = R::Read(fixture);
    // 232 bytes are the shortest prefix that holds the projection part: gridMethod, its last
    // field, lies at 230 and takes two bytes, and the first datum image starts at 232.
    const R projection = R::ReadProjection(std::span(fixture).first(232));
    EXPECT_EQ(projection.projectionType, whole.projectionType);
    EXPECT_EQ(projection.localGridKind, whole.localGridKind);
    EXPECT_EQ(projection.parameters, whole.parameters);
    EXPECT_EQ(projection.localParameters, whole.localParameters);
    EXPECT_EQ(projection.projectionName, whole.projectionName);
    EXPECT_EQ(projection.gridCode, whole.gridCode);
    EXPECT_EQ(projection.gridMethod, whole.gridMethod);
    // One byte less has to throw instead of giving a partly filled record; the same holds for the
    // whole block at 3079 of 3080 bytes.
    EXPECT_THROW(R::ReadProjection(std::span(fixture).first(231)), std::out_of_range);
    EXPECT_THROW(R::Read(std::span(fixture).first(3079)), std::out_of_range);
}

TEST(SetupBlockCodec, ASetUpLoadedFromItsBlockWritesTheSameBlock)
{
    namespace codecs = Zel::geo2::codecs;
    R r;
    r.projectionType = 1;
    r.localGridKind = 0;
    r.parameters = {0.0, 0.05235987755982988, 500000.0, 0.0, 0.9996, 0.0, 0.0};
    // The record keeps the single byte E9 for the accented letter, while ProjectionName() below
    // gives it back as the two UTF-8 bytes C3 A9.
    r.projectionName = "Grille \xe9t\xe9";  // legacy code page
    r.gridCode = 0;
    r.gridMethod = 0;
    // Goes through the datum codec, so the image stored in the block has the layout of a real
    // datum record.
    const auto datum = [](std::int32_t id, double axis, double inverseFlattening) {
        codecs::DatumRecord d;
        d.id = id;
        d.name = "Datum " + std::to_string(id);
        d.ellipsoidName = "Ellipsoid";
        d.semiMajorAxis = axis;
        d.inverseFlattening = inverseFlattening;
        R::DatumImage image{};
        d.WriteTo(image);
        return image;
    };
    r.datums[0] = datum(1, 6378388.0, 297.0);
    r.datums[1] = datum(2, 6378137.0, 298.257223563);
    codecs::DatumShiftRecord shift;
    shift.source = 1;
    shift.target = 2;
    shift.translation = {-87.0, -98.0, -121.0};
    shift.WriteTo(r.shifts[0]);
    // Only the translation is replaced: the rate image keeps source 1 and target 2 of the shift it
    // belongs to.
    shift.translation = {0.001, 0.002, 0.003};
    shift.WriteTo(r.rates[0]);
    // Single bytes set inside otherwise zero images; 575 is the last byte of a height reference.
    // They have to survive the load, so an image may not be rebuilt from a few decoded fields.
    r.rotationPoints[0][8] = 1;
    r.epochs[0][16] = 7;
    r.heightReferences[0][10] = 3;
    r.heightReferences[1][575] = 4;
    r.wgs84Slot = 1;
    r.options = 1;
    r.requiredFiles = 0x400;
    r.record139 = 0x41900000u;
    r.lengthFactor = 0.3048;
    SetupBlockImage block{};
    r.WriteTo(block);

    CDatumTrafo trafo;
    ASSERT_TRUE(trafo.SetupFromBlock(block, 0, 1));
    EXPECT_EQ(trafo.ProjectionName(), "Grille \xc3\xa9t\xc3\xa9");
    EXPECT_EQ(trafo.ShiftEntryCount(), 1);
    EXPECT_EQ(trafo.LengthFactor(), 0.3048);
    // The block kept by the set-up must equal the input in each byte, including the legacy name
    // and the bytes set inside the images.
    EXPECT_TRUE(trafo.WorkingBlock() == block);
}
