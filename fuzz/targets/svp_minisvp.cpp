// Sound-velocity profile files: Valeport MiniSvp three-column files.
#include "FuzzTarget.h"
#include "SvpFuzz.h"

#include "soundvelocity/SvpReaders.h"

TAMSORA_FUZZ_TARGET(svp_minisvp)
{
    const TamsoraFuzz::InputFile file(data, size, ".svp");
    Zel::Svp::CVelocityProfile profile;
    Zel::Svp::SvpReadReport report;
    if (Zel::Svp::ReadProfileFile(profile, file.Path(), 16, &report))
        TamsoraFuzz::ExerciseProfile(profile);
    return 0;
}
