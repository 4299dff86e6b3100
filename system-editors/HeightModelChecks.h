#pragma once
// The datum a height model needs: a model defined on a continental datum, or
// on WGS84 or an ITRF datum, asks the template to hold such a datum.
#include <cstdint>
#include <string>

class CTamsoraDoc;

namespace Zel::SystemEditors {

inline constexpr const char* kContinentalModelMessage =
    "Selected MWL or geoid model is defined on a continental datum.\nIt is advised to define such a datum (e.g. "
    "ETRS89, NAD83, GDA94).";
inline constexpr const char* kWgs84ModelMessage =
    "Selected MWL or geoid model is defined on WGS84 or an ITRF datum.\nIt is advised to define the WGS84 datum or "
    "an ITRF datum.";

// The refusal for a vertical datum or height level code (999 counts as 900,
// 1999 as 1900); empty when the template holds the datum the model needs.
std::string HeightModelDatumRefusal(const CTamsoraDoc& doc, std::int32_t code);

}  // namespace Zel::SystemEditors
