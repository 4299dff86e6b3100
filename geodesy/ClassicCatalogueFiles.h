/*
 * Supplies bare catalogue file names without any folder, as views of string literals. Being inline
 * constants, they can be included in several sources without duplicate definitions.
 */
#pragma once
// File names of the classic geodesy catalogues.
#include <string_view>

namespace ClassicCatalogueFiles {

inline constexpr std::string_view kDatums = "DATUM.DAT";
inline constexpr std::string_view kSpheroids = "SPHEROID.DAT";
inline constexpr std::string_view kPredefinedSystems = "PREDEFINED.DAT";
inline constexpr std::string_view kStatePlaneZones = "STATEPLANE.DAT";
// A different file from kPredefinedSystems, despite the similar name.
inline constexpr std::string_view kPredef = "PREDEF.DAT";
inline constexpr std::string_view kDatumShifts = "DATUMSHIFTS.DAT";
inline constexpr std::string_view kProjections = "PROJECTIONS.DAT";

}  // namespace ClassicCatalogueFiles
