// Sound-velocity profile files: AML BaseX five-column files.
#include "FuzzTarget.h"
#include "SvpFuzz.h"

#include "soundvelocity/SvpReaders.h"

TAMSORA_FUZZ_TARGET(svp_basex)
{
    const TamsoraFuzz::InputFile file(data, size, ".svp");
    Zel::Svp::CVelocityProfile profile;
    Zel::Svp::SvpReadReport report;
    if (Zel::Svp::ReadProfileFile(profile, file.Path(), 19, &report))
        TamsoraFuzz::ExerciseProfile(profile);
    return 0;
}
