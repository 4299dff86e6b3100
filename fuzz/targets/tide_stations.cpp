// The tide-station file (tidestations.xml): read into the station map, each
// station then stored as its record and read back, as the station page does
// with the chosen station.
#include "FuzzTarget.h"

#include "foundation/archive/Archive.h"
#include "survey/tides/TideStationFile.h"

TAMSORA_FUZZ_TARGET(tide_stations)
{
    const TamsoraFuzz::InputFile file(data, size, ".xml");
    Zel::Tides::TideStationMap stations;
    Zel::Tides::TideStationFileReader reader(&stations);
    try {
        reader.Read(file.Path());
    } catch (const Zel::Tides::TideStationFileError&) {
        return 0;
    }
    for (const auto& [name, station] : stations) {
        std::vector<std::uint8_t> bytes;
        Zel::ByteVectorArchive out(bytes);
        station.serialize_to(out);
        Zel::Tides::CTideStation back;
        Zel::ByteVectorArchive in(bytes);
        back.serialize_from(in);
        if (back.number != station.number || back.kind != station.kind)
            __builtin_trap();
    }
    return 0;
}
