/*
 * Turns a catalogue kind and a system number into a name and EPSG code. ShippedSystems loads both
 * catalogues once in its constructor and passes each Find to PredefinedSystemNames, which only
 * borrows them.
 */
#include "views/core/PredefinedSystemNames.h"

#include "geodesy/CrdSysCatalogue.h"

namespace Zel::Views {

std::optional<PredefinedSystemEntry> PredefinedSystemNames::Find(std::int32_t kind, std::int32_t number) const
{
    // Kind 1 or 2 selects a catalogue; any other kind, or a catalogue that is null, ends in
    // nullopt just like an unknown number.
    const CPreDefCrdSys* catalogue = kind == 1 ? m_statePlane : kind == 2 ? m_predefined : nullptr;
    const CCrdSysInfo* system = catalogue ? catalogue->FindCrdSys(number) : nullptr;
    if (!system)
        return std::nullopt;
    return PredefinedSystemEntry{system->name, 0, system->epsgCode};
}

namespace {

// Owns the catalogues it names.
class ShippedSystems : public IPredefinedSystems {
public:
    ShippedSystems()
    {
        const bool statePlane = m_statePlane.LoadFromFile();
        const bool predefined = m_predefined.LoadFromFile();
        // A catalogue that failed to load is passed as null, so Find skips it.
        m_names = std::make_unique<PredefinedSystemNames>(statePlane ? &m_statePlane : nullptr,
                                                          predefined ? &m_predefined : nullptr);
    }
    std::optional<PredefinedSystemEntry> Find(std::int32_t kind, std::int32_t number) const override
    {
        return m_names->Find(kind, number);
    }

private:
    CStatePlane m_statePlane;
    CPreDefined m_predefined;
    // Declared after the catalogues it points to, so it is destroyed before them.
    std::unique_ptr<PredefinedSystemNames> m_names;
};

}  // namespace

std::unique_ptr<IPredefinedSystems> ShippedPredefinedSystems() { return std::make_unique<ShippedSystems>(); }

}  // namespace Zel::Views
