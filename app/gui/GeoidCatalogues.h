#pragma once
// The geoid model list of heights/geoid as the program's catalogues: the
// document's geodetic texts (model names, lists, file checks and file datums)
// and the classic geodesy's height-model catalogue (files, datums, accuracies).
#include <memory>

#include "document/GeodeticCatalogueTexts.h"
#include "geodesy/HeightReference.h"

struct TemplateModel;

namespace Zel::App {

class GeoidListCatalogueTexts final : public MinimalGeodeticCatalogueTexts {
public:
    std::string GeoidModelName(std::int32_t modelId, bool datumName) const override;
    // `listOption` above 1 keeps that model only (with the fixed entries); 0, 1 or below list every usable model.
    ComboList GeoidModels(std::int32_t firstId, int listOption, bool datumName) const override;
    // An empty name is the model's own file; a found file is rewritten to its full path.
    bool GeoidModelFileIsValid(std::int32_t modelId, std::string& fileName) const override;
    int GeoidModelFileDatum(std::int32_t modelId) const override;
    // A published transformation (of the shipped shift catalogue) by its EPSG name and code.
    std::string ShiftModelAnnotation(const std::uint8_t* shift) const override;
};

class GeoidListHeightModels final : public IHeightModelCatalogue {
public:
    std::string File(std::int32_t id) const override;
    std::int32_t FileDatum(std::int32_t id) const override;
    double Accuracy(std::int32_t id) const override;
    std::string DatumName(std::int32_t id) const override;
    std::string ShortName(std::int32_t id) const override;
    bool FileIsValid(std::int32_t id, std::string& message) const override;
};

// Sets both catalogues: the document's texts and the geodesy's height models.
void InstallGeoidCatalogues(TemplateModel& doc);

}  // namespace Zel::App
