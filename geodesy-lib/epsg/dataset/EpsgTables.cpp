/*
 * Holds the reader's built-in vocabulary and the small text helpers around it. fill_builtin_tables
 * loads alias, datum-name and parameter-key maps into the reader, and library_parameter_key later
 * translates WKT parameter names through the last of these. epsg_parameter_code goes the other
 * way, from a parameter name and a method to an EPSG code, and falls back on parameter_key_by_code
 * when its fixed rules don't apply. Lookups that find nothing return an empty string or 0 rather
 * than failing.
 */
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"
#include "geodesy-lib/epsg/dataset/EpsgText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <locale>

namespace Zel::geo2 {

// Must run before library_parameter_key is used, or names such as "X_Axis_Translation" would
// merely be put in lower case instead of becoming "dx". Running it again is harmless to these
// entries, since each is assigned by key and the method set is replaced whole.
void epsg_dataset_reader::fill_builtin_tables()
{
    // Left is the alternative datum name, right the name it stands for. Several aliases may share
    // a target, as the two spellings for American Samoa 1962 do, but each left-hand name should
    // appear once because a later row would overwrite an earlier one. In the Hjorsey row the bytes
    // c3 b6 are the UTF-8 form of an o with two dots; the hex escape ends there because the next
    // letter, r, is not a hex digit.
    static const char* const aliases[][2] = {
        {"Ireland TM 1965", "Geodetic Datum of 1965"},
        {"Amoco Trinidad", "Naparima 1955"},
        {"Australia AGD 1966", "Australian Geodetic Datum 1966"},
        {"Camacupa Angola", "Camacupa"},
        {"Cape Arc 1950", "Arc 1950"},
        {"Dutch Datum (RD)", "Amersfoort"},
        {"Bellevue IGN", "Bellevue"},
        {"Naparima", "Naparima 1972"},
        {"New Zealand 1949", "New Zealand Geodetic Datum 1949"},
        {"OS GB 1936", "OSGB 1936"},
        {"OS GB 1970", "OSGB 1970 (SN)"},
        {"South America 1969", "South American Datum 1969"},
        {"Tristan Astro 1968", "Tristan 1968"},
        {"Christmas Island", "Christmas Island Datum 1985"},
        {"Yof Astro 1967", "Yoff"},
        {"ETRS89 (EUREF89)", "European Terrestrial Reference System 1989"},
        {"Amer. Samoa 1962", "American Samoa 1962"},
        {"Antigua Astro 1943", "Antigua 1943"},
        {"Ascension 1958", "Ascension Island 1958"},
        {"Australia AGD 1984", "Australian Geodetic Datum 1984"},
        {"Australia GDA 1994", "Geocentric Datum of Australia 1994"},
        {"Austria MGI", "Militar-Geographische Institut"},
        {"Ayabelle", "Ayabelle Lighthouse"},
        {"Azores Meteo 1939", "Azores Occidental Islands 1939"},
        {"Azores Sao Braz", "Azores Oriental 1940"},
        {"Batavia (Djakarta)", "Batavia (Jakarta)"},
        {"Belgium 1950", "Reseau National Belge 1950"},
        {"Belgium 1972", "Reseau National Belge 1972"},
        {"Bogota", "Bogota 1975"},
        {"Kusaie Astro 1951", "Kusaie 1951"},
        {"Cayman LC5 1961", "Sister Islands Geodetic Datum 1961"},
        {"Chatham Astro 1971", "Chatham Islands Datum 1971"},
        {"China GDZ 1980", "Xian 1980"},
        {"Chua Astro", "Chua"},
        {"Cocos Anna 1 1965", "Cocos Islands 1965"},
        {"Corrego Alegre", "Corrego Alegre 1961"},
        {"Czech. S-JTSK", "System Jednotne Trigonometricke Site Katastralni"},
        {"Finland KKJ 1970", "Kartastokoordinaattijarjestelma (1966)"},
        {"Glonass PZ90", "Parametrop Zemp 1990"},
        {"Greek GRS 1987", "Greek Geodetic Reference System 1987"},
        {"Hartebeesthoek1994", "Hartebeesthoek94"},
        {"Hj\xc3\xb6rsey 1955", "Hjorsey 1955"},
        {"Hungarian HD 1972", "Hungarian Datum 1972"},
        {"Hu-Tzu-Shan", "Hu Tzu Shan 1950"},
        {"Indian India Nepal", "Nepal 1981"},
        {"Indonesian 1974", "Indonesian Datum 1974"},
        {"Iraq Kuwait 1992", "Iraq-Kuwait Boundary Datum 1992"},
        {"IwoJima Astro 1945", "Iwo Jima 1945"},
        {"Johnston 1961", "Johnston Island 1961"},
        {"Kerguelen 1949", "IGN 1962 Kerguelen"},
        {"Malaysia GDM 2000", "Geodetic Datum of Malaysia 2000"},
        {"Lisbon D73", "Lisbon 1937"},
        {"Lithuania LKS 1994", "Lithuania 1994 (ETRS89)"},
        {"Luxembourg NT", "Luxembourg 1930"},
        {"Madrid 1870", "Madrid 1870 (Madrid)"},
        {"Marcus Astro 1952", "Marcus Island 1952"},
        {"Martinique", "Martinique 1938"},
        {"Mayotte Combani", "Combani 1950"},
        {"Midway Astro 1961", "Midway 1961"},
        {"New French NTF", "Nouvelle Triangulation Francaise"},
        {"North Sahara 1959", "Nord Sahara 1959"},
        {"Oman 1993", "PDO Survey Datum 1993"},
        {"Portugal 1973", "Datum 73"},
        {"Rauenberg", "Rauenberg Datum/83"},
        {"Romania 1933", "Dealul Piscului 1933"},
        {"Romania 1970", "Dealul Piscului 1970"},
        {"S-42 Pulkovo 1942", "Pulkovo 1942"},
        {"Samoa Islands 1962", "American Samoa 1962"},
        {"Singapore", "SVY21"},
        {"St.Helena DOS 71/4", "St. Helena 1971"},
        {"Stockholm RT 1938", "Stockholm 1938"},
        {"Stockholm RT 1990", "Rikets koordinatsystem 1990"},
        {"Swiss CH1903+", "CH1903+"},
        {"Swiss CHTRF95", "Swiss Terrestrial Reference Frame 1995"},
        {"Tern Astro 1961", "Tern Island 1961"},
        {"Yemen 1996", "Yemen National Geodetic Network 1996"},
        {"SIRGAS 2000", "Sistema de Referencia Geocentrico para las AmericaS 2000"},
        {"SIRGAS 1995", "Sistema de Referencia Geocentrico para America del Sur 1995"}};
    for (const auto& row : aliases)
        name_aliases[row[0]] = row[1];

    // Datum names in the "D_" style whose plain form can't be had by dropping the prefix and
    // reading underscores as spaces: "D_Belge_1972", for instance, stands for "Reseau National
    // Belge 1972". The keys here keep their prefix, so a lookup has to use the full name.
    static const char* const d_names[][2] = {
        {"D_North_American_1983_CSRS98", "NAD83 Canadian Spatial Reference System"},
        {"D_Swiss_TRF_1995", "Swiss Terrestrial Reference Frame 1995"},
        {"D_North_American_1983_HARN", "NAD83 (High Accuracy Reference Network)"},
        {"D_NAD_1983_NSRS2007", "NAD83 (National Spatial Reference System 2007)"},
        {"D_European_1950_ED77", "European Datum 1950(1977)"},
        {"D_S_JTSK", "System Jednotne Trigonometricke Site Katastralni"},
        {"D_Yemen_NGN_1996", "Yemen National Geodetic Network 1996"},
        {"D_NZGD_2000", "New Zealand Geodetic Datum 2000"},
        {"D_SIRGAS", "Sistema de Referencia Geocentrico para las AmericaS 2000"},
        {"D_Pulkovo_1942_Adj_1983", "Pulkovo 1942(83)"},
        {"D_Pulkovo_1942_Adj_1958", "Pulkovo 1942(58)"},
        {"D_Australian_1966", "Australian Geodetic Datum 1966"},
        {"D_Australian_1984", "Australian Geodetic Datum 1984"},
        {"D_Lisbon", "Lisbon 1937"},
        {"D_Belge_1950", "Reseau National Belge 1950"},
        {"D_European_1950", "European Datum 1950"},
        {"D_European_1987", "European Datum 1987"},
        {"D_Hungarian_1972", "Hungarian Datum 1972"},
        {"D_Indonesian_1974", "Indonesian Datum 1974"},
        {"D_Provisional_S_American_1956", "Provisional South American Datum 1956"},
        {"D_Mporaloko", "M'poraloko"},
        {"D_North_American_1927", "North American Datum 1927"},
        {"D_North_American_Michigan", "NAD27 Michigan"},
        {"D_North_American_1983", "North American Datum 1983"},
        {"D_South_American_1969", "South American Datum 1969"},
        {"D_Belge_1972", "Reseau National Belge 1972"},
        {"D_NAD_1927_Definition_1976", "North American Datum 1927 (1976)"},
        {"D_NAD_1927_CGQ77", "North American Datum 1927 (CGQ77)"},
        {"D_RGFG_1995", "Reseau Geodesique Francais Guyane 1995"},
        {"D_RGR_1992", "Reseau Geodesique de la Reunion 1992"},
        {"D_European_1979", "European Datum 1979"},
        {"D_SIRGAS_2000", "Sistema de Referencia Geocentrico para las AmericaS 2000"}};
    for (const auto& row : d_names)
        d_datum_names[row[0]] = row[1];

    // Transformation parameters as spelled in WKT, with the short keys used for them in the
    // library. Translations become dx, dy, dz, rotations ex, ey, ez, and the yearly rates take the
    // same names with "rate_" in front. The spelling on the left must match to the letter,
    // including the capital "OF".
    static const char* const keys[][2] = {{"X_Axis_Translation", "dx"},
                                          {"Y_Axis_Translation", "dy"},
                                          {"Z_Axis_Translation", "dz"},
                                          {"X_Axis_Rotation", "ex"},
                                          {"Y_Axis_Rotation", "ey"},
                                          {"Z_Axis_Rotation", "ez"},
                                          {"Scale_Difference", "ppm"},
                                          {"Ordinate_1_OF_Evaluation_Point", "cx"},
                                          {"Ordinate_2_OF_Evaluation_Point", "cy"},
                                          {"Ordinate_3_OF_Evaluation_Point", "cz"},
                                          {"Rate_OF_Change_OF_X_Axis_Translation", "rate_dx"},
                                          {"Rate_OF_Change_OF_Y_Axis_Translation", "rate_dy"},
                                          {"Rate_OF_Change_OF_Z_Axis_Translation", "rate_dz"},
                                          {"Rate_OF_Change_OF_X_Axis_Rotation", "rate_ex"},
                                          {"Rate_OF_Change_OF_Y_Axis_Rotation", "rate_ey"},
                                          {"Rate_OF_Change_OF_Z_Axis_Rotation", "rate_ez"},
                                          {"Rate_OF_Change_OF_Scale_Difference", "rate_ppm"},
                                          {"Parameter_Reference_Epoch", "t_0"},
                                          {"Transformation_Reference_Epoch", "t_trans"}};
    for (const auto& row : keys)
        parameter_keys[row[0]] = row[1];

    // Assigns the whole set, so codes put there earlier are lost. Some of these methods, such as
    // 9816 and 9819, still have their own parameter groups in epsg_parameter_code; being in this
    // set doesn't change what that function returns.
    unsupported_methods = {1041, 1042, 1043, 1052, 9816, 9819, 9827, 9831, 9832, 9834, 9835, 9836, 9837, 9838};
}

// Maps a transformation method code to the library's name for the formula, or to an empty string.
// EPSG numbers the same formula separately for geocentric, 2D and 3D geographic coordinates, which
// is why several codes share a name: 1033, 1037 and 9606 all give "position_vector". The map is
// built once, on the first call.
std::string epsg_dataset_reader::transformation_method_key(epsg_code method)
{
    static const std::map<epsg_code, const char*> keys{{1031, "geocentric_translation"},
                                                       {1035, "geocentric_translation"},
                                                       {9603, "geocentric_translation"},
                                                       {1032, "coordinate_frame"},
                                                       {1038, "coordinate_frame"},
                                                       {9607, "coordinate_frame"},
                                                       {1033, "position_vector"},
                                                       {1037, "position_vector"},
                                                       {9606, "position_vector"},
                                                       {1034, "molodensky_badekas"},
                                                       {1039, "molodensky_badekas"},
                                                       {9636, "molodensky_badekas"},
                                                       {1053, "time_dependent_position_vector"},
                                                       {1054, "time_dependent_position_vector"},
                                                       {1055, "time_dependent_position_vector"},
                                                       {1056, "time_dependent_coordinate_frame"},
                                                       {1057, "time_dependent_coordinate_frame"},
                                                       {1058, "time_dependent_coordinate_frame"},
                                                       {1061, "molodensky_badekas_position_vector"},
                                                       {1062, "molodensky_badekas_position_vector"},
                                                       {1063, "molodensky_badekas_position_vector"},
                                                       {1065, "time_specific_position_vector"},
                                                       {1066, "time_specific_coordinate_frame"},
                                                       {9604, "standard_molodensky"},
                                                       {9605, "abridged_molodensky"},
                                                       {9613, "nadcon"},
                                                       {9615, "ntv2"},
                                                       {9619, "geographic_offset_2d"},
                                                       {9620, "norway_offshore_interpolation"},
                                                       {9660, "geographic_offset_3d"}};
    // A shortcut whose limits are the smallest and the largest key in the map. A method added
    // outside 1031 to 9660 needs wider limits here too, or it would never be found. Codes inside
    // the range can still be unknown: 9616 passes this test and gets its empty string from the
    // search.
    if (method < 1031 || method > 9660)
        return "";
    const auto it = keys.find(method);
    return it == keys.end() ? std::string() : it->second;
}

// Uses find rather than the subscript operator, which would not compile in a const method and
// would add an empty entry for each unknown code.
std::string epsg_dataset_reader::parameter_key_text(epsg_code parameter) const
{
    const auto it = parameter_key_by_code.find(parameter);
    return it == parameter_key_by_code.end() ? std::string() : it->second;
}

// The counterpart of parameter_key_text for display names, read from a separate map; an unknown
// code gives an empty string.
std::string epsg_dataset_reader::parameter_name_text(epsg_code parameter) const
{
    const auto it = parameter_name_by_code.find(parameter);
    return it == parameter_name_by_code.end() ? std::string() : it->second;
}

// Translates a WKT parameter name to the library's key. The built-in table is tried first with the
// exact spelling, and names not in it are just put in lower case: "Scale_Difference" gives "ppm",
// "False_Easting" gives "false_easting". A table name in another case misses, so
// "scale_difference" comes back unchanged.
std::string epsg_dataset_reader::library_parameter_key(const std::string& wkt_name) const
{
    const auto it = parameter_keys.find(wkt_name);
    if (it != parameter_keys.end())
        return it->second;
    std::string key = wkt_name;
    // A default-constructed locale is a copy of the global one at this moment, so the mapping
    // follows the program's global locale. This two-argument tolower takes a char directly and
    // needs no cast to unsigned char, unlike the one from the C library.
    const std::locale locale;
    for (char& c : key)
        c = std::tolower(c, locale);
    return key;
}

// Chains the two lookups: the code gives the stored key, and that key is translated like a name
// from WKT. For an unknown code the result is empty.
std::string epsg_dataset_reader::library_parameter_key_of_code(epsg_code parameter) const
{
    return library_parameter_key(parameter_key_text(parameter));
}

std::set<epsg_code> epsg_dataset_reader::supported_methods() const { return supported_transformation_methods(); }

// Finds the EPSG parameter code for a name, given the projection method, because EPSG uses
// different codes for the same idea: the latitude of origin is 8801 for method 9807, but 8811 for
// 9815 and 8821 for 9802. Returns 0 when neither the rules nor the stored keys know the name.
epsg_code epsg_dataset_reader::epsg_parameter_code(epsg_code method, const std::string& name) const
{
    // The comparisons below are with lower-case names joined by underscores, so they depend on
    // name_key giving that form in mode 2. The fallback loop passes the stored keys through the
    // same call for the same reason.
    const std::string key = name_key("", name, 2);
    const auto in = [method](std::initializer_list<epsg_code> group) {
        return std::find(group.begin(), group.end(), method) != group.end();
    };
    // Methods are grouped by the parameter codes they share. The groups overlap, as 9812 and 9813
    // are in both g5 and g6, so in the chains below the order of the tests decides. A method in no
    // group gets the last value of each chain.
    const bool g1 = in({9801, 9807, 9808, 9810, 9824});
    const bool g2 = in({1026, 9804, 9805});
    const bool g3 = in({1044, 1051, 9802, 9803, 9816, 9822, 9826});
    const bool g4 = in({1041, 1042, 1043, 9819});
    const bool g5 = in({9812, 9813, 9814, 9815});
    const bool g6 = in({9812, 9813});
    const bool g7 = in({9829, 9830});
    const bool g8 = in({9821, 9823});
    if (key == "latitude_of_origin" || key == "latitude_of_center")
        return g1 || g2 ? 8801 : g5 || g4 ? 8811 : g3 ? 8821 : g7 ? 8832 : g8 ? 8828 : 8801;
    // Method 1044 belongs to g3 but is tested ahead of it, so it gets 8802 here instead of 8822,
    // while its latitude of origin is still 8821. Moving that test behind g3 would change its
    // result.
    if (key == "central_meridian" || key == "longitude_of_center" || key == "longitude_of_origin")
        return g1 || g2 || method == 1044 ? 8802 : g5 ? 8812 : g3 ? 8822 : g7 || g4 ? 8833 : g8 ? 8829 : 8802;
    // 1051 has a scale parameter of its own, 1038, and is tested first. Its group, g3, has no
    // entry in this chain, so without that test it would end up with the general 8805.
    if (key == "scale_factor")
        return method == 1051 ? 1038 : g1 || g2 ? 8805 : g5 ? 8815 : g4 ? 8819 : 8805;
    // g6 has to come before g5: 9812 and 9813 are in both and take 8806, which leaves 8816 for
    // 9814 and 9815. The false northing below follows the same pattern with 8807 and 8817.
    if (key == "false_easting")
        return g1 || g2 || g6 ? 8806 : g5 ? 8816 : g3 || g7 ? 8826 : 8806;
    if (key == "false_northing")
        return g1 || g2 || g6 ? 8807 : g5 ? 8817 : g3 || g7 ? 8827 : 8807;
    if (key == "azimuth")
        return 8813;
    if (key == "rectified_grid_angle")
        return 8814;
    if (key == "pseudo_standard_parallel_1")
        return 8818;
    // For g4 the first parallel is the pseudo standard parallel, so it shares code 8818 with the
    // explicit name above. The other methods take 8823, whether they are in g2, g3 or no group.
    if (key == "standard_parallel_1")
        return g3 || g2 ? 8823 : g4 ? 8818 : 8823;
    if (key == "standard_parallel_2")
        return 8824;
    if (key == "initial_longitude")
        return 8830;
    if (key == "zone_width")
        return 8831;
    // The stored keys are capitalised: compared without regard to case, or nothing would match.
    for (const auto& [code, stored] : parameter_key_by_code)
        if (name_key("", stored, 2) == key)
            return code;
    return 0;
}

std::string epsg_dataset_reader::quote_text(const std::string& text) { return epsg_text::quoted(text); }

// Case-sensitive search. An empty part is found at position 0 in any text, so it gives true.
bool epsg_dataset_reader::contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Shortens each run of c to a single one and leaves other repeated characters alone: with '_',
// "aa__b___c" becomes "aa_b_c". A run at either end also keeps one character.
void epsg_dataset_reader::collapse_repeats(std::string& text, char c)
{
    std::string out;
    out.reserve(text.size());
    // x is dropped only when it is c and the last character kept is c as well. The check for an
    // empty result comes before back(), which must not be called on an empty string.
    for (char x : text)
        if (x != c || out.empty() || out.back() != c)
            out += x;
    text = out;
}

// Changes this one key in place and leaves others as they are. The new name is the one that
// epsg_parameter_code turns into 8814 and that normalise_projection_parameters fills in from the
// azimuth.
void epsg_dataset_reader::rename_xy_plane_rotation(std::string& key)
{
    if (key == "xy_plane_rotation")
        key = "rectified_grid_angle";
}

// "%g" keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", but 1234567 gives
// "1.23457e+06". That suits short figures such as an accuracy, not coordinates or values to be
// read back exactly. The longest "%g" result is far below 64 characters.
std::string epsg_dataset_reader::format_number(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// Adds a second key without blanks for each catalogue key that has some, so a name written either
// way finds the same code: "abc 1950" can then also be found as "abc1950". The original keys stay.
void epsg_dataset_reader::add_keys_without_spaces(std::map<std::string, epsg_code>& catalogue)
{
    // New keys are collected first, so the loop over the map sees just the entries that were there
    // at the start.
    std::vector<std::pair<std::string, epsg_code>> added;
    for (const auto& [key, code] : catalogue)
        if (key.find(' ') != std::string::npos) {
            std::string bare = key;
            // std::remove only shifts the kept characters forward and returns the new end; the
            // erase cuts off what is left behind it.
            bare.erase(std::remove(bare.begin(), bare.end(), ' '), bare.end());
            added.emplace_back(bare, code);
        }
    // emplace doesn't replace an existing key, so a name that was already stored without blanks
    // keeps its own code. If two spaced keys shrink to the same text, the one that sorts first in
    // the map wins.
    for (const auto& [key, code] : added)
        catalogue.emplace(key, code);
}

}  // namespace Zel::geo2
