/*
 * Answers the height editors' questions about models from the geoid catalogue functions. The lists
 * come from the combo-box fillers, reduced to plain id and caption pairs, while files, file datums
 * and deviations are looked up by model id. The datum checks first turn a picked-file list entry
 * into its stored id, then classify the file datum found for it.
 */
#include "geodetic-editors/tools-core/GeoidCatalogueModels.h"

#include "heights/geoid/GeoidInfo.h"
#include "heights/geoid/GeoidList.h"
#include "heights/geoid/GeoidVocabulary.h"

namespace Zel::GeodeticTools {

namespace {

std::vector<HeightModelEntry> Entries(const GeoidComboEntries& box)
{
    std::vector<HeightModelEntry> entries;
    // Entries with negative data are dropped, since they carry no model id; the order of the rest
    // is kept.
    for (const GeoidComboEntry& e : box)
        if (e.data >= 0)
            entries.push_back({e.data, e.text});
    return entries;
}

}  // namespace

GeoidCatalogueModels::GeoidCatalogueModels(std::optional<GeoidModelFolders> folders)
    : m_folders(folders ? std::move(*folders) : DefaultGeoidModelFolders())
{
}

std::vector<HeightModelEntry> GeoidCatalogueModels::GeoidModels() const
{
    GeoidComboEntries box;
    FillGeoidModelCombo(&box, 0, -1, true, true);
    return Entries(box);
}

std::vector<HeightModelEntry> GeoidCatalogueModels::LevelModels() const
{
    GeoidComboEntries box;
    FillLevelModelCombo(&box, 1000, -1, true, true);
    return Entries(box);
}

std::string GeoidCatalogueModels::ModelFile(std::int32_t id) const { return CGeoidInfo(id).GeoidFile; }

bool GeoidCatalogueModels::NeedsContinentalDatum(std::int32_t id) const
{
    // List id 999 is looked up as 900 and 1999 as 1900, because the entry ids exist only in the
    // lists.
    return IsContinentalFileDatum(FileDatum(StoredModelId(id)), true);
}

bool GeoidCatalogueModels::NeedsWgs84Datum(std::int32_t id) const
{
    return IsWgs84FileDatum(FileDatum(StoredModelId(id)), true);
}

std::string GeoidCatalogueModels::ResolvePickedFile(std::int32_t id, const std::string& name) const
{
    std::string file = name;
    // The name goes in and the result comes out through the same string.
    ResolveGeoidModelFile(id, file, &m_folders, 0);
    return file;
}

std::string GeoidCatalogueModels::UnlistedModelCaption(std::int32_t id) const
{
    // No model (0, 1000) and the height offset are always listed.
    if (id <= 1 || id == 1000)
        return {};
    // A name from the unheld models takes precedence; the "file missing" caption is the fallback
    // for the other ids.
    if (std::string unheld = UnheldGeoidModelName(id); !unheld.empty())
        return unheld;
    return GetGeoidModelDatumName(id) + " (file missing)";
}

// Negative ids give 0 without a catalogue lookup.
std::int32_t GeoidCatalogueModels::FileDatum(std::int32_t id) const { return id < 0 ? 0 : CGeoidInfo(id).FileDatum; }

double GeoidCatalogueModels::StDev(std::int32_t id) const { return GetGeoidModelStDev(id); }

}  // namespace Zel::GeodeticTools
