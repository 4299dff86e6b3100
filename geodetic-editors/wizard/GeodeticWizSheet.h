#pragma once
// The geodetic wizard: the program's own sheet over the wizard's working
// state (GeodeticWizardModel), with the datum, transformation, epoch, output
// datum, projection and construction grid pages. Controls carry object names
// so that tests can drive them.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/wizard/WizardSheet.h"
#include "geodesy/CrdSysCatalogue.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodetic-editors/core/GeodeticWizardModel.h"
#include "geodetic-editors/core/ShiftPageRules.h"
#include "geodetic-editors/tools-core/HeightModelChoices.h"

namespace Zel::GeodeticEditors {

// The program settings the wizard reads and writes.
struct GeodeticSheetSettings {
    ShiftSettings shift;
    std::int32_t resolutionGeo = 3;
    bool mixedPosHeight = true;
    bool unitEditable = true;  // no recorded observation events
    // The height models of the model lists (the built-in ones when none).
    std::shared_ptr<const GeodeticTools::IHeightModelCatalogue> heightModels;
    // The line database dialog of picked model files and what it lists.
    std::string geoidFileExt = "zgfvom";
    std::string geoidFolder;
    std::function<std::optional<std::string>(const std::string& current, const std::string& extension,
                                             const std::string& folder)>
        chooseLineDatabase;
};

class GeodeticWizSheet : public Controls::WizardSheet {
    Q_OBJECT
public:
    GeodeticWizSheet(const CItemDataArray& items, GeodeticWizardEnvironment environment, GeodeticSheetSettings settings,
                     QWidget* parent = nullptr);
    ~GeodeticWizSheet() override;

    GeodeticWizardModel& model() { return m_model; }
    GeodeticSheetSettings& settings() { return m_settings; }
    CShiftList& shiftCatalogue() { return m_shifts; }
    const CSpheroidList& spheroids() const { return m_spheroids; }
    const CDatumList& datumCatalogue() const { return m_datums; }
    const GeodeticTools::IHeightModelCatalogue& heightModels() const { return *m_settings.heightModels; }
    // The coordinate-system catalogues, loaded when first asked for.
    CPreDefined& predefined();
    CStatePlane& statePlane();

    // Shows the model's page order.
    void applyPageSequence();

private:
    GeodeticWizardModel m_model;
    GeodeticSheetSettings m_settings;
    CShiftList m_shifts;
    CSpheroidList m_spheroids;
    CDatumList m_datums;
    std::unique_ptr<CPreDefined> m_predefined;
    std::unique_ptr<CStatePlane> m_statePlane;
};

}  // namespace Zel::GeodeticEditors
