// Data files read through a user-defined ASCII layout: the record decoder and
// the user-defined sound-velocity reader. The first byte picks the layout.
#include "FuzzTarget.h"
#include "SvpFuzz.h"

#include "soundvelocity/SvpReaders.h"
#include "soundvelocity/ascii/Decoder.h"

namespace {

using namespace Zel::Format::ASCII;

CField Field(int32_t category, int32_t type, int32_t format, int32_t start = 1, int32_t length = 0)
{
    CField f;
    f.category = category;
    f.valueType = type;
    f.formatType = format;
    f.start = start;
    f.length = length;
    f.end = start + length;
    return f;
}

CLayout Make(int32_t separation, std::initializer_list<CField> fields, int32_t startRow = 0, int32_t endRow = 0)
{
    CLayout layout;
    layout.separation = separation;
    layout.startRow = startRow;
    layout.endRow = endRow;
    for (const CField& f : fields)
        layout.AddField(f);
    return layout;
}

const std::vector<CLayout>& Layouts()
{
    static const std::vector<CLayout> layouts = [] {
        CField patternTime = Field(1, Time, 20);
        patternTime.formatString = "%H:%M:%S";
        CField patternDate = Field(0, Date, 22);
        patternDate.formatString = "%d/%m/%Y";
        return std::vector<CLayout>{
            Make(44, {Field(0, Date, 50), Field(1, Time, 101), Field(2, Real, 32), Field(3, Real, 32),
                      Field(4, Real, 32), Field(5, Integer, 0), Field(9, Text, 0)}),
            Make(32, {patternDate, patternTime, Field(8, Real, 33), Field(3, Real, 31)}, 1, 50),
            Make(59, {Field(10, Latitude, 156), Field(11, Longitude, 11), Field(12, Latitude, 163),
                      Field(13, Longitude, 152), Field(14, Colour, 204), Field(15, Colour, 205), Field(16, Colour, 200),
                      Field(2, Real, 30), Field(17, ValueList, 41)}),
            Make(0, {Field(0, Date, 57, 1, 10), Field(1, Time, 100, 12, 6), Field(2, Real, 32, 19, 7),
                     Field(3, Real, 32, 26, 7), Field(10, Latitude, 158, 33, 12), Field(5, Integer, 0, 0, 3)}),
        };
    }();
    return layouts;
}

}  // namespace

TAMSORA_FUZZ_TARGET(ascii_decoder)
{
    if (size == 0)
        return 0;
    const CLayout& layout = Layouts()[data[0] % Layouts().size()];
    const TamsoraFuzz::InputFile file(data + 1, size - 1, ".txt");
    {
        CDecoder decoder(file.Path(), &layout);
        decoder.SetToday({2021, 7, 1});
        decoder.GetFileLength();
        DecodedRecord record;
        while (decoder.ReadRecord(record))
            decoder.GetProgress();
    }
    Zel::Svp::CVelocityProfile profile;
    Zel::Svp::SvpReadReport report;
    if (Zel::Svp::ReadUserDefinedProfile(profile, file.Path(), layout, {2021, 7, 1}, &report))
        TamsoraFuzz::ExerciseProfile(profile);
    return 0;
}
