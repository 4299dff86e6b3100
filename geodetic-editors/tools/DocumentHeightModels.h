#pragma once
// The height model catalogue of the editors over the document's geoid model list.
#include "geodetic-editors/tools-core/HeightModelChoices.h"

class CTamsoraDoc;

namespace Zel::GeodeticTools {

class DocumentHeightModels : public IHeightModelCatalogue {
public:
    explicit DocumentHeightModels(const CTamsoraDoc& doc) : m_doc(doc) {}
    std::vector<HeightModelEntry> GeoidModels() const override;
    std::vector<HeightModelEntry> LevelModels() const override;
    std::string ModelFile(std::int32_t id) const override;
    bool NeedsContinentalDatum(std::int32_t id) const override;
    bool NeedsWgs84Datum(std::int32_t id) const override;

private:
    const CTamsoraDoc& m_doc;
};

} // namespace Zel::GeodeticTools
