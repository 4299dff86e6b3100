#pragma once
// Presets of a system's advanced settings: <Presets><Preset Name="..."><ID Name="..." Value="..."/>...
#include <string>
#include <utility>
#include <vector>

struct NamedStringPairList {
    std::string name;
    std::vector<std::pair<std::string, std::string>> pairs;
};

// Appends one list per named preset, in document order (the output is not
// cleared). Malformed text gives fewer or no presets.
void ReadPresets(std::vector<NamedStringPairList>& presets, const std::string& xml);
