#include "database/codecs/SnippetRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

const auto kSnippetFields = std::tuple{
    Fields::Number{0, &SnippetRecord::size},
    Fields::Number{4, &SnippetRecord::valueG},
    Fields::Number{8, &SnippetRecord::valueH},
    Fields::Number{16, &SnippetRecord::valueI},
    Fields::Text{24, SnippetRecord::kTextCapacity, &SnippetRecord::secondText},
    Fields::Text{284, SnippetRecord::kTextCapacity, &SnippetRecord::firstText},
    Fields::Number{544, &SnippetRecord::valueJ},
    Fields::Number{548, &SnippetRecord::valueK},
    Fields::Number{552, &SnippetRecord::keyId},
    Fields::Number{556, &SnippetRecord::valueA},
    Fields::Number{560, &SnippetRecord::valueF},
    Fields::Number{564, &SnippetRecord::valueT},
    Fields::Number{568, &SnippetRecord::valueD},
    Fields::Number{572, &SnippetRecord::valueE},
    Fields::Number{576, &SnippetRecord::selectionMask},
    Fields::Number{580, &SnippetRecord::bitCount},
    Fields::Number{584, &SnippetRecord::valueM},
    Fields::Number{586, &SnippetRecord::valueN},
    Fields::Number{588, &SnippetRecord::valueO},
    Fields::Number{592, &SnippetRecord::valueP},
    Fields::Number{596, &SnippetRecord::valueQ},
    Fields::Number{600, &SnippetRecord::valueS},
    Fields::Number{604, &SnippetRecord::valueR},
    Fields::Number{608, &SnippetRecord::valueL},
};

}  // namespace

SnippetRecord SnippetRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<SnippetRecord>(b, kSnippetFields);
}
void SnippetRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kSnippetFields); }

}  // namespace Zel::Codecs
