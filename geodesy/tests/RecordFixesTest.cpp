#include <gtest/gtest.h>

#include "geodesy/ClassicRecordFixes.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/ShiftCatalogue.h"
#include "CatalogueTestSupport.h"
#include "RecordTestSupport.h"

using namespace classictest;
using ShiftRecordCodec = Zel::geo2::codecs::DatumShiftRecord;
namespace Datum = ClassicRecord::Datum;
namespace Projection = ClassicRecord::Projection;

namespace {

class RecordFixes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(spheroids.Load(ShippedFile("SPHEROID.DAT")));
        ASSERT_TRUE(shifts.Load(temp.Write("DATUMSHIFTS.DAT", "V1\n7000,F,3,24,0,flhp.las,Florida HPGN,0.05\n")));
    }
    TempFolder temp;
    CSpheroidList spheroids;
    CShiftList shifts;
};

TEST_F(RecordFixes, CompleteShiftTakesIdAndMethodFromTheCatalogue)
{
    struct Case {
        std::int32_t code, method, expectedMethod;
    };
    const Case cases[] = {{52, 0, 5}, {7000, 0, 3}, {12345, 0, 0}, {0, 0, 0}, {52, 9, 9}};
    for (const Case& c : cases) {
        Bytes shift = ShiftRecord(2, 1, c.code, c.method);
        Bytes rates(88, 0xEE);
        CompleteShiftParameterRecord(shifts, shift, rates);
        EXPECT_EQ(ShiftRecordCodec::Read(shift).option, c.code) << c.code;
        EXPECT_EQ(ShiftRecordCodec::Read(shift).method, c.expectedMethod) << c.code;
        EXPECT_EQ(ShiftRecordCodec::Read(rates).method, c.expectedMethod) << "copied into the rates";
        EXPECT_EQ(ShiftRecordCodec::Read(rates).option, c.code);
        EXPECT_EQ(rates[8], 0xEE) << "only id, method and the two words behind them";
        EXPECT_EQ(rates[32], 0xEE);
    }
}

TEST_F(RecordFixes, HarnShiftMovesIntoTheDatumOfItsSpheroid)
{
    Bytes nad27 = DatumRecord(1, "NAD27", "Clarke 1866", 6378206.4, 294.978698213898);
    Bytes nad83 = DatumRecord(2, "NAD83", "Unknown name", 6378137.0, 298.257222101);  // found by its axes
    Bytes shift = ShiftRecord(2, 1, 7000, 3);
    EXPECT_TRUE(AttachDatumShiftToDatum(shifts, spheroids, shift, nad27, nad83));
    EXPECT_EQ(le::I16(nad83, Datum::kShiftCode), 7000);
    EXPECT_EQ(le::I16(nad83, Datum::kShiftMethod), 3);
    EXPECT_EQ(le::I16(nad27, Datum::kShiftMethod), 0);
    EXPECT_EQ(ShiftRecordCodec::Read(shift).option, 0);
    EXPECT_EQ(ShiftRecordCodec::Read(shift).method, 0);

    // A common shift, and a meridian whose catalogue entry names no spheroid, stay.
    Bytes helmert = ShiftRecord(2, 1, 302, 0);
    EXPECT_FALSE(AttachDatumShiftToDatum(shifts, spheroids, helmert, nad27, nad83));
    Bytes meridian = ShiftRecord(2, 1, 8903, 8900);
    EXPECT_FALSE(AttachDatumShiftToDatum(shifts, spheroids, meridian, nad27, nad83));
    EXPECT_EQ(ShiftRecordCodec::Read(meridian).method, 8900);
}

TEST_F(RecordFixes, DefaultCorrectionGridOfAnRdProjection)
{
    struct Case {
        std::int32_t type, code, method;
        std::int16_t storedCode;
        std::int16_t expectedCode, expectedMethod;
    };
    const Case cases[] = {
        {14, 12, 5, 0, 112, 0},    // the shift's own grid, unknown to the catalogue
        {14, 58, 8, 0, 158, 15},   // 58 + 100 is the built-in RDNAPTRANS grid
        {14, 301, 0, 0, 158, 15},  // other methods: the RDNAPTRANS grid
        {14, 12, 5, 157, 157, 0},  // a grid already set stays
        {6, 12, 5, 0, 0, 0},       // other projections get none
    };
    for (const Case& c : cases) {
        Bytes projection = ProjectionRecord(c.type, c.storedCode);
        SetDefaultCorrectionGrid(shifts, ShiftRecord(2, 1, c.code, c.method), projection);
        EXPECT_EQ(le::I16(projection, Projection::kGridCode), c.expectedCode) << c.code;
        EXPECT_EQ(le::I16(projection, Projection::kGridMethod), c.expectedMethod) << c.code;
    }
}

TEST_F(RecordFixes, DatumRecordText)
{
    Bytes harn = DatumRecord(2, "NAD83 (HARN)   ", "GRS 1980", 6378137.0, 298.257222101);
    le::SetI16(harn, Datum::kShiftCode, 7000);
    le::SetI16(harn, Datum::kShiftMethod, 3);
    EXPECT_EQ(GetDatumRecordText(harn, 0, true, shifts), "NAD83 (HARN)");
    EXPECT_EQ(GetDatumRecordText(harn, 1, true, shifts), "NAD83 (Florida HPGN)");
    EXPECT_EQ(GetDatumRecordText(harn, 1, false, shifts), "NAD83 (HARN)") << "the method's short name";

    Bytes ntf = DatumRecord(1, "NTF", "Clarke 1880 (IGN)", 6378249.2, 293.466021293627);
    le::SetI16(ntf, Datum::kShiftCode, 8903);
    le::SetI16(ntf, Datum::kShiftMethod, 8900);
    EXPECT_EQ(GetDatumRecordText(ntf, 1, false, shifts), "NTF (Paris)");
    le::SetI16(ntf, Datum::kShiftCode, 8999);
    EXPECT_EQ(GetDatumRecordText(ntf, 1, false, shifts), "NTF") << "no annotation for an unknown meridian";
    EXPECT_EQ(GetDatumRecordText({}, 1, false, shifts), "");
}

}  // namespace
