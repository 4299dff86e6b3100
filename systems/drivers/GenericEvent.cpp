#include "systems/drivers/GenericEvent.h"

#include <algorithm>
#include <map>
#include <set>

void CGenericEvent::Reset()
{
    id = -1;
    classId = -1;
    eventCode.clear();
    abbreviation.clear();
    description.clear();
    icon.clear();
    type = 0;
    action = 0;
    sequenceNr = 0;
    linkedIds.clear();
}

bool CGenericEvent::LinksTo(std::int32_t linkedId) const
{
    return std::find(linkedIds.begin(), linkedIds.end(), linkedId) != linkedIds.end();
}

void CGenericEvent::AddLink(std::int32_t linkedId)
{
    if (!LinksTo(linkedId))
        linkedIds.push_back(linkedId);
}

void CGenericEvent::RemoveLink(std::int32_t linkedId)
{
    const auto it = std::find(linkedIds.begin(), linkedIds.end(), linkedId);
    if (it != linkedIds.end())
        linkedIds.erase(it);
}

std::string CGenericEvent::GetTypeText() const
{
    static const char* const letters[] = {"C", "S", "E", "LN", "W", "H", "LC"};
    std::string text;
    for (int bit = 0; bit < 7; ++bit) {
        if ((type & (1 << bit)) == 0)
            continue;
        if (!text.empty())
            text += ",";
        text += letters[bit];
    }
    return text.empty() ? "None" : text;
}

bool CGenericEvent::MatchesTypeRule() const
{
    if (type & (kTypeC | kTypeW | kTypeH | kTypeLC))
        return true;
    return (type & kTypeLN) && !(type & kTypeE);
}

// --- Class list -----------------------------------------------------------------

CGenericEventClass* CGenericEventClassList::Add(std::unique_ptr<CGenericEventClass> eventClass)
{
    if (!eventClass)
        return nullptr;
    m_classes.push_back(std::move(eventClass));
    ++m_addedCount;
    return m_classes.back().get();
}

void CGenericEventClassList::Copy(const CGenericEventClassList& other)
{
    if (&other == this)
        return;
    for (const auto& eventClass : other.m_classes) {
        auto copy = std::make_unique<CGenericEventClass>();
        copy->Copy(*eventClass);
        m_classes.push_back(std::move(copy));
    }
    m_addedCount = other.m_addedCount;
}

CGenericEventClass* CGenericEventClassList::Find(std::int32_t id) const
{
    for (const auto& eventClass : m_classes)
        if (eventClass->id == id)
            return eventClass.get();
    return nullptr;
}

bool CGenericEventClassList::Remove(std::int32_t id)
{
    const auto it = std::find_if(m_classes.begin(), m_classes.end(), [id](const auto& c) { return c->id == id; });
    if (it == m_classes.end())
        return false;
    m_classes.erase(it);
    return true;
}

// --- Event list -----------------------------------------------------------------

CGenericEvent* CGenericEventList::Add(std::unique_ptr<CGenericEvent> event)
{
    if (!event)
        return nullptr;
    m_events.push_back(std::move(event));
    ++m_addedCount;
    return m_events.back().get();
}

void CGenericEventList::Copy(const CGenericEventList& other)
{
    if (&other == this)
        return;
    for (const auto& event : other.m_events) {
        auto copy = std::make_unique<CGenericEvent>();
        copy->Copy(*event);
        m_events.push_back(std::move(copy));
    }
    m_addedCount = other.m_addedCount;
}

CGenericEvent* CGenericEventList::Find(std::int32_t id) const
{
    for (const auto& event : m_events)
        if (event->id == id)
            return event.get();
    return nullptr;
}

std::int32_t CGenericEventList::FindPosition(std::int32_t id) const
{
    for (std::size_t i = 0; i < m_events.size(); ++i)
        if (m_events[i]->id == id)
            return static_cast<std::int32_t>(i);
    return -1;
}

bool CGenericEventList::Delete(std::int32_t id)
{
    const std::int32_t position = FindPosition(id);
    const bool deleted = position >= 0;
    if (deleted)
        m_events.erase(m_events.begin() + position);
    Renumber();
    return deleted;
}

void CGenericEventList::Renumber()
{
    // Old id -> new id; the first event of an id keeps links that name it.
    std::map<std::int32_t, std::int32_t> renumbered;
    std::int32_t counter = 1;
    for (const auto& event : m_events)
        renumbered.emplace(event->id, counter++);
    counter = 1;
    for (const auto& event : m_events) {
        event->id = counter++;
        std::vector<std::int32_t> links;
        std::set<std::int32_t> kept;
        for (std::int32_t old : event->linkedIds) {
            const auto it = renumbered.find(old);
            if (it != renumbered.end() && kept.insert(it->second).second)
                links.push_back(it->second);
        }
        event->linkedIds = std::move(links);
    }
    // Each event a link names links back: a one-way link becomes mutual.
    for (const auto& event : m_events)
        for (const std::int32_t link : event->linkedIds)
            if (const std::int32_t target = FindPosition(link);
                target >= 0 && m_events[static_cast<std::size_t>(target)] != event)
                m_events[static_cast<std::size_t>(target)]->AddLink(event->id);
}

bool CGenericEventList::Swap(std::size_t a, std::size_t b)
{
    CGenericEvent& first = *m_events[a];
    CGenericEvent& second = *m_events[b];
    const std::int32_t idA = first.id;
    const std::int32_t idB = second.id;
    std::swap(m_events[a], m_events[b]);
    first.id = idB;
    second.id = idA;
    for (const auto& event : m_events) {
        const bool linksA = event->LinksTo(idA);
        const bool linksB = event->LinksTo(idB);
        if (linksA == linksB)
            continue;
        for (std::int32_t& link : event->linkedIds)
            if (link == idA || link == idB)
                link = link == idA ? idB : idA;
    }
    return true;
}

bool CGenericEventList::MoveUp(std::int32_t id)
{
    const std::int32_t position = FindPosition(id);
    if (position <= 0)
        return false;
    return Swap(static_cast<std::size_t>(position), static_cast<std::size_t>(position - 1));
}

bool CGenericEventList::MoveDown(std::int32_t id)
{
    const std::int32_t position = FindPosition(id);
    if (position < 0 || static_cast<std::size_t>(position) + 1 >= m_events.size())
        return false;
    return Swap(static_cast<std::size_t>(position), static_cast<std::size_t>(position + 1));
}

CGenericEvent* CGenericEventList::NextInSequence(std::int32_t classId, std::int32_t sequenceNr) const
{
    if (sequenceNr == 0)
        return nullptr;
    for (const auto& event : m_events)
        if (event->classId == classId && event->sequenceNr == sequenceNr + 1)
            return event.get();
    for (const auto& event : m_events)
        if (event->classId == classId && event->sequenceNr == 1)
            return event.get();
    return nullptr;
}

void CGenericEventList::ApplyClassSequencing(const CGenericEventClassList& classes)
{
    // Of classes sharing an id the last one counts; each numbers its events anew.
    std::map<std::int32_t, bool> sequential;
    for (std::size_t c = 0; c < classes.GetCount(); ++c)
        sequential[classes.At(c)->id] = classes.At(c)->sequential != 0;
    std::map<std::int32_t, std::int32_t> sequence;
    for (const auto& event : m_events) {
        const auto it = sequential.find(event->classId);
        if (it != sequential.end())
            event->sequenceNr = it->second ? ++sequence[event->classId] : 0;
    }
}

bool CGenericEventList::ValidateLinks(std::int32_t& badId) const
{
    for (const auto& event : m_events) {
        if ((event->type & (CGenericEvent::kTypeS | CGenericEvent::kTypeE)) && event->linkedIds.empty()) {
            badId = event->id;
            return false;
        }
    }
    return true;
}

void CGenericEventList::MakeLinksMutual(const CGenericEvent& event)
{
    for (const auto& other : m_events) {
        if (other.get() == &event || other->id == event.id)
            continue;
        if (event.LinksTo(other->id))
            other->AddLink(event.id);
        else
            while (other->LinksTo(event.id))
                other->RemoveLink(event.id);
    }
}

void CGenericEventList::PruneLinks()
{
    std::set<std::int32_t> ids;
    for (const auto& event : m_events)
        ids.insert(event->id);
    for (const auto& event : m_events)
        std::erase_if(event->linkedIds, [&ids](std::int32_t id) { return !ids.count(id); });
}

bool CGenericEventList::HasAction() const
{
    return std::any_of(m_events.begin(), m_events.end(), [](const auto& e) { return e->action != 0; });
}
