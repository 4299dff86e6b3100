#pragma once
// What the import does with a profile a reader filled: analysis, clean-up,
// resampling and the stored form.
#include <cstdint>
#include <vector>

#include "soundvelocity/VelocityProfile.h"

namespace TamsoraFuzz {

inline void ExerciseProfile(const Zel::Svp::CVelocityProfile& read)
{
    using namespace Zel::Svp;
    CVelocityProfile profile(read);
    CVelocityProfileAnalyzer(&profile, 1.0).Analyze();
    profile.HasUpcast();
    profile.SplitCast(true);
    profile.RemoveDuplicates(SvpDepth);
    profile.FilterAndSortByDepth(1.0, true);
    profile.MarkValidity(0.3048);
    CVelocityProfile resampled;
    profile.Resample(resampled, 0.0, profile.GetStatistic(SvpDepth, kSvpStatMax), 1.0);
    resampled.GetVelocityAtDepth(10.0);
    std::vector<std::uint8_t> bytes;
    Zel::ByteVectorArchive out(bytes);
    read.serialize_to(out);
    CVelocityProfile back;
    Zel::ByteVectorArchive in(bytes);
    back.serialize_from(in);
}

}  // namespace TamsoraFuzz
