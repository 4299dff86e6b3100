// The leap-second table (XML/utc2gps.xml): read, sorted and asked for a date.
#include "FuzzTarget.h"

#include "foundation/text/Utc2GpsTable.h"

TAMSORA_FUZZ_TARGET(leap_seconds)
{
    const TamsoraFuzz::InputFile file(data, size, ".xml");
    CUTC2GPSTable table(file.Path());
    SYSTEMTIME utc{};
    utc.wYear = 2017;
    utc.wMonth = 1;
    utc.wDay = 1;
    double seconds = 0;
    SYSTEMTIME validFrom{};
    table.GetLeapSeconds(utc, seconds, validFrom);
    return 0;
}
