// The presets reader: any text as presets XML.
#include "FuzzTarget.h"

#include <string>

#include "geodesy/Presets.h"

TAMSORA_FUZZ_TARGET(classic_presets)
{
    std::vector<NamedStringPairList> presets;
    ReadPresets(presets, std::string(reinterpret_cast<const char*>(data), size));
    for (const NamedStringPairList& p : presets)
        if (p.name.empty())
            __builtin_trap();
    return 0;
}
