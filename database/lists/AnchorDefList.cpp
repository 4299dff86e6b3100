#include "database/lists/AnchorDefList.h"

#include "foundation/charset/Charset.h"

namespace le = Zel::le;

namespace {

// The old record (168 bytes): the name at 0 (up to 75 characters read), the id
// and the int32 values from 84 to 112 where the current record has them, then a
// 4-byte gap and six doubles that the current record holds from 116.
constexpr std::size_t kOldAnchorSize = 168;
constexpr std::size_t kOldNameAt = 0, kOldNameRead = 75;
constexpr std::size_t kValuesAt = 84, kValuesSize = 32;
constexpr std::size_t kOldDoublesAt = 120, kDoublesAt = 116, kDoublesSize = 48;

}  // namespace

bool CAnchorDefList::operator==(const CAnchorDefList& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    for (std::size_t i = 0; i < GetCount(); ++i)
        if ((*this)[i] != other[i])
            return false;
    return true;
}

void CAnchorDefList::WriteBlock(CZELFile& file)
{
    WriteRecords(file, blockAnchorDefinitions);
}

bool CAnchorDefList::ReadBlock(CZELFile& file)
{
    auto size = [](std::int32_t id) -> std::size_t {
        return id == blockAnchorDefinitions ? AnchorRecord::kSize : id == blockAnchorDefinitionsOld ? kOldAnchorSize : 0;
    };
    const std::int32_t id = ReadRecords(
        file, 0,
        [this](std::span<const std::uint8_t> raw) {
            AnchorRecord r;
            if (raw.size() == AnchorRecord::kSize) {
                std::copy(raw.begin(), raw.end(), r.bytes.begin());
            } else {
                le::SetRawText(r.bytes, AnchorField::Name, AnchorField::NameCapacity,
                               le::RawText(raw, kOldNameAt, kOldNameRead));
                le::Copy(r.bytes, AnchorField::Id, raw, AnchorField::Id, sizeof(std::int32_t));
                le::Copy(r.bytes, kValuesAt, raw, kValuesAt, kValuesSize);
                le::Copy(r.bytes, kDoublesAt, raw, kOldDoublesAt, kDoublesSize);
            }
            Add(r);
            return true;
        },
        size);
    return size(id) != 0;
}

std::string GetAnchorName(const AnchorRecord& record)
{
    return AnsiToUtf8(le::RawText(record.bytes, AnchorField::Name, AnchorField::NameCapacity));
}

void SetAnchorName(AnchorRecord& record, const std::string& utf8)
{
    le::SetRawText(record.bytes, AnchorField::Name, AnchorField::NameCapacity, Utf8ToAnsi(utf8));
}

bool HasAnchorCounters(const AnchorRecord& record)
{
    for (std::size_t off = 164; off <= 180; off += 4)
        if (le::I32(record.bytes, off) > 0)
            return true;
    for (std::size_t off = 216; off <= 240; off += 4)
        if (le::I32(record.bytes, off) > 0)
            return true;
    return false;
}

void COutputDef::Write(CZELFile& file) const
{
    const std::uint8_t version = 1;
    file.Write(&version, 1);
    for (std::int32_t v : values)
        file.WriteInt32(v);
}

bool COutputDef::Read(CZELFile& file, bool hasVersion)
{
    std::uint8_t version = 0;
    if (hasVersion && file.Read(&version, 1) != 1)
        return false;
    if (version > 1)
        return true;
    const int count = version == 1 ? 4 : 3;
    for (int i = 0; i < count; ++i)
        if (!file.ReadInt32(values[i]))
            return false;
    if (count == 3)
        values[3] = 0;
    return true;
}

const COutputDef* COutputDefList::FindById(std::int32_t id) const
{
    for (const auto& d : items)
        if (d.Id() == id)
            return &d;
    return nullptr;
}

void COutputDefList::WriteBlock(CZELFile& file) const
{
    file.Write(&kListVersion, 1);
    file.WriteInt32(static_cast<std::int32_t>(items.size()));
    for (const auto& d : items)
        d.Write(file);
}

bool COutputDefList::ReadBlock(CZELFile& file, bool hasListVersion)
{
    items.clear();
    std::uint8_t listVersion = 0;
    if (hasListVersion && file.Read(&listVersion, 1) != 1)
        return false;
    std::int32_t count = 0;
    if (!file.ReadInt32(count) || count < 0 || count > kMaxCount)
        return false;
    // Each element needs at least 12 bytes: never size the list beyond what the file holds.
    if (static_cast<std::uint64_t>(count) * 12 > file.RemainingBytes())
        return false;
    items.resize(static_cast<std::size_t>(count));
    for (auto& d : items)
        if (!d.Read(file, listVersion > 1))
            return false;
    return true;
}
