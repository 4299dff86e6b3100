// Sound-velocity profile files: Valeport MiniSvp three-column files.
#include "FuzzTarget.h"
#include "SvpFuzz.h"

#include "soundvelocity/SvpReaders.h"

TAMSORA_FUZZ_TARGET(svp_minisvp)
{
    const TamsoraFuzz::InputFile file(data, size, ".svp");
    Zel::Svp::CVelocityProfile profile;
    if (Zel::Svp::ReadProfileFile(profile, file.Path(), 16))
        TamsoraFuzz::ExerciseProfile(profile);
    return 0;
}
