/*
 * Stores and loads anchor records and output definitions, turning older layouts into the current
 * one while reading. Anchor records go through the shared record list, which hands each raw record
 * to a callback that converts it if needed and adds it. Output definitions are read and written as
 * part of a surrounding block, so the caller positions the file and tells whether a list version
 * byte is present; that version in turn decides whether each element starts with its own.
 */
#include "database/lists/AnchorDefList.h"

#include <algorithm>

#include "foundation/charset/Charset.h"

bool CAnchorDefList::operator==(const CAnchorDefList& other) const
{
    // Order counts: the same records in a different sequence compare as unequal.
    if (GetCount() != other.GetCount())
        return false;
    for (std::size_t i = 0; i < GetCount(); ++i)
        if ((*this)[i] != other[i])
            return false;
    return true;
}

void CAnchorDefList::WriteBlock(CZELFile& file) { WriteRecords(file, blockAnchorDefinitions); }

bool CAnchorDefList::ReadBlock(CZELFile& file)
{
    // Maps a block id to its record size, with 0 marking an id this list does not accept; the same
    // function decides the return value below.
    auto size = [](std::int32_t id) -> std::size_t {
        return id == blockAnchorDefinitions      ? AnchorRecord::kSize
               : id == blockAnchorDefinitionsOld ? AnchorDefFields::kOldSize
                                                 : 0;
    };
    const std::int32_t id = ReadRecords(
        file, 0,
        [this](std::span<const std::uint8_t> raw) {
            AnchorRecord r;
            if (raw.size() == AnchorRecord::kSize) {
                std::copy(raw.begin(), raw.end(), r.bytes.begin());
            } else {
                // Old records are decoded into fields and written out again, so the list only ever
                // holds the 284-byte form.
                AnchorDefFields f;
                AnchorDefFields::ReadOld(raw, f);
                f.WriteTo(r.bytes);
            }
            Add(r);
            return true;
        },
        size);
    return size(id) != 0;
}

std::string GetAnchorName(const AnchorRecord& record) { return AnsiToUtf8(ReadFields(record).name); }

void SetAnchorName(AnchorRecord& record, const std::string& utf8)
{
    // Conversion comes before the cut because the capacity counts stored bytes, not UTF-8 bytes;
    // one byte stays free, so a 60-byte name keeps its first 49.
    const std::string raw = Utf8ToAnsi(utf8);
    EditFields(record, [&](AnchorDefFields& f) { f.name = raw.substr(0, AnchorDefFields::kNameCapacity - 1); });
}

bool HasAnchorCounters(const AnchorRecord& record)
{
    const AnchorDefFields f = ReadFields(record);
    auto positive = [](std::int32_t v) { return v > 0; };
    return std::any_of(f.counters164.begin(), f.counters164.end(), positive) ||
           std::any_of(f.counters216.begin(), f.counters216.end(), positive);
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
    // Stays 0 when no version byte is stored, which selects the three-value form below.
    std::uint8_t version = 0;
    if (hasVersion && file.Read(&version, 1) != 1)
        return false;
    if (version > 1)
        return true;
    const int count = version == 1 ? 4 : 3;
    for (int i = 0; i < count; ++i)
        if (!file.ReadInt32(values[i]))
            return false;
    // Clears the fourth value explicitly, so an element that is read into again does not keep its
    // earlier one.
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
    // A failed element ends the read with the list already at full size, the remaining elements at
    // their defaults; callers should not use the items after false.
    for (auto& d : items)
        if (!d.Read(file, listVersion > 1))
            return false;
    return true;
}
