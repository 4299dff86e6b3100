/*
 * Works out wizard navigation by index arithmetic over a list of page ids and hands out new
 * identifiers from a set of counters. A move takes two steps: TargetOfNext or TargetOfBack turns a
 * Leave into an index without changing anything, then Activate commits that index. The active page
 * is held as an index, so SetPages must find it again by id when the list changes.
 */
#include "controls/core/SheetProtocol.h"

#include "database/codecs/TemplateRecords.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Zel::Controls {

WizardButtons StandardWizardButtons(int index, int count)
{
    WizardButtons b;
    // Outside the list, which includes the -1 of a sheet without pages, all three buttons stay
    // off. A single page (0 of 1) gets Finish alone.
    if (index < 0 || index >= count)
        return b;
    b.back = index > 0;
    const bool last = index == count - 1;
    b.next = !last;
    b.finish = last;
    return b;
}

void SheetPages::SetPages(std::vector<int> ids)
{
    // Read before the list is replaced, because m_active is an index into the old list.
    const int active = Active();
    for (int id : m_pages)
        if (id != active)
            m_setUp.erase(id);
    m_pages = std::move(ids);
    const int at = IndexOf(active);
    // With pages 4, 7, 9 and 7 active, a new list 7, 9 moves the index from 1 to 0.
    m_active = at >= 0 ? at : (m_pages.empty() ? -1 : 0);
}

int SheetPages::Active() const
{
    return m_active >= 0 && m_active < Count() ? m_pages[static_cast<std::size_t>(m_active)] : -1;
}

int SheetPages::IndexOf(int id) const
{
    const auto it = std::find(m_pages.begin(), m_pages.end(), id);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

int SheetPages::TargetOfNext(const Leave& leave) const
{
    switch (leave.kind) {
    case Leave::Stay: return -1;
    case Leave::GoTo: return IndexOf(leave.target);
    case Leave::Go: return m_active >= 0 && m_active + 1 < Count() ? m_active + 1 : -1;
    }
    return -1;
}

int SheetPages::TargetOfBack(const Leave& leave) const
{
    switch (leave.kind) {
    case Leave::Stay: return -1;
    case Leave::GoTo: return IndexOf(leave.target);
    case Leave::Go: return m_active > 0 && m_active <= Count() - 1 ? m_active - 1 : -1;
    }
    return -1;
}

bool SheetPages::Activate(int index)
{
    if (index < 0 || index >= Count())
        return false;
    m_active = index;
    return true;
}

// The insert tests and marks in one step: a second call for the same id gives false until SetPages
// erases the mark.
bool SheetPages::TakeFirstActivation(int id) { return m_setUp.insert(id).second; }

std::int32_t IdCounters::Take(Word word)
{
    std::int32_t& w = words[static_cast<std::size_t>(word)];
    // The words are int32 in the file: an id is never given out twice.
    if (w == std::numeric_limits<std::int32_t>::max())
        throw std::overflow_error("identifier counter exhausted");
    // The word holds the last id given out, so a counter at 0 gives 1 first. The limit is tested
    // before this, so a throw leaves the word unchanged.
    return ++w;
}

IdCounters IdCounters::FromRecord(std::span<const std::uint8_t> record)
{
    IdCounters c;
    if (record.empty())
        return c;
    const auto r = Codecs::IdCountersRecord::Read(record);
    c.words = {r.objects, r.nodes, r.observations, r.systems, r.stations};
    return c;
}

void IdCounters::ToRecord(std::span<std::uint8_t> record) const
{
    if (record.empty())
        return;
    // Starts from the record's present content, so that just the counter fields are replaced
    // before it is written back.
    auto r = Codecs::IdCountersRecord::Read(record);
    r.objects = words[Objects];
    r.nodes = words[Nodes];
    r.observations = words[Observations];
    r.systems = words[Systems];
    r.stations = words[Targets];
    r.WriteTo(record);
}

}  // namespace Zel::Controls
