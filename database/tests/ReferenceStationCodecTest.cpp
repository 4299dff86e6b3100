/*
 * Checks the field offsets of four record types of reference stations through the shared Check.
 * Each test lists rows that tie a byte offset and width to a member. Latitude and longitude are
 * small structures, so Angle expands each into four rows, which are appended to the list before
 * Check runs.
 */
#include <gtest/gtest.h>

#include "database/codecs/ReferenceStationRecords.h"
#include "database/tests/CodecCases.h"

namespace reference_station_codec_test {

namespace {

using namespace codec_cases;
using Zel::Codecs::ReferenceStationAdminRecord;
using Zel::Codecs::ReferenceStationChannelRecord;
using Zel::Codecs::ReferenceStationRecord;

// The angle records' degrees, minutes, seconds and hemisphere letter.
template <typename R>
std::vector<Field<R>> Angle(const std::string& name, std::size_t at, DmsRecord R::*member)
{
    // Builds one row for a part of the angle, adding its offset within the angle to the start of
    // the whole. The inner lambdas capture by value because the rows are used after Angle has
    // returned; references to its arguments would dangle by then.
    auto part = [&](const std::string& what, std::size_t offset, std::size_t width, auto get, auto change) {
        return Field<R>{name + "." + what, at + offset, width,
                        [=](const R& r, Zel::le::ConstBytes b) { return get(r.*member, b, at + offset); },
                        [=](R& r) { change(r.*member); }};
    };
    // An angle takes 13 bytes. The changes flip all bits of a part, so the new value differs from
    // the old one whatever the fixture holds.
    return {
        part(
            "degrees", 0, 4, [](const DmsRecord& d, auto b, std::size_t o) { return d.degrees == Zel::le::I32(b, o); },
            [](DmsRecord& d) { d.degrees = ~d.degrees; }),
        part(
            "minutes", 4, 4, [](const DmsRecord& d, auto b, std::size_t o) { return d.minutes == Zel::le::I32(b, o); },
            [](DmsRecord& d) { d.minutes = ~d.minutes; }),
        part(
            "seconds", 8, 4,
            [](const DmsRecord& d, auto b, std::size_t o) {
                // Compares the bits and not the floats: arbitrary bytes can form a NaN, which is
                // unequal even to itself.
                return std::bit_cast<std::uint32_t>(d.seconds) == Zel::le::U32(b, o);
            },
            [](DmsRecord& d) { d.seconds = std::bit_cast<float>(~std::bit_cast<std::uint32_t>(d.seconds)); }),
        part(
            "hemisphere", 12, 1,
            [](const DmsRecord& d, auto b, std::size_t o) { return static_cast<std::uint8_t>(d.hemisphere) == b[o]; },
            [](DmsRecord& d) { d.hemisphere = static_cast<char>(~d.hemisphere); })};
}

TEST(ReferenceStationCodec, StationRecordFields)
{
    using R = ReferenceStationRecord;
    // The name starts at 8 and the datum at 20, while the two angles fill the gap between 24 and
    // 56.
    std::vector<Field<R>> rows{Number("systemId", 0, &R::systemId),
                               Number("stationId", 4, &R::stationId),
                               Text("name", 8, R::kNameCapacity, &R::name),
                               Number("datumId", 20, &R::datumId),
                               Number("height", 56, &R::height),
                               Number("separation", 60, &R::separation),
                               Text("geoidModel", 64, R::kModelCapacity, &R::geoidModel),
                               Number("sd", 84, &R::sd),
                               Text("slot1", 88, R::kSlotCapacity, &R::slot1),
                               Text("slot2", 99, R::kSlotCapacity, &R::slot2)};
    // With a start of 24 the rows lie at 24, 28, 32 and 36. The longitude begins at 40, so the
    // three bytes after the hemisphere letter belong to no row.
    for (auto& f : Angle<R>("latitude", 24, &R::latitude))
        rows.push_back(f);
    for (auto& f : Angle<R>("longitude", 40, &R::longitude))
        rows.push_back(f);
    Check<R>(rows);
}

// Shares the offsets of name, angles, height, separation and geoid model with the station record,
// but has a systemKey at 0 and no rows for a datum, a standard deviation or slots.
TEST(ReferenceStationCodec, DgpsStationRecordFields)
{
    using R = Zel::Codecs::DgpsStationRecord;
    std::vector<Field<R>> rows{Number("systemKey", 0, &R::systemKey), Text("name", 8, R::kNameCapacity, &R::name),
                               Number("height", 56, &R::height), Number("separation", 60, &R::separation),
                               Text("geoidModel", 64, R::kModelCapacity, &R::geoidModel)};
    for (auto& f : Angle<R>("latitude", 24, &R::latitude))
        rows.push_back(f);
    for (auto& f : Angle<R>("longitude", 40, &R::longitude))
        rows.push_back(f);
    Check<R>(rows);
}

TEST(ReferenceStationCodec, AdminRecordFields)
{
    using R = ReferenceStationAdminRecord;
    // The texts follow each other without alignment: 8, 27 and 46 are 19 bytes apart, so a
    // capacity that is off by one would run into the next text.
    Check<R>({Number("systemId", 0, &R::systemId), Number("stationId", 4, &R::stationId),
              Text("systemOperator", 8, R::kOperatorCapacity, &R::systemOperator),
              Text("componentName", 27, R::kComponentCapacity, &R::componentName),
              Text("description", 46, R::kDescriptionCapacity, &R::description)});
}

TEST(ReferenceStationCodec, ChannelRecordFields)
{
    using R = ReferenceStationChannelRecord;
    // The station id comes first here, whereas the station and admin records have it at 4, after
    // the system id.
    Check<R>({Number("stationId", 0, &R::stationId), Number("satelliteSystem", 4, &R::satelliteSystem),
              Number("channel", 8, &R::channel)});
}

}  // namespace

}  // namespace reference_station_codec_test
