#include "database/records/HisList.h"

#include <stdexcept>

#include "database/codecs/HistoryRecords.h"
#include "database/codecs/ZelFile.h"
#include "foundation/charset/Charset.h"

using Zel::Codecs::HistorySlotRecord;
using Zel::Codecs::OldHistoryRecord;
using Zel::Codecs::SystemTimeRecord;

namespace {

bool ValidAction(std::int32_t action) { return action >= 1 && action < CHisList::kSlots; }

HistorySlotRecord Slot(const sHisEntry& e) { return HistorySlotRecord::Read(e.bytes); }

}  // namespace

template <typename Change>
void sHisEntry::Update(Change change)
{
    HistorySlotRecord r = HistorySlotRecord::Read(bytes);
    change(r);
    r.WriteTo(bytes);
}

std::int32_t sHisEntry::Version() const { return Slot(*this).version; }
std::int32_t sHisEntry::Action() const { return Slot(*this).action; }
std::int32_t sHisEntry::Key() const { return Slot(*this).key; }
SYSTEMTIME sHisEntry::FirstTime() const { return Slot(*this).first.time; }
SYSTEMTIME sHisEntry::LastTime() const { return Slot(*this).last.time; }
std::string sHisEntry::User() const { return AnsiToUtf8(Slot(*this).user); }
std::string sHisEntry::Comment() const { return AnsiToUtf8(Slot(*this).comment); }
void sHisEntry::SetVersion(std::int32_t v)
{
    Update([&](HistorySlotRecord& r) { r.version = v; });
}
void sHisEntry::SetAction(std::int32_t v)
{
    Update([&](HistorySlotRecord& r) { r.action = v; });
}
void sHisEntry::SetKey(std::int32_t v)
{
    Update([&](HistorySlotRecord& r) { r.key = v; });
}
void sHisEntry::SetFirstTime(const SYSTEMTIME& t)
{
    Update([&](HistorySlotRecord& r) { r.first.time = t; });
}
void sHisEntry::SetLastTime(const SYSTEMTIME& t)
{
    Update([&](HistorySlotRecord& r) { r.last.time = t; });
}
// Texts in the legacy code page, at most 259 bytes.
void sHisEntry::SetUser(const std::string& utf8)
{
    Update([&](HistorySlotRecord& r) { r.user = Utf8ToAnsi(utf8).substr(0, kTextCapacity - 1); });
}
void sHisEntry::SetComment(const std::string& utf8)
{
    Update([&](HistorySlotRecord& r) { r.comment = Utf8ToAnsi(utf8).substr(0, kTextCapacity - 1); });
}

void CHisList::Reset()
{
    for (int i = 1; i < kSlots; ++i)
        m_slots[static_cast<std::size_t>(i)] = sHisEntry{};
    m_slots[0].SetKey(0);
}

int CHisList::Read(CZELFile& file)
{
    Reset();
    int id = blockHistoryInformation;
    if (!file.FindBlock(id)) {
        id = blockHistoryInformationOld;
        if (!file.FindBlock(id))
            return 0;
    }
    sBlockHeader header;
    if (!file.ReadBlockHeader(header))
        return id;
    const std::uint64_t start = file.GetPosition();
    const std::uint64_t end = start + std::min<std::uint64_t>(header.DataSize(), file.RemainingBytes());
    const std::size_t recordSize = id == blockHistoryInformation ? sHisEntry::kSize : sHisEntry::kOldSize;
    std::array<std::uint8_t, sHisEntry::kSize> raw{};
    while (file.GetPosition() + recordSize <= end) {
        if (file.Read(raw.data(), recordSize) != recordSize)
            break;
        sHisEntry slot;
        if (id == blockHistoryInformation) {
            slot.bytes = raw;
        } else {
            const OldHistoryRecord old = OldHistoryRecord::Read(std::span<const std::uint8_t>(raw.data(), recordSize));
            slot.Update([&](HistorySlotRecord& r) {
                r.action = old.action;
                r.key = old.key;
                r.first = r.last = old.time;
                r.comment = old.comment;
            });
        }
        const std::int32_t action = slot.Action();
        if (!ValidAction(action))
            continue;
        // A later record of the same action replaces the slot: counted once.
        if (!Holds(action))
            m_slots[0].SetKey(m_slots[0].Key() + 1);
        m_slots[static_cast<std::size_t>(action)] = slot;
    }
    return id;
}

int CHisList::Write(CZELFile& file) const
{
    const std::uint64_t start = file.BeginBlock();
    for (const auto& slot : m_slots)
        file.Write(slot.bytes.data(), slot.bytes.size());
    file.EndBlock(start, file.GetPosition() - start, blockHistoryInformation);
    return blockHistoryInformation;
}

bool CHisList::Holds(std::int32_t action) const { return m_slots[static_cast<std::size_t>(action)].Action() == action; }

bool CHisList::MarkUsed(std::int32_t action)
{
    sHisEntry& slot = m_slots[static_cast<std::size_t>(action)];
    const bool wasUsed = slot.Version() == 1;
    // A slot read from a file counts already, whatever its version.
    if (!Holds(action))
        m_slots[0].SetKey(m_slots[0].Key() + 1);
    slot.SetVersion(1);
    slot.SetAction(action);
    return wasUsed;
}

void CHisList::SetEntry(std::int32_t action, std::int32_t key, const SYSTEMTIME* time, bool last)
{
    if (!ValidAction(action))
        return;
    const bool wasUsed = MarkUsed(action);
    sHisEntry& slot = m_slots[static_cast<std::size_t>(action)];
    slot.SetKey(key);
    if (time) {
        if (last)
            slot.SetLastTime(*time);
        else
            slot.SetFirstTime(*time);
        return;
    }
    const SYSTEMTIME now = GetCurrentUtcSystemTime();
    if (!wasUsed)
        slot.SetFirstTime(now);
    slot.SetLastTime(now);
}

void CHisList::SetTexts(std::int32_t action, const std::string* user, const std::string* comment)
{
    if (!ValidAction(action) || !user)
        return;
    MarkUsed(action);
    sHisEntry& slot = m_slots[static_cast<std::size_t>(action)];
    slot.SetUser(*user);
    if (comment)
        slot.SetComment(*comment);
}

void CHisList::ClearEntry(std::int32_t action)
{
    if (!ValidAction(action))
        return;
    sHisEntry& slot = m_slots[static_cast<std::size_t>(action)];
    if (Holds(action))
        m_slots[0].SetKey(m_slots[0].Key() - 1);
    slot = sHisEntry{};
}

const sHisEntry& CHisList::GetEntry(int index) const
{
    if (index < 0 || index >= kSlots)
        throw std::invalid_argument("History slot out of range");
    return m_slots[static_cast<std::size_t>(index)];
}
