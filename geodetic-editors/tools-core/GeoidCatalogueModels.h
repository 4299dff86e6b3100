#pragma once
// The height models of the geoid model catalogue: the usable geoid and level
// models with their datum-name captions, their own files, file datums and
// standard deviations, and picked model files resolved in the geoid folders.
#include "geodetic-editors/tools-core/HeightModelChoices.h"
#include "geodetic-editors/tools-core/HeightWizardModel.h"
#include <optional>

#include "heights/geoid/GeoidFiles.h"

namespace Zel::GeodeticTools {

class GeoidCatalogueModels : public IHeightModelCatalogue, public HeightModelFacts {
public:
    // `folders`: where picked files are looked for besides the data folders (the defaults when none).
    explicit GeoidCatalogueModels(std::optional<GeoidModelFolders> folders = std::nullopt);

    std::vector<HeightModelEntry> GeoidModels() const override;
    std::vector<HeightModelEntry> LevelModels() const override;
    std::string ModelFile(std::int32_t id) const override;
    bool NeedsContinentalDatum(std::int32_t id) const override;
    bool NeedsWgs84Datum(std::int32_t id) const override;
    std::string ResolvePickedFile(std::int32_t id, const std::string& name) const override;
    std::string UnlistedModelCaption(std::int32_t id) const override;

    std::int32_t FileDatum(std::int32_t id) const override;
    double StDev(std::int32_t id) const override;
    std::string OwnFile(std::int32_t id) const override { return ModelFile(id); }

private:
    GeoidModelFolders m_folders;
};

}  // namespace Zel::GeodeticTools
