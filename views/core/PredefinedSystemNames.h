#pragma once
// The report's and the pane's view of the predefined coordinate systems:
// the shipped state-plane (kind 1) and predefined (kind 2) catalogues.
#include <memory>

#include "views/core/PropertySheet.h"

class CPreDefCrdSys;

namespace Zel::Views {

class PredefinedSystemNames : public IPredefinedSystems {
public:
    // Either catalogue may be null (its systems stay unnamed).
    PredefinedSystemNames(const CPreDefCrdSys* statePlane, const CPreDefCrdSys* predefined)
        : m_statePlane(statePlane), m_predefined(predefined)
    {
    }
    std::optional<PredefinedSystemEntry> Find(std::int32_t kind, std::int32_t number) const override;

private:
    const CPreDefCrdSys* m_statePlane;
    const CPreDefCrdSys* m_predefined;
};

// The shipped catalogues, read now; a catalogue that cannot be read names nothing.
std::unique_ptr<IPredefinedSystems> ShippedPredefinedSystems();

}  // namespace Zel::Views
