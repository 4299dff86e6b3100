#include "database/codecs/BlobRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using BD = BlobDirectory;
const Fields::Number kDirectoryObjectId{0, &BD::objectId};
const auto kDirectoryFields = std::tuple{
    kDirectoryObjectId,
    Fields::Number{4, &BD::pieceCount},
    Fields::Number{8, &BD::byteCount},
};

using BP = BlobPiece;
const auto kPieceFields = std::tuple{
    Fields::Number{0, &BP::objectId},
    Fields::Number{4, &BP::index},
    Fields::Number{8, &BP::usedBytes},
};

}  // namespace

BD BD::Read(ConstBytes b) { return Fields::Read<BD>(b, kDirectoryFields); }
std::int32_t BD::ReadObjectId(ConstBytes b) { return le::I32(b, kDirectoryObjectId.offset); }
void BD::WriteTo(Bytes b) const { Fields::Write(*this, b, kDirectoryFields); }

BP BP::Read(ConstBytes b) { return Fields::Read<BP>(b, kPieceFields); }
void BP::WriteTo(Bytes b) const { Fields::Write(*this, b, kPieceFields); }

}  // namespace Zel::Codecs
