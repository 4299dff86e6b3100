#pragma once
// The dredging status translation table of a dredging main record as the
// translation dialog shows and stores it: for the statuses 1 to 5 whether
// the dredging computer supports it and the value it uses.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::ObjectEditors {

struct StatusTranslationFields {
    std::array<std::int32_t, 5> values{1, 2, 3, 4, 5};
    std::array<bool, 5> ticked{false, false, false, false, false};
    bool AnyTicked() const;
};

// "Sailing Empty:" .. "Pumping Ashore:" for the codes 1 to 5.
const std::array<std::string, 5>& StatusLabels();

StatusTranslationFields LoadStatusTranslation(std::span<const std::uint8_t> record);
// The ticked statuses in code order; the slots after the count keep their
// contents. False, with the record unchanged, when no status is ticked.
bool StoreStatusTranslation(std::span<std::uint8_t> record, const StatusTranslationFields& fields);

}  // namespace Zel::ObjectEditors
