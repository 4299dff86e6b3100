#pragma once
// The model lists of the height editors: the usable geoid models (first
// list) and height-level models (second list) with the entry of a picked
// model file, and the checks of a model against the template's datums. The
// catalogue behind them is an interface: the built-in one knows only the
// models every template has (none, a height offset, a picked file).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zel::GeodeticTools {

struct HeightModelEntry {
    std::int32_t id = 0;
    std::string caption;
    bool operator==(const HeightModelEntry&) const = default;
};

class IHeightModelCatalogue {
public:
    virtual ~IHeightModelCatalogue() = default;
    // Geoid models from id 0 (heights on the datum), level models from 1000 (none), in list order.
    virtual std::vector<HeightModelEntry> GeoidModels() const = 0;
    virtual std::vector<HeightModelEntry> LevelModels() const = 0;
    // The model's own file (empty when it has none).
    virtual std::string ModelFile(std::int32_t id) const = 0;
    // The model is defined on a continental datum (GRS 1980), or on WGS 84 or an ITRF datum.
    virtual bool NeedsContinentalDatum(std::int32_t id) const = 0;
    virtual bool NeedsWgs84Datum(std::int32_t id) const = 0;
    // The full path of a picked model file's name (the name itself when it is not found).
    virtual std::string ResolvePickedFile(std::int32_t /*id*/, const std::string& name) const { return name; }
    // The caption of a template's model the lists leave out (its file missing, or not in
    // the catalogue), so that it stays chosen; empty when it is not shown.
    virtual std::string UnlistedModelCaption(std::int32_t /*id*/) const { return {}; }
};

// The built-in models: 0 heights on the datum, 1 a height offset, 900 a
// picked file; 1000 no level model, 1900 a picked file.
class BuiltInHeightModels : public IHeightModelCatalogue {
public:
    std::vector<HeightModelEntry> GeoidModels() const override;
    std::vector<HeightModelEntry> LevelModels() const override;
    std::string ModelFile(std::int32_t) const override { return {}; }
    bool NeedsContinentalDatum(std::int32_t) const override { return false; }
    bool NeedsWgs84Datum(std::int32_t) const override { return false; }
};

inline constexpr std::int32_t kPickedGeoidFile = 900, kPickedGeoidEntry = 999;
inline constexpr std::int32_t kPickedLevelFile = 1900, kPickedLevelEntry = 1999;

struct HeightModelList {
    std::vector<HeightModelEntry> entries;
    int selected = -1;       // none
    std::string pickedFile;  // the picked file of the stored id, resolved; empty when none
};

// A model list with the stored id selected. A stored picked-file id (900, 1900)
// with a file name adds an entry of the file (999, 1999; captioned by the part of
// the model's caption up to its " - " and the file's name; the name is resolved
// by the catalogue into `pickedFile`) and selects it; with
// no file the catalogue's own entry is selected. A stored catalogue model the list
// leaves out is added before the picked-file entry with the catalogue's unlisted
// caption and selected, when the catalogue gives one. `caption0` (when not empty)
// names the entry of model 0.
HeightModelList GeoidModelList(const IHeightModelCatalogue& catalogue, std::int32_t storedId, const std::string& file,
                               const std::string& caption0 = {});
HeightModelList LevelModelList(const IHeightModelCatalogue& catalogue, std::int32_t storedId, const std::string& file);
// A stored picked-file id's file replaced by the catalogue's resolution of its
// name when that finds it; kept otherwise.
void ResolvePickedFile(const IHeightModelCatalogue& catalogue, std::int32_t id, std::string& file, std::int32_t picked);
// 999 is stored as 900, 1999 as 1900.
std::int32_t StoredModelId(std::int32_t listId);
// The file's name with either separator.
std::string FileNameOfPath(const std::string& path);

// The messages of the model checks.
inline constexpr const char* kModelNeedsContinentalDatum =
    "Selected MWL or geoid model is defined on a continental datum.\nIt is advised to define such a datum (e.g. "
    "ETRS89, NAD83, GDA94).";
inline constexpr const char* kModelNeedsWgs84Datum =
    "Selected MWL or geoid model is defined on WGS84 or an ITRF datum.\nIt is advised to define the WGS84 datum or "
    "an ITRF datum.";
// The questions the datum page asks instead.
inline constexpr const char* kModelAsksContinentalDatum =
    "Selected MWL or geoid model is defined on a continental datum.\nDo you want to define such a datum (e.g. "
    "ETRS89, NAD83, GDA94)?";
inline constexpr const char* kModelAsksWgs84Datum =
    "Selected MWL or geoid model is defined on WGS84 or an ITRF datum.\nDo you want to define the WGS84 datum or an "
    "ITRF datum?";
// The question a model raises against the datums (continental first), empty when it fits.
std::string ModelDatumQuestion(const IHeightModelCatalogue& catalogue, std::int32_t listId, bool hasContinentalDatum,
                               bool hasWgs84Datum);
// The message a model gives against the datums (continental first), empty when it fits.
std::string ModelDatumProblem(const IHeightModelCatalogue& catalogue, std::int32_t listId, bool hasContinentalDatum,
                              bool hasWgs84Datum);

}  // namespace Zel::GeodeticTools
