/*
 * Builds a list of GPS-minus-UTC offsets from an XML document and finds the one in force at a
 * given moment. The constructors load through the base class, walk the element tree with its
 * cursor methods to collect entries, then sort them newest first. Lookups scan the whole list and
 * do not depend on that order. The comparison takes its key and direction from two process-wide
 * atomics, so the order has to be set before sorting.
 */
#include "foundation/text/Utc2GpsTable.h"

#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextFormats.h"
#include "platform/Folders.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

namespace {

std::atomic<int32_t> g_compareKey{CUTC2GPSTable::kSortByValidFrom};
std::atomic<int32_t> g_compareDirection{-1};

// Seconds since 1970-01-01; 0 for an invalid date.
double UnixSeconds(const SYSTEMTIME& time)
{
    CZELTime value(SystemTimeToDateTime(time));
    if (!value.IsValid())
        return 0.0;
    return value - CZELTime(1970, 1, 1, 0, 0, 0.0);
}

std::string Trimmed(const std::string& text)
{
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

}  // namespace

std::string CUTC2GPSTable::DefaultPath()
{
    namespace fs = std::filesystem;
    fs::path beside = fs::path(Zel::ExecutablePath()).parent_path() / "XML" / "utc2gps.xml";
    std::error_code ec;
    // With an error code the check does not throw, and a failed check counts as absent. The
    // fallback path below is returned unchecked, so Load may still find no file there.
    if (fs::exists(beside, ec))
        return beside.string();
    return (fs::path(Zel::InstallPrefix()) / "share" / Zel::kMakerFolder / "XML" / "utc2gps.xml").string();
}

CUTC2GPSTable::CUTC2GPSTable()
{
    if (Load(DefaultPath().c_str()))
        LoadAndSort();
}

CUTC2GPSTable::CUTC2GPSTable(const std::string& path)
{
    if (Load(path.c_str()))
        LoadAndSort();
}

void CUTC2GPSTable::LoadAndSort()
{
    if (!Read() || m_entries.size() < 2)
        return;
    SetCompareOrder(kSortByValidFrom, -1);
    // Being stable, the sort keeps entries with equal dates in document order.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const UTC2GPSEntry& a, const UTC2GPSEntry& b) { return CompareEntries(a, b) < 0; });
}

bool CUTC2GPSTable::Read()
{
    // Load leaves the position inside the root, so it goes back to the top before the root's name
    // is tested.
    ResetPos();
    if (!FindElem() || GetTagName() != "UTC2GPSTable")
        return false;

    UTC2GPSEntry entry;
    // Every element in document order: its children, then its following
    // siblings, then those of its ancestors.
    for (;;) {
        const std::string name = GetTagName();
        if (name == "UTC2GPS") {
            entry = UTC2GPSEntry();
        } else if (name == "ValidFrom") {
            SYSTEMTIME validFrom;
            if (ParseIsoDateTime(Trimmed(GetData()), validFrom)) {
                validFrom.wDayOfWeek = 0;
                entry.ValidFrom = validFrom;
            } else {
                entry = UTC2GPSEntry();
            }
        } else if (name == "Seconds") {
            entry.Seconds = StringToDouble(GetData(), 0.0);
        }
        // An entry is complete once both values are there, in either order; year 0 or seconds not
        // above 0 count as missing. Clearing it at once keeps a following "Version" from adding it
        // twice.
        if (entry.Seconds > 0.0 && entry.ValidFrom.wYear != 0) {
            m_entries.push_back(entry);
            entry = UTC2GPSEntry();
        }

        if (IntoElem()) {
            if (FindElem())
                continue;
            OutOfElem();
        }
        bool more = false;
        // OutOfElem makes the element just left current, so the next FindElem looks at its
        // following siblings. Failing at the document level ends the walk.
        while (!(more = FindElem()))
            if (!OutOfElem())
                break;
        if (!more)
            break;
    }
    return !m_entries.empty();
}

bool CUTC2GPSTable::GetLeapSeconds(const SYSTEMTIME& utc, double& seconds, SYSTEMTIME& validFrom) const
{
    const CZELTime time(SystemTimeToDateTime(utc));
    if (!time.IsValid())
        return false;
    const UTC2GPSEntry* best = nullptr;
    double bestFrom = 0.0;
    for (const auto& entry : m_entries) {
        const CZELTime from(SystemTimeToDateTime(entry.ValidFrom));
        if (from > time)
            continue;
        // The newest entry not later than the time; the first of equals.
        double since = from - time;
        // The difference is zero or negative here, so the largest is nearest: entries 9 and 5 days
        // before the time give -9 and -5 days, and the second wins.
        if (!best || since > bestFrom) {
            best = &entry;
            bestFrom = since;
        }
    }
    if (!best)
        return false;
    seconds = best->Seconds;
    validFrom = best->ValidFrom;
    return true;
}

int CUTC2GPSTable::CompareEntries(const UTC2GPSEntry& a, const UTC2GPSEntry& b)
{
    const int32_t direction = g_compareDirection.load();
    double first = 0.0;
    double second = 0.0;
    if (g_compareKey.load() == kSortByValidFrom) {
        first = UnixSeconds(a.ValidFrom);
        second = UnixSeconds(b.ValidFrom);
    } else {
        first = a.Seconds;
        second = b.Seconds;
    }
    // With direction -1 and dates 2015 and 2017 this returns 1, which puts 2017 first.
    if (second > first)
        return -direction;
    if (second < first)
        return direction;
    return 0;
}

void CUTC2GPSTable::SetCompareOrder(int32_t key, int32_t direction)
{
    g_compareKey = key;
    g_compareDirection = direction;
}
