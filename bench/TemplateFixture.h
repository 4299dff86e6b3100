#pragma once
// Templates as the program stores them, of any size: the program's default template with
// objects (outline header 267 and object record 197), variable nodes (201) spread over the
// objects, systems (block 43) of every system type the shipped driver catalogue offers in turn,
// each with the records of its kind on its node (transducer, USBL, motion sensor, multibeam,
// dredging main and bay records), and observations (65, 68) of a type the system gives, from the
// nodes in turn. Single-beam echo sounders come in pairs on one port, the second a further channel
// of the first; each time system has its pulse system, and the last identifiers (159) are those
// handed out, as a save leaves them. Every record is written through its codec, so the open keeps
// each of them; the record counts tell whether it did.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "database/codecs/DredgeSystemRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/MotionRecords.h"
#include "database/codecs/MultibeamRecords.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/PpsRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/SystemRecord.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codecs/UsblRecords.h"
#include "database/codesets/TypeCodes.h"
#include "database/tests/FixtureBuilder.h"
#include "database/tests/TemplateImage.h"

namespace tamsora_bench {

struct TemplateSize {
    int objects = 0;
    int nodes = 0;         // on the objects in turn; without objects, none
    int observations = 0;  // from the nodes in turn, of the systems in turn; without both, none
    int systems = 0;
};

inline fixture::Bytes ReadImage(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return fixture::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace template_fixture {

inline std::int32_t Int(const fixture::Bytes& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    return static_cast<std::int32_t>(v);
}

// The blocks of a template image, the header block's entries re-added one by one (those of an id
// in `replacing` by its record) and `systems` appended to the system block.
inline fixture::Builder FromImage(const fixture::Bytes& image, const fixture::Bytes& systems,
                                  const std::map<std::int32_t, fixture::Bytes>& replacing = {})
{
    fixture::Builder builder;
    const std::int32_t count = Int(image, 0);
    std::size_t at = 4;
    for (std::int32_t n = 0; n < count; ++n) {
        const std::int32_t id = Int(image, at);
        const auto size = static_cast<std::size_t>(Int(image, at + 4));
        at += 8;
        fixture::Bytes data(image.begin() + static_cast<std::ptrdiff_t>(at),
                            image.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
        if (id == 43)
            data.insert(data.end(), systems.begin(), systems.end());
        if (id != 33) {
            builder.Block(id, data);
            continue;
        }
        for (std::size_t e = 0; e < data.size();) {
            const auto length = static_cast<std::size_t>(Int(data, e));
            const std::uint8_t flag = data.at(e + 4);
            const std::int32_t recordId = Int(data, e + 5);
            const fixture::Bytes record(data.begin() + static_cast<std::ptrdiff_t>(e + 9),
                                        data.begin() + static_cast<std::ptrdiff_t>(e + 9 + length));
            const auto replaced = replacing.find(recordId);
            builder.Header(recordId, replaced == replacing.end() ? record : replaced->second, Int(data, e + 9 + length),
                           flag);
            e += 9 + length + 4;
        }
    }
    return builder;
}

}  // namespace template_fixture

std::map<std::int32_t, int> RecordCounts(const fixture::Bytes& image);

// A system type of the driver catalogue, its first driver and the observation type it gives.
struct SystemKind {
    std::int32_t type, driver, observation;
};

inline constexpr SystemKind kSystemKinds[] = {
    {stSinglebeamEchosounder, 10010, 50},
    {stUsbl, 20000, 43},
    {stPitchRollHeave, 30010, 47},
    {stGyroCompass, 50010, 94},
    {stSurfaceNavigation, 100000, 11},
    {stSatelliteNavigation, 110000, 30},
    {stPositionNavigation, 120000, 68},
    {stDifferentialCorrections, 130000, 33},
    {stOutput, 150000, 61},
    {stClosureOutput, 170000, 61},
    {stTimeSynchronization, 180000, 58},
    {stP594Generator, 190000, 53},
    {stMultibeamEchosounder, 200000, 54},
    {stGunController, 210000, 55},
    {stTideGauge, 220000, 59},
    {stMiscellaneous, 230000, 61},
    {stLayback, 240000, 97},
    {stMultiTransducer, 260000, 73},
    {stSidescanSonar, 270000, 74},
    {stEventing, 280000, 75},
    {stDredging, 290000, 76},
    {stSpeedLog, 300000, 56},
    {stUnderwaterSensor, 310000, 51},
    {stAis, 320000, 78},
    {stArpa, 330000, 79},
    {stSoundVelocityProfile, 340000, 81},
    {stMagnetometer, 350000, 80},
    {stDredgingSensor, 360000, 82},
    {stBundleGyroCompass, 370010, 94},
    {stBundleDepthSensor, 380000, 91},
    {stBundleAuxiliarySensor, 390000, 61},
    {stRotationAngleSensor, 400000, 92},
    {stAccelerationVelocity, 420000, 99},
    {stSubBottomProfiling, 440000, 61},
    {stAdcp, 450000, 61},
};

inline const SystemKind& KindOfSystem(int s)
{
    return kSystemKinds[static_cast<std::size_t>(s - 1) % std::size(kSystemKinds)];
}

inline std::string SystemName(int s) { return "System " + std::to_string(s); }

// Every second single-beam echo sounder is a further channel of the one before it: the system
// whose device it shares (itself for a first channel).
inline int FirstChannel(int s)
{
    const int cycle = static_cast<int>(std::size(kSystemKinds));
    return KindOfSystem(s).type == stSinglebeamEchosounder && (s - 1) / cycle % 2 == 1 ? s - cycle : s;
}

using HeaderRecords = std::vector<std::pair<std::int32_t, fixture::Bytes>>;

// System `s` (from 1) on `node` of `object` (0: none), keyed by its object and its own number
// where its kind's records are, and the header records of its kind.
inline void AddSystem(fixture::Bytes& systems, HeaderRecords& records, int s, std::int32_t object, std::int32_t node)
{
    using namespace Zel::Codecs;
    const SystemKind& kind = KindOfSystem(s);
    sSysEntry system;
    system.StampHeader();
    system.SetSystemType(kind.type);
    system.SetDriverId(kind.driver);
    system.SetSystemId(s);
    system.SetRawName(SystemName(s));
    system.SetUpdateRate(1.0f);
    system.SetPort(s);
    if (kind.type == stSinglebeamEchosounder) {
        // A second channel has its device's port and no text of its own.
        system.SetPort(FirstChannel(s));
        system.SetText1(FirstChannel(s) == s ? "High" : "");
    }
    system.SetSystemKey(0, object);
    system.SetSystemKey(1, s);
    const auto at = systems.size();
    systems.resize(at + sSysEntry::kSize);
    system.WriteTo(std::span<std::uint8_t>(systems).subspan(at));
    switch (kind.type) {
    case stSinglebeamEchosounder:
    case stMagnetometer: {
        TransducerRecord r;
        r.created = 1;
        r.objectId = object;
        r.channel = s;
        r.nodeId = node;
        r.usedVelocity = r.calibratedVelocity = 1500.0f;
        r.name = SystemName(s);
        records.emplace_back(TransducerRecord::kId, NewRecord(r));
        break;
    }
    case stUsbl: {
        UsblSystemRecord r;
        r.objectId = object;
        r.number = s;
        r.referenceNode = node;
        UsblTransducerRecord t;
        t.objectId = object;
        t.number = s;
        t.transducerNode = node;
        t.usedVelocity = t.calibratedVelocity = 1500.0f;
        records.emplace_back(UsblSystemRecord::kId, NewRecord(r));
        records.emplace_back(UsblTransducerRecord::kId, NewRecord(t));
        break;
    }
    case stPitchRollHeave: {
        MotionSensorRecord r;
        r.created = 1;
        r.objectId = object;
        r.number = s;
        r.nodeId = node;
        r.rotationFactor = r.heaveFactor = 1.0;
        r.systemName = SystemName(s);
        records.emplace_back(MotionSensorRecord::kId, NewRecord(r));
        break;
    }
    case stMultibeamEchosounder: {
        MultibeamRecord r;
        r.created = 1;
        r.systemId = s;
        r.maxBeams = 512;
        r.setup = MultibeamRecord::kOneAcousticCentre;
        r.txNode = r.rxNode = node;
        r.minSteering = 180.0f;
        records.emplace_back(MultibeamRecord::kId, NewRecord(r));
        break;
    }
    case stDredging: {
        DredgeMainRecord r;
        r.systemId = s;
        r.created = 1;
        r.headNode = node;
        r.bays = 1;
        DredgeBayRecord bay;
        bay.number = 1;
        bay.systemId = s;
        bay.centreNode = node;
        records.emplace_back(DredgeMainRecord::kId, NewRecord(r));
        records.emplace_back(DredgeBayRecord::kId, NewRecord(bay));
        break;
    }
    default: break;
    }
}

// The pulse system `pulse` of time system `s` as the open makes it for a time system whose driver
// gives pulses (the first drivers of the catalogue do): its system record, the link (251), the
// time system's options (249) and its time record (241).
inline void AddPulseSystem(fixture::Bytes& systems, HeaderRecords& records, int s, int pulse)
{
    using namespace Zel::Codecs;
    sSysEntry system;
    system.SetVersion(sSysEntry::kVersion);
    system.SetSystemId(pulse);
    system.SetSystemType(stPpsPulse);
    system.SetDriverId(430001);
    system.SetPort(1);
    system.SetBaudRate(1200);
    system.SetDataBits(8);
    system.SetRawName("PPS Pulse System");
    const auto at = systems.size();
    systems.resize(at + sSysEntry::kSize);
    system.WriteTo(std::span<std::uint8_t>(systems).subspan(at));
    PpsAdapterLinkRecord link;
    link.adapterId = pulse;
    link.systemId = s;
    PpsOptionsRecord options;
    options.systemId = s;
    options.adapterId = pulse;
    fixture::Bytes time(TimeSyncRecord::kSize, 0);
    TimeSyncRecord{0, s, pulse}.WriteTo(time);
    records.emplace_back(PpsAdapterLinkRecord::kId, NewRecord(link));
    records.emplace_back(PpsOptionsRecord::kId, NewRecord(options));
    records.emplace_back(TimeSyncRecord::kId, time);
}

inline fixture::Bytes RealTemplate(const TemplateSize& size)
{
    using namespace Zel::Codecs;
    const int nodes = size.objects > 0 ? size.nodes : 0;
    // The systems' header records follow the objects and nodes.
    HeaderRecords records;
    fixture::Bytes systems;
    const auto objectOf = [&](int node) { return node > 0 ? (node - 1) % size.objects + 1 : 0; };
    const auto nodeOfSystem = [&](int s) { return nodes > 0 ? (FirstChannel(s) - 1) % nodes + 1 : 0; };
    for (int s = 1; s <= size.systems; ++s)
        AddSystem(systems, records, s, objectOf(nodeOfSystem(s)), nodeOfSystem(s));
    // The pulse systems follow the others, numbered on from them, as a saved template holds them:
    // the open leaves such a template as it is.
    int pulses = 0;
    for (int s = 1; s <= size.systems; ++s)
        if (KindOfSystem(s).type == stTimeSynchronization)
            AddPulseSystem(systems, records, s, size.systems + ++pulses);
    const int observations = nodes > 0 && size.systems > 0 ? size.observations : 0;
    // The last identifiers handed out.
    IdCountersRecord ids;
    ids.objects = std::min(size.objects, 99);
    ids.nodes = nodes;
    ids.observations = observations;
    ids.systems = size.systems + pulses;
    auto builder = template_fixture::FromImage(
        ReadImage(std::filesystem::path(TAMSORA_SOURCE_DIR) / "tests" / "data" / "document" / "default-template.db"),
        systems, {{IdCountersRecord::kId, NewRecord(ids)}});
    for (int o = 1; o <= size.objects; ++o) {
        OutlineHeader outline;
        outline.objectId = outline.objectId2 = o;
        outline.name = "Object " + std::to_string(o);
        ObjectRecord object;
        object.objectId = o;
        object.type = o == 1 ? otSurveyVessel : otTowedObject;
        object.description = "CoG";
        builder.Header(OutlineHeader::kId, NewRecord(outline)).Header(ObjectRecord::kId, object.Write());
    }
    for (int n = 1; n <= nodes; ++n) {
        VariableNode node;
        node.objectId = node.objectId2 = objectOf(n);
        node.nodeId = n;
        node.name = "Node " + std::to_string(n);
        node.offset[0] = static_cast<float>(n % 7);
        node.offset[1] = static_cast<float>(n % 11);
        node.sd[0] = node.sd[1] = node.sd[2] = 0.01f;
        builder.Header(VariableNode::kId, NewRecord(node));
    }
    for (const auto& [id, record] : records)
        builder.Header(id, record);
    for (int i = 1; i <= observations; ++i) {
        ObservationDefinitionRecord definition;
        definition.id = i;
        definition.name = "Observation " + std::to_string(i);
        definition.node = (i - 1) % nodes + 1;
        definition.toNode = definition.link = -1;
        definition.unit = 3;
        definition.systemId = (i - 1) % size.systems + 1;
        definition.type = KindOfSystem(definition.systemId).observation;
        definition.systemName = SystemName(definition.systemId);
        ObservationParametersRecord parameters;
        parameters.type = definition.type;
        parameters.id = i;
        parameters.scale = 1.0;
        parameters.sd = 0.1f;
        builder.Header(ObservationDefinitionRecord::kId, NewRecord(definition))
            .Header(ObservationParametersRecord::kId, NewRecord(parameters));
    }
    fixture::Bytes image = builder.Build();
    // The records asked for are those the template's reader finds.
    auto counts = RecordCounts(image);
    if (counts[OutlineHeader::kId] != size.objects || counts[VariableNode::kId] != nodes ||
        counts[ObservationDefinitionRecord::kId] != observations || counts[43] != size.systems + pulses)
        throw std::logic_error("the template's reader does not find the records written");
    return image;
}

// Records of each id in a template image, system records counted under block 43.
inline std::map<std::int32_t, int> RecordCounts(const fixture::Bytes& image)
{
    std::map<std::int32_t, int> counts;
    fixture::TemplateImage t;
    if (!t.Load(image, hdrReadNormalise))
        return counts;
    for (const auto& e : t.header.Entries())
        ++counts[e->recordId];
    counts[43] += static_cast<int>(t.systems.GetCount());
    return counts;
}

// The records of `before` that `after` holds fewer of, as "id: before -> after" texts; empty
// when none was dropped.
inline std::string DroppedRecords(const fixture::Bytes& before, const fixture::Bytes& after)
{
    const auto a = RecordCounts(before), b = RecordCounts(after);
    std::string dropped;
    for (const auto& [id, n] : a) {
        const auto found = b.find(id);
        const int m = found == b.end() ? 0 : found->second;
        if (m < n)
            dropped += std::to_string(id) + ": " + std::to_string(n) + " -> " + std::to_string(m) + "; ";
    }
    return dropped;
}

}  // namespace tamsora_bench
