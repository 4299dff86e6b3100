#pragma once
// What the document's text builders and geodetic lists ask of the classic
// geodesy catalogues and the geoid model list: names, model annotations and
// model file checks. The minimal implementation knows no models and only the
// projection type names listed in it; the catalogues replace it when loaded.
#include <cstdint>
#include <string>

#include "systems/drivers/ComboList.h"

class IGeodeticCatalogueTexts {
public:
    virtual ~IGeodeticCatalogueTexts() = default;

    // Display name of a projection type code; empty when unknown.
    virtual std::string ProjectionTypeName(std::int32_t type) const = 0;
    // Annotation of a datum, projection or shift model (model code, method code); may be empty.
    virtual std::string ModelAnnotation(std::int32_t modelCode, std::int32_t methodCode) const = 0;
    // Model annotation of a datum shift record (206), shown in angle brackets;
    // empty when the shift's method needs none.
    virtual std::string ShiftModelAnnotation(const std::uint8_t* shift) const = 0;
    // The datum name (flag set) or short name of a geoid or level model; empty when unknown.
    virtual std::string GeoidModelName(std::int32_t modelId, bool datumName) const = 0;
    // The models of the list from `firstId` (0 geoid models, 1000 level
    // models) for a list option: text as above, data the model id.
    virtual ComboList GeoidModels(std::int32_t firstId, int listOption, bool datumName) const = 0;
    // The entry the list shows when it holds no model.
    virtual std::string NoModelText(bool datumName) const = 0;
    // The model's file check; it may rewrite the file name. True when found.
    virtual bool GeoidModelFileIsValid(std::int32_t modelId, std::string& fileName) const = 0;
    // The datum a model's file is defined on: 0 another or unknown, 1 a
    // continental datum, 2 WGS84 or an ITRF datum.
    virtual int GeoidModelFileDatum(std::int32_t /*modelId*/) const { return 0; }
};

class MinimalGeodeticCatalogueTexts : public IGeodeticCatalogueTexts {
public:
    std::string ProjectionTypeName(std::int32_t type) const override;
    std::string ModelAnnotation(std::int32_t modelCode, std::int32_t methodCode) const override;
    std::string ShiftModelAnnotation(const std::uint8_t* shift) const override;
    std::string GeoidModelName(std::int32_t modelId, bool datumName) const override;
    ComboList GeoidModels(std::int32_t firstId, int listOption, bool datumName) const override;
    std::string NoModelText(bool datumName) const override;
    // True when the named file exists.
    bool GeoidModelFileIsValid(std::int32_t modelId, std::string& fileName) const override;
};
