#pragma once
// The rules of the echo-sounder accuracy page, without widgets: where a
// sounder keeps its accuracy record and related fields, loading with the
// defaults, and storing.
#include <cstdint>
#include <optional>

#include "system-editors/core/AccuracyRules.h"

namespace Zel {
class SurveyUnits;
}

namespace Zel::SystemEditors {

struct EssdLayout {
    std::int32_t block = 0;
    std::size_t size = 0;    // the block's size
    std::size_t record = 0;  // where the accuracy record lies in the block
    bool steering = false;   // a minimum steering angle
};
// Single-beam (1), multibeam (20) and multi-transducer (26) sounders; empty for other types.
std::optional<EssdLayout> EssdLayoutFor(std::int32_t systemType);

struct EssdValues {
    AccuracyValues values;
    std::int32_t typeWord = 0;
    std::int32_t sdType = 2;
    float along = 0, across = 0, minSteer = 180;
    bool steering = false;
    Stabilisation stab;
    std::int32_t lengthUnit = 25;  // unit kind of lengths
    float c = 0;                   // sound velocity, survey units per second
    AccuracyEdits edits;
};

// Reads a block; beam widths of a block never edited here take `defaultBeam`.
// Nothing from a block shorter than its layout.
EssdValues LoadEssd(std::span<const std::uint8_t> block, std::int32_t systemType, float defaultBeam,
                    const Zel::SurveyUnits& units);
// Edit values of 0 or less take their defaults; with `all` every value of 0 or less.
void FillEssdDefaults(EssdValues& e, std::int32_t systemType, bool all, const Zel::SurveyUnits& units);
// Takes the edits of the current SD type and switches to `newType` (below 2 counts as 1).
void SwitchEssdType(EssdValues& e, std::int32_t newType, std::int32_t systemType, const Zel::SurveyUnits& units);
// Takes the edits, fills all defaults and writes the record (and for
// multibeam and multi-transducer sounders the beam fields); a block shorter than its
// layout is left as it is.
void StoreEssd(std::span<std::uint8_t> block, std::int32_t systemType, EssdValues e, const Zel::SurveyUnits& units);

}  // namespace Zel::SystemEditors
