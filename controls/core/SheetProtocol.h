#pragma once
// The protocol of a wizard sheet without widgets: which buttons a page
// enables, where leaving a page goes, the list of pages shown and which of
// them must set themselves up again, and the identifier counters a sheet
// draws new ids from.
#include <array>
#include <cstdint>
#include <span>
#include <set>
#include <vector>

namespace Zel::Controls {

// Back, Next and Finish, enabled or not.
struct WizardButtons {
    bool back = false;
    bool next = false;
    bool finish = false;
    bool operator==(const WizardButtons&) const = default;
};

// The usual buttons of the page at `index` of `count` pages: Back on for
// every page but the first; Next on and Finish off while pages follow; Next
// off and Finish on for the last page.
WizardButtons StandardWizardButtons(int index, int count);

// Where leaving a page goes: nowhere (the page stays), on (the next or the
// previous page), or to a page named by its id.
struct Leave {
    enum Kind { Stay, Go, GoTo };
    Kind kind = Go;
    int target = -1;

    static Leave stay() { return {Stay, -1}; }
    static Leave go() { return {Go, -1}; }
    static Leave goTo(int pageId) { return {GoTo, pageId}; }
    bool operator==(const Leave&) const = default;
};

// The pages a sheet shows, by id, and the active one.
class SheetPages {
public:
    // Replaces the list; the active page stays active when the new list
    // holds it, else the first page becomes active. Every page of the old
    // list other than the active one must set itself up again (its controls
    // went with the list).
    void SetPages(std::vector<int> ids);
    const std::vector<int>& Pages() const { return m_pages; }
    int Count() const { return static_cast<int>(m_pages.size()); }
    int ActiveIndex() const { return m_active; }
    // The active page's id, -1 without pages.
    int Active() const;
    int IndexOf(int id) const;

    // The page a move goes to, -1 when there is none (a Stay, the end of the
    // list, an id not in the list). Nothing changes.
    int TargetOfNext(const Leave& leave) const;
    int TargetOfBack(const Leave& leave) const;
    // Makes the page at `index` active; false for an index outside the list.
    bool Activate(int index);

    // True once for a page after it was added or lost its set-up.
    bool TakeFirstActivation(int id);

    WizardButtons Buttons() const { return StandardWizardButtons(m_active, Count()); }

private:
    std::vector<int> m_pages;
    int m_active = -1;
    std::set<int> m_setUp;
};

// Identifier counters: five words, each the last identifier given out.
// Words: 0 objects, 1 nodes, 2 observations, 3 systems, 4 targets and reference stations.
struct IdCounters {
    enum Word { Objects = 0, Nodes = 1, Observations = 2, Systems = 3, Targets = 4 };
    std::array<std::int32_t, 5> words{};

    // Increments the word and gives its new value.
    std::int32_t Take(Word word);
    // The counter record (block 159, Codecs::IdCountersRecord) read and written; all zero
    // from no record, std::out_of_range for a short one.
    static IdCounters FromRecord(std::span<const std::uint8_t> record);
    void ToRecord(std::span<std::uint8_t> record) const;
};

}  // namespace Zel::Controls
