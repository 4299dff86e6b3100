#pragma once
// Templates as the program stores them, of any size: the program's default template with
// objects (outline header 267 and object record 197), variable nodes (201) spread over the
// objects, gyro compasses (block 43) and one heading observation (65, 68) per system from its
// node. Every record is written through its codec, so the open keeps each of them; the record
// counts tell whether it did.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/codecs/HeaderRecords.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/SystemRecord.h"
#include "database/codesets/TypeCodes.h"
#include "database/tests/FixtureBuilder.h"
#include "database/tests/TemplateImage.h"

namespace tamsora_bench {

struct TemplateSize {
    int objects = 0;
    int nodes = 0;  // on the objects in turn; without objects, none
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

// The blocks of a template image, the header block's entries re-added one by one and `systems`
// appended to the system block.
inline fixture::Builder FromImage(const fixture::Bytes& image, const fixture::Bytes& systems)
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
            builder.Header(recordId, record, Int(data, e + 9 + length), flag);
            e += 9 + length + 4;
        }
    }
    return builder;
}

}  // namespace template_fixture

std::map<std::int32_t, int> RecordCounts(const fixture::Bytes& image);

inline fixture::Bytes RealTemplate(const TemplateSize& size)
{
    using namespace Zel::Codecs;
    fixture::Bytes systems;
    for (int s = 1; s <= size.systems; ++s) {
        const auto record = fixture::SystemRecord(s, stGyroCompass, 0, "Gyro " + std::to_string(s));
        systems.insert(systems.end(), record.begin(), record.end());
    }
    auto builder = template_fixture::FromImage(
        ReadImage(std::filesystem::path(TAMSORA_SOURCE_DIR) / "tests" / "data" / "document" / "default-template.db"),
        systems);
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
    const int nodes = size.objects > 0 ? size.nodes : 0;
    for (int n = 1; n <= nodes; ++n) {
        VariableNode node;
        node.objectId = node.objectId2 = (n - 1) % size.objects + 1;
        node.nodeId = n;
        node.name = "Node " + std::to_string(n);
        node.offset[0] = static_cast<float>(n % 7);
        node.offset[1] = static_cast<float>(n % 11);
        node.sd[0] = node.sd[1] = node.sd[2] = 0.01f;
        builder.Header(VariableNode::kId, NewRecord(node));
    }
    const int observations = nodes > 0 && size.systems > 0 ? size.observations : 0;
    for (int i = 1; i <= observations; ++i) {
        ObservationDefinitionRecord definition;
        definition.type = 94;  // gyro heading
        definition.id = i;
        definition.name = "Heading " + std::to_string(i);
        definition.node = (i - 1) % nodes + 1;
        definition.toNode = definition.link = -1;
        definition.unit = 3;
        definition.systemId = (i - 1) % size.systems + 1;
        definition.systemName = "Gyro " + std::to_string(definition.systemId);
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
        counts[ObservationDefinitionRecord::kId] != observations || counts[43] != size.systems)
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
