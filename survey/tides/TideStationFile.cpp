#include "survey/tides/TideStationFile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <variant>

#include "foundation/xml/XmlDom.h"

namespace Zel::Tides {

namespace {

using Dom = Zel::xml::dom;

constexpr std::array<const char*, 54> kMainKeys = {
    "_Sa",   "_Ssa", "_Sta",  "_Msm",  "_Mm",   "_Msf",  "_Mf",   "_Mstm", "_Mtm",  "_Msqm", "_Mqm",
    "_alp1", "_2Q1", "_sig1", "_Q1",   "_rho1", "_O1",   "_tau1", "_bet1", "_M1",   "_chi1", "_pi1",
    "_P1",   "_S1",  "_K1",   "_psi1", "_phi1", "_the1", "_J1",   "_SO1",  "_OO1",  "_nu1",  "_3N2",
    "_eps2", "_2N2", "_mu2",  "_N2",   "_nu2",  "_gam2", "_alp2", "_M2",   "_bet2", "_del2", "_lam2",
    "_L2",   "_2T2", "_T2",   "_S2",   "_R2",   "_K2",   "_zet2", "_eta2", "_MN3",  "_M3"};

constexpr std::array<const char*, 26> kShallowKeys = {
    "_MKS2", "_MSN2", "_MO3",  "_SO3",  "_MK3", "_SK3",  "_N4",   "_MN4",  "_M4",   "_SN4",  "_MS4", "_MK4",  "_S4",
    "_SK4",  "_2MK5", "_2SK5", "_2MN6", "_M6",  "_MSN6", "_2MS6", "_2MK6", "_2SM6", "_MSK6", "_S6",  "_3MK7", "_M8"};

constexpr std::array<const char*, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string Trim(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

// A number written in full (surrounding blanks allowed), in the classic locale.
std::optional<double> ParseNumber(const std::string& raw)
{
    std::string_view s = raw;
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || s.front() == '+')
        return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A leading decimal integer as a station number is read: blanks, a sign and
// digits; `used` is the count of characters taken. Throws when the text does
// not start with one.
std::int32_t ParseLeadingInteger(const std::string& text, std::size_t& used)
{
    std::string_view s = text;
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::int64_t value = 0;
    std::size_t digits = 0;
    while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') {
        value = value * 10 + (s[digits] - '0');
        if (value > 2147483648LL)
            throw TideStationFileError("Station id \"" + text + "\" is out of range");
        ++digits;
    }
    if (digits == 0)
        throw TideStationFileError("Station id \"" + text + "\" is not a number");
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        throw TideStationFileError("Station id \"" + text + "\" is out of range");
    used = text.size() - s.size() + digits;
    return static_cast<std::int32_t>(value);
}

// A value as a refusal shows it: quoted, long text cut.
std::string Quoted(const std::string& text)
{
    constexpr std::size_t kShown = 40;
    return "\"" + (text.size() > kShown ? text.substr(0, kShown) + "..." : text) + "\"";
}

std::string Bound(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// "%d/%d/%d": year, month and day.
std::optional<std::array<int, 3>> ParseDate(const std::string& text)
{
    std::array<int, 3> parts{};
    std::string_view s = text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (s.empty() || s.front() != '/')
                return std::nullopt;
            s.remove_prefix(1);
        }
        while (!s.empty() && IsSpace(s.front()))
            s.remove_prefix(1);
        if (!s.empty() && s.front() == '+')
            s.remove_prefix(1);
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parts[i]);
        if (ec != std::errc())
            return std::nullopt;
        s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    }
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    if (!s.empty())
        return std::nullopt;
    return parts;
}

// A day of the calendar: year 1 to 9999, month 1 to 12, a day the month has.
bool IsCalendarDate(const std::array<int, 3>& ymd)
{
    return ymd[0] >= 1 && ymd[0] <= 9999 && ymd[1] >= 1 && ymd[1] <= 12 && ymd[2] >= 1 &&
           ymd[2] <= CZELTime::DaysInMonth(ymd[0], ymd[1]);
}

// What a station's values refused: field and reason.
using FieldRefusals = std::vector<std::pair<std::string, std::string>>;

class StationParser {
public:
    explicit StationParser(const Dom& dom) : m_dom(dom) {}

    const Dom::element* Element(std::size_t index) const { return std::get_if<Dom::element>(&m_dom.at(index).value); }

    std::optional<std::size_t> Child(std::size_t parent, const char* name) const
    {
        return m_dom.find_child(parent, name);
    }

    // The element's text, trimmed.
    std::string Text(std::size_t index) const
    {
        std::string text;
        for (std::size_t child : m_dom.at(index).children)
            if (const auto* t = std::get_if<Dom::text>(&m_dom.at(child).value))
                text += t->characters;
        return Trim(text);
    }

    std::optional<std::string> ChildText(std::size_t parent, const char* name) const
    {
        if (auto child = Child(parent, name))
            return Text(*child);
        return std::nullopt;
    }

    // The number of child `name` within [low, high]; nullopt when the child is
    // absent or empty, and when its value is refused, which is then listed
    // under `field`.
    std::optional<double> ChildNumber(std::size_t parent, const char* name, const std::string& field,
                                      FieldRefusals& refusals, double low = -HUGE_VAL, double high = HUGE_VAL) const
    {
        const auto text = ChildText(parent, name);
        if (!text || text->empty())
            return std::nullopt;
        const auto value = ParseNumber(*text);
        if (!value) {
            refusals.emplace_back(field, Quoted(*text) + " is not a number");
            return std::nullopt;
        }
        if (*value < low || *value > high) {
            refusals.emplace_back(field, Quoted(*text) + " is outside " + Bound(low) + " to " + Bound(high));
            return std::nullopt;
        }
        return value;
    }

    void ParseStation(std::size_t node, CTideStation& station, FieldRefusals& refusals) const
    {
        const auto& attributes = Element(node)->attributes;
        const auto id = attributes.find("id");
        ParseNumberAndLetter(id == attributes.end() ? std::string("0") : id->second, station, refusals);

        const auto type = attributes.find("type");
        if (type == attributes.end() || type->second == "SimplifiedATT")
            station.kind = kStationSimplifiedAtt;
        else if (type->second == "FullHarmonics")
            station.kind = kStationFullHarmonics;

        if (auto name = ChildText(node, "Name"))
            station.set_name(*name);
        if (auto date = ChildText(node, "Date"); date && !date->empty()) {
            const auto ymd = ParseDate(*date);
            if (ymd && IsCalendarDate(*ymd))
                station.set_date(CZELTime((*ymd)[0], (*ymd)[1], (*ymd)[2], 0, 0, 0.0));
            else
                refusals.emplace_back("Date", Quoted(*date) + " is not a date of the calendar as year/month/day");
        }
        if (auto comment = ChildText(node, "Comment"))
            station.set_comment(*comment);
        if (auto country = ChildText(node, "Country"))
            station.set_country(*country);
        if (auto tz = ChildNumber(node, "TimeZone", "TimeZone", refusals, -15.0, 15.0))
            station.time_zone = *tz;
        station.positionGiven = false;
        if (auto position = Child(node, "Position")) {
            bool latitude = false, longitude = false;
            if (auto lat = ChildNumber(*position, "Latitude", "Position/Latitude", refusals, -90.0, 90.0)) {
                station.latitude = *lat;
                latitude = true;
            }
            if (auto lon = ChildNumber(*position, "Longitude", "Position/Longitude", refusals, -180.0, 360.0)) {
                station.longitude = *lon;
                longitude = true;
            }
            station.positionGiven = latitude && longitude;
        }
        if (station.kind == kStationSimplifiedAtt)
            ParseSimplifiedAttParameters(node, station, refusals);
        else if (station.kind == kStationFullHarmonics)
            ParseFullHarmonicsParameters(node, station, refusals);
    }

private:
    // A number, then at most one letter or '-'. Text that does not start with a
    // number throws; a number followed by other text is refused.
    static void ParseNumberAndLetter(const std::string& id, CTideStation& station, FieldRefusals& refusals)
    {
        if (id.empty()) {
            station.number = 0;
            return;
        }
        std::size_t used = 0;
        const std::int32_t value = ParseLeadingInteger(id, used);
        const std::string rest = id.substr(used);
        if (rest.size() == 1 &&
            (rest[0] == '-' || (rest[0] >= 'a' && rest[0] <= 'z') || (rest[0] >= 'A' && rest[0] <= 'Z'))) {
            station.set_letter(rest[0]);
        } else if (!rest.empty()) {
            refusals.emplace_back("id", Quoted(id) + " is not a station number with one letter or '-' after it");
            return;
        }
        if (value >= 0 && value != CTideStation::kNoNumber)
            station.number = value;
    }

    template <typename Entry>
    static void SetEntryHeader(Entry& entry, const CTideStation& station)
    {
        entry.station_number = std::to_string(station.number);
        entry.station_name = station.name;
    }

    void ParseSimplifiedAttParameters(std::size_t node, CTideStation& station, FieldRefusals& refusals) const
    {
        auto& entry = station.admiralty;
        if (auto parameters = Child(node, "Parameters")) {
            SetEntryHeader(entry, station);
            struct Field {
                const char* name;
                double* target;
            };
            const Field fields[] = {
                {"Z0", &entry.z0},
                {"M2.g", &entry.phase[0]},
                {"M2.H", &entry.amplitude[0]},
                {"S2.g", &entry.phase[1]},
                {"S2.H", &entry.amplitude[1]},
                {"K1.g", &entry.phase[2]},
                {"K1.H", &entry.amplitude[2]},
                {"O1.g", &entry.phase[3]},
                {"O1.H", &entry.amplitude[3]},
                {"f4", &entry.shallow_first[0]},
                {"F4", &entry.shallow_second[0]},
                {"f6", &entry.shallow_first[1]},
                {"F6", &entry.shallow_second[1]},
            };
            for (const Field& f : fields)
                if (auto v = ChildNumber(*parameters, f.name, std::string("Parameters/") + f.name, refusals))
                    *f.target = *v;
        }
        ParseSeasonalCorrections(node, entry, refusals);
    }

    void ParseFullHarmonicsParameters(std::size_t node, CTideStation& station, FieldRefusals& refusals) const
    {
        auto& entry = station.harmonics;
        if (auto parameters = Child(node, "Parameters")) {
            SetEntryHeader(entry, station);
            for (std::size_t child : m_dom.at(*parameters).children) {
                const auto* e = Element(child);
                if (!e)
                    continue;
                const std::string& name = e->local_name;
                if (name == "Z0") {
                    entry.z0 = Strict(name, Text(child));
                    continue;
                }
                const auto dot = name.find('.');
                if (dot == std::string::npos)
                    continue;
                const ConstituentKey key = FindConstituentKey(name.substr(0, dot));
                if (!key.found)
                    continue;
                const std::string suffix = name.substr(dot + 1);
                if (suffix != "g" && suffix != "H")
                    continue;
                const double value = Strict(name, Text(child));
                const bool phase = suffix == "g";
                if (key.main < 54)
                    (phase ? entry.phase : entry.amplitude)[key.main] = value;
                else
                    (phase ? entry.shallow_first : entry.shallow_second)[key.shallow] = value;
            }
        }
        ParseSeasonalCorrections(node, entry, refusals);
    }

    static double Strict(const std::string& name, const std::string& text)
    {
        if (auto v = ParseNumber(text))
            return *v;
        throw TideStationFileError("Value \"" + text + "\" of \"" + name + "\" is not a number");
    }

    template <typename Entry>
    void ParseSeasonalCorrections(std::size_t node, Entry& entry, FieldRefusals& refusals) const
    {
        const auto corrections = Child(node, "SeasonalCorrections");
        if (!corrections)
            return;
        for (std::size_t m = 0; m < kMonths.size(); ++m)
            if (auto v =
                    ChildNumber(*corrections, kMonths[m], std::string("SeasonalCorrections/") + kMonths[m], refusals))
                entry.seasonal[m] = *v;
    }

    const Dom& m_dom;
};

}  // namespace

std::string TideStationRefusal::Text() const
{
    return "TideStation element " + std::to_string(element) + (station.empty() ? "" : " (\"" + station + "\")") + ": " +
           field + " " + reason;
}

ConstituentKey FindConstituentKey(const std::string& key)
{
    static const std::map<std::string, int> mainKeys = [] {
        std::map<std::string, int> keys;
        for (std::size_t i = 0; i < kMainKeys.size(); ++i)
            keys.emplace(kMainKeys[i], static_cast<int>(i));
        return keys;
    }();
    static const std::map<std::string, int> shallowKeys = [] {
        std::map<std::string, int> keys;
        for (std::size_t i = 0; i < kShallowKeys.size(); ++i)
            keys.emplace(kShallowKeys[i], static_cast<int>(i));
        return keys;
    }();
    ConstituentKey result;
    if (auto it = mainKeys.find(key); it != mainKeys.end()) {
        result.found = true;
        result.main = it->second;
    } else if (auto sit = shallowKeys.find(key); sit != shallowKeys.end()) {
        result.found = true;
        result.shallow = sit->second;
    }
    return result;
}

bool TideStationFileReader::Read(const std::string& path)
{
    m_refusals.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || ec)
        return false;
    std::ifstream input(path, std::ios::binary);
    if (!input)
        return false;
    return ReadStream(input);
}

bool TideStationFileReader::ReadText(const std::string& text)
{
    std::istringstream input(text);
    return ReadStream(input);
}

bool TideStationFileReader::ReadStream(std::istream& input)
{
    m_refusals.clear();
    std::optional<Dom> dom;
    try {
        Zel::xml::reader reader(input);
        dom.emplace(reader);
    } catch (const Zel::xml::reader::parse_error& e) {
        throw TideStationFileError("Malformed XML at line " + std::to_string(e.line()) + ", column " +
                                   std::to_string(e.column()) + ": " + e.reason());
    } catch (const std::runtime_error& e) {
        throw TideStationFileError(std::string("Malformed XML: ") + e.what());
    }
    if (dom->size() == 0)
        return false;
    const auto* root = std::get_if<Dom::element>(&dom->at(dom->root()).value);
    if (!root || root->local_name != "Stations")
        return false;
    StationParser parser(*dom);
    TideStationMap read;
    std::vector<TideStationRefusal> refused;
    std::set<std::string> names;
    int ordinal = 0;
    for (std::size_t child : dom->at(dom->root()).children) {
        const auto* e = parser.Element(child);
        if (!e || e->local_name != "TideStation")
            continue;
        ++ordinal;
        CTideStation station(0);
        FieldRefusals refusals;
        try {
            parser.ParseStation(child, station, refusals);
        } catch (const TideStationFileError& error) {
            // The element is named by its place: its name may be what could not be read.
            throw TideStationFileError("TideStation element " + std::to_string(ordinal) +
                                       (station.name.empty() ? "" : " (\"" + station.name + "\")") + ": " +
                                       error.what());
        }
        if (!names.insert(station.name).second)
            continue;
        if (refusals.empty())
            read.emplace(station.name, station);
        for (auto& [field, reason] : refusals)
            refused.push_back({ordinal, station.name, std::move(field), std::move(reason)});
    }
    if (m_stations)
        m_stations->swap(read);
    m_refusals = std::move(refused);
    return true;
}

}  // namespace Zel::Tides
