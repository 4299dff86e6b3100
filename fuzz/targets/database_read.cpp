// A whole template or recorded database: read into every list (ReadAll), saved as a
// template and read again, the integrity check and the file kind, the summary read,
// the selected read of a recording collection, the recorded-data queries and the
// template copy.
#include "FuzzTarget.h"

#include <cstdlib>
#include <string>

#include "database/file/DatabaseContainers.h"
#include "database/file/ZelDatabase.h"
#include "database/records/HdrList.h"

namespace {

std::string OutputPath(const char* name) { return TamsoraFuzz::InputFile::Folder() + "/" + name; }

void AskRecorded(const std::string& path)
{
    CZELDatabase db;
    CHdrList header;
    if (!db.OpenFile(path, DatabaseAccess::read) || !header.Read(db))
        return;
    CZELTime time, found;
    std::int32_t number = 0;
    db.GetFirstObservation(header, time, number);
    db.FindObservationAtOrAfter(header, time, found, number);
    db.FindRecordedEvent(header, time);
    db.FindRecordedEventAfter(header, time, found);
}

}  // namespace

TAMSORA_FUZZ_TARGET(database_read)
{
    const TamsoraFuzz::InputFile input(data, size, ".db");
    const std::string& path = input.Path();

    {
        CZELContainer container;
        if (container.Load(path, true)) {
            // What was read is saved as a template in the current format (as an upgrade
            // saves an older one), which must read again.
            container.header.SetCurrentVersion(true);
            const std::string saved = OutputPath("saved.db");
            if (container.Save(saved, false)) {
                CZELContainer again;
                if (!again.Load(saved, true) || again.header.GetCount() != container.header.GetCount() ||
                    again.systems.GetCount() != container.systems.GetCount())
                    std::abort();
            }
        }
    }

    {
        CZELDatabase db;
        try {
            if (db.OpenFile(path, DatabaseAccess::read))
                db.CheckIntegrity();
        } catch (const Zel::FileException&) {
        }
    }
    CZELDatabase::GetFileKind(path);
    (void)CZELDatabase::IsOlderVersion(path);

    {
        CZELContainer summary;
        summary.ReadSummary(path, std::uint32_t{containerCoreLists} | readObservationTimes | readEventTimes |
                                      readHeaderNormalise);
    }
    {
        CZELContainerCollection collection;
        collection.Open({path}, DatabaseAccess::read, true,
                        containerDerived | containerAdjustments | containerFilters | containerOthers |
                            readObservationTimes);
        SYSTEMTIME start{};
        collection.GetStartTime(start);
    }

    try {
        AskRecorded(path);
    } catch (const Zel::FileException&) {
    }

    const std::string copy = OutputPath("copy.db");
    if (CZELDatabase::CopyTemplate(path, copy, {34, 32, 19, 23, 36, 31, 39, 41, 42, 44}))
        CZELDatabase::GetFileKind(copy);
    return 0;
}
