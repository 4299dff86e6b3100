#pragma once
// Where the header records name their system: by its id, or by the keys of a system
// of one type (the single-type look-ups of the system list). Values the record is too
// short to hold are -1.
#include <array>
#include <cstdint>
#include <span>

namespace Zel::Codecs {

struct HeaderSystemReference {
    enum Kind {
        none,
        systemId,       // values[0]
        type12Keys,     // three keys
        type2Keys,      // two keys
        type3Keys,      // two keys
        type1Or35Keys,  // two keys
        type1Keys,      // two keys
        adcpSystemId,   // values[0], a system of type ADCP only
    };
    Kind kind = none;
    std::array<std::int32_t, 3> values{-1, -1, -1};

    static HeaderSystemReference Read(std::int32_t recordId, std::span<const std::uint8_t> data);
};

}  // namespace Zel::Codecs
