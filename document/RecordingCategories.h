#pragma once
// The key texts by which a driver's settings switch recordings on.
#include <string>
#include <vector>

struct RecordingCategories {
    static constexpr const char* kNames[] = {
        "RAW_BATHY",       "RAW_SNIP",      "RAW_WCD",         "MIN_SNIP_WINDOW",
        "MAX_SNIP_WINDOW", "SYSTEM",        "PROCESSING_TOOL", "PROCESSING_TOOL_OPTION",
        "MANUAL",          "SYNC_RECORDING"};
    // All ten in order.
    static const std::vector<std::string>& All();
    // The nine without "SYNC_RECORDING".
    static const std::vector<std::string>& WithoutSync();
    // "RAW_BATHY", "RAW_SNIP", "MIN_SNIP_WINDOW", "MAX_SNIP_WINDOW".
    static const std::vector<std::string>& Raw();
};
