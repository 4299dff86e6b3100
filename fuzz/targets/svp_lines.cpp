// Sound-velocity profile files of the line formats (first byte picks the format code).
#include "FuzzTarget.h"
#include "SvpFuzz.h"

#include "soundvelocity/SvpReaders.h"

TAMSORA_FUZZ_TARGET(svp_lines)
{
    if (size == 0)
        return 0;
    static const int formats[] = {1, 3, 4, 5, 8, 9, 10, 11, 13, 17, 18};
    const int format = formats[data[0] % (sizeof formats / sizeof formats[0])];
    const TamsoraFuzz::InputFile file(data + 1, size - 1, ".svp");
    Zel::Svp::CVelocityProfile profile;
    Zel::Svp::SvpReadReport report;
    if (Zel::Svp::ReadProfileFile(profile, file.Path(), format, &report))
        TamsoraFuzz::ExerciseProfile(profile);
    return 0;
}
