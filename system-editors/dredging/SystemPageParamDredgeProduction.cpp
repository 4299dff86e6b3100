#include "system-editors/dredging/SystemPageParamDredgeProduction.h"

#include <map>
#include <algorithm>
#include <span>

#include "controls/grid/GridView.h"
#include "database/codesets/ObservationTypes.h"
#include "document/BlockRecords.h"
#include "document/ComboSources.h"
#include "objects/dredging/DredgeTypes.h"
#include "system-editors/core/DredgePageRules.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

bool IsNumberRow(int kind) { return kind == 2 || kind == 6 || kind == 15; }

using Zel::Codecs::DredgeGaussianRecord;
using Zel::Codecs::DredgeProductionRecord;

QString Label(int kind, bool twoSets)
{
    static const char* const kGaussian[] = {"Gaussian Height Observation",    "Gaussian X-offset Observation",
                                            "Gaussian Y-offset Observation",  "Gaussian X-width Observation",
                                            "Gaussian Y-width Observation",   "Gaussian Rotation Observation",
                                            "Gaussian Grid Size Observation", "Gaussian Cell Size"};
    if (kind >= 8)
        return kGaussian[kind - 8];
    QString label;
    switch (kind % 4) {
    case 0: label = QString::fromStdString(GetObservationTypeName(82)); break;
    case 1: label = QString::fromStdString(GetObservationTypeName(83)); break;
    case 2: label = "Pipe Diameter [survey units]"; break;
    default: label = "Poor Mixture Valve (PMO)"; break;
    }
    if (kind >= 4)
        return label + " 2";
    return twoSets ? label + " 1" : label;
}

}  // namespace

CSystemPageParamDredgeProduction::CSystemPageParamDredgeProduction(CSystemWizSheet& sheet)
    : DredgeGridPage(SystemPage::ParamDredgeProduction, sheet,
                     "Please enter the parameters and observations that are required for the selected production "
                     "mode.",
                     true)
{
    setObjectName("dredgeProductionPage");
}

void CSystemPageParamDredgeProduction::activate()
{
    std::span<std::uint8_t> m = mainBlock();
    if (m.empty()) {
        setWizardButtons(true, false, false);
        buildGrid({});
        return;
    }
    setWizardButtons(true, DredgeTdsOn(m), !DredgeTdsOn(m));
    const std::int32_t systemId = Zel::Codecs::DredgeMainRecord::Read(m).systemId;
    const std::int32_t type = DredgeType(m);
    ensureBlock(kProductionBlock, NewProductionBlock(systemId));
    if (Zel::Dredging::IsFallPipeRovDredge(type))
        ensureBlock(kGaussianBlock, NewGaussianBlock(systemId));
    m = mainBlock();
    m_rows = DredgeProductionRows(m, !block(kGaussianBlock, kGaussianSize).empty());
    const bool twoSets = Zel::Dredging::GetDredgeDensityVelocitySensorCount(type) > 1;
    const ComboSources& doc = m_sheet.model().comboSources();
    std::map<std::int32_t, ComboList> lists;
    std::vector<ValueRow> cells;
    for (int kind : m_rows) {
        const std::int32_t obs = DredgeProductionObservationType(kind);
        if (obs && !lists.count(obs))
            lists[obs] = doc.CollectBlock65Names(obs, false);
        cells.push_back({IsNumberRow(kind) ? ValueRow::Number : ValueRow::List, Label(kind, twoSets),
                         obs ? lists[obs] : ComboList{}});
    }
    buildGrid(cells);
    const std::span<std::uint8_t> productionBytes = block(kProductionBlock, kProductionSize);
    const std::span<std::uint8_t> gaussianBlock = block(kGaussianBlock, kGaussianSize);
    DredgeProductionRecord production = DredgeProductionRecord::Read(productionBytes);
    DredgeGaussianRecord gaussian =
        !gaussianBlock.empty() ? DredgeGaussianRecord::Read(gaussianBlock) : DredgeGaussianRecord{};
    for (int r = 1; r <= static_cast<int>(m_rows.size()); ++r) {
        const int kind = m_rows[static_cast<std::size_t>(r - 1)];
        const ProductionRowField f = DredgeProductionValue(production, gaussian, kind);
        if (!IsNumberRow(kind))
            *f.integer = showChoice(r, *f.integer);
        else
            showNumber(r, QString::number(f.single ? static_cast<double>(*f.single) : *f.real, 'f', 3));
    }
    subblockfields::Put(productionBytes, production);
    if (!gaussianBlock.empty())
        subblockfields::Put(gaussianBlock, gaussian);
}

void CSystemPageParamDredgeProduction::edited(int row)
{
    const int kind = m_rows[static_cast<std::size_t>(row - 1)];
    if (!IsNumberRow(kind))
        return;
    // Only the text: the value is taken when the page stores.
    const QString text = m_grid->gridModel()->text(row, 1);
    if (text != m_shown[static_cast<std::size_t>(row)])
        if (const std::optional<double> v = number(row, 0.0))
            m_grid->gridModel()->setText(row, 1, QString::number(*v, 'f', 3));
}

bool CSystemPageParamDredgeProduction::save(bool validate)
{
    const std::span<std::uint8_t> production = block(kProductionBlock, kProductionSize);
    if (production.empty())
        return !validate;
    const std::span<std::uint8_t> gaussianBlock = block(kGaussianBlock, kGaussianSize);
    DredgeProductionRecord p = DredgeProductionRecord::Read(production);
    DredgeGaussianRecord g =
        !gaussianBlock.empty() ? DredgeGaussianRecord::Read(gaussianBlock) : DredgeGaussianRecord{};
    for (int r = 1; r <= static_cast<int>(m_rows.size()); ++r) {
        const int kind = m_rows[static_cast<std::size_t>(r - 1)];
        const ProductionRowField f = DredgeProductionValue(p, g, kind);
        if (f.block == kGaussianBlock && gaussianBlock.empty())
            continue;
        if (!IsNumberRow(kind)) {
            const std::optional<std::int32_t> data = choice(r);
            if (!data && validate) {
                refuse(r, DredgeProductionMessage(kind));
                return false;
            }
            if (data)
                *f.integer = std::max(*data, 0);
            continue;
        }
        const double stored = f.single ? static_cast<double>(*f.single) : *f.real;
        const std::optional<double> v = number(r, stored);
        if (kind == 15) {
            if (!v || *v <= 0.0 || static_cast<float>(*v) <= 0.0f) {
                refuse(r, "Please enter a cell size greater than zero");
                return false;
            }
            *f.single = static_cast<float>(*v);
        } else if (v && *v > 0.0) {
            *f.real = *v;
        } else if (validate) {
            // A pipe diameter divides the flow downstream.
            refuse(r, "Please enter a pipe diameter greater than zero");
            return false;
        }
    }
    subblockfields::Put(production, p);
    if (!gaussianBlock.empty())
        subblockfields::Put(gaussianBlock, g);
    return true;
}

Leave CSystemPageParamDredgeProduction::next()
{
    if (!save(true) || mainBlock().empty() || !DredgeTdsOn(mainBlock()))
        return Leave::stay();
    return Leave::goTo(static_cast<int>(SystemPage::ParamDredgeTDS));
}

Leave CSystemPageParamDredgeProduction::back()
{
    save(true);
    return Leave::goTo(static_cast<int>(SystemPage::ParamDredgePos));
}

bool CSystemPageParamDredgeProduction::finish() { return finishDredging(); }

}  // namespace Zel::SystemEditors
