#include "geodetic-editors/tools/DocumentHeightModels.h"

#include "document/TamsoraDoc.h"

namespace Zel::GeodeticTools {

namespace {

// The document's list; the built-in models while its catalogue lists none.
std::vector<HeightModelEntry> Entries(const ComboFill& box, std::vector<HeightModelEntry> builtIn)
{
    std::vector<HeightModelEntry> entries;
    for (const ComboItem& item : box.items)
        if (item.data >= 0)
            entries.push_back({item.data, item.text});
    return entries.empty() ? builtIn : entries;
}

} // namespace

std::vector<HeightModelEntry> DocumentHeightModels::GeoidModels() const
{
    return Entries(m_doc.ResetAndFillGeoidModelCombo(0, true), BuiltInHeightModels().GeoidModels());
}

std::vector<HeightModelEntry> DocumentHeightModels::LevelModels() const
{
    return Entries(m_doc.ResetAndFillLevelModelCombo(0, true), BuiltInHeightModels().LevelModels());
}

std::string DocumentHeightModels::ModelFile(std::int32_t id) const
{
    std::string file;
    return m_doc.Catalogue().GeoidModelFileIsValid(id, file) ? file : std::string();
}

bool DocumentHeightModels::NeedsContinentalDatum(std::int32_t id) const
{
    return m_doc.Catalogue().GeoidModelFileDatum(StoredModelId(id)) == 1;
}

bool DocumentHeightModels::NeedsWgs84Datum(std::int32_t id) const
{
    return m_doc.Catalogue().GeoidModelFileDatum(StoredModelId(id)) == 2;
}

} // namespace Zel::GeodeticTools
