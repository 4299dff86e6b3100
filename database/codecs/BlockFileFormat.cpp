#include "database/codecs/BlockFileFormat.h"

#include "foundation/bytes/FieldTable.h"

namespace {

namespace Fields = Zel::Codecs::Fields;

const auto kBlockHeaderFields = std::tuple{
    Fields::Number{0, &sBlockHeader::id},
    Fields::Number{4, &sBlockHeader::size},
};

using BlockFileWord = Zel::BlockFile::FileWord;
const auto kFileWordFields = std::tuple{Fields::Number{0, &BlockFileWord::value}};

}  // namespace

sBlockHeader sBlockHeader::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<sBlockHeader>(b, kBlockHeaderFields);
}
void sBlockHeader::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kBlockHeaderFields); }

namespace Zel::BlockFile {

FileWord FileWord::Read(std::span<const std::uint8_t> b) { return Fields::Read<FileWord>(b, kFileWordFields); }
void FileWord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kFileWordFields); }

}  // namespace Zel::BlockFile
