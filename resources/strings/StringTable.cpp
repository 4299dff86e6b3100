#include "resources/strings/StringTable.h"

#include <algorithm>

namespace Zel::Strings {

namespace {

// Sorted by id. Add new texts in id order.
constexpr Entry kEnglish[] = {
    // Item names of the document.
    {1008, "Survey"},
    {1010, "General"},
    {1011, "Geodetic"},
    {1012, "Offset Convention"},
    {1013, "Fixed Node"},
    {1014, "Variable Node"},
    {1016, "Projection"},
    {1017, "Datum Shift"},
    {1027, "UTC to GPS Correction"},
    {1029, "Link"},
    {1044, "Local Construction Grid"},
    {1082, "Survey Unit Definition"},
    {1083, "Sound Velocity Profile"},
    {1094, "Fixed Location"},
    {1096, "Auxiliary Systems"},
    {1107, "Undefined"},
    {1159, "Predefined"},
    {1160, "Chart Datum / Vertical Datum"},
    {1161, "Mean Water Level Model"},
    {1162, "Digital Terrain Models"},
    {1165, "Datums"},
    {1166, "Heights"},
    {1167, "Projections"},
    {1208, "Not found"},
    {1209, "Found"},
    {1220, "Ship's axis"},
    {3029, "Channel %d"},
    // Filter component masks 0 to 14 and 15.
    {20000, "No Components"},
    {20001, "Component 1"},
    {20002, "Component 2"},
    {20003, "Components 1, 2"},
    {20004, "Component 3"},
    {20005, "Components 1, 3"},
    {20006, "Components 2, 3"},
    {20007, "Components 1, 2, 3"},
    {20008, "Component 4"},
    {20009, "Components 1, 4"},
    {20010, "Components 2, 4"},
    {20011, "Components 1, 2, 4"},
    {20012, "Components 3, 4"},
    {20013, "Components 1, 3, 4"},
    {20014, "Components 2, 3, 4"},
    {20016, "All Components"},
    // Filter levels 4, 3, 2, 1, 0.
    {20060, "Very Coarse"},
    {20061, "Coarse"},
    {20063, "Medium"},
    {20065, "Fine"},
    {20066, "Very Fine"},
    // Tide strategies and resource codes.
    {20082, "Disabled"},
    {20100, "Tide Gauge"},
    {20101, "Tide File"},
    {20115, "Mean Water Level Model"},
    {20151, "None"},
    {20154, "Unknown"},
    {20157, "Automatic"},
    {20461, "No Strategy"},
    {20464, "Closest Tide Gauge"},
    {20465, "Computed Tide"},
    {20466, "Code 2"},
    {20467, "Code 3"},
    {20468, "Code 4"},
    {20469, "Code 5"},
    {20470, "Code 6"},
    {20471, "Code 7"},
    {20472, "Code 8"},
    {20473, "Code 9"},
    {20474, "Code 10"},
    {20482, "Code 12"},
    {20484, "Code 11"},
    // Document texts.
    {42213, "Second Datum"},
    {42236, "Survey Datum"},
    {42487, "No quality info recorded"},
    {42488, "Standard deviation"},
    {42489, "Signal/noise ratio"},
    {42490, "Subjective scale"},
    {42491, "System specific"},
    {42697, "N/A"},
    {42718, "Not Available"},
    {42721, "Not Used"},
    {42722, "Object"},
    {42753, "Read-Only"},
    {42794, "System"},
    {42806, "Undefined"},
};

constexpr bool IsSorted(std::span<const Entry> table)
{
    for (std::size_t i = 1; i < table.size(); ++i)
        if (table[i - 1].id >= table[i].id)
            return false;
    return true;
}
static_assert(IsSorted(kEnglish), "string table ids must be unique and ascending");

const Entry* Find(std::span<const Entry> table, std::int32_t id)
{
    auto it = std::lower_bound(table.begin(), table.end(), id,
                               [](const Entry& e, std::int32_t value) { return e.id < value; });
    return it != table.end() && it->id == id ? &*it : nullptr;
}

} // namespace

std::span<const Entry> Table(Language language)
{
    if (language == Language::English)
        return kEnglish;
    return {};
}

std::string GetString(std::int32_t id, Language language)
{
    const Entry* e = Find(Table(language), id);
    if (!e && language != Language::English)
        e = Find(Table(Language::English), id);
    return e ? e->text : std::string();
}

bool HasString(std::int32_t id, Language language)
{
    return Find(Table(language), id) || Find(Table(Language::English), id);
}

} // namespace Zel::Strings

std::string ZRES_GetString(std::int32_t id) { return Zel::Strings::GetString(id); }
