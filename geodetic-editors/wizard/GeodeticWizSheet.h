#pragma once
// The geodetic wizard: the program's own sheet over the wizard's working
// state (GeodeticWizardModel), with the datum, transformation, epoch, output
// datum, projection and construction grid pages. Controls carry the object
// names "ctl_<id>" so that tests can drive them.
#include <memory>

#include "controls/wizard/WizardSheet.h"
#include "geodesy/CrdSysCatalogue.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodetic-editors/core/GeodeticWizardModel.h"
#include "geodetic-editors/core/ShiftPageRules.h"

namespace Zel::GeodeticEditors {

// The program settings the wizard reads and writes.
struct GeodeticSheetSettings {
    ShiftSettings shift;
    std::int32_t resolutionGeo = 3;
    bool mixedPosHeight = true;
    bool unitEditable = true;  // no recorded observation events
};

class GeodeticWizSheet : public Controls::WizardSheet {
    Q_OBJECT
public:
    GeodeticWizSheet(const CItemDataArray& items, GeodeticWizardEnvironment environment,
                     GeodeticSheetSettings settings, QWidget* parent = nullptr);
    ~GeodeticWizSheet() override;

    GeodeticWizardModel& model() { return m_model; }
    GeodeticSheetSettings& settings() { return m_settings; }
    CShiftList& shiftCatalogue() { return m_shifts; }
    const CSpheroidList& spheroids() const { return m_spheroids; }
    const CDatumList& datumCatalogue() const { return m_datums; }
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
