/*
 * Reads and writes whole databases through one container and gathers several recorded ones into a
 * sorted collection. A container inherits its lists and binds them to its database member before a
 * read or write, so the database object fills and stores the container's own lists. The collection
 * builds one container per file name, judges it by its history entries, and either inserts it by
 * recording end or notes why it was turned away.
 */
#include "database/file/DatabaseContainers.h"

namespace {
constexpr std::int32_t kRecordingAction = 3;

// The history slot of `action`, when used.
const sHisEntry* FindAction(const CHisList& history, std::int32_t action)
{
    // The search starts at slot 1, so slot 0 is never returned. The pointer leads into `history`
    // and lasts only as long as that list.
    for (int i = 1; i < CHisList::kSlots; ++i)
        if (history.GetEntry(i).Action() == action)
            return &history.GetEntry(i);
    return nullptr;
}

bool Later(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    // Days decide first and seconds only within the same day; equal times are not later.
    const CZELTime ta(SystemTimeToDateTime(a)), tb(SystemTimeToDateTime(b));
    return ta.DayNumber() > tb.DayNumber() ||
           (ta.DayNumber() == tb.DayNumber() && ta.SecondsOfDay() > tb.SecondsOfDay());
}
}  // namespace

CZELContainer::CZELContainer() { Clear(); }

CZELContainer::~CZELContainer()
{
    database.CloseFile();
    Clear();
}

bool CZELContainer::OpenFile(const std::string& name) { return database.OpenFile(name, access, report); }

bool CZELContainer::ReadSummary(const std::string& name, std::uint32_t flags)
{
    const bool wasOpen = !database.IsClosed();
    if (!wasOpen && !database.OpenFile(name, DatabaseAccess::read, report))
        return false;
    // Without the core flag, null pointers are passed in place of the three lists, which therefore
    // keep what they held.
    const bool core = flags & containerCoreLists;
    const bool ok = database.ReadSummary(core ? &header : nullptr, core ? &history : nullptr, core ? &systems : nullptr,
                                         nullptr, flags);
    // A database that was open on entry is opened again by `name` for reading, whatever access it
    // had before.
    if (wasOpen)
        database.OpenFile(name, DatabaseAccess::read, report);
    return ok;
}

bool CZELContainer::ReadSelected(const std::string& name, std::uint32_t flags)
{
    const bool derived = flags & containerDerived;
    // Header, history, systems and objects are bound whatever the flags say; observations and
    // nodes only on request.
    database.BindCoreLists(&header, &history, &systems, &objects, derived ? &observations : nullptr,
                           derived ? &nodes : nullptr);
    FurtherLists f;
    if (flags & containerAdjustments)
        f.adjustments = &adjustments;
    if (flags & containerFilters) {
        f.positionFilters = &positionFilters;
        f.observationFilters = &observationFilters;
        f.echosounders = &echosounders;
        f.snippets = &snippets;
        f.heights = &heights;
    }
    if (flags & containerOthers) {
        f.anchors = &anchors;
        f.outputs = &outputs;
        f.fix = &fix;
        f.settings = &settings;
        f.adcp = &adcp;
        f.monitor = &monitor;
        f.tides = &tides;
    }
    database.BindFurtherLists(f);
    // The mask drops bits 4 to 15, which hold the container's own selection flags, and passes on
    // the rest: 0x10030 becomes 0x10000.
    return database.OpenAndRead(name, {flags & 0xFFFF000Fu, report, confirm});
}

bool CZELContainer::Load(const std::string& name, bool clearFirst)
{
    if (clearFirst)
        Clear();
    // Binding has to come before reading, because the read takes no list arguments. With
    // `clearFirst` false the lists go into it with their present contents.
    database.BindLists(*this);
    if (!database.OpenFile(name, DatabaseAccess::read, report))
        return false;
    return database.ReadAll({0, report, confirm});
}

bool CZELContainer::Save(const std::string& name, bool clearAfterwards)
{
    database.BindLists(*this);
    const bool ok = database.OpenAndWrite(name);
    // The lists are emptied after a failed write too, so a caller that wants to try again must
    // pass false.
    if (clearAfterwards)
        Clear();
    return ok;
}

void CZELContainerCollection::Clear()
{
    for (auto& c : m_containers)
        c->database.CloseFile();
    m_containers.clear();
}

bool CZELContainerCollection::Open(const std::vector<std::string>& names, DatabaseAccess access, bool sameTemplate,
                                   std::uint32_t flags)
{
    Clear();
    m_rejected.clear();
    m_reasons.clear();
    bool haveReference = false;
    SYSTEMTIME reference;
    for (const auto& name : names) {
        auto c = std::make_unique<CZELContainer>();
        const bool read = c->ReadSelected(name, flags | containerCoreLists);
        const sHisEntry* recording = read ? FindAction(c->history, kRecordingAction) : nullptr;
        // Only a last time that is set counts as a recording; the sort and GetStartTime rely on
        // accepted containers having it.
        bool accept = recording && HasSystemTime(recording->LastTime());
        std::string reason = !read ? c->database.GetLastError().Text() : accept ? "" : "nothing was recorded in it";
        if (accept && sameTemplate) {
            const sHisEntry* save = FindAction(c->history, CHisList::kSaveAction);
            // The first file with both a recording and a save entry sets the reference. Later
            // files must match its save time exactly, and one without a save entry is refused.
            if (save && !haveReference) {
                reference = save->FirstTime();
                haveReference = true;
            }
            accept = save && save->FirstTime() == reference;
            if (!accept)
                reason = "it was recorded with another template";
        }
        if (!accept) {
            c->database.CloseFile();
            m_rejected.push_back(name);
            m_reasons.push_back(reason);
            continue;
        }
        const SYSTEMTIME end = recording->LastTime();
        auto at = m_containers.begin();
        // Passing over equal end times keeps files that ended together in the order of `names`.
        // FindAction cannot return null here, since only containers with a recording entry were
        // inserted.
        while (at != m_containers.end() && !Later(FindAction((*at)->history, kRecordingAction)->LastTime(), end))
            ++at;
        CZELContainer* added = m_containers.insert(at, std::move(c))->get();
        if (access == DatabaseAccess::write)
            added->database.OpenFile(name, DatabaseAccess::write, DatabaseReport::log);
    }
    return !m_containers.empty();
}

bool CZELContainerCollection::GetStartTime(SYSTEMTIME& time) const
{
    if (m_containers.empty())
        return false;
    const sHisEntry* recording = FindAction(m_containers.front()->history, kRecordingAction);
    if (!recording)
        return false;
    // The front container is the one whose recording ended first. Its end time stands in when no
    // start time is set.
    time = HasSystemTime(recording->FirstTime()) ? recording->FirstTime() : recording->LastTime();
    return true;
}
