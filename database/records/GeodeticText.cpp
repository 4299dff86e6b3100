/*
 * Moves a template's geodetic set-up between WKT text and typed header records by way of the
 * installed geodesy library. Import reads the text, formats it as records, asks the user if a
 * datum would be lost, and only then replaces what the list holds. Export collects the records,
 * has them written as text and stores that text in the list. The height level record is merged
 * instead of replaced, because it holds a current part (output) beside a committed part (input).
 */
#include "database/records/GeodeticText.h"

#include <cmath>

#include "database/codecs/GeodeticRecords.h"
#include "database/codesets/GeodeticHeaderRecords.h"
#include "database/codesets/Conversions.h"
#include "database/records/HdrList.h"
#include "platform/Prompt.h"
#include "foundation/text/Log.h"
#include "foundation/text/ZelTime.h"

const std::int32_t kGeodeticExportIds[20] = {11, 12, 13,  15,  16,  17,  18,  19,  20,  21,
                                             22, 23, 139, 153, 188, 206, 228, 236, 237, 246};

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
        // Only a library this guard started is stopped, so nested use leaves an active one
        // running.
        if (m_started)
            m_library.Shutdown();
    }
    LibraryGuard(const LibraryGuard&) = delete;
    LibraryGuard& operator=(const LibraryGuard&) = delete;

private:
    IGeodesyLibrary& m_library;
    bool m_started;
};

using Zel::geo2::codecs::HeightSettings;

// The output part of `image` becomes the current part of the record; the committed part follows
// only in the cases worked out below.
void MergeHeightLevel(CHdrList& header, const std::vector<std::uint8_t>& image)
{
    if (image.size() < HeightSettings::kSize)
        return;
    const auto nCurrent = HeightSettings::OutputOf(image);
    sHdrEntry* existing = header.FirstEntry(recHeightLevel);
    if (!existing || existing->data.size() < HeightSettings::kSize) {
        // A new record gets the same values as current and committed part, so it starts out as
        // committed.
        std::vector<std::uint8_t> record(HeightSettings::kSize, 0);
        InitHeightLevelRecord(record, 0);
        HeightSettings::SetOutput(record, nCurrent);
        HeightSettings::SetInput(record, nCurrent);
        header.AddEntry(recHeightLevel, static_cast<std::int32_t>(record.size()), record.data(), -1);
        return;
    }
    HdrEntryBytes& r = existing->data;
    const HeightSettings merged = HeightSettings::Read(image);
    const HeightSettings held = HeightSettings::Read(r);
    const auto& n = merged.output;
    const auto& current = held.output;
    const auto& committed = held.input;
    // A committed kind 1 stays while the current part differs from it.
    const bool keepKind1 =
        committed.geoidModel == 1 && (current.geoidModel != 1 || std::fabs(current.offset - committed.offset) >= 0.001);
    // Offsets less than 0.001 apart count as equal. With committed kind 1 at 2.0 and current kind
    // 1 at 2.5, the committed part is kept; with current at 2.0005 it may be replaced.
    bool replace = false;
    // A new part without a geoid model does not displace a committed one: committed 2 and new 0
    // leave 2 committed, while the current part becomes 0.
    if (n.geoidModel == 0)
        replace = committed.geoidModel == 0;
    else if (committed.geoidModel != n.geoidModel)
        replace = !keepKind1;
    else
        replace = committed.levelModel != n.levelModel && committed.levelModel > 1000 && !keepKind1;
    if (replace)
        HeightSettings::SetInput(r, nCurrent);
    HeightSettings::SetOutput(r, nCurrent);
}

}  // namespace

void ReplaceGeodeticRecords(CHdrList& header, const GeodeticRecordMap& records)
{
    // Ids missing from `records` are deleted too, so nothing of the old set-up stays beside the
    // new one. The height level is spared because its committed part would be lost.
    for (std::int32_t id : kGeodeticHeaderRecordIds)
        if (id != recHeightLevel)
            header.DeleteEntries(id);
    for (const auto& [id, images] : records) {
        if (id == recHeightLevel) {
            // Only the first height level image is used.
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
    // This share keeps the library alive during the conversion. It is declared before the guard,
    // so the guard shuts the library down before the share is released.
    const std::shared_ptr<IGeodesyLibrary> held = GeodesyLibrary();
    IGeodesyLibrary& library = *held;
    LibraryGuard guard(library);
    GeodeticSetup setup;
    if (!library.ReadWkt(text, setup))
        return false;
    GeodeticRecordMap records;
    const bool formatted = library.FormatRecords(setup, records);
    // What the records could not take (or why none were made) is told before anything is replaced.
    const std::string reports = library.LastError();
    // The test depends on the wording of the library's report. Other losses are logged without a
    // question.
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
        // Called for the id alone: the new text is written under the id of the stored one, and
        // `stored` is not used further.
        header.ReadSettingsText(stored, id);
        header.WriteSettingsText(text, id);
        return true;
    }
    ReplaceGeodeticRecords(header, records);
    using Zel::geo2::codecs::HeightSettings;
    // The height level record can outlive the replacement, so its reference to a predefined set-up
    // is cleared here; the new values no longer come from it.
    if (sHdrEntry* level = header.FirstEntry(recHeightLevel); level && level->data.size() >= HeightSettings::kSize) {
        HeightSettings settings = HeightSettings::Read(level->data);
        settings.predefinedKind = 0;
        settings.predefinedId = -999;
        settings.predefinedCode = 0;
        settings.WriteTo(level->data);
    }
    header.CreateDatumPairRecords();
    if (resetReferences) {
        header.ResetPositioningDatumReferences();
        header.ResetOldPositioningDatumReferences();
        header.ResetFixedNodeDatumReferences();
    }
    return true;
}

bool ExportGeodeticText(CHdrList& header, std::string& text)
{
    GeodeticRecordMap records;
    for (std::int32_t id : kGeodeticExportIds)
        for (const sHdrEntry* e : header.EntriesOf(id))
            records[id].emplace_back(e->data.begin(), e->data.end());
    for (const sHdrEntry* e : header.EntriesOf(recWkt))
        records[272].emplace_back(e->data.begin(), e->data.end());
    const std::shared_ptr<IGeodesyLibrary> held = GeodesyLibrary();
    IGeodesyLibrary& library = *held;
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
    // False means that a text record was already there, not that something failed.
    if (header.FirstEntry(recWkt))
        return false;
    std::string text;
    ExportGeodeticText(header, text);
    return true;
}

bool IsHeightLevelCommitted(const CHdrList& header)
{
    const sHdrEntry* e = header.FirstEntry(recHeightLevel);
    // With no usable record there is nothing left to commit, so this counts as committed.
    if (!e || e->data.size() < HeightSettings::kSize)
        return true;
    return SameModelPart(HeightSettings::InputOf(e->data), HeightSettings::OutputOf(e->data));
}

// Makes the current part the committed one. The result points into the entry's own bytes and is
// valid only while that entry and its data stay in place; it is null when there is no full-size
// record.
std::uint8_t* CommitHeightLevel(CHdrList& header)
{
    sHdrEntry* e = header.FirstEntry(recHeightLevel);
    if (!e || e->data.size() < HeightSettings::kSize)
        return nullptr;
    HeightSettings::SetInput(e->data, HeightSettings::OutputOf(e->data));
    return e->data.data();
}

// Rebuilds the records from the stored text. With no text stored, the import gets an empty string
// and returns false.
bool ReimportGeodeticText(CHdrList& header, bool resetReferences)
{
    std::string text;
    std::int32_t id = -1;
    header.ReadSettingsText(text, id);
    return ImportGeodeticText(header, resetReferences, text);
}
