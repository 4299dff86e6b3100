// Sound-velocity profile files: Valeport 000 column-header files.
#include "FuzzTarget.h"
#include "SvpFuzz.h"

#include "soundvelocity/SvpReaders.h"

TAMSORA_FUZZ_TARGET(svp_valeport000)
{
    const TamsoraFuzz::InputFile file(data, size, ".svp");
    Zel::Svp::CVelocityProfile profile;
    if (Zel::Svp::ReadProfileFile(profile, file.Path(), 15))
        TamsoraFuzz::ExerciseProfile(profile);
    return 0;
}
