/*
 * Looks up the geodetic validation texts by id and puts arguments into them. The texts stand in
 * one constant table where the position decides the id, so GetGeodeticMessage only checks the
 * range and indexes, and FormatGeodeticMessage builds on its result. An unknown id gives an empty
 * string from both, not an error.
 */
#include "geodesy/GeodeticMessages.h"

namespace {
// The order is the id: the entry at index n answers to 43000 + n. A text added or removed anywhere
// but at the end moves the ids behind it.
const char* const kMessages[] = {
    "Please verify that Tamsora is using the correct geodetic datums and that the required geodetic files are "
    "found.\n\nFailure to do so may result in incorrect survey positioning.",
    "Please verify that Tamsora is using the correct vertical datums and that the required geoid model files are "
    "found.\n\nFailure to do so may result in incorrect survey positioning.",
    "Setup file %s was not found in the Velmo search paths.",
    "Geoid file %s was not found in the Velmo search paths.",
    "Shift file %s was not found in the Velmo search paths.",
    "%s Files %s and %s were not found in the Velmo search paths.",
    "Geoid Model %s could not be found in the %s in the Velmo search paths.\n\n[%s]\n",
    "Level Model %s could not be found in the %s in the Velmo search paths.\n\n[%s]\n",
    "Survey Datum will be used for Chart Datum or Mean Water Level Model.",
    "Geoid Model will be used for Chart Datum or Mean Water Level Model.",
    "No height model files available",
    "No height datum model available",
    "No geoid height model available",
    "No height level model available",
    "Vertical model file not defined",
    "Vertical model file not linked",
    "Absolute geoid model file not defined",
    "Relative level model file not defined",
    "Vertical models do not use VuvuvEzuza project files (*.pro) anymore.",
    "Create a new ZGF model file or convert old model file to *.zgfvom file.",
    "No Survey Datum defined",
    "No Survey Datum ellipsoid available",
    "Invalid map projection defined",
    "Invalid geoid model defined",
    "Invalid shift model defined",
    "No Chart Datum defined",
    "Chart Datum selection requires WGS84 datum or GRS80 datum and \ndatum transformation between WGS84 or GRS80 and "
    "Survey Datum.",
    "Mean Water Level Model requires WGS84 datum or GRS80 datum and \ndatum transformation between WGS84 or GRS80 and "
    "Survey Datum.",
    "GNSS system requires WGS84 datum and \ndatum transformation between WGS84 and Survey Datum.",
    "\n--File Found--\n%s\n\n--File(s) Not Found--\n%s",
};
constexpr int kFirst = 43000;
// Counted from the table, so the range check follows when a text is added at the end: 30 entries
// give 43000 to 43029.
constexpr int kCount = static_cast<int>(sizeof kMessages / sizeof kMessages[0]);
}  // namespace

std::string GetGeodeticMessage(int id)
{
    if (id < kFirst || id >= kFirst + kCount)
        return {};
    return kMessages[id - kFirst];
}

std::string FormatGeodeticMessage(int id, std::initializer_list<std::string_view> args)
{
    const std::string text = GetGeodeticMessage(id);
    std::string out;
    auto arg = args.begin();
    // Goes through the text once; inserted arguments are not scanned again, so a file name
    // containing %s comes out as it is.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
            // With too few arguments the placeholder vanishes; arguments left over are ignored.
            if (arg != args.end())
                out += *arg++;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
