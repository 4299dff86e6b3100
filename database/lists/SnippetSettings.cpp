/*
 * Converts snippet settings between memory, fixed-size block records and MFC archives, and
 * compares and edits them. Blocks go through FromRecord and ToRecord, archives through LoadFields
 * and Store, and the two forms do not carry the same fields. A block read keeps the whole records
 * it can get, whereas an archive load is all or nothing: an archive exception ends in a reset
 * object or an empty array.
 */
#include "database/lists/SnippetSettings.h"

#include <algorithm>
#include <bit>

#include "database/codecs/SnippetRecords.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/codecs/ZelFile.h"
#include "foundation/archive/MfcArchive.h"
#include "foundation/charset/Charset.h"
#include "foundation/text/StringFunctions.h"

namespace {
constexpr std::uint8_t kArchiveVersion = 1;
// Archives of arrays larger than this are refused as damaged.
constexpr std::int32_t kMaxArchiveCount = 100000;

void CheckVersion(Zel::MfcArchiveReader& a)
{
    if (a.ReadU8() != kArchiveVersion)
        throw Zel::CArchiveException(Zel::CArchiveException::badSchema,
                                     FormatString("File %s: (Snippet Settings)", a.FileName().c_str()));
}
}  // namespace

CSnippetSettings::Record CSnippetSettings::ToRecord() const
{
    Zel::Codecs::SnippetRecord f;
    f.size = static_cast<std::int32_t>(kRecordSize);
    f.valueG = valueG;
    f.valueH = valueH;
    f.valueI = valueI;
    f.secondText = Zel::ToLegacyField(secondText, kTextCapacity - 1);
    f.firstText = Zel::ToLegacyField(firstText, kTextCapacity - 1);
    f.valueJ = valueJ;
    f.valueK = valueK;
    f.keyId = keyId;
    f.valueA = valueA;
    f.valueF = valueF;
    f.valueT = valueT;
    f.valueD = valueD;
    f.valueE = valueE;
    f.selectionMask = selectionMask;
    f.bitCount = bitCount;
    // The narrow fields keep only the low bits: a valueM of 300 is stored as 44.
    f.valueM = static_cast<std::uint8_t>(valueM);
    f.valueN = static_cast<std::uint16_t>(valueN);
    f.valueO = static_cast<std::uint8_t>(valueO);
    f.valueP = static_cast<float>(valueP);
    f.valueQ = static_cast<float>(valueQ);
    f.valueS = static_cast<float>(valueS);
    f.valueR = valueR;
    f.valueL = valueL;
    Record r{};
    f.WriteTo(r);
    return r;
}

void CSnippetSettings::FromRecord(const Record& r)
{
    const auto f = Zel::Codecs::SnippetRecord::Read(r);
    valueG = f.valueG;
    valueH = f.valueH;
    valueI = f.valueI;
    secondText = AnsiToUtf8(f.secondText);
    firstText = AnsiToUtf8(f.firstText);
    valueJ = f.valueJ;
    valueK = f.valueK;
    keyId = f.keyId;
    valueA = f.valueA;
    valueF = f.valueF;
    valueT = f.valueT;
    valueD = f.valueD;
    valueE = f.valueE;
    selectionMask = f.selectionMask;
    bitCount = f.bitCount;
    valueM = f.valueM;
    valueN = f.valueN;
    valueL = f.valueL;
    // Records written before the fields O to S existed hold zeros there.
    const bool oldRecord = f.valueP == 0.0f && f.valueQ == 0.0f && f.valueS == 0.0f && f.valueO == 0 && f.valueR == 0;
    // All five fields must be 0 for this, so settings saved with zeros in all of them come back
    // with the defaults; one nonzero field keeps the other zeros as stored.
    if (oldRecord) {
        const CSnippetSettings d;
        valueO = d.valueO;
        valueP = d.valueP;
        valueQ = d.valueQ;
        valueR = d.valueR;
        valueS = d.valueS;
    } else {
        valueO = f.valueO;
        valueP = f.valueP;
        valueQ = f.valueQ;
        valueS = f.valueS;
        valueR = f.valueR;
    }
}

void CSnippetSettings::Store(Zel::MfcArchiveWriter& a) const
{
    // The write order must match LoadFields, as the archive has no field tags. bitCount, valueL
    // and valueO to valueS are not written, so they are at their defaults after a load.
    a.WriteU8(kArchiveVersion);
    for (std::int32_t v : {valueA, keyId, valueT, valueD, valueE, valueF})
        a.WriteI32(v);
    a.WriteU32(selectionMask);
    a.WriteString(firstText);
    a.WriteDouble(valueI);
    for (std::int32_t v : {valueH, valueG, valueJ, valueK})
        a.WriteI32(v);
    a.WriteString(secondText);
    a.WriteI32(valueM);
    a.WriteI32(valueN);
}

void CSnippetSettings::LoadFields(Zel::MfcArchiveReader& a)
{
    CheckVersion(a);
    valueA = a.ReadI32();
    keyId = a.ReadI32();
    valueT = a.ReadI32();
    valueD = a.ReadI32();
    valueE = a.ReadI32();
    valueF = a.ReadI32();
    selectionMask = a.ReadU32();
    firstText = a.ReadString();
    valueI = a.ReadDouble();
    valueH = a.ReadI32();
    valueG = a.ReadI32();
    valueJ = a.ReadI32();
    valueK = a.ReadI32();
    secondText = a.ReadString();
    valueM = a.ReadI32();
    valueN = a.ReadI32();
}

void CSnippetSettings::Load(Zel::MfcArchiveReader& a)
{
    try {
        // Reading into a local object keeps a failure halfway from leaving a mix of old and new
        // values.
        CSnippetSettings loaded;
        loaded.LoadFields(a);
        *this = loaded;
    } catch (const Zel::CArchiveException&) {
        Reset();
    }
}

std::uint32_t CSnippetSettings::CompareGroups(const CSnippetSettings& o) const
{
    // A different key marks all groups as changed. Otherwise each group has its own bit: a change
    // in valueD and valueM gives 0x1 | 0x80 = 0x81. valueA, valueF, valueT, valueI, firstText and
    // bitCount are not compared, so 0 does not prove the objects equal.
    if (keyId != o.keyId)
        return 0xFFFF;
    std::uint32_t mask = 0;
    if (valueD != o.valueD)
        mask |= 0x1;
    if (valueE != o.valueE)
        mask |= 0x2;
    if (secondText != o.secondText || valueJ != o.valueJ || valueK != o.valueK || valueL != o.valueL)
        mask |= 0x4;
    if (valueG != o.valueG)
        mask |= 0x8;
    if (valueH != o.valueH)
        mask |= 0x10;
    if (valueO != o.valueO || valueP != o.valueP || valueQ != o.valueQ || valueR != o.valueR || valueS != o.valueS)
        mask |= 0x20;
    if (selectionMask != o.selectionMask)
        mask |= 0x40;
    if (valueM != o.valueM || valueN != o.valueN)
        mask |= 0x80;
    return mask;
}

bool CSnippetSettings::IsSelectedBit(int index) const
{
    // bitCount can come straight from a record, so 32 is tested as well: shifting a 32-bit value
    // by 32 or more is undefined.
    if (index < 0 || index >= bitCount || index >= 32)
        return false;
    return (selectionMask >> index) & 1u;
}

bool CSnippetSettings::SetSelectedBit(int index, bool on)
{
    if (index < 0 || index >= bitCount || index >= 32)
        return false;
    if (on)
        selectionMask |= 1u << index;
    else
        selectionMask &= ~(1u << index);
    return true;
}

int CSnippetSettings::CountSelectedBits() const
{
    const int n = std::clamp(bitCount, 0, 32);
    // Bits at or above bitCount are left out: with bitCount 5 the mask is 0x1F, and a
    // selectionMask of 0xFF counts 5. 32 is a case of its own because 1u << 32 is undefined.
    const std::uint32_t valid = n == 32 ? 0xFFFFFFFFu : ((1u << n) - 1u);
    return std::popcount(selectionMask & valid);
}

bool CSnippetSettingsArray::ReadBlock(CZELFile& file)
{
    // Cleared before the header is read, so a failed read leaves no earlier items. The block id is
    // not checked here.
    items.clear();
    sBlockHeader header;
    if (!file.ReadBlockHeader(header))
        return false;
    const std::uint64_t end = file.GetPosition() + std::min<std::uint64_t>(header.DataSize(), file.RemainingBytes());
    CSnippetSettings::Record record{};
    // A trailing part shorter than a record is ignored, and the call still returns true.
    while (file.GetPosition() + CSnippetSettings::kRecordSize <= end) {
        if (file.Read(record.data(), record.size()) != record.size())
            break;
        CSnippetSettings s;
        s.FromRecord(record);
        items.push_back(std::move(s));
    }
    return true;
}

void CSnippetSettingsArray::WriteBlock(CZELFile& file) const
{
    const std::uint64_t start = file.BeginBlock();
    for (const auto& s : items) {
        const auto r = s.ToRecord();
        file.Write(r.data(), r.size());
    }
    file.EndBlock(start, file.GetPosition() - start, kBlockId);
}

void CSnippetSettingsArray::Store(Zel::MfcArchiveWriter& a) const
{
    a.WriteU8(kArchiveVersion);
    a.WriteI32(static_cast<std::int32_t>(items.size()));
    for (const auto& s : items)
        s.Store(a);
}

void CSnippetSettingsArray::Load(Zel::MfcArchiveReader& a)
{
    items.clear();
    try {
        CheckVersion(a);
        const std::int32_t count = a.ReadI32();
        // Each entry takes at least its version byte, so a count above the bytes left cannot be
        // right; testing it first avoids a large allocation from a damaged count.
        if (count < 0 || count > kMaxArchiveCount || static_cast<std::size_t>(count) > a.Remaining())
            throw Zel::CArchiveException(Zel::CArchiveException::badIndex, a.FileName());
        std::vector<CSnippetSettings> loaded(static_cast<std::size_t>(count));
        for (auto& s : loaded)
            s.LoadFields(a);
        items = std::move(loaded);
    } catch (const Zel::CArchiveException&) {
        items.clear();
    }
}

CSnippetSettings* CSnippetSettingsArray::FindByKey(std::int32_t keyId)
{
    // The first match wins when keys repeat. The pointer goes into `items` and is valid only until
    // that vector reallocates or is replaced.
    auto it = std::find_if(items.begin(), items.end(), [keyId](const auto& s) { return s.keyId == keyId; });
    return it == items.end() ? nullptr : &*it;
}
