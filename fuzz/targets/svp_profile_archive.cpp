// The stored form of a sound-velocity profile.
#include "FuzzTarget.h"
#include "SvpFuzz.h"

#include "foundation/archive/Archive.h"

TAMSORA_FUZZ_TARGET(svp_profile_archive)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    Zel::ByteVectorArchive in(bytes);
    Zel::Svp::CVelocityProfile profile;
    try {
        profile.serialize_from(in);
    } catch (const Zel::IArchiveException&) {
        return 0;
    }
    TamsoraFuzz::ExerciseProfile(profile);
    return 0;
}
