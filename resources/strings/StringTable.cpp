/*
 * Holds the English texts in one constant table and finds them by binary search on the id.
 * GetString and HasString share the same path: Table picks the language's entries, Find searches
 * them, and an id that is missing there is looked for again in the English table. The search
 * depends on ids in strictly ascending order, which is checked when the program is built. Nothing
 * is changed at run time, so the lookups share no state that could vary between calls.
 */
#include "resources/strings/StringTable.h"

#include <algorithm>

namespace Zel::Strings {

namespace {

// Sorted by id. Add new texts in id order.
constexpr Entry kEnglish[] = {
    // Item names of the document.
    {129, "Equipment Space"},
    {132, "Contact Support"},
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
    {1706, "The following problems were detected with the setup:\r\n\r\n"},
    {1707, "Do you want to fix this now?\r\n\r\nSelect Yes to fix the problem now or\r\nSelect No to ignore and quit "
           "the program\r\n\r\nFor more information please visit: "},
    {2198, "You are about to add a new object to the database\nDo you wish to proceed?"},
    {2249, "You are about to add a new node to the database\nDo you wish to proceed?"},
    {2251, "Observations (as defined in Drevalt) will be added for this system"},
    {2272, "Current settings have been changed\nDo you want to save the changes?"},
    // Related systems.
    {2278, "Modifications [%s] were made to the system.\n\nThese changes will be applied to all related "
           "systems\n\nRelated systems are:\n%s"},
    {2279, "Modifications [%s] were made to the system.\n\nDo you want to apply the changes to the related "
           "systems?\n\nRelated systems are:\n%s"},
    {2291, "A difference was detected in the Vertical Models as found in: \n\n1: the Vertical Datum of the Project: "
           "\t%s \n2: the Mean Water Level Model in: \t%s \n\n"},
    {2292, "Do you want to set the Mean Water Level Model (MWLM) to the Vertical Datum of the Project? \n"},
    {2293, "\nSelect Yes to change the MWLM.\nSelect No to keep the current MWLM.\n"},
    {2294, "You can change the Mean Water Level Model (MWLM) after unlocking this database. \n"},
    {3029, "Channel %d"},
    {3038, "The driver you just added can also decode the following related system:\n\nSelect the system and add to "
           "continue or just press close to stop."},
    {3039, "The driver you just added can also decode the following related systems:\n\nSelect a system and add to "
           "continue or just press close to stop."},
    {3042, "I/O Parameters"},
    {3043, "Update Rate"},
    {3044, "Latency"},
    {3051, "Port Number"},
    {3052, "3rd Party Time tag"},
    {3053, "Filter on source IP"},
    // Filter component masks 0 to 14 and 15.
    {6611, "The database contains raw data, however the \"save as\" function will only save to a template database. Do "
           "you want to continue?"},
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
    {42287, "Could not export settings to XML file\n\n[%s]"},
    {42294,
     "Encountered error while opening DRIVERS.IO.json file\n\nPossible cause: syntax mistake\n\nPlease contact ZEL"},
    {42341, "Database format needs to be upgraded to a new version in order to support new features.\n\nInfo: Database "
            "will be backed up in \\Database\\Backup.\n\nWarning: Upgraded databases cannot be used with older Velmo "
            "versions.\n\nSelect Yes to upgrade and continue.\nSelect No to stop and return back to the Console."},
    {42344, "Could not open database.\nDatabase was upgraded or recorded using a newer version of Velmo.\n\n[%s]"},
    {42487, "No quality info recorded"},
    {42488, "Standard deviation"},
    {42489, "Signal/noise ratio"},
    {42490, "Subjective scale"},
    {42491, "System specific"},
    {42617, "New Database"},
    {42651, "Please notice that current database has been locked,\nor is already in use.\n\nChanges will not be saved, "
            "unless you use the \"Save As\" function."},
    {42653, "Please notice that current database has been locked,\nor is already in use.\n\nChanges will not be "
            "saved.\n\nSelect OK to quit without saving.\nSelect Cancel to use the \"Save As\" function."},
    {42697, "N/A"},
    {42718, "Not Available"},
    {42721, "Not Used"},
    {42722, "Object"},
    {42753, "Read-Only"},
    {42794, "System"},
    {42806, "Undefined"},
    {42830, "As of %s UTC,\nGPS time is ahead of UTC by %d seconds\n\nThe UTC to GPS Correction is %d seconds\n\nDo "
            "you want to use the new value of %d seconds?"},
    {42831, "As of %s UTC,\nGPS time is ahead of UTC by %d seconds\n\nThe UTC to GPS Correction is %d seconds\n\nYou "
            "can change this setting after unlocking the database"},
};

// Strict order: two equal ids fail as well as two in the wrong order, since Find could return only
// one of them. Being constexpr, it can run inside the static_assert below.
constexpr bool IsSorted(std::span<const Entry> table)
{
    // Starts at 1 because each step looks back at the entry before. An empty table or one with a
    // single entry skips the loop and counts as sorted.
    for (std::size_t i = 1; i < table.size(); ++i)
        if (table[i - 1].id >= table[i].id)
            return false;
    return true;
}
// A text added in the wrong place stops the build here. Without this check the binary search could
// miss entries that are in the table, and GetString would give an empty text for them.
static_assert(IsSorted(kEnglish), "string table ids must be unique and ascending");

// Returns a pointer into the table itself, which lives as long as the program, or null when the id
// is not there. The table must be sorted by id.
const Entry* Find(std::span<const Entry> table, std::int32_t id)
{
    // Finds the first entry whose id is not below the one asked for, which need not be the id
    // itself. The comparison takes an entry on the left and a bare id on the right, so no dummy
    // Entry has to be built for the search.
    auto it = std::lower_bound(table.begin(), table.end(), id,
                               [](const Entry& e, std::int32_t value) { return e.id < value; });
    // Ids have gaps, so the hit must be compared: 20015 lands on the entry 20016 and gives null.
    // An id above the last one, 42831, lands on end(), which must be ruled out before the iterator
    // is read.
    return it != table.end() && it->id == id ? &*it : nullptr;
}

}  // namespace

// The span only refers to the constant table and copies nothing. A table added for another
// language needs its own branch here and its own IsSorted check, because Find searches it in the
// same way.
std::span<const Entry> Table(Language language)
{
    if (language == Language::English)
        return kEnglish;
    // An empty span is a valid table for Find: the search ends at once at end() and gives null,
    // which leads the callers to the English text.
    return {};
}

// Gives the text as stored: placeholders such as the %d in "Channel %d" (3029) are left for the
// caller to fill. The result is a copy that the caller owns.
std::string GetString(std::int32_t id, Language language)
{
    const Entry* e = Find(Table(language), id);
    // The fallback works per id, so a table with only some texts translated mixes them with
    // English ones. For English itself a second search would go through the same table again and
    // is left out.
    if (!e && language != Language::English)
        e = Find(Table(Language::English), id);
    // The text pointer of an entry must not be null, as a std::string is built from it. An unknown
    // id gives an empty string and no error; HasString tells whether an id is known.
    return e ? e->text : std::string();
}

bool HasString(std::int32_t id, Language language)
{
    // True exactly when GetString finds an entry, as it follows the same fallback: 20100 is
    // present for French although the French table is empty.
    return Find(Table(language), id) || Find(Table(Language::English), id);
}

}  // namespace Zel::Strings

// Stands outside the namespace and relies on the default language argument of GetString, so it
// cannot return a text in another language.
std::string ZRES_GetString(std::int32_t id) { return Zel::Strings::GetString(id); }
