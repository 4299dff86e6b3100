#include "survey/tides/TideStation.h"

#include "foundation/text/CompactEncoding.h"

namespace Zel::Tides {

namespace {

bool Within(double value, double low, double high) { return value >= low && value <= high; }

void WriteTime(IArchive& a, const CZELTime& t) { a.write_int32(t.DayNumber()).write_double(t.SecondsOfDay()); }

void ReadTime(IArchive& a, CZELTime& t)
{
    std::int32_t day = 0;
    double seconds = 0.0;
    a.read_int32(day).read_double(seconds);
    if (seconds == -1.0)
        t.SetInvalid();
    else
        t.SetValue(DayAndSeconds{day, seconds});
}

// Reads a stored count and refuses one above the capacity.
std::size_t ReadCount(IArchive& a, std::size_t capacity, const char* what)
{
    std::int32_t count = 0;
    a.read_int32(count);
    if (count < 0 || static_cast<std::size_t>(count) > capacity)
        a.raise_error(kArchiveErrorRead, std::string(what) + " - count out of range");
    return static_cast<std::size_t>(count);
}

}  // namespace

// --- entries ---

template <std::size_t Main, std::size_t Shallow>
void CTideEntry<Main, Shallow>::reset()
{
    entry_version = 1;
    entry_option = 1;
    station_name.clear();
    station_number.clear();
    z0 = 0.0;
    phase.fill(0.0);
    amplitude.fill(0.0);
    shallow_first.fill(0.0);
    shallow_second.fill(0.0);
    seasonal.fill(0.0);
    entry_extra_1 = 0.0;
    entry_extra_2 = 0.0;
}

template <std::size_t Main, std::size_t Shallow>
void CTideEntry<Main, Shallow>::assign(const CTideEntry& other)
{
    if (this == &other)
        return;
    reset();
    if (other.entry_version != 1)
        return;
    entry_option = other.entry_option;
    station_name = other.station_name;
    station_number = other.station_number;
    z0 = other.z0;
    phase = other.phase;
    amplitude = other.amplitude;
    shallow_first = other.shallow_first;
    shallow_second = other.shallow_second;
    seasonal = other.seasonal;
    entry_extra_1 = other.entry_extra_1;
    entry_extra_2 = other.entry_extra_2;
}

template <std::size_t Main, std::size_t Shallow>
void CTideEntry<Main, Shallow>::serialize_to(IArchive& a) const
{
    a.write_uint8(1);
    a.write_int32(entry_option);
    WriteArchiveString(a, station_name);
    WriteArchiveString(a, station_number);
    a.write_double(z0);
    a.write_int32(static_cast<std::int32_t>(Main));
    for (std::size_t i = 0; i < Main; ++i)
        a.write_double(phase[i]).write_double(amplitude[i]);
    a.write_int32(static_cast<std::int32_t>(Shallow));
    for (std::size_t i = 0; i < Shallow; ++i)
        a.write_double(shallow_first[i]).write_double(shallow_second[i]);
    a.write_int32(12);
    for (double v : seasonal)
        a.write_double(v);
    a.write_double(entry_extra_1).write_double(entry_extra_2);
}

template <std::size_t Main, std::size_t Shallow>
void CTideEntry<Main, Shallow>::serialize_from(IArchive& a)
{
    reset();
    std::uint8_t version = 0;
    a.read_uint8(version);
    entry_version = version;
    if (version != 1)
        a.raise_error(kArchiveErrorRead, version_error());
    const std::string what = std::string(version_error()).substr(0, std::string(version_error()).find(' '));
    a.read_int32(entry_option);
    ReadArchiveString(a, station_name);
    ReadArchiveString(a, station_number);
    a.read_double(z0);
    const std::size_t n = ReadCount(a, Main, what.c_str());
    for (std::size_t i = 0; i < n; ++i)
        a.read_double(phase[i]).read_double(amplitude[i]);
    const std::size_t m = ReadCount(a, Shallow, what.c_str());
    for (std::size_t i = 0; i < m; ++i)
        a.read_double(shallow_first[i]).read_double(shallow_second[i]);
    const std::size_t k = ReadCount(a, 12, what.c_str());
    for (std::size_t i = 0; i < k; ++i)
        a.read_double(seasonal[i]);
    a.read_double(entry_extra_1).read_double(entry_extra_2);
}

template class CTideEntry<4, 2>;
template class CTideEntry<54, 26>;

// --- station ---

CTideStation::CTideStation(std::int32_t kindValue) { kind = (kindValue >= 0 && kindValue <= 3) ? kindValue : 0; }

void CTideStation::reset()
{
    version = 3;
    name.clear();
    comment.clear();
    country.clear();
    number = kNoNumber;
    letter = kNoLetter;
    extra_1 = extra_2 = extra_3 = 0.0;
    latitude = longitude = time_zone = 0.0;
    positionGiven = true;
    kind = 0;
    admiralty.reset();
    harmonics.reset();
}

bool CTideStation::IsValidLetter(char value)
{
    return value == kNoLetter || (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z');
}

void CTideStation::set_name(const std::string& value)
{
    if (!value.empty())
        name = value;
}

bool CTideStation::set_letter(char value)
{
    if (!IsValidLetter(value))
        return false;
    letter = value;
    return true;
}

void CTideStation::assign(const CTideStation& other)
{
    if (this == &other)
        return;
    name.clear();
    number = kNoNumber;
    letter = kNoLetter;
    const int from = other.version;
    if (from < 0 || from > 3)
        return;
    // Version 0 takes the common fields only; each later version adds its own.
    if (from == 3 && IsValidLetter(other.letter))
        letter = other.letter;
    if (from >= 2)
        country = other.country;
    set_name(other.name);
    if (other.number >= 0 && other.number != kNoNumber)
        number = other.number;
    comment = other.comment;
    date = other.date;
    if (Within(other.extra_1, -1e9, 1e9))
        extra_1 = other.extra_1;
    if (Within(other.extra_2, -1e9, 1e9))
        extra_2 = other.extra_2;
    if (Within(other.extra_3, -1e9, 1e9))
        extra_3 = other.extra_3;
    if (from >= 1) {
        if (Within(other.latitude, -90.0, 90.0))
            latitude = other.latitude;
        if (Within(other.longitude, -180.0, 360.0))
            longitude = other.longitude;
        positionGiven = other.positionGiven;
        if (Within(other.time_zone, -15.0, 15.0))
            time_zone = other.time_zone;
        if (other.kind >= 0 && other.kind <= 3)
            kind = other.kind;
        admiralty.assign(other.admiralty);
        harmonics.assign(other.harmonics);
    }
    version = 3;
}

void CTideStation::serialize_to(IArchive& a) const
{
    a.write_uint8(3);
    WriteArchiveString(a, name);
    a.write_int32(number);
    a.write_double(extra_1).write_double(extra_2).write_double(extra_3);
    a.write_double(latitude).write_double(longitude).write_double(time_zone);
    a.write_int32(kind);
    if (kind == kStationFullHarmonics)
        harmonics.serialize_to(a);
    else
        admiralty.serialize_to(a);
    a.write_int8(static_cast<std::int8_t>(letter));
}

void CTideStation::serialize_from(IArchive& a)
{
    reset();
    a.read_uint8(version);
    if (version < 1 || version > 3)
        a.raise_error(kArchiveErrorRead, "Tide File - Version unknown");
    ReadArchiveString(a, name);
    a.read_int32(number);
    a.read_double(extra_1).read_double(extra_2).read_double(extra_3);
    a.read_double(latitude).read_double(longitude).read_double(time_zone);
    a.read_int32(kind);
    if (kind == kStationFullHarmonics)
        harmonics.serialize_from(a);
    else
        admiralty.serialize_from(a);
    if (version >= 3) {
        std::int8_t stored = 0;
        a.read_int8(stored);
        letter = static_cast<char>(stored);
    }
}

// --- strategy result ---

bool CTideStrategyResult::equals(const CTideStrategyResult& o) const
{
    return time == o.time && second_time == o.second_time && result_id_1 == o.result_id_1 &&
           result_id_2 == o.result_id_2 && result_code_1 == o.result_code_1 && result_code_2 == o.result_code_2 &&
           result_value_1 == o.result_value_1 && result_value_2 == o.result_value_2 &&
           result_value_3 == o.result_value_3 && result_code_3 == o.result_code_3 && result_code_4 == o.result_code_4 &&
           result_id_3 == o.result_id_3 && result_id_4 == o.result_id_4 && result_value_4 == o.result_value_4 &&
           result_value_5 == o.result_value_5 && result_value_6 == o.result_value_6 &&
           result_value_7 == o.result_value_7;
}

void CTideStrategyResult::serialize_to(IArchive& a) const
{
    a.write_int32(2);
    WriteTime(a, time);
    a.write_uint32(result_id_1).write_uint32(result_id_2);
    a.write_int32(result_code_1).write_int32(result_code_2);
    a.write_double(result_value_1).write_double(result_value_2).write_double(result_value_3);
    a.write_int32(result_code_3).write_int32(result_code_4);
    a.write_double(result_value_4).write_double(result_value_5);
    a.write_double(result_value_6).write_double(result_value_7);
    WriteTime(a, second_time);
    a.write_uint32(result_id_3).write_uint32(result_id_4);
}

void CTideStrategyResult::serialize_from(IArchive& a)
{
    *this = CTideStrategyResult();
    std::int32_t version = 0;
    a.read_int32(version);
    if (version > 2)
        a.raise_error(kArchiveErrorRead, "Unsupported version in Zel::Tides::CTideStrategyResult::serialize_from");
    ReadTime(a, time);
    a.read_uint32(result_id_1).read_uint32(result_id_2);
    a.read_int32(result_code_1).read_int32(result_code_2);
    a.read_double(result_value_1).read_double(result_value_2).read_double(result_value_3);
    a.read_int32(result_code_3).read_int32(result_code_4);
    a.read_double(result_value_4).read_double(result_value_5);
    a.read_double(result_value_6).read_double(result_value_7);
    if (version >= 2) {
        ReadTime(a, second_time);
        a.read_uint32(result_id_3).read_uint32(result_id_4);
    }
}

}  // namespace Zel::Tides
