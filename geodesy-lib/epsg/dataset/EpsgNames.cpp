/*
 * Turns free-text names of vertical datums, vertical systems and projections into EPSG codes, and
 * reads and checks projection parameters. Vertical names are first tidied, then run through fixed
 * substring rules, and go to the dataset's name catalogue when the rules give 0. Projection names
 * give an ordered list of candidate methods, whose first entry is used when the WKT carries no
 * method code. A code of 0 means "not found" throughout, so callers can chain one search after
 * another.
 */
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"

#include "geodesy-lib/definitions/wkt/WktObject.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace Zel::geo2 {

namespace {

// Lower case, blanks and "_" removed from both ends.
std::string prepared_name(const std::string& name)
{
    std::string text = name;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of accented letters can be where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto strip = [](char c) { return c == ' ' || c == '\t' || c == '_'; };
    // Only the ends are stripped: " NAVD88_ftUS_" becomes "navd88_ftus". The inner "_" must stay,
    // as the unit endings are recognised by it.
    while (!text.empty() && strip(text.back()))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && strip(text[start]))
        ++start;
    return text.substr(start);
}

// Substring tests on one prepared name. It holds a reference, so the string must outlive it. Parts
// must be given in lower case, since nothing is folded here.
struct fragments {
    const std::string& text;
    bool has(const char* part) const { return text.find(part) != std::string::npos; }
    bool any(std::initializer_list<const char*> parts) const
    {
        return std::any_of(parts.begin(), parts.end(), [this](const char* p) { return has(p); });
    }
    bool is(const char* whole) const { return text == whole; }
    bool ends(const char* ending) const
    {
        const std::string e(ending);
        // The size test comes first because the subtraction would wrap around for a text shorter
        // than the ending.
        return text.size() >= e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0;
    }
};

// The French words with their accented letters as replacement characters.
const char* const french_replaced = "r\xEF\xBF\xBD"
                                    "f\xEF\xBF\xBDrence des altitudes fran\xEF\xBF\xBD"
                                    "aises";

// The vertical datum of the fixed name rules; 0 when no rule gives a code.
epsg_code datum_by_rules(const fragments& n)
{
    // The first family that matches decides, even when its year is unknown and the answer is 0;
    // later families are then not tried. "egm2008" gives 1027, while "egm" alone gives 0 and
    // leaves the name to the catalogue.
    if (n.any({"egm", "earth gravitational model"}))
        return n.has("08") ? 1027 : n.has("96") ? 5171 : n.has("84") ? 5203 : 0;
    if (n.any({"ordnance", "odn", "newlyn", "osgm", "ostn"}))
        return n.has("orkney") ? 5138 : n.has("offshore") ? 1164 : 5101;
    if (n.has("poolbeg"))
        return 5152;
    if (n.any({"belfast", "lough"}))
        return 5131;
    if (n.has("taw") && n.has("dng"))
        return 5110;
    if (n.any({"north american vertical datum", "national geodetic vertical datum", "navd", "ngvd"}))
        return n.has("29") ? 5102 : n.has("88") ? 5103 : 0;
    // Without "28" the answer is 1127, so this family never yields 0.
    if (n.any({"canadian geodetic vertical datum", "cgvd"}))
        return n.has("28") ? 5114 : 1127;
    if (n.has("lallemand"))
        return 5118;
    if (n.has("nivellement general de la france") || (n.has("ngf") && n.has("ign")))
        return n.has("69") ? 5119 : n.has("78") ? 5120 : 0;
    if ((n.has("raf") && n.has("09")) || n.any({"reference des altitudes francaises", french_replaced, "francaises"}))
        return 5119;
    if (n.has("rac") && n.has("09"))
        return 5120;
    if (n.any({"european vertical reference frame", "evrf"}))
        return n.has("2007") ? 5215 : n.has("2000") ? 5129 : 0;
    if (n.any({"australia", "ahd"}))
        return n.has("tasmania") ? 5112 : 5111;
    if (n.any({"dvr", "danish", "dansk"}))
        return n.any({"normal", "nul", "null"}) ? 5132 : 5206;
    // Years are matched by their last two digits, so both "jgd2000" and "jgd00" reach 1130.
    if (n.any({"jgd", "jsld", "japan"}))
        return n.has("69") ? 5122 : n.has("72") ? 1129 : n.has("00") ? 1130 : n.has("11") ? 1131 : 0;
    if (n.any({"shd", "singapore"}))
        return 1140;
    if (n.is("n60") || n.has("helsinki"))
        return 5116;
    // The short name must match whole, otherwise a word such as "naples" would be taken for it.
    if (n.is("nap") || n.has("amsterdam"))
        return 5109;
    if (n.any({"dhhn", "deutsche"}))
        return n.has("92") ? 5181 : n.has("85") ? 5182 : n.has("16") ? 1170 : n.has("12") ? 1161 : 0;
    if (n.any({"prvd", "puerto rico"}))
        return 1123;
    // "2000" must be tested before "00", which it contains; in the other order a name with 2000
    // would get 5209 instead of 5208.
    if (n.has("rikets"))
        return n.has("2000") ? 5208 : n.has("70") ? 5117 : n.has("00") ? 5209 : 0;
    if (n.any({"nzvd", "zealand"}))
        return n.has("09") ? 1039 : n.has("16") ? 1169 : 0;
    return 0;
}

// The vertical system of the fixed name rules: a code, or a datum whose system the unit block
// picks (datum set, code 0); both 0 when no rule gives one.
struct crs_rule {
    epsg_code code = 0;
    epsg_code datum = 0;
};

// Families are tried in order as in datum_by_rules, but the codes are those of systems, and the
// two lists do not cover the same names. Keep both in mind when adding a family.
crs_rule crs_by_rules(const fragments& n)
{
    const auto code = [](epsg_code c) { return crs_rule{c, 0}; };
    const auto datum = [](epsg_code d) { return crs_rule{0, d}; };
    if (n.any({"egm", "earth gravitational model"}))
        return code(n.has("08") ? 3855 : n.has("96") ? 5773 : n.has("84") ? 5798 : 0);
    if (n.any({"ordnance", "odn", "newlyn", "osgm", "ostn"}))
        return code(n.has("orkney") ? 5740 : n.has("offshore") ? 7707 : 5701);
    if (n.has("poolbeg"))
        return datum(5152);
    if (n.has("belfast"))
        return code(5732);
    if (n.has("taw") && n.has("dng"))
        return code(5710);
    // Gives a datum rather than a system, because the unit and direction written in the name still
    // have to choose the system. With neither year the rule is empty and the caller goes on to the
    // catalogue.
    if (n.any({"north american vertical datum", "national geodetic vertical datum", "navd", "ngvd"}))
        return datum(n.has("29") ? 5102 : n.has("88") ? 5103 : 0);
    if (n.any({"canadian geodetic vertical datum", "cgvd"}))
        return code(n.has("28") ? 5713 : 6647);
    if (n.has("lallemand"))
        return code(5719);
    if (n.has("ngf") && n.has("ign"))
        return code(n.has("69") ? 5720 : n.has("78") ? 5721 : 0);
    if ((n.has("raf") && n.has("09")) || n.any({"reference des altitudes francaises", french_replaced, "francaises"}))
        return code(5720);
    if (n.has("rac") && n.has("09"))
        return code(5721);
    if (n.any({"european vertical reference frame", "evrf"}))
        return code(n.has("2007") ? 5621 : n.has("2000") ? 5730 : 0);
    if (n.any({"australia", "ahd"}))
        return code(n.has("tasmania") ? 5712 : 5711);
    if (n.any({"dvr", "danish"}))
        return code(5799);
    if (n.any({"jgd", "jsld", "japan"}))
        return code(n.has("69") ? 5723 : n.has("72") ? 6693 : n.has("00") ? 6694 : n.has("11") ? 6695 : 0);
    if (n.any({"shd", "singapore"}))
        return code(6916);
    if (n.has("n60") || (n.has("finn") && n.has("60")))
        return code(5717);
    if (n.is("nap") || n.has("amsterdam"))
        return code(5709);
    // Another year, as in "dhhn2016", gives code 0, and the caller then searches the catalogue.
    if (n.any({"dhhn", "deutsche"}))
        return code(n.has("92") ? 5783 : n.has("85") ? 5784 : 0);
    // "rh2000" gives 5613, "rh70" 5718 and "rh00" 5615. "2000" is tested first because the last
    // branch takes whatever is left, including names with "00".
    if (n.has("rh") && n.any({"00", "70"}))
        return code(n.has("2000") ? 5613 : n.has("70") ? 5718 : 5615);
    // "normalnull" is listed separately because it does not contain "nn".
    if (n.any({"nn", "normalnull"}))
        return code(n.has("2000") ? 5941 : n.has("54") ? 5776 : 0);
    if (n.any({"fvr09", "faroe"}))
        return code(5317);
    return {};
}

}  // namespace

// Picks the system of a datum by the unit and direction found in the name. The name must already
// be prepared, as the endings are compared in lower case. The result is 0 when vertical_crs_code
// finds nothing.
epsg_code epsg_dataset_reader::vertical_crs_by_unit_block(epsg_code datum, const std::string& prepared)
{
    const fragments n{prepared};
    epsg_code unit = 9001;
    // The first match wins, and metre 9001 remains when no unit is named. The survey foot has to
    // come before the plain foot: "us survey foot" also contains "foot" and would otherwise get
    // 9002 instead of 9003.
    if (n.ends("(m)") || n.ends("_m") || n.ends(" m") || n.any({"meter", "metre"}))
        unit = 9001;
    else if (n.has("br36"))
        unit = 9095;
    else if (n.ends("(ftus)") || n.ends("_ftus") || n.ends(" ftus") || n.any({"usft", "survey"}))
        unit = 9003;
    else if (n.ends("(ft)") || n.ends("_ft") || n.ends(" ft") || n.any({"feet", "foot"}))
        unit = 9002;
    // Heights are assumed unless the name says "depth": "navd88 depth (ftus)" asks for datum 5103,
    // "DOWN", unit 9003.
    return vertical_crs_code(datum, n.has("depth") ? "DOWN" : "UP", unit);
}

epsg_code epsg_dataset_reader::find_vertical_datum_code_by_name(const std::string& name)
{
    const std::string prepared = prepared_name(name);
    if (const epsg_code code = datum_by_rules(fragments{prepared}))
        return code;
    // The catalogue receives the name as given, not the prepared one.
    return code_for_name(name_catalogue::vertical_datum, name);
}

// Tries in turn a fixed system code, a fixed datum combined with the unit block, a catalogue datum
// combined with the unit block, and last the name as a vertical system in the catalogue.
epsg_code epsg_dataset_reader::find_vertical_crs_code_by_name(const std::string& name)
{
    const std::string prepared = prepared_name(name);
    const crs_rule rule = crs_by_rules(fragments{prepared});
    if (rule.code != 0)
        return rule.code;
    if (rule.datum != 0) {
        if (const epsg_code code = vertical_crs_by_unit_block(rule.datum, prepared))
            return code;
        // A datum fixed by rule is not replaced by a catalogue datum; if it has no system for that
        // unit and direction, only the system's own name is left to try.
        return code_for_name(name_catalogue::vertical, name);
    }
    // A datum name can stand for its system, so "some datum (ft)" is resolved through the datum
    // with unit 9002.
    if (const epsg_code datum = code_for_name(name_catalogue::vertical_datum, name))
        if (const epsg_code code = vertical_crs_by_unit_block(datum, prepared))
            return code;
    return code_for_name(name_catalogue::vertical, name);
}

epsg_code epsg_dataset_reader::vertical_crs_for_datum(epsg_code datum, epsg_code unit, bool upward)
{
    if (!connection)
        return 0;
    return vertical_crs_code(datum, upward ? "UP" : "DOWN", unit);
}

// Lists the methods a projection name may mean, the preferred one first, since read_projection_wkt
// takes the front entry. Specific words are tested before general ones within a family. An empty
// list means the name is not recognised.
std::vector<epsg_code> epsg_dataset_reader::candidate_method_codes(const std::string& projection) const
{
    const std::string key = name_key("", projection, 2);
    const fragments n{key};
    if (n.has("mercator")) {
        if (n.any({"hotine", "oblique"}))
            return {9812, 9813, 9814, 9815};
        // Must precede the plain Mercator cases, because a transverse name also contains
        // "mercator" and would end at 9805.
        if (n.has("transverse")) {
            if (n.has("south") && n.has("orientated"))
                return {9808};
            return {9807, 9824};
        }
        if (n.any({"pseudo", "spherical", "auxiliary"}))
            return {1024, 1026};
        if (n.any({"1sp", "variant"}))
            return {9804, 1024};
        if (n.has("2sp"))
            return {9805};
        return {9805, 9804, 1044};
    }
    if (n.has("lambert")) {
        if (n.has("azimuthal"))
            return {9820, 1027};
        if (n.has("1sp"))
            return {9801, 9826, 9841};
        // The vector type is spelled out because a conditional expression cannot take bare braced
        // lists.
        if (n.has("2sp"))
            return n.has("belgium") ? std::vector<epsg_code>{9803} : std::vector<epsg_code>{9802};
        if (n.has("conformal"))
            return {9801, 9802, 9826, 9841, 9803};
        // A Lambert name without a known variant ends here and does not reach the key table below.
        return {};
    }
    if (n.has("stereographic"))
        return n.has("polar") ? std::vector<epsg_code>{9810, 9829, 9830} : std::vector<epsg_code>{9809};
    if (n.has("new_zealand"))
        return {9811};
    if (n.has("cassini"))
        return {9806};
    if (n.has("polyconic"))
        return {9818};
    if (n.has("carree"))
        return {9825};
    if (n.has("tangent"))
        return {9602, 9836, 9621};
    if (n.has("albers"))
        return {9822};
    if (n.has("cylindrical"))
        return n.has("spherical") ? std::vector<epsg_code>{1029, 9823} : std::vector<epsg_code>{1028, 9842};
    // Gives the same candidates as a transverse Mercator name. "gauss" alone is not enough and
    // falls through to the table.
    if (n.has("gauss") && n.any({"kruger", "boaga"}))
        return {9807, 9824};
    // Names outside the families need an exact match of the whole key and give a single candidate.
    const auto it = method_code_by_key.find(key);
    if (it != method_code_by_key.end())
        return {it->second};
    return {};
}

// Appends to the list without clearing it, so codes already there stay. Without a connection the
// list is unchanged.
void epsg_dataset_reader::method_parameter_codes(epsg_code method, std::vector<epsg_code>& codes)
{
    if (!connection)
        return;
    query("SELECT parameter_code FROM epsg_coordoperationparamusage WHERE coord_op_method_code=?;", {method},
          [&](const epsg_row& r) { codes.push_back(r.code(0)); });
}

// Leaves both outputs untouched when there is no PROJCS with a PROJECTION child. Values are merged
// into the map: an equal code is overwritten, other entries stay.
void epsg_dataset_reader::read_projection_wkt(const wkt::wkt_object& object, epsg_code& method,
                                              std::map<epsg_code, double>& values) const
{
    const wkt::wkt_object* projcs = object.find("PROJCS");
    const wkt::wkt_object* projection = projcs ? projcs->find_child("PROJECTION") : nullptr;
    if (!projection)
        return;
    // A code stated in the WKT takes precedence over the name. "Transverse_Mercator" without one
    // gives 9807, the first candidate; an unrecognised name leaves the method at 0 and reads no
    // parameters.
    method = authority_code_of(projection);
    if (method == 0) {
        const std::vector<epsg_code> candidates = candidate_method_codes(projection->name());
        if (candidates.empty())
            return;
        method = candidates.front();
    }
    for (const wkt::wkt_object& child : projcs->children) {
        if (child.keyword != "PARAMETER")
            continue;
        // The parameter's code depends on the method, so the method must be settled first. A name
        // without a code ends the loop, and values read before it are kept.
        const epsg_code code = epsg_parameter_code(method, child.get_string(0));
        if (code == 0)
            break;
        values[code] = child.get_double(1);
    }
}

// Compares the given values with the smallest and largest ones stored for the method, and returns
// one sentence per deviation. Empty text means no deviation, or no connection. Values the method
// has no stored rows for are not reported.
std::string epsg_dataset_reader::check_parameter_ranges(epsg_code method, const std::map<epsg_code, double>& values,
                                                        int naming_mode)
{
    if (!connection)
        return "";
    std::string result;
    const bool ran = query("SELECT parameter_code,AVG(parameter_value),MIN(parameter_value),MAX(parameter_value) "
                           "FROM epsg_coordoperationparamvalue WHERE coord_op_method_code=? GROUP BY parameter_code;",
                           {method}, [&](const epsg_row& r) {
                               // Columns count from 0, so 2 and 3 are the minimum and maximum; the
                               // average in column 1 is not read.
                               const epsg_code code = r.code(0);
                               double minimum = r.real(2);
                               double maximum = r.real(3);
                               const std::string epsg_name = parameter_name_text(code);
                               const std::string shown = naming_mode == 1 ? projection_parameter_key(code) : epsg_name;
                               // Stored longitudes only reflect where the method has been used, so
                               // a fixed range replaces them: -75 passes even if the smallest
                               // stored value is 3. The test uses the EPSG name and thus works in
                               // either naming mode.
                               if (contains(epsg_name, "Longitude")) {
                                   minimum = -180.0;
                                   maximum = 360.0;
                               }
                               // The limits themselves are accepted, as both comparisons are
                               // strict.
                               const auto given = values.find(code);
                               if (given == values.end())
                                   result += parameter_key_text(code) + " parameter is missing. ";
                               else if (given->second < minimum)
                                   result += shown + " is below the minimum normals. ";
                               else if (given->second > maximum)
                                   result += shown + " is above the maximum normals. ";
                           });
    // After a failed query the sentences collected so far are dropped in favour of the error text.
    return ran ? result : error_text;
}

}  // namespace Zel::geo2
