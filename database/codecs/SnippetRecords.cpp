#include "database/codecs/SnippetRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using S = SnippetRecord;
const auto kFields = std::tuple{
    Fields::Number{0, &S::size},
    Fields::Number{4, &S::valueG},
    Fields::Number{8, &S::valueH},
    Fields::Number{16, &S::valueI},
    Fields::Text{24, S::kTextCapacity, &S::secondText},
    Fields::Text{284, S::kTextCapacity, &S::firstText},
    Fields::Number{544, &S::valueJ},
    Fields::Number{548, &S::valueK},
    Fields::Number{552, &S::keyId},
    Fields::Number{556, &S::valueA},
    Fields::Number{560, &S::valueF},
    Fields::Number{564, &S::valueT},
    Fields::Number{568, &S::valueD},
    Fields::Number{572, &S::valueE},
    Fields::Number{576, &S::selectionMask},
    Fields::Number{580, &S::bitCount},
    Fields::Number{584, &S::valueM},
    Fields::Number{586, &S::valueN},
    Fields::Number{588, &S::valueO},
    Fields::Number{592, &S::valueP},
    Fields::Number{596, &S::valueQ},
    Fields::Number{600, &S::valueS},
    Fields::Number{604, &S::valueR},
    Fields::Number{608, &S::valueL},
};

}  // namespace

S S::Read(std::span<const std::uint8_t> b) { return Fields::Read<S>(b, kFields); }
void S::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kFields); }

}  // namespace Zel::Codecs
