#pragma once
// The dredging production page: the density, velocity, pipe diameter and
// PMO observations of each sensor set, and the Gaussian model of a
// fall-pipe ROV, in one value grid.
#include "system-editors/dredging/DredgeGridPage.h"

namespace Zel::SystemEditors {

class CSystemPageParamDredgeProduction : public DredgeGridPage {
    Q_OBJECT
public:
    explicit CSystemPageParamDredgeProduction(CSystemWizSheet& sheet);

    void activate() override;
    Zel::Controls::Leave next() override;
    Zel::Controls::Leave back() override;
    bool finish() override;
    bool save(bool validate) override;

private:
    void edited(int row) override;

    std::vector<int> m_rows;
};

}  // namespace Zel::SystemEditors
