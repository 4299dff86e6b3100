// The survey-parameter data of a template: the bytes of block 42 (monitors),
// block 41 (ADCP settings), a tide-station record, a polygon and a survey line, each read
// and written back as the template database layer and the editors do.
#include "FuzzTarget.h"

#include "foundation/archive/Archive.h"
#include "survey/lines/RealPolygon.h"
#include "survey/lines/SurveyLine.h"
#include "survey/monitor/MonitorSettings.h"
#include "survey/tides/TideStation.h"

namespace {

template <typename T>
void ReadAndWrite(std::vector<std::uint8_t> bytes)
{
    T object;
    try {
        Zel::ByteVectorArchive in(bytes);
        object.serialize_from(in);
    } catch (const Zel::IArchiveException&) {
    }
    std::vector<std::uint8_t> out;
    Zel::ByteVectorArchive archive(out);
    object.serialize_to(archive);
}

}  // namespace

TAMSORA_FUZZ_TARGET(survey_blocks)
{
    if (size == 0)
        return 0;
    // The first byte picks the reader, the rest is its data.
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    switch (data[0] % 6) {
    case 0: {
        Zel::Monitor::CMonitorSettingsCollection monitors;
        Zel::Monitor::LoadMonitorSettings(bytes, monitors);
        Zel::Monitor::CMonitorSettingsCollection copy = monitors;
        std::vector<std::uint8_t> out;
        Zel::Monitor::SaveMonitorSettings(copy, out);
        break;
    }
    case 1: {
        Zel::Adcp::AdcpSettingsMap adcp;
        Zel::Adcp::LoadAdcpSettings(bytes, adcp);
        std::vector<std::uint8_t> out;
        Zel::Adcp::SaveAdcpSettings(adcp, out);
        break;
    }
    case 2: ReadAndWrite<Zel::Tides::CTideStation>(bytes); break;
    case 3: ReadAndWrite<Zel::Tides::CTideStrategyResult>(bytes); break;
    case 4: ReadAndWrite<CRealPolygon>(bytes); break;
    default: ReadAndWrite<CSurveyLine>(bytes); break;
    }
    return 0;
}
