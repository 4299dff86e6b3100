/*
 * Looks up tidal and water-level datums in a fixed table and composes names and WKT for vertical
 * coordinate systems on them. Each catalogue object copies the table when constructed and keeps a
 * reference to the dataset, which supplies ready systems, units and datum texts. A WKT request
 * first resolves the name to a row, then asks the dataset for an existing system, and composes
 * text only when there is none. The code boundary of 1024 serves both as a list filter and to
 * decide whether the datum text comes from the dataset.
 */
#include "geodesy-lib/definitions/wkt/VerticalDatumCatalogue.h"

namespace Zel::geo2 {

namespace {

// Rows stand in alphabetical order of the abbreviation, and descriptions() and abbreviations()
// return them in that order. Codes below 1024 carry false in the last field and the higher ones
// true, so filters 1 and 2 select the same rows as long as new rows keep that pairing.
const vertical_datum_entry builtin_rows[] = {
    {2, "Approximate Lowest Astronomical Tide", "ALAT", false},
    {3, "Approximate Mean Low Water Springs", "AMLS", false},
    {4, "Approximate Mean Low Water Tide", "AMLT", false},
    {5, "Approximate Mean Low Water", "AMLW", false},
    {6, "Approximate Mean Sea Level", "AMSL", false},
    {7, "Equinoctial Spring Low Water", "ESLW", false},
    {1082, "Highest Astronomical Tide", "HAT", true},
    {1084, "Higher High Water Large Tide", "HHLT", true},
    {10, "Highest Normal High Water", "HNHR", false},
    {11, "Higher High Water", "HRHW", false},
    {12, "Highest High Water", "HTHW", false},
    {1094, "High Water", "HW", true},
    {14, "High Water Springs", "HWS", false},
    {15, "Indian Spring High Water", "ISHW", false},
    {1085, "Indian Spring Low Water", "ISLW", true},
    {1080, "Lowest Astronomical Tide", "LAT", true},
    {1083, "Lower Low Water Large Tide", "LLLT", true},
    {19, "Lowest Low Water Springs", "LLWS", false},
    {20, "Lower Low Water", "LRLW", false},
    {21, "Lowest Low Water", "LTLW", false},
    {1093, "Low Water", "LW", true},
    {23, "Low Water Springs", "LWS", false},
    {1090, "Mean Higher High Water", "MHHW", true},
    {25, "Mean Higher Water", "MHRW", false},
    {1092, "Mean High Water", "MHW", true},
    {27, "Mean High Water Neaps", "MHWN", false},
    {1088, "Mean High Water Springs", "MHWS", true},
    {1086, "Mean Lower Low Water Springs", "MLLS", true},
    {1089, "Mean Lower Low Water", "MLLW", true},
    {1091, "Mean Low Water", "MLW", true},
    {32, "Mean Low Water Neaps", "MLWN", false},
    {1087, "Mean Low Water Springs", "MLWS", true},
    {5100, "Mean Sea", "MSL", true},
    {35, "Mean Tide Level", "MTL", false},
    {36, "Nearly Lowest Low Water", "NLLW", false},
    {37, "Neap Tide", "NT", false},
    {38, "Spring Tide", "ST", false},
    {5113, "Instantaneous Water Level", "UNCORRECTED", true},
};

// Explicit ASCII ranges keep the result independent of the locale. The bytes of a multi-byte UTF-8
// character fail the test, so make_identifier turns a run of them into one underscore.
bool identifier_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+';
}

}  // namespace

// "Mean Sea height (ftUS)" becomes "Mean_Sea_height_ftUS": the space and opening bracket share one
// underscore, and the one from the closing bracket is trimmed. A leading underscore stays, and
// text without a usable character ends up empty.
void make_identifier(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const char d = identifier_character(c) ? c : '_';
        if (d == '_' && !out.empty() && out.back() == '_')
            continue;
        out += d;
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    text = std::move(out);
}

// The dataset is held by reference, so it must outlive the catalogue.
vertical_datum_catalogue::vertical_datum_catalogue(const vertical_datum_dataset& source)
    : dataset(source), rows(std::begin(builtin_rows), std::end(builtin_rows))
{
}

const vertical_datum_entry* vertical_datum_catalogue::find_by_code(int code) const
{
    if (code < 0)
        return nullptr;
    for (const vertical_datum_entry& row : rows)
        if (row.code == code)
            return &row;
    return nullptr;
}

// The returned pointer refers to this catalogue's own rows and lasts no longer than the catalogue.
const vertical_datum_entry* vertical_datum_catalogue::find_by_name(const std::string& name) const
{
    for (const vertical_datum_entry& row : rows)
        if (row.description == name || row.abbreviation == name)
            return &row;
    return nullptr;
}

bool vertical_datum_catalogue::passes(const vertical_datum_entry& row, int filter) const
{
    switch (filter) {
    case 0: return true;
    case 1: return row.code >= 1024;
    case 2: return row.epsg;
    default: return false;
    }
}

std::vector<std::string> vertical_datum_catalogue::descriptions(int filter) const
{
    std::vector<std::string> out;
    for (const vertical_datum_entry& row : rows)
        if (passes(row, filter))
            out.push_back(row.description);
    return out;
}

std::vector<std::string> vertical_datum_catalogue::abbreviations(int filter) const
{
    std::vector<std::string> out;
    for (const vertical_datum_entry& row : rows)
        if (passes(row, filter))
            out.push_back(row.abbreviation);
    return out;
}

std::string vertical_datum_catalogue::vertical_crs_name(const std::string& description, int unit_code, bool height_up,
                                                        bool as_identifier, const std::string& location, int first_year,
                                                        int year_count) const
{
    std::string name = description + (height_up ? " height" : " depth");
    if (!location.empty())
        name += " at " + location;
    // A first year of 0 means no period. The last year is inclusive, so 1990 with a count of 19
    // ends in 2008; the sum is made in long long because it could overflow an int.
    if (first_year != 0)
        name += std::to_string(first_year) + "-" + std::to_string(static_cast<long long>(first_year) + year_count - 1);
    if (unit_code == 9002) {
        name += " (ft)";
    } else if (unit_code == 9003) {
        name += " (ftUS)";
    } else if (unit_code != 9001) {
        // A unit the dataset does not find leaves the name without a suffix, just as code 9001
        // does.
        unit_of_measure unit;
        if (dataset.find_unit(unit_code, unit))
            name += " (" + unit.name() + ")";
    }
    // Runs last so that the spaces and brackets added above are converted too.
    if (as_identifier)
        make_identifier(name);
    return name;
}

std::string vertical_datum_catalogue::vertical_crs_wkt(const std::string& name, int unit_code, bool height_up,
                                                       bool as_identifier, const std::string& location, int first_year,
                                                       int year_count) const
{
    const vertical_datum_entry* row = find_by_name(name);
    if (!row)
        return std::string();
    const int datum_code = static_cast<int>(row->code);
    // An existing system is returned as the dataset writes it, so the location, the years and the
    // identifier flag have no effect on this path.
    if (const int crs = dataset.find_vertical_crs(datum_code, unit_code, height_up))
        return dataset.crs_wkt_by_code(crs);
    std::string datum;
    // Rows below 1024 get a datum node composed here under the ZEL authority. The table's
    // descriptions contain no double quotes, so they go in unescaped.
    if (row->code < 1024)
        datum =
            "VERT_DATUM[\"" + row->description + "\",2006,AUTHORITY[\"ZEL\",\"" + std::to_string(row->code) + "\"]]";
    else
        datum = dataset.vertical_datum_wkt(datum_code);
    // The row's description is used rather than the caller's text, so "MTL" and "Mean Tide Level"
    // give the same result. For unit 9001, depth and no other options, the node's name is "Mean
    // Tide Level depth" and its last part AXIS["depth",DOWN].
    return "VERT_CS[\"" +
           vertical_crs_name(row->description, unit_code, height_up, as_identifier, location, first_year, year_count) +
           "\"," + datum + "," + dataset.unit_wkt(unit_code) + "," +
           (height_up ? "AXIS[\"height\",UP]" : "AXIS[\"depth\",DOWN]") + "]";
}

}  // namespace Zel::geo2
