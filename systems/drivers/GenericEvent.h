#pragma once
// The event classes and events of a generic eventing driver, and the list
// operations that keep event ids and the links between events consistent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGenericEventClass {
public:
    virtual ~CGenericEventClass() = default;
    virtual void Copy(const CGenericEventClass& other) { *this = other; }

    std::int32_t id = -1;
    std::int32_t sequential = 0;
    std::string code;
    std::string name;
    std::string icon;
};

class CGenericEvent {
public:
    // Type bits.
    enum : std::int32_t { kTypeC = 1, kTypeS = 2, kTypeE = 4, kTypeLN = 8, kTypeW = 16, kTypeH = 32, kTypeLC = 64 };

    CGenericEvent() = default;
    CGenericEvent(const CGenericEvent&) = default;
    CGenericEvent& operator=(const CGenericEvent&) = default;
    virtual ~CGenericEvent() { Reset(); }
    virtual void Copy(const CGenericEvent& other) { *this = other; }

    void Reset();
    bool LinksTo(std::int32_t linkedId) const;
    // Appends the id unless it is there already.
    void AddLink(std::int32_t linkedId);
    // Removes its first occurrence.
    void RemoveLink(std::int32_t linkedId);
    // "None", or the letters of the set bits in bit order joined by ",".
    std::string GetTypeText() const;
    // Any of C, W, H or LC, or LN without E.
    bool MatchesTypeRule() const;

    std::int32_t id = -1;
    std::int32_t classId = -1;
    std::string eventCode;
    std::string abbreviation;
    std::string description;
    std::string icon;
    std::int32_t type = 0;
    std::int32_t action = 0;
    std::int32_t sequenceNr = 0;
    std::vector<std::int32_t> linkedIds;
};

class CGenericEventClassList {
public:
    CGenericEventClassList() = default;
    CGenericEventClassList(const CGenericEventClassList&) = delete;
    CGenericEventClassList& operator=(const CGenericEventClassList&) = delete;

    CGenericEventClass* Add(std::unique_ptr<CGenericEventClass> eventClass);
    void RemoveAll() { m_classes.clear(); }
    // Appends deep copies of the other list's classes and takes its added count.
    void Copy(const CGenericEventClassList& other);
    bool Contains(std::int32_t id) const { return Find(id) != nullptr; }
    CGenericEventClass* Find(std::int32_t id) const;
    bool Remove(std::int32_t id);

    std::size_t GetCount() const { return m_classes.size(); }
    CGenericEventClass* At(std::size_t index) const { return m_classes.at(index).get(); }
    std::int32_t AddedCount() const { return m_addedCount; }

private:
    std::vector<std::unique_ptr<CGenericEventClass>> m_classes;
    std::int32_t m_addedCount = 0;
};

class CGenericEventList {
public:
    CGenericEventList() = default;
    CGenericEventList(const CGenericEventList&) = delete;
    CGenericEventList& operator=(const CGenericEventList&) = delete;

    CGenericEvent* Add(std::unique_ptr<CGenericEvent> event);
    void RemoveAll() { m_events.clear(); }
    void Copy(const CGenericEventList& other);
    bool Contains(std::int32_t id) const { return Find(id) != nullptr; }
    CGenericEvent* Find(std::int32_t id) const;
    // The position in the list; -1 when none.
    std::int32_t FindPosition(std::int32_t id) const;

    // Deletes the first event of the id, then renumbers.
    bool Delete(std::int32_t id);
    // Ids 1, 2, ... in list order; every link follows the event it names,
    // links to ids that name no event are dropped.
    void Renumber();
    bool MoveUp(std::int32_t id);
    bool MoveDown(std::int32_t id);
    CGenericEvent* NextInSequence(std::int32_t classId, std::int32_t sequenceNr) const;
    void ApplyClassSequencing(const CGenericEventClassList& classes);
    // False, with the id, for the first event of type S or E without links.
    bool ValidateLinks(std::int32_t& badId) const;
    void MakeLinksMutual(const CGenericEvent& event);
    void PruneLinks();
    bool HasAction() const;

    std::size_t GetCount() const { return m_events.size(); }
    CGenericEvent* At(std::size_t index) const { return m_events.at(index).get(); }
    std::int32_t AddedCount() const { return m_addedCount; }

private:
    bool Swap(std::size_t a, std::size_t b);

    std::vector<std::unique_ptr<CGenericEvent>> m_events;
    std::int32_t m_addedCount = 0;
};
