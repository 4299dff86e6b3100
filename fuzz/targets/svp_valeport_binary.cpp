// Sound-velocity profile files: Valeport binary profile files.
#include "FuzzTarget.h"
#include "SvpFuzz.h"

#include "soundvelocity/SvpReaders.h"

TAMSORA_FUZZ_TARGET(svp_valeport_binary)
{
    const TamsoraFuzz::InputFile file(data, size, ".svp");
    Zel::Svp::CVelocityProfile profile;
    Zel::Svp::SvpReadReport report;
    if (Zel::Svp::ReadProfileFile(profile, file.Path(), 20, &report))
        TamsoraFuzz::ExerciseProfile(profile);
    return 0;
}
