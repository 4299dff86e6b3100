// The presets text of a driver of the catalogue: read, then every pair looked at.
#include "FuzzTarget.h"

#include "systems/drivers/DriverPresets.h"

TAMSORA_FUZZ_TARGET(driver_presets)
{
    const std::string text(TamsoraFuzz::AsText(data, size));
    std::string error;
    std::size_t total = 0;
    for (const DriverPreset& preset : ReadDriverPresets(text, &error))
        for (const auto& [id, value] : preset.values)
            total += id.size() + value.size();
    (void)total;
    return 0;
}
