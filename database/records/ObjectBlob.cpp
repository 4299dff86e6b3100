// Blobs in the header list: a directory record 269 and numbered 2048-byte pieces 270.
#include <algorithm>
#include <unordered_map>

#include "database/codecs/BlobRecords.h"
#include "database/records/HdrList.h"
#include "foundation/archive/Archive.h"

namespace {

using Zel::Codecs::BlobDirectory;
using Zel::Codecs::BlobPiece;
constexpr std::size_t kPieceData = BlobPiece::kDataCapacity;
constexpr std::size_t kPieceHead = BlobPiece::kHeadSize;

}  // namespace

std::int32_t CHdrList::GetFreeObjectId() const
{
    std::vector<std::int32_t> used;
    for (const sHdrEntry* e : EntriesOf(recBlobDirectory))
        if (e->data.size() >= 4)
            used.push_back(BlobDirectory::ReadObjectId(e->data));
    std::sort(used.begin(), used.end());
    std::int32_t id = 1;
    for (std::int32_t u : used) {
        if (u == id)
            ++id;
        else if (u > id)
            break;
    }
    return id;
}

void CHdrList::WriteObjectBlob(std::int32_t objectId, const std::string& contentType,
                               const std::vector<std::uint8_t>& payload)
{
    std::vector<std::uint8_t> blob;
    Zel::ByteVectorArchive ar(blob);
    ar.write_string(contentType);
    ar.write_uint32(static_cast<std::uint32_t>(payload.size()));
    ar.WriteBytes(payload.data(), payload.size());

    const std::size_t pieces = (blob.size() + kPieceData - 1) / kPieceData;
    BlobDirectory{objectId, static_cast<std::int32_t>(pieces), static_cast<std::int32_t>(blob.size())}.WriteTo(
        {AddEntry(recBlobDirectory, BlobDirectory::kSize), BlobDirectory::kSize});
    for (std::size_t i = 0; i < pieces; ++i) {
        const std::size_t used = std::min(kPieceData, blob.size() - i * kPieceData);
        std::span<std::uint8_t> p(AddEntry(recBlobPiece, kPieceHead + kPieceData), kPieceHead + kPieceData);
        BlobPiece{objectId, static_cast<std::int32_t>(i), static_cast<std::int32_t>(used)}.WriteTo(p);
        std::copy_n(blob.begin() + static_cast<std::ptrdiff_t>(i * kPieceData), used,
                    p.begin() + static_cast<std::ptrdiff_t>(kPieceHead));
    }
}

void CHdrList::ReadObjectBlob(std::int32_t objectId, std::string& contentType, std::vector<std::uint8_t>& payload) const
{
    contentType.clear();
    payload.clear();
    const std::uint8_t* dir = FindBlobDirectoryByObjectId(objectId);
    if (!dir)
        return;
    const std::int32_t pieces = BlobDirectory::Read({dir, BlobDirectory::kSize}).pieceCount;
    if (pieces < 0)
        return;

    // Index the pieces of this object once: first record per index wins.
    std::unordered_map<std::int32_t, const sHdrEntry*> byIndex;
    for (const auto& e : Entries()) {
        if (e->recordId != recBlobPiece || e->data.size() != kPieceHead + kPieceData)
            continue;
        if (const BlobPiece head = BlobPiece::Read(e->data); head.objectId == objectId)
            byIndex.emplace(head.index, e.get());
    }
    std::vector<std::uint8_t> blob;
    for (std::int32_t i = 0; i < pieces; ++i) {
        auto it = byIndex.find(i);
        if (it == byIndex.end())
            return;
        const auto& data = it->second->data;
        const std::int32_t used = BlobPiece::Read(data).usedBytes;
        if (used < 0 || static_cast<std::size_t>(used) > kPieceData)
            return;
        blob.insert(blob.end(), data.begin() + kPieceHead, data.begin() + kPieceHead + used);
    }
    try {
        Zel::ByteVectorArchive ar(blob);
        ar.read_string(contentType);
        std::uint32_t length = 0;
        ar.read_uint32(length);
        // The announced length is checked against what the blob holds before sizing the payload.
        if (length > ar.Remaining())
            return;
        payload.resize(length);
        ar.read_bytes(payload.data(), length);
    } catch (const Zel::IArchiveException&) {
    }
}

void CHdrList::DeleteObjectBlob(std::int32_t objectId)
{
    DeleteEntries(recBlobDirectory, objectId);
    DeleteEntries(recBlobPiece, objectId);
}

void EncodeShapePoints(const std::vector<std::uint8_t>& points, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    Zel::ByteVectorArchive ar(bytes);
    ar.write_uint32(static_cast<std::uint32_t>(points.size() / kShapePointSize));
    ar.WriteBytes(points.data(), points.size() / kShapePointSize * kShapePointSize);
}

void DecodeShapePoints(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& points)
{
    points.clear();
    if (bytes.empty())
        return;
    std::vector<std::uint8_t> copy = bytes;
    try {
        Zel::ByteVectorArchive ar(copy);
        std::uint32_t count = 0;
        ar.read_uint32(count);
        // Never more points than the bytes can hold.
        const std::size_t available = ar.Remaining() / kShapePointSize;
        points.resize(std::min<std::size_t>(count, available) * kShapePointSize);
        ar.read_bytes(points.data(), points.size());
    } catch (const Zel::IArchiveException&) {
    }
}

void EncodeText(const std::string& text, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    Zel::ByteVectorArchive ar(bytes);
    ar.write_uint32(static_cast<std::uint32_t>(text.size()));
    ar.WriteBytes(text.data(), text.size());
}

void DecodeText(const std::vector<std::uint8_t>& bytes, std::string& text)
{
    text.clear();
    if (bytes.empty())
        return;
    std::vector<std::uint8_t> copy = bytes;
    try {
        Zel::ByteVectorArchive ar(copy);
        std::uint32_t length = 0;
        ar.read_uint32(length);
        if (length > ar.Remaining())
            return;
        text.resize(length);
        ar.read_bytes(text.data(), length);
    } catch (const Zel::IArchiveException&) {
    }
}
