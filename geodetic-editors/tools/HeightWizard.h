#pragma once
// The height wizard: the "Chart Datum / Vertical Datum", "Mean Water Level
// Model" and "Digital Terrain Models (DTM)" pages over the template's height
// settings. Controls carry the object names "ctl_<id>".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/wizard/WizardSheet.h"
#include "document/GeodeticEditors.h"
#include "geodetic-editors/tools-core/GeoidCatalogueModels.h"
#include "geodetic-editors/tools-core/HeightWizardModel.h"

struct TemplateModel;

namespace Zel::GeodeticTools {

class HeightWizardSheet : public Controls::WizardSheet {
    Q_OBJECT
public:
    // `pageSelection`: 0 all pages, 13 vertical datum, 14 water level, 15 DTM.
    HeightWizardSheet(const TemplateModel& doc, std::int32_t pageSelection, QWidget* parent = nullptr);
    ~HeightWizardSheet() override;

    HeightWizardModel& Model() { return *m_model; }
    const TemplateModel& Document() const { return m_doc; }
    const std::string& UnitName() const { return m_unitName; }
    double MetresPerUnit() const { return m_metres; }
    // The line database dialog (tests answer it themselves).
    std::function<std::optional<std::string>(const std::string& current, const std::string& extension,
                                             const std::string& folder)>
        chooseLineDatabase;
    // The item the wizard hands back (type 13 with its height settings).
    std::unique_ptr<CItemData> TakeHeightItem() const;

private:
    const TemplateModel& m_doc;
    std::unique_ptr<GeoidCatalogueModels> m_catalogue;
    std::unique_ptr<HeightWizardModel> m_model;
    std::string m_unitName;
    double m_metres = 1.0;
};

// The document's height launcher runs this editor.
class QtHeightWizard : public Zel::Doc::IGeodeticEditors {
public:
    Zel::Doc::GeodeticEditorEnd RunHeightWizard(const EditorContext& context, std::int32_t firstPageItemType,
                                                std::unique_ptr<CItemData>& heightDatum) override;
};

}  // namespace Zel::GeodeticTools
