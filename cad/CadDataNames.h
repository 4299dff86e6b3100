#pragma once
// Names of the kinds of CAD data and of the groups the CAD code looks for.
#include <array>
#include <cstdint>
#include <string_view>

namespace CadDataNames {

// Kind names by bit of the CAD file-type flags, in the order the bits are tested.
struct KindBit {
    std::uint32_t bit;
    std::string_view name;
};
inline constexpr std::array<KindBit, 8> kKindBits = {{
    {0, "Lineplanning"},
    {2, "Design_model"},
    {3, "Annotation"},
    {4, "Vertical_correction_model"},
    {5, "Horizontal_correction_model"},
    {6, "Areas"},
    {7, "Bathymetry"},
    {1, "Background"},
}};
inline constexpr std::string_view kUnknownKind = "Unknown";

// The name of the first kind whose bit is set; "Unknown" when none is.
constexpr std::string_view kind_name(std::uint32_t flags)
{
    for (const KindBit& k : kKindBits)
        if (flags & (1u << k.bit))
            return k.name;
    return kUnknownKind;
}

// Groups.
inline constexpr std::string_view kContoursGroup = "CONTOURS";
inline constexpr std::string_view kSpotSoundingsGroup = "SPOTSOUNDINGS";
inline constexpr std::string_view kGeoidPointsGroup = "GEOIDPOINTS";
inline constexpr std::string_view kSurveyLinesGroup = "SURVEYLINES";

}  // namespace CadDataNames
