// A template database as a block file: its blocks walked and searched, the header
// list read (plain and normalised) and asked what the program asks of it, the
// system and history blocks, the recorded-data queries, the block listing, and the
// template part written back to a new file and read again.
#include "FuzzTarget.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "database/codecs/BlobRecords.h"
#include "database/file/BlockFileQueries.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/codecs/ZelFile.h"
#include "database/lists/ObjDefList.h"
#include "database/lists/SysDefList.h"
#include "database/records/HdrList.h"
#include "database/records/HisList.h"
#include "platform/units/SurveyUnits.h"

namespace {

// Opens a memory file holding the input.
void OpenInput(CZELFile& file, const std::uint8_t* data, std::size_t size)
{
    file.OpenMemory(std::vector<std::uint8_t>(data, data + size));
}

void WalkBlocks(CZELFile& file)
{
    const std::int32_t count = file.GetBlockCount();
    sBlockHeader header;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!(i == 0 ? file.GetFirstBlockHeader(header) : file.GetNextBlockHeader(header)))
            break;
        (void)CZELFile::GetBlockTypeName(header.id);
    }
    const std::int32_t searched[] = {blockHeaderDefinitions,
                                     blockHeaderDefinitionsOld,
                                     blockSystemDefinitions,
                                     blockObservationEvents,
                                     blockHistoryInformation,
                                     blockAdjustmentDefinitions,
                                     99};
    for (std::int32_t id : searched) {
        if (file.FindBlock(id))
            file.SkipBlock();
        file.SkipToEndOfBlock(id);
    }
    file.GetVersionInformation();
    file.SeekPastLastBlock();
    std::vector<std::vector<std::uint8_t>> blocks;
    file.ReadBlocksAfterEvents(blocks);
    CZELFile copy;
    copy.OpenMemory();
    file.CopyBlock(&copy, blockSystemDefinitions);
    file.CopyBlock(&copy, blockAdjustmentDefinitions);
}

void AskHeader(const CHdrList& header)
{
    (void)header.GetFormatVersion();
    (void)header.GetVersionText();
    (void)header.GetUnitNameText();
    Zel::SurveyUnits units;
    header.ApplyUnits(units);
    std::int32_t datum = 0;
    header.FindWgs84Datum(datum, true);
    header.GetWgs84DatumIndex(false);
    (void)GetRecordingDuration(header);
    std::string text;
    std::int32_t blob = -1;
    header.ReadSettingsText(text, blob);
    std::vector<std::vector<std::uint8_t>> objects;
    header.CollectObjectRecords(objects);
    std::vector<std::uint8_t> points;
    for (const auto& o : objects)
        header.ReadObjectShapePoints(Zel::Codecs::ObjectDefRecord::ReadId(o), points);
    std::string type;
    std::vector<std::uint8_t> payload;
    for (const sHdrEntry* e : header.EntriesOf(recBlobDirectory))
        header.ReadObjectBlob(Zel::Codecs::BlobDirectory::ReadObjectId(e->data), type, payload);
    const std::string report = TamsoraFuzz::InputFile::Folder() + "/integrity.txt";
    header.CheckIntegrity(report);
}

void AskRecorded(CZELFile& file, const CHdrList& header)
{
    std::int32_t first = 0, last = 0;
    SYSTEMTIME from{}, to{};
    GetFixEventTimeRange(file, first, from, last, to);
    GetNodeEventTimeRange(file, from, to);
    GetObservationTimeRange(file, header, first, from, last, to);
    GetEventTimeRange(file, header, from, to);
}

}  // namespace

TAMSORA_FUZZ_TARGET(block_file)
{
    try {
        CZELFile file;
        OpenInput(file, data, size);
        WalkBlocks(file);
    } catch (const Zel::FileException&) {
    }

    for (int mode : {hdrReadOnly, hdrReadNormalise, hdrReadNormaliseAll}) {
        CZELFile file;
        OpenInput(file, data, size);
        CHdrList header;
        Zel::SurveyUnits units;
        if (!header.Read(file, false, mode, &units))
            continue;
        AskHeader(header);
        if (mode == hdrReadOnly)
            AskRecorded(file, header);
        // What was read is written back and must read again the same.
        CZELFile out;
        out.OpenMemory();
        out.WriteInt32(1);
        header.Write(out);
        CHdrList again;
        if (!again.Read(out) || again.GetCount() != header.GetCount())
            std::abort();
        for (std::size_t i = 0; i < header.GetCount(); ++i) {
            const sHdrEntry& a = *header.Entries()[i];
            const sHdrEntry& b = *again.Entries()[i];
            if (a.recordId != b.recordId || a.data != b.data || a.flag != b.flag)
                std::abort();
        }
    }

    CZELFile file;
    OpenInput(file, data, size);
    CSysDefList systems;
    systems.ReadBlock(file);
    CHisList history;
    history.Read(file);
    (void)GetDatabaseVersion(file);
    (void)GetDatabaseVersionText(file);
    (void)GetRecordingDuration(file);
    std::vector<std::string> lines;
    DumpBlockFile(file, [&lines](const std::string& line) { lines.push_back(line); });

    CZELFile copy;
    copy.OpenMemory();
    copy.WriteInt32(3);
    CopyTemplateBlocksTo(file, &copy, hdrReadNormalise);
    return 0;
}
