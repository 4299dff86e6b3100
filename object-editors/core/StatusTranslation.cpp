/*
 * Converts the status pairs of a dredging main record to one value and one tick per status, and
 * back. The fields are indexed by status code minus 1, while the record holds a packed list of
 * value and code pairs with a count.
 */
#include "object-editors/core/StatusTranslation.h"

#include <algorithm>

#include "database/codecs/DredgeSystemRecords.h"
#include "document/BlockRecords.h"
#include "objects/dredging/DredgeTypes.h"

namespace Zel::ObjectEditors {

using namespace Zel::Dredging;

bool StatusTranslationFields::AnyTicked() const
{
    return std::any_of(ticked.begin(), ticked.end(), [](bool t) { return t; });
}

const std::array<std::string, 5>& StatusLabels()
{
    static const std::array<std::string, 5> labels{
        "Sailing Empty:", "Dredging:", "Sailing Loaded:", "Dumping:", "Pumping Ashore:"};
    return labels;
}

StatusTranslationFields LoadStatusTranslation(std::span<const std::uint8_t> record)
{
    StatusTranslationFields f;
    for (std::int32_t code = 1; code <= 5; ++code) {
        f.values[static_cast<std::size_t>(code - 1)] = TranslateStatus(code, record);
        f.ticked[static_cast<std::size_t>(code - 1)] = IsStatusTranslated(code, record);
    }
    return f;
}

// The tick test comes before any edit, so an empty selection cannot clear the table. Ticked
// statuses are packed without gaps: with only 2 and 4 ticked and values 7 and 9, slot 0 holds 7
// for status 2, slot 1 holds 9 for status 4, and the count is 2.
bool StoreStatusTranslation(std::span<std::uint8_t> record, const StatusTranslationFields& fields)
{
    if (!fields.AnyTicked())
        return false;
    return subblockfields::EditIn<Codecs::DredgeMainRecord>(record, [&](Codecs::DredgeMainRecord& r) {
        std::size_t k = 0;
        for (std::size_t i = 0; i < 5; ++i) {
            if (!fields.ticked[i])
                continue;
            r.statusValues[k] = fields.values[i];
            r.statusStates[k] = static_cast<std::int32_t>(i + 1);
            ++k;
        }
        r.statusPairs = static_cast<std::int32_t>(k);
    });
}

}  // namespace Zel::ObjectEditors
