#include "database/records/GeodeticText.h"

#include <cmath>
#include <cstring>

#include "database/codecs/GeodeticRecords.h"
#include "database/codesets/GeodeticHeaderRecords.h"
#include "database/items/Conversions.h"
#include "database/records/HdrList.h"
#include "platform/Prompt.h"
#include "foundation/text/Log.h"
#include "foundation/text/ZelTime.h"

namespace HL = HeightLevel;

const std::int32_t kGeodeticExportIds[20] = {11,  12,  13,  15,  16,  17,  18,  19,  20,  21,
                                             22,  23,  139, 153, 188, 206, 228, 236, 237, 246};

namespace {

// Starts the library for the duration of a conversion unless it is active already.
class LibraryGuard {
public:
    explicit LibraryGuard(IGeodesyLibrary& library) : m_library(library), m_started(!library.IsActive())
    {
        if (m_started)
            m_library.Initialize();
    }
    ~LibraryGuard()
    {
        if (m_started)
            m_library.Shutdown();
    }
    LibraryGuard(const LibraryGuard&) = delete;
    LibraryGuard& operator=(const LibraryGuard&) = delete;

private:
    IGeodesyLibrary& m_library;
    bool m_started;
};

using Zel::geo2::codecs::HeightReferenceRecord;

HeightReferenceRecord Part(const std::uint8_t* part) { return HeightReferenceRecord::Read({part, HL::kPartSize}); }
std::int32_t PartKind(const std::uint8_t* part) { return Part(part).geoidModel; }
std::int32_t PartModel(const std::uint8_t* part) { return Part(part).levelModel; }
double PartValue(const std::uint8_t* part) { return Part(part).offset; }

void MergeHeightLevel(CHdrList& header, const std::vector<std::uint8_t>& image)
{
    if (image.size() < HL::kRecordSize)
        return;
    const std::uint8_t* nCurrent = image.data() + HL::kFirstPart;
    sHdrEntry* existing = header.FirstEntry(recHeightLevel);
    if (!existing || existing->data.size() < HL::kRecordSize) {
        std::vector<std::uint8_t> record(HL::kRecordSize, 0);
        InitHeightLevelRecord(record.data(), 0);
        std::memcpy(record.data() + HL::kFirstPart, nCurrent, HL::kPartSize);
        std::memcpy(record.data() + HL::kSecondPart, nCurrent, HL::kPartSize);
        header.AddEntry(recHeightLevel, static_cast<std::int32_t>(record.size()), record.data(), -1);
        return;
    }
    std::uint8_t* r = existing->data.data();
    const std::uint8_t* rCurrent = r + HL::kFirstPart;
    const std::uint8_t* rCommitted = r + HL::kSecondPart;
    const std::int32_t nKind = PartKind(nCurrent), cKind = PartKind(rCommitted);
    // A committed kind 1 stays while the current part differs from it.
    const bool keepKind1 =
        cKind == 1 && (PartKind(rCurrent) != 1 || std::fabs(PartValue(rCurrent) - PartValue(rCommitted)) >= 0.001);
    bool replace = false;
    if (nKind == 0)
        replace = cKind == 0;
    else if (cKind != nKind)
        replace = !keepKind1;
    else
        replace = PartModel(rCommitted) != PartModel(nCurrent) && PartModel(rCommitted) > 1000 && !keepKind1;
    if (replace)
        std::memcpy(r + HL::kSecondPart, nCurrent, HL::kPartSize);
    std::memcpy(r + HL::kFirstPart, nCurrent, HL::kPartSize);
}

}  // namespace

void ReplaceGeodeticRecords(CHdrList& header, const GeodeticRecordMap& records)
{
    for (std::int32_t id : kGeodeticHeaderRecordIds)
        if (id != recHeightLevel)
            header.DeleteEntries(id);
    for (const auto& [id, images] : records) {
        if (id == recHeightLevel) {
            if (!images.empty())
                MergeHeightLevel(header, images.front());
            continue;
        }
        for (const auto& image : images)
            header.AddEntry(id, static_cast<std::int32_t>(image.size()), image.data(), -1);
    }
}

bool ImportGeodeticText(CHdrList& header, bool resetReferences, const std::string& text)
{
    if (text.empty())
        return false;
    IGeodesyLibrary& library = GeodesyLibrary();
    LibraryGuard guard(library);
    GeodeticSetup setup;
    if (!library.ReadWkt(text, setup))
        return false;
    GeodeticRecordMap records;
    const bool formatted = library.FormatRecords(setup, records);
    // What the records could not take (or why none were made) is told before anything is replaced.
    const std::string reports = library.LastError();
    if (formatted && reports.find("dropping geodetic_datum") != std::string::npos) {
        // A datum the records cannot hold is lost with everything that refers to it: the user
        // sees the list and decides before the stored set-up is replaced.
        const int answer = Zel::ShowMessage(
            "The template's records cannot hold the whole geodetic set-up; these parts would be lost:\n" + reports +
                "\n\nReplace the template's geodetic set-up anyway?",
            "Geodetic set-up", Zel::MB_YESNO | Zel::MB_ICONWARNING);
        if (answer != Zel::IDYES) {
            ZLog::LogMessage(ZLog::Warning, "The geodetic set-up was not replaced; it would have lost:\n%s",
                             reports.c_str());
            return false;
        }
    }
    if (!reports.empty())
        ZLog::LogMessage(ZLog::Warning,
                         formatted ? "The geodetic set-up was stored without parts the template cannot hold:\n%s"
                                   : "The geodetic set-up could not be stored as records; its text is kept:\n%s",
                         reports.c_str());
    if (!formatted) {
        // Without a converting library the text is kept as the set-up's text.
        std::string stored;
        std::int32_t id = -1;
        header.ReadSettingsText(stored, id);
        header.WriteSettingsText(text, id);
        return true;
    }
    ReplaceGeodeticRecords(header, records);
    using Zel::geo2::codecs::HeightSettings;
    if (sHdrEntry* level = header.FirstEntry(recHeightLevel); level && level->data.size() >= HeightSettings::kSize) {
        HeightSettings settings = HeightSettings::Read(level->data);
        settings.predefinedKind = 0;
        settings.predefinedId = -999;
        settings.predefinedCode = 0;
        settings.WriteTo(level->data);
    }
    header.CreateDatumPairRecords();
    if (resetReferences) {
        header.ResetDatumReferences258();
        header.ResetDatumReferences205();
        header.ResetDatumReferences204();
    }
    return true;
}

bool ExportGeodeticText(CHdrList& header, std::string& text)
{
    GeodeticRecordMap records;
    for (std::int32_t id : kGeodeticExportIds)
        for (const sHdrEntry* e : header.EntriesOf(id))
            records[id].push_back(e->data);
    for (const sHdrEntry* e : header.EntriesOf(recWkt))
        records[272].push_back(e->data);
    IGeodesyLibrary& library = GeodesyLibrary();
    LibraryGuard guard(library);
    GeodeticSetup setup;
    library.InitFromRecords(records, setup);
    text = library.WriteWkt(setup, "general", GetCurrentUtcTime());
    std::int32_t id = -1;
    if (text.empty()) {
        header.ReadSettingsText(text, id);
        if (id < 0)
            id = -1;
    }
    header.WriteSettingsText(text, -1);
    return true;
}

bool EnsureGeodeticText(CHdrList& header)
{
    if (header.FirstEntry(recWkt))
        return false;
    std::string text;
    ExportGeodeticText(header, text);
    return true;
}

bool IsHeightLevelCommitted(const CHdrList& header)
{
    const sHdrEntry* e = header.FirstEntry(recHeightLevel);
    if (!e || e->data.size() < HL::kRecordSize)
        return true;
    return SameModelPart(e->data.data() + HL::kSecondPart, e->data.data() + HL::kFirstPart);
}

std::uint8_t* CommitHeightLevel(CHdrList& header)
{
    sHdrEntry* e = header.FirstEntry(recHeightLevel);
    if (!e || e->data.size() < HL::kRecordSize)
        return nullptr;
    std::memcpy(e->data.data() + HL::kSecondPart, e->data.data() + HL::kFirstPart, HL::kPartSize);
    return e->data.data();
}

bool ReimportGeodeticText(CHdrList& header, bool resetReferences)
{
    std::string text;
    std::int32_t id = -1;
    header.ReadSettingsText(text, id);
    return ImportGeodeticText(header, resetReferences, text);
}
