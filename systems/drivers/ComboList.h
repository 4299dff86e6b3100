#pragma once
// The content of a combo box as the core fills it: display texts with their
// item data, in order. The user interface copies it into its control.
#include <cstdint>
#include <string>
#include <vector>

struct ComboItem {
    std::string text;
    std::int32_t data = 0;

    bool operator==(const ComboItem&) const = default;
};

using ComboList = std::vector<ComboItem>;
