// Writing a database: the lists in their blocks, behind the events the file keeps.
#include "database/file/ZelDatabase.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "database/codecs/RecordedRecords.h"
#include "database/file/BlockFileQueries.h"
#include "database/file/DatabaseLists.h"
#include "database/file/DbMetaInformation.h"
#include "database/file/DerivedDefinitions.h"
#include "database/records/GeodeticText.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/file/RecordedChain.h"
#include "database/lists/TideSettingsContainer.h"
#include "database/file/ZelDatabaseSupport.h"
#include "database/lists/AdjDefList.h"
#include "database/lists/AnchorDefList.h"
#include "database/lists/EsDtmDefList.h"
#include "database/lists/FiltDefList.h"
#include "database/lists/FixDef.h"
#include "database/lists/HeightDefConverter.h"
#include "database/lists/HeightDefList.h"
#include "database/lists/LegacyTextField.h"
#include "database/lists/SnippetSettings.h"
#include "database/lists/SysDefList.h"
#include "database/records/HdrList.h"
#include "database/records/HisList.h"
#include "database/records/StoredObjects.h"
#include "database/codesets/DriverCatalogue.h"
#include "foundation/text/Log.h"
#include "foundation/text/StringFunctions.h"
#include "platform/FileReplace.h"

using namespace Zel::DatabaseSupport;

// Raw bytes win over the lists: if any were kept from reading, they go out unchanged under a new
// block header. Otherwise the block is built from the bound lists, whose parts follow one another
// in a fixed order; an unbound list adds no bytes.
void CZELDatabase::WriteAdjustmentBlock(CZELFile& out)
{
    if (m_raw && !m_raw->data.empty()) {
        out.WriteBlockHeader(sBlockHeader{blockAdjustmentDefinitions, static_cast<std::int32_t>(m_raw->data.size())});
        out.Write(m_raw->data.data(), m_raw->data.size());
        return;
    }
    FurtherLists& f = m_further;
    // The size is not known until the parts are written, so EndBlock receives it as the distance
    // from here: a start of 1000 and an end of 1250 give 250 bytes, version byte included.
    const std::uint64_t start = out.BeginBlock();
    const std::uint8_t version = 2;
    out.Write(&version, 1);
    if (f.adjustments)
        f.adjustments->Write(out);
    if (f.fix)
        f.fix->WriteBlock(out);
    if (f.outputs)
        f.outputs->WriteBlock(out);
    if (m_objects)
        WriteObjectAdjustmentPart(*m_objects, out);
    if (f.settings)
        out.Write(f.settings->data(), f.settings->size());
    out.EndBlock(start, out.GetPosition() - start, blockAdjustmentDefinitions);
}

// Writes to whichever file it is given, the database itself or a temporary one. `count` comes in
// with the blocks the caller keeps and goes out with those written here added; the caller then
// stores it at the start of the file.
bool CZELDatabase::WriteLists(CZELFile& out, std::int32_t& count)
{
    if (!m_header->Write(out)) {
        Record(DatabaseFailure::writeFailed, blockHeaderDefinitions, "the header records could not be written");
        return Fail(statusCoreFailed);
    }
    m_systems->WriteBlock(out);
    m_history->Write(out);
    count += 3;
    FurtherLists& f = m_further;
    // A raw block that is bound but empty still leads to an adjustment block, then made from the
    // lists.
    if (m_raw || f.adjustments) {
        WriteAdjustmentBlock(out);
        ++count;
    }
    // This WriteBlock tells whether it wrote a block, and one that wrote nothing must not be
    // counted: CheckIntegrity would look for a further header at the end of the file.
    if (f.positionFilters && f.positionFilters->WriteBlock(out))
        ++count;
    if (f.observationFilters && f.observationFilters->WriteBlock(out))
        ++count;
    if (f.echosounders) {
        f.echosounders->WriteBlock(out, m_header->GetFormatVersion());
        ++count;
    }
    if (f.snippets) {
        f.snippets->WriteBlock(out);
        ++count;
    }
    if (f.heights && f.heights->WriteBlock(out))
        ++count;
    if (f.anchors) {
        f.anchors->WriteBlock(out);
        ++count;
    }
    if (f.adcp && WriteSerializedBlock(out, blockAdcpDefinitions, *f.adcp))
        ++count;
    if (f.monitor && WriteSerializedBlock(out, blockMonitorDefinitions, *f.monitor))
        ++count;
    if (f.tides && WriteSerializedBlock(out, blockTideDefinitions, *f.tides))
        ++count;
    return true;
}

// Saves in one of two ways: a file with recorded events is changed in place, any other is written
// anew and replaced. The lists must be bound beforehand. Both ways close the file on success, so
// it has to be opened again before another save.
bool CZELDatabase::WriteAll()
{
    BeginOperation("Save");
    // A bound raw block stands in for the complete set of further lists, as WriteAdjustmentBlock
    // can then work from the bytes read.
    if (m_closed || m_readOnly || !m_header || !m_history || !m_systems || !m_objects ||
        !(m_raw || AllFurtherBound())) {
        Record(DatabaseFailure::notReady, -1,
               m_closed     ? "the database is not open"
               : m_readOnly ? "the database is open for reading only"
                            : "not every list is bound");
        return Fail(statusRestFailed);
    }
    // The adjustment block is written in the layout of format 9 and later, which starts
    // with a version byte that the reader of an older format does not expect.
    if (const int format = m_header->GetFormatVersion();
        format < kFirstVersionedAdjustmentFormat && !(m_raw && !m_raw->data.empty())) {
        Record(DatabaseFailure::notReady, blockAdjustmentDefinitions,
               FormatString("a database of format %d must be upgraded before it is saved", format));
        return Fail(statusRestFailed);
    }
    try {
        std::int32_t count = 0;
        // A file of 4 bytes or fewer has room for the count at most, so it is not searched for
        // events and takes the template way.
        if (GetLength() > 4 && FindBlock(blockObservationEvents)) {
            // Recorded data stays where it is: the blocks before it are retired and the
            // lists are written behind it.
            const std::int32_t stored = GetBlockCount();
            sBlockHeader h;
            for (std::int32_t i = 0; i < stored; ++i) {
                // Reading the header moves the position past it, so the place is remembered for
                // writing the changed header over the old one.
                const std::uint64_t at = GetPosition();
                if (!ReadBlockHeader(h)) {
                    Record(DatabaseFailure::damaged, -1,
                           FormatString("the header of block %d of %d is cut short", static_cast<int>(i + 1),
                                        static_cast<int>(stored)));
                    return Fail(statusRecordedWriteFailed);
                }
                // Retired blocks and the event block remain in the file and therefore stay in the
                // count: with three blocks before the events it is 4 when the loop ends.
                ++count;
                if (h.id == blockObservationEvents) {
                    Seek(h.DataSize(), current);
                    break;
                }
                Seek(static_cast<std::int64_t>(at), begin);
                // Only the id changes. The size must stay, because a later walk through the file
                // uses it to step over the retired data to the next header.
                WriteBlockHeader(sBlockHeader{blockUnused, h.size});
                Seek(h.DataSize(), current);
            }
            const std::uint64_t tail = GetPosition();
            // Cuts off whatever followed the events, which is where an earlier save put its lists.
            // Without this, old blocks would remain behind the new ones.
            SetLength(tail);
            Seek(static_cast<std::int64_t>(tail), begin);
            if (!WriteLists(*this, count))
                return false;
            SetLength(GetPosition());
            SeekToBegin();
            WriteInt32(count);
            Flush();
            CloseFile();
            return true;
        }
        // A template: the new content goes to a temporary file that replaces the old one
        // only when it is complete and on disk.
        Zel::FileReplacement replacement(m_path);
        {
            // The inner scope ends the use of the temporary file before Commit. A failed
            // WriteLists returns from inside it, so Commit is not reached and the old file stays
            // in place.
            CZELFile out;
            Zel::FileException error(Zel::FileException::none, 0, replacement.TemporaryPath(), "");
            if (!out.Open(replacement.TemporaryPath(), Zel::File::modeReadWrite, &error))
                throw error;
            out.WriteInt32(0);
            if (!WriteLists(out, count))
                return false;
            out.SeekToBegin();
            out.WriteInt32(count);
            // The replacement syncs the file before it renames it.
            out.Close();
        }
        // This object still has the old file open under the name that Commit is about to give to
        // the new one, so it lets go of it first.
        CloseFile();
        replacement.Commit();
        return true;
    } catch (const std::exception& e) {
        // CauseOf prefers the text of the system error and falls back to the exception's own
        // message when there is none.
        Record(DatabaseFailure::writeFailed, -1, CauseOf(e));
        LogFailure("Unable to save database");
        return Fail(statusRestFailed);
    }
}

// Closes a file still open from earlier work, then opens and saves the named one. It binds nothing
// itself; WriteAll reports a missing list.
bool CZELDatabase::OpenAndWrite(const std::string& name)
{
    if (!m_closed)
        CloseFile();
    if (!OpenFile(name, DatabaseAccess::write, DatabaseReport::log))
        return false;
    return WriteAll();
}
