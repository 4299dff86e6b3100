/*
 * Builds the geoid and level model lists with the stored model selected, and checks a chosen model
 * against the datums at hand. Both lists go through Build, which differs between them only in the
 * picked-file ids it is given. A picked file has two ids, one stored and one for its list entry,
 * and StoredModelId leads from the second back to the first. The catalogue supplies the models,
 * resolves file names and captions models its lists leave out.
 */
#include "geodetic-editors/tools-core/HeightModelChoices.h"

#include <algorithm>

namespace Zel::GeodeticTools {

namespace {

// The caption of the picked-file model up to and with its first " - " (none when it
// does not occur after the first character), then the file's name.
std::string PickedFileCaption(const std::vector<HeightModelEntry>& entries, std::int32_t picked,
                              const std::string& fileName)
{
    for (const HeightModelEntry& e : entries)
        if (e.id == picked) {
            const std::size_t dash = e.caption.find(" - ");
            // Adding 3 keeps the separator itself: "Model - File" with a.gtx becomes "Model -
            // a.gtx". The built-in caption has no " - ", so there the file name stands alone.
            if (dash != std::string::npos && dash > 0)
                return e.caption.substr(0, dash + 3) + fileName;
        }
    return fileName;
}

// Three outcomes for the stored id: a picked file gets its own entry, a listed model is selected,
// and an unlisted one is inserted if the catalogue has a caption for it. Otherwise `selected`
// stays -1.
HeightModelList Build(const IHeightModelCatalogue& catalogue, std::vector<HeightModelEntry> entries,
                      std::int32_t storedId, const std::string& file, std::int32_t picked, std::int32_t pickedEntry)
{
    HeightModelList list;
    list.entries = std::move(entries);
    // An entry id is treated like the stored id, so 999 and 900 lead to the same list.
    std::int32_t wanted = storedId == pickedEntry ? picked : storedId;
    if (wanted >= picked) {
        const std::string name = FileNameOfPath(file);
        // An empty path, or one ending in a separator, has no name; the wanted id then stays and
        // can match the catalogue's own picked-file model.
        if (!name.empty()) {
            list.pickedFile = catalogue.ResolvePickedFile(picked, name);
            list.entries.push_back(
                {pickedEntry, PickedFileCaption(list.entries, picked, FileNameOfPath(list.pickedFile))});
            wanted = pickedEntry;
        }
    }
    // The search runs on to the end, so with duplicate ids the last one is selected.
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (list.entries[i].id == wanted)
            list.selected = static_cast<int>(i);
    if (list.selected < 0 && wanted < picked) {
        std::string caption = catalogue.UnlistedModelCaption(wanted);
        if (!caption.empty()) {
            const auto at = std::find_if(list.entries.begin(), list.entries.end(),
                                         [&](const HeightModelEntry& e) { return e.id >= picked; });
            // The index is taken before the insertion, which invalidates the iterator. For ids 0,
            // 1, 900 and a stored 42 it is 2, and the list becomes 0, 1, 42, 900 with 42 selected.
            list.selected = static_cast<int>(at - list.entries.begin());
            list.entries.insert(at, {wanted, std::move(caption)});
        }
    }
    return list;
}

}  // namespace

std::vector<HeightModelEntry> BuiltInHeightModels::GeoidModels() const
{
    return {{0, "Survey Datum"}, {1, "Height Offset"}, {kPickedGeoidFile, "Vertical Offset Model (File)"}};
}

std::vector<HeightModelEntry> BuiltInHeightModels::LevelModels() const
{
    return {{1000, "None"}, {kPickedLevelFile, "Vertical Offset Model (File)"}};
}

HeightModelList GeoidModelList(const IHeightModelCatalogue& catalogue, std::int32_t storedId, const std::string& file,
                               const std::string& caption0)
{
    std::vector<HeightModelEntry> entries = catalogue.GeoidModels();
    if (!caption0.empty())
        for (HeightModelEntry& e : entries)
            if (e.id == 0)
                e.caption = caption0;
    return Build(catalogue, std::move(entries), storedId, file, kPickedGeoidFile, kPickedGeoidEntry);
}

HeightModelList LevelModelList(const IHeightModelCatalogue& catalogue, std::int32_t storedId, const std::string& file)
{
    return Build(catalogue, catalogue.LevelModels(), storedId, file, kPickedLevelFile, kPickedLevelEntry);
}

void ResolvePickedFile(const IHeightModelCatalogue& catalogue, std::int32_t id, std::string& file, std::int32_t picked)
{
    // Catalogue models and empty paths are left alone; entry id 999 passes as 900.
    if (StoredModelId(id) < picked || file.empty())
        return;
    const std::string name = FileNameOfPath(file);
    std::string resolved = catalogue.ResolvePickedFile(picked, name);
    // Getting the bare name back means it was not found, so the old path with its folder survives.
    // A found path is cut to 260 characters.
    if (resolved != name && !resolved.empty())
        file = resolved.substr(0, 260);
}

std::int32_t StoredModelId(std::int32_t listId)
{
    return listId == kPickedGeoidEntry ? kPickedGeoidFile : listId == kPickedLevelEntry ? kPickedLevelFile : listId;
}

std::string FileNameOfPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

// 1 the model needs a continental datum the template lacks, 2 a WGS 84 or ITRF one, 0 it fits.
int MissingModelDatum(const IHeightModelCatalogue& catalogue, std::int32_t listId, bool hasContinentalDatum,
                      bool hasWgs84Datum)
{
    const std::int32_t id = StoredModelId(listId);
    // The continental check comes first, so a model that lacks both datums reports 1.
    if (catalogue.NeedsContinentalDatum(id) && !hasContinentalDatum)
        return 1;
    if (catalogue.NeedsWgs84Datum(id) && !hasWgs84Datum)
        return 2;
    return 0;
}

}  // namespace

std::string ModelDatumProblem(const IHeightModelCatalogue& catalogue, std::int32_t listId, bool hasContinentalDatum,
                              bool hasWgs84Datum)
{
    const int missing = MissingModelDatum(catalogue, listId, hasContinentalDatum, hasWgs84Datum);
    return missing == 1 ? kModelNeedsContinentalDatum : missing == 2 ? kModelNeedsWgs84Datum : "";
}

std::string ModelDatumQuestion(const IHeightModelCatalogue& catalogue, std::int32_t listId, bool hasContinentalDatum,
                               bool hasWgs84Datum)
{
    const int missing = MissingModelDatum(catalogue, listId, hasContinentalDatum, hasWgs84Datum);
    return missing == 1 ? kModelAsksContinentalDatum : missing == 2 ? kModelAsksWgs84Datum : "";
}

}  // namespace Zel::GeodeticTools
