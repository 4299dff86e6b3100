#include "system-editors/core/HeightModelChecks.h"

#include <algorithm>

#include "document/BlockRecords.h"
#include "document/ItemQueries.h"
#include "foundation/settings/ProjectSettings.h"
#include "geodesy/HeightReference.h"
#include "heights/geoid/GeoidInfo.h"
#include "heights/geoid/GeoidList.h"

namespace Zel::SystemEditors {

namespace {

// The datum of a model's file (0 another or unknown, 1 continental, 2 WGS84 or
// ITRF): the document's catalogue, else the geoid model list.
int ModelFileDatum(const ItemQueries& doc, std::int32_t model)
{
    if (const int datum = doc.Catalogue().GeoidModelFileDatum(model))
        return datum;
    if (IsBuiltInGeoidModelId(model))
        return 0;
    for (const GeoidModelParameters& p : GeoidModelSourceEntries(false))
        if (p.code == model)
            return p.wgs84Ellipsoid ? 2 : p.grs80Ellipsoid ? 1 : 0;
    return 0;
}

}  // namespace

std::string HeightModelDatumRefusal(const ItemQueries& doc, std::int32_t code)
{
    const std::int32_t model = code == 999 ? 900 : code == 1999 ? 1900 : code;
    if (model <= 0 || model == 1000)
        return {};
    switch (ModelFileDatum(doc, model)) {
    case 1: return doc.HasGrs80Datum(1) ? std::string() : kContinentalModelMessage;
    case 2: return doc.HasWgs84Datum(1) ? std::string() : kWgs84ModelMessage;
    default: return {};
    }
}

void FillPageHeightReference(const ItemQueries& doc, std::span<std::uint8_t> reference, std::int32_t datumIndex,
                             std::int32_t vertical, const std::string& verticalFile, std::int32_t level,
                             const std::string& levelFile, double offset)
{
    using Reference = Zel::geo2::codecs::HeightReferenceRecord;
    if (!FillHeightReferenceRecord(reference, datumIndex, vertical, vertical >= 900 ? verticalFile : std::string(),
                                   level, level >= 1900 ? levelFile : std::string(), offset, 0.0,
                                   HeightModelCatalogue()))
        return;
    const double metresPerUnit = doc.units.GetConvToMeters();
    if (metresPerUnit > 0.0) {
        subblockfields::Rewrite<Reference>(reference, [&](Reference& r) { r.accuracy /= metresPerUnit; });
    }
}

ComboFill WithFileModelEntries(ComboFill box, bool level)
{
    const std::int32_t first = level ? 1000 : 1;
    const bool models =
        std::any_of(box.items.begin(), box.items.end(), [first](const ComboItem& item) { return item.data >= first; });
    if (models)
        return box;
    // The catalogue's "no model" entry goes.
    const std::int32_t selected = box.SelectedData(-1);
    std::erase_if(box.items, [](const ComboItem& item) { return item.data == -1; });
    if (level)
        box.items.push_back({"None", 1000});
    box.items.push_back({"Vertical Offset Model (File)", level ? 1900 : 900});
    box.selection = box.FindData(level ? 1000 : selected);
    return box;
}

GeoidModelFolders ModelFileFolders(const ItemQueries& doc)
{
    GeoidModelFolders folders;
    if (doc.projectSettings) {
        folders.projectFolder = doc.projectSettings->GetProjectFolder();
        folders.commonDataFolder = doc.projectSettings->GetDataRoot();
    }
    return folders;
}

std::string FileModelCaption(const ItemQueries& doc, std::int32_t code, const std::string& file)
{
    if (file.empty())
        return {};
    std::string path = file;
    const GeoidModelFolders folders = ModelFileFolders(doc);
    if (ResolveGeoidModelFile(code, path, &folders, 0) != 0)
        return {};
    return FormatGeoidModelCaption(code, path, false);
}

}  // namespace Zel::SystemEditors
