#include "database/codecs/SystemReferenceRecords.h"

#include <cstddef>
#include <initializer_list>

#include "foundation/bytes/LittleEndian.h"

namespace Zel::Codecs {

namespace {

// The record ids and the offsets of their values.
struct SystemReferenceLayout {
    HeaderSystemReference::Kind kind;
    std::initializer_list<std::int32_t> records;
    std::initializer_list<std::size_t> offsets;
};
const SystemReferenceLayout kSystemReferenceLayouts[] = {
    {HeaderSystemReference::systemId,
     {69, 77, 126, 138, 140, 141, 143, 147, 155, 157, 171, 173, 177, 185, 187, 189, 200, 207, 248, 253, 256},
     {0}},
    {HeaderSystemReference::systemId,
     {174, 208, 209, 210, 212, 220, 221, 225, 231, 238, 240, 241, 243, 249, 251, 254, 257, 265, 266},
     {4}},
    {HeaderSystemReference::systemId, {70, 217, 244, 245}, {8}},
    {HeaderSystemReference::systemId, {78}, {12}},
    {HeaderSystemReference::systemId, {65}, {44}},
    {HeaderSystemReference::type12Keys, {73, 205}, {0, 4, 8}},
    {HeaderSystemReference::type12Keys, {258}, {8, 12, 16}},
    {HeaderSystemReference::type2Keys, {128, 195, 202}, {0, 4}},
    {HeaderSystemReference::type2Keys, {260}, {4, 8}},
    {HeaderSystemReference::type3Keys, {226}, {4, 8}},
    {HeaderSystemReference::type1Or35Keys, {219}, {4, 8}},
    {HeaderSystemReference::type1Keys, {234}, {4, 8}},
    {HeaderSystemReference::adcpSystemId, {262}, {4}},
};

}  // namespace

HeaderSystemReference HeaderSystemReference::Read(std::int32_t recordId, std::span<const std::uint8_t> data)
{
    HeaderSystemReference r;
    for (const SystemReferenceLayout& l : kSystemReferenceLayouts) {
        bool found = false;
        for (std::int32_t id : l.records)
            found = found || id == recordId;
        if (!found)
            continue;
        r.kind = l.kind;
        std::size_t i = 0;
        for (std::size_t off : l.offsets)
            r.values[i++] = data.size() >= off + 4 ? le::Get<std::int32_t>(data, off) : -1;
        return r;
    }
    return r;
}

}  // namespace Zel::Codecs
