#pragma once
// The tide-station file "tidestations.xml" that the external tide program
// writes: a "Stations" root of "TideStation" elements with simplified
// admiralty or full-harmonics constants. Only read here.
#include <cstdint>
#include <istream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "survey/tides/TideStation.h"

namespace Zel::Tides {

using TideStationMap = std::map<std::string, CTideStation>;

// The file's name in its folder.
inline constexpr const char* kTideStationFileName = "tidestations.xml";

// A damaged file: malformed XML, a station id that is not a number, or a
// full-harmonics value that is not a number. what() tells which and where.
class TideStationFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value of the file that was refused, and with it its station: the station's
// place among the "TideStation" elements (from 1), its name, the field and why.
struct TideStationRefusal {
    int element = 0;
    std::string station;
    std::string field;
    std::string reason;
    // "TideStation element 3 ("Harwich"): Latitude "95" is outside -90 to 90"
    std::string Text() const;
    bool operator==(const TideStationRefusal&) const = default;
};

// The index of a full-harmonics key ("_M2" -> main 40, "_M4" -> shallow 8).
struct ConstituentKey {
    bool found = false;
    int main = 54;     // 54: not a main constituent
    int shallow = 26;  // 26: not a shallow-water constituent
};
ConstituentKey FindConstituentKey(const std::string& key);

class TideStationFileReader {
public:
    // Fills `stations`, which the caller owns.
    explicit TideStationFileReader(TideStationMap* stations) : m_stations(stations) {}

    // Replaces the map's content with the stations of the file, keyed by name
    // (the first station of a name wins). False, map unchanged, when the path
    // is missing, not a regular file, unreadable, or the root is not
    // "Stations". Throws TideStationFileError for a damaged file; the map then
    // keeps its previous content.
    // A station with a value out of its range or not a number (a position, the
    // time zone, the date, an id with text after its number, a simplified
    // constant, a seasonal correction) is left out whole and listed in
    // Refusals(); it still takes its name, so a later station of that name
    // does not stand in for it. An empty value counts as not given.
    bool Read(const std::string& path);
    // The same over a document held in memory or in a stream.
    bool ReadText(const std::string& text);
    bool ReadStream(std::istream& input);

    // The values the last read refused, in file order.
    const std::vector<TideStationRefusal>& Refusals() const { return m_refusals; }

private:
    TideStationMap* m_stations;
    std::vector<TideStationRefusal> m_refusals;
};

}  // namespace Zel::Tides
