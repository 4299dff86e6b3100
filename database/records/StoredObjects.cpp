#include "database/records/StoredObjects.h"

#include <vector>

#include "database/codecs/ZelFile.h"

bool WriteSerializedBlock(CZELFile& file, std::int32_t blockId, const Zel::ISerializable& object)
{
    if (!file.IsOpen())
        return false;
    std::vector<std::uint8_t> bytes;
    Zel::ByteVectorArchive archive(bytes);
    object.serialize_to(archive);
    file.WriteBlockHeader(sBlockHeader{blockId, static_cast<std::int32_t>(bytes.size())});
    file.Write(bytes.data(), bytes.size());
    return true;
}

bool ReadSerializedBlock(CZELFile& file, std::int32_t blockId, Zel::ISerializable& object)
{
    if (!file.IsOpen() || !file.FindBlock(blockId))
        return false;
    sBlockHeader header;
    if (!file.ReadBlockHeader(header) || header.id != blockId)
        return false;
    // The announced size is checked against the file before anything is allocated.
    if (header.DataSize() > file.RemainingBytes())
        return false;
    std::vector<std::uint8_t> bytes(header.DataSize());
    if (file.Read(bytes.data(), bytes.size()) != bytes.size())
        return false;
    Zel::ByteVectorArchive archive(bytes);
    object.serialize_from(archive);
    return true;
}
