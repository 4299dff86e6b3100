#pragma once
// Codecs of the stored objects in the header list: the directory record 269
// and the pieces 270 (a 12-byte head and up to kDataCapacity bytes of data).
// Conventions as in ObjectRecords.h.
#include "database/codecs/ObjectRecords.h"

namespace Zel::Codecs {

// Record 269.
struct BlobDirectory {
    static constexpr std::int32_t kId = 269;
    static constexpr std::size_t kSize = 12;
    std::int32_t objectId = 0;
    std::int32_t pieceCount = 0;
    std::int32_t byteCount = 0;  // of the serialised object
    static BlobDirectory Read(ConstBytes b);
    static std::int32_t ReadObjectId(ConstBytes b);  // from at least 4 bytes
    void WriteTo(Bytes b) const;
};

// Record 270.
struct BlobPiece {
    static constexpr std::int32_t kId = 270;
    static constexpr std::size_t kHeadSize = 12;
    static constexpr std::size_t kDataCapacity = 2048;
    static constexpr std::size_t kSize = kHeadSize + kDataCapacity;
    std::int32_t objectId = 0;
    std::int32_t index = 0;               // 0-based
    std::int32_t usedBytes = 0;           // of the data behind the head
    static BlobPiece Read(ConstBytes b);  // the head
    void WriteTo(Bytes b) const;          // the head
};

}  // namespace Zel::Codecs
