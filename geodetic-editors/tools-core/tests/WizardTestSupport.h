#pragma once
// Shared by the tests that take the geodetic wizard's copies to the test tool: a template of
// one unit item, the header records of the wizard's items, and a height sampler without models.
#include <optional>
#include <string>

#include "database/codecs/GeodeticRecords.h"
#include "database/items/ItemData.h"
#include "database/records/HdrList.h"
#include "database/records/ItemRecord.h"
#include "geodetic-editors/core/GeodeticWizardModel.h"
#include "geodetic-editors/tools-core/ClassicTestPointSetup.h"

namespace wizardtest {

// A template holding its unit item alone.
inline CItemDataArray UnitTemplate(const std::string& name, double metresPerUnit)
{
    CItemDataArray items;
    CItemData unit(typeUnitConvention);
    const auto u = Zel::geo2::codecs::UnitConventionRecord{name, metresPerUnit}.ToImage();
    unit.AddBlock(Zel::geo2::codecs::blockUnitConvention, u.data(), static_cast<std::int32_t>(u.size()));
    sItemData out;
    unit.DetachRecord(out);
    items.push_back(out);
    return items;
}

// The header records the test tool reads: every block of the wizard's items.
inline CHdrList HeaderOf(const Zel::GeodeticEditors::GeodeticWizardModel& sheet)
{
    CHdrList header;
    const auto add = [&](const CItemData& item) {
        if (const auto& blocks = item.Record().blocks)
            for (const sP2Block& b : *blocks)
                header.AddEntry(b.type, b.length, b.Data(), b.link);
    };
    add(sheet.unitItem);
    for (const auto& d : sheet.datums)
        add(*d);
    for (const auto& s : sheet.shifts)
        add(*s);
    add(sheet.projectionItem);
    add(sheet.heightItem);
    return header;
}

class NoSamples final : public Zel::GeodeticTools::IHeightModelSampler {
public:
    std::optional<double> Sample(const std::string&, double, double) override { return std::nullopt; }
};

}  // namespace wizardtest
