#pragma once
// CUTC2GPSTable: the leap-second table "utc2gps.xml": how many seconds GPS
// time is ahead of UTC at a given moment, and since when.
//
// File format: root element "UTC2GPSTable"; below it any number of "UTC2GPS"
// elements, each with "ValidFrom" (YYYY-MM-DD or YYYY-MM-DDThh:mm:ss) and
// "Seconds" (GPS minus UTC from then on). "Version" is ignored.
#include "foundation/text/ZMarkup.h"
#include "foundation/text/ZelTime.h"

#include <cstdint>
#include <string>
#include <vector>

class CUTC2GPSTable : public CZMarkup {
public:
    struct UTC2GPSEntry {
        SYSTEMTIME ValidFrom;  // day of week always 0
        double Seconds = 0.0;
    };

    // Sort keys of CompareEntries.
    enum : int32_t { kSortByValidFrom = 0, kSortBySeconds = 1 };

    // Reads the table from DefaultPath().
    CUTC2GPSTable();
    // Reads the table from `path`. A missing or unreadable file, or one
    // without the root element, gives an empty table.
    explicit CUTC2GPSTable(const std::string& path);

    // The loaded document into the entries (appended); true when there is at least one.
    bool Read();

    // GPS minus UTC at `utc` and the moment since which it applies; false
    // when no entry is valid at that time.
    bool GetLeapSeconds(const SYSTEMTIME& utc, double& seconds, SYSTEMTIME& validFrom) const;

    // Sort comparison steered by the process-wide key (0 ValidFrom, otherwise
    // Seconds) and direction (-1 descending, 1 ascending): negative, 0 or positive.
    static int CompareEntries(const UTC2GPSEntry& a, const UTC2GPSEntry& b);
    static void SetCompareOrder(int32_t key, int32_t direction);

    // Entries, newest first.
    const std::vector<UTC2GPSEntry>& Entries() const { return m_entries; }
    std::size_t GetSize() const { return m_entries.size(); }
    const UTC2GPSEntry& operator[](std::size_t index) const { return m_entries[index]; }

    // "XML/utc2gps.xml" beside the running program when it is there, else
    // below the install prefix's "share/ZEL".
    static std::string DefaultPath();

private:
    void LoadAndSort();

    std::vector<UTC2GPSEntry> m_entries;
};
