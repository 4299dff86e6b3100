/*
 * Writes EPSG coordinate transformations as WKT: TRANSFORM with PARAM_MT for style 0, GEOGTRAN
 * with METHOD for style 1. The writers of stored operations read the operation row, then its
 * parameter rows, gather numbers in a map by name, and leave the system texts to crs_to_wkt and
 * the parameter list to parameters_to_wkt. transformation_to_wkt is the general entry and hands
 * geocentric methods on to geocentric_transformation_to_wkt. Pieces are appended with their own
 * commas and brackets, so the order of the appends and the closing brackets belong together.
 * Problems are appended to error_text, which is not cleared here.
 */
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"
#include "geodesy-lib/epsg/dataset/EpsgText.h"

#include "geodesy-lib/projections/Sexagesimal.h"

#include <cmath>
#include <cstdio>

namespace Zel::geo2 {

using epsg_text::number;

namespace {

// found separates a missing transformation from a row whose codes happen to be zero, so the other
// fields mean something only when it is true.
struct operation_row {
    bool found = false;
    std::string name;
    epsg_code source = 0;
    epsg_code target = 0;
    epsg_code method = 0;
    double accuracy = 0.0;
};

// In the general and the vertical writer a non-empty file marks a file parameter and value is then
// ignored; otherwise value is a number expressed in unit.
struct parameter_row {
    epsg_code code = 0;
    double value = 0.0;
    std::string file;
    epsg_code unit = 0;
};

// Methods that transformation_to_wkt passes on to geocentric_transformation_to_wkt. Adding a code
// here changes how rates, the evaluation point and file parameters of that method are treated,
// because the two functions differ there.
const std::set<epsg_code>& geocentric_domain_methods()
{
    static const std::set<epsg_code> set{1031, 1032, 1033, 1034, 1053, 1056, 1061};
    return set;
}

// Unit into which a parameter's value is converted.
epsg_code canonical_unit(epsg_code parameter, bool with_rates, bool with_evaluation_point)
{
    // The result 0 makes in_unit leave the value as stored. transformation_to_wkt passes (false,
    // true), so it converts the evaluation point but not the rates; the geocentric and epoch
    // writers pass (true, false) and do the opposite. A unit returned here that is missing from
    // unit_by_code also leaves the value unconverted, without a message.
    switch (parameter) {
    case 8605:
    case 8606:
    case 8607: return 9001;
    case 8608:
    case 8609:
    case 8610: return 9104;
    case 8611: return 9202;
    case 8617:
    case 8618:
    case 8667: return with_evaluation_point ? 9001 : 0;
    case 1040:
    case 1041:
    case 1042: return with_rates ? 1042 : 0;
    case 1043:
    case 1044:
    case 1045: return with_rates ? 1043 : 0;
    case 1046: return with_rates ? 1041 : 0;
    case 1047: return with_rates ? 1029 : 0;
    default: return 0;
    }
}

// The value in the canonical unit when both units are known and differ; else unchanged.
double in_unit(const std::map<epsg_code, unit_of_measure>& units, double value, epsg_code unit, epsg_code canonical)
{
    // Both factors refer to a common base unit: 250 in a unit of factor 0.001 becomes 250 * 0.001
    // / 1 = 0.25 in a unit of factor 1.
    const auto from = units.find(unit);
    const auto to = units.find(canonical);
    // The end tests must stand before to->second is read, and the zero test keeps the division
    // below defined.
    if (canonical == 0 || unit == canonical || from == units.end() || to == units.end() || to->second.factor == 0.0)
        return value;
    return from->second.factor * value / to->second.factor;
}

// The library key of a WKT-style parameter name; other names unchanged.
std::string wkt_parameter_name(const std::map<std::string, std::string>& keys, const std::string& key)
{
    const auto it = keys.find(key);
    return it == keys.end() ? key : it->second;
}

bool ends_with(const std::string& text, const char* ending)
{
    // The size test has to come first: for a text shorter than the ending, the unsigned
    // subtraction would wrap to a huge position and compare would throw. The match is
    // case-sensitive, so "x.GSB" does not end with ".gsb".
    const std::string e(ending);
    return text.size() >= e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0;
}

}  // namespace

namespace {

template <typename Run>
operation_row read_operation(Run&& run, epsg_code code)
{
    // Column 3, the area of use, is selected but not read, which is why the indexes jump from 2 to
    // 4. A code of another operation type yields no row and leaves found false; the result of run
    // is not looked at, so a failed query without rows looks the same.
    operation_row row;
    run("SELECT coord_op_name,source_crs_code,target_crs_code,area_of_use_code,coord_op_method_code,"
        "coord_op_accuracy FROM epsg_coordoperation WHERE coord_op_type='transformation' AND coord_op_code=?;",
        {code}, [&](const epsg_row& r) {
            row.found = true;
            row.name = r.text(0);
            row.source = r.code(1);
            row.target = r.code(2);
            row.method = r.code(4);
            row.accuracy = r.real(5);
        });
    return row;
}

// The transformation's text closed: parameters, for style 0 the accuracy and the method's
// authority, then the transformation's authority; "No transform found. " when nothing was written.
std::string finished(std::string text, const std::string& parameters, int style, const operation_row& op,
                     epsg_code code, std::string& error_text)
{
    // An empty text is the caller's signal that the operation, its method or its parameter rows
    // could not be read; the parameters are then dropped.
    if (text.empty()) {
        error_text += "No transform found. ";
        return "";
    }
    text += parameters;
    // For style 0 the parameters, the accuracy and the method's authority sit inside PARAM_MT, and
    // the bracket after that authority closes it. For style 1 the caller has already closed
    // METHOD, so the parameters follow it as siblings.
    if (style == 0)
        text += "PARAMETER[\"transformation_accuracy\"," + number(op.accuracy) + "]," +
                epsg_dataset_reader::authority_text(op.method) + "],";
    return text + epsg_dataset_reader::authority_text(code) + "]";
}

template <typename Run>
std::vector<parameter_row> read_parameters(Run&& run, epsg_code code, bool& ran)
{
    std::vector<parameter_row> rows;
    // ran tells a failed query from an operation that simply has no parameter rows. The sort by
    // code fixes the order in which file parameters reach the text, since for style 0 those bypass
    // the map that sorts by name.
    ran = run("SELECT parameter_code,parameter_value,param_value_file_ref,uom_code FROM "
              "epsg_coordoperationparamvalue WHERE coord_op_code=? ORDER BY parameter_code;",
              {code}, [&](const epsg_row& r) {
                  rows.push_back({r.code(0), r.real(1), r.text(2), r.code(3)});
              });
    return rows;
}

}  // namespace

// Wraps the member query in a callable, so that the free helpers above can read the dataset
// without access to the class. It captures this and therefore works only inside member functions.
#define EPSG_RUN                                                                                                       \
    [this](const char* sql, std::initializer_list<epsg_code> codes, const std::function<void(const epsg_row&)>& h) {   \
        return query(sql, codes, h);                                                                                   \
    }

// A negative code asks for the reverse: the systems change places and the numbers change sign,
// while the authority at the end keeps the positive code. For code -1234, row 1234 is read with
// direction -1 and its target system is written first.
std::string epsg_dataset_reader::transformation_to_wkt(epsg_code code, int style, std::string& error_text,
                                                       epsg_code replace_crs)
{
    const double direction = code < 0 ? -1.0 : 1.0;
    const epsg_code positive = code < 0 ? -code : code;
    const operation_row op = read_operation(EPSG_RUN, positive);
    std::string text;
    // The signed code is handed on because the other function works out the direction itself.
    if (op.found && geocentric_domain_methods().count(op.method))
        return geocentric_transformation_to_wkt(code, style, error_text);
    bool ran = false;
    const std::vector<parameter_row> parameters =
        op.found ? read_parameters(EPSG_RUN, positive, ran) : std::vector<parameter_row>();
    // A method missing from method_name_by_code leaves text empty, which ends in the "No transform
    // found. " return below.
    const auto method_name = method_name_by_code.find(op.method);
    if (op.found && method_name != method_name_by_code.end()) {
        epsg_code source = op.source;
        epsg_code target = op.target;
        // The twin with another prime meridian; a system without one stays as it is.
        if (replace_crs != 0) {
            // replace_crs is compared with the stored source and target, so this must happen
            // before the direction swaps them. A system other than replace_crs is left alone even
            // if it has a twin in the map.
            const auto s = rotated_crs_by_target.find(source);
            if (replace_crs == source && s != rotated_crs_by_target.end())
                source = s->second;
            const auto t = rotated_crs_by_target.find(target);
            if (replace_crs == target && t != rotated_crs_by_target.end())
                target = t->second;
        }
        text = std::string(style == 1 ? "GEOGTRAN[" : "TRANSFORM[") +
               epsg_text::quoted(name_key("", op.name, name_case)) + ",";
        // Stays empty: parameters_to_wkt writes a message for an empty table, but it is called
        // below just when the table has entries, and with the unit part switched off.
        std::string ignored;
        // Two separate statements fix the order in which both calls append to error_text; inside
        // one expression that order would be unspecified.
        const std::string first = crs_to_wkt(direction > 0 ? source : target, false, 0, error_text);
        const std::string second = crs_to_wkt(direction > 0 ? target : source, false, 0, error_text);
        text += first + "," + second + ",";
        // These fixed names take precedence over the key derived from the dataset's method name.
        static const std::map<epsg_code, const char*> method_texts{{9603, "geocentric_translation"},
                                                                   {9606, "position_vector"},
                                                                   {9607, "coordinate_frame"},
                                                                   {9636, "molodensky_badekas"},
                                                                   {1063, "molodensky_badekas_position_vector"}};
        const auto fixed = method_texts.find(op.method);
        const std::string method_text =
            fixed != method_texts.end() ? std::string(fixed->second) : name_key("", method_name->second, 0);
        text += style == 1 ? "METHOD[" + epsg_text::quoted(method_text) + "],"
                           : "PARAM_MT[" + epsg_text::quoted(method_text) + ",";
        // Numbers are gathered here and written after the loop, sorted by name, so the file
        // parameters that style 0 puts straight into text precede them. Two rows that map to the
        // same name leave the later value.
        std::map<std::string, double> table;
        for (const parameter_row& p : parameters) {
            const auto key = parameter_key_by_code.find(p.code);
            if (!p.file.empty()) {
                // In style 1 the file name stands in the place of the parameter name, with 0 as
                // its value: "a.gsb" becomes PARAMETER["a.gsb",0].
                if (style == 1) {
                    table[p.file] = 0.0;
                    continue;
                }
                // A known parameter code supplies the name; the ending of the file decides just
                // for unknown codes, so "x.las" then becomes latitude_difference_file.
                std::string name = key != parameter_key_by_code.end() ? name_key("", key->second, 2) : "";
                if (key == parameter_key_by_code.end()) {
                    if (ends_with(p.file, ".las"))
                        name = "latitude_difference_file";
                    else if (ends_with(p.file, ".los"))
                        name = "longitude_difference_file";
                    else if (ends_with(p.file, ".gsb") || ends_with(p.file, ".bin"))
                        name = "latitude_and_longitude_difference_file";
                }
                // A file without a usable name is reported and left out, and the rest of the
                // transformation is still written.
                if (name.empty()) {
                    error_text += "Parameter not found. ";
                    continue;
                }
                text += "PARAMETER[" + epsg_text::quoted(name) + "," + epsg_text::quoted(p.file) + "],";
                continue;
            }
            if (key == parameter_key_by_code.end())
                continue;
            double value = p.value;
            // The relative nudge of 5e-16 moves the value a few units in the last place away from
            // zero, for either sign. A packed value whose binary form lies just short of its
            // decimal digits is then not cut to the digit below when it is split.
            if (p.unit == 9110)
                value = sexagesimal_to_degrees(value + value * 5e-16);
            const epsg_code canonical = canonical_unit(p.code, false, true);
            value = in_unit(unit_by_code, value, p.unit, canonical);
            const std::string name = style == 0 ? wkt_parameter_name(parameter_keys, key->second) : key->second;
            // These are the coordinates of the evaluation point. They describe a position and not
            // an amount that is applied, so reversing the transformation must not negate them.
            const bool keeps_sign = p.code == 8617 || p.code == 8618 || p.code == 8667;
            // For a stored 0 and direction -1 the product is -0.0, which "%.15g" would print with
            // its sign; adding +0.0 turns it into plain 0.
            table[name] = keeps_sign ? value : direction * value + 0.0;  // no "-0"
        }
        if (!table.empty())
            text += parameters_to_wkt(table, ignored, false);
        // Closes the PARAM_MT opened above; without this part the brackets of style 0 would not
        // balance.
        if (style == 0)
            text += "PARAMETER[\"transformation_accuracy\"," + number(op.accuracy) + "]," + authority_text(op.method) +
                    "],";
    }
    // The text was built without a look at ran, so a failed parameter query is caught here.
    // Clearing the text prevents a transformation without its parameters from being returned as if
    // it were complete.
    if (!ran && op.found && method_name != method_name_by_code.end())
        text.clear();
    if (text.empty()) {
        error_text += "No transform found. ";
        return "";
    }
    return text + authority_text(positive) + "]";
}

// Also called directly by crs_pair_to_wkt. Unlike transformation_to_wkt it skips file parameters,
// converts rates and leaves the evaluation point in its stored unit.
std::string epsg_dataset_reader::geocentric_transformation_to_wkt(epsg_code code, int style, std::string& error_text)
{
    // A negative code is applied in reverse: systems swapped and every value negated, which is
    // the reverse of these methods to first order in the rotations and scale.
    const double direction = code < 0 ? -1.0 : 1.0;
    const epsg_code positive = code < 0 ? -code : code;
    const operation_row op = read_operation(EPSG_RUN, positive);
    bool ran = false;
    const std::vector<parameter_row> parameters =
        op.found ? read_parameters(EPSG_RUN, positive, ran) : std::vector<parameter_row>();
    std::string text;
    std::string parameter_text;
    // ran is tested before anything is built, so a failed query leaves text empty and finished
    // reports it; there is no partial text to clear.
    if (op.found && ran && method_name_by_code.count(op.method)) {
        text = std::string(style == 1 ? "GEOGTRAN[" : "TRANSFORM[") +
               epsg_text::quoted(name_key("", op.name, name_case)) + ",";
        text += crs_to_wkt(direction > 0 ? op.source : op.target, false, 0, error_text) + ",";
        text += crs_to_wkt(direction > 0 ? op.target : op.source, false, 0, error_text) + ",";
        static const std::map<epsg_code, const char*> method_texts{{1031, "geocentric_translation"},
                                                                   {1032, "coordinate_frame"},
                                                                   {1033, "position_vector"},
                                                                   {1053, "time_dependent_position_vector"},
                                                                   {1056, "time_dependent_coordinate_frame"}};
        const auto fixed = method_texts.find(op.method);
        const std::string method_text = fixed != method_texts.end() ? fixed->second : "";
        text += style == 1 ? "METHOD[" + epsg_text::quoted(method_text) + "],"
                           : "PARAM_MT[" + epsg_text::quoted(method_text) + ",";
        std::map<std::string, double> table;
        for (const parameter_row& p : parameters) {
            const auto key = parameter_key_by_code.find(p.code);
            if (key == parameter_key_by_code.end() || !p.file.empty())
                continue;
            std::string name = key->second;
            // Style 0 takes the name from parameter_keys and falls back to one derived from the
            // key; style 1 writes the key as it is.
            if (style == 0) {
                const auto wkt = parameter_keys.find(name);
                name = wkt != parameter_keys.end() ? wkt->second : name_key("", name, 2);
            }
            double value = p.value;
            const epsg_code canonical = canonical_unit(p.code, true, false);
            value = in_unit(unit_by_code, value, p.unit, canonical);
            // 1047 is the reference epoch that transformation_at_epoch_to_wkt subtracts. It is a
            // date, so it has to survive a reversal unchanged.
            const bool keeps_sign =
                p.code == 1047 || p.code == 1049 || p.code == 8617 || p.code == 8618 || p.code == 8667;
            table[name] = keeps_sign ? value : direction * value + 0.0;  // no "-0"
        }
        std::string ignored;
        parameter_text = table.empty() ? std::string() : parameters_to_wkt(table, ignored, false);
    }
    return finished(text, parameter_text, style, op, positive, error_text);
}

// Folds the rates of a time-dependent transformation into its parameters and writes the result as
// a static transformation valid at the given epoch.
std::string epsg_dataset_reader::transformation_at_epoch_to_wkt(epsg_code code, int style, double epoch,
                                                                std::string& error_text)
{
    // An earlier epoch gives an empty text and no message, whereas a failed lookup adds one to
    // error_text.
    if (epoch < 1980.0)
        return "";
    const epsg_code positive = code < 0 ? -code : code;
    const operation_row op = read_operation(EPSG_RUN, positive);
    bool ran = false;
    const std::vector<parameter_row> parameters =
        op.found ? read_parameters(EPSG_RUN, positive, ran) : std::vector<parameter_row>();
    std::string text;
    std::string parameter_text;
    if (op.found && ran && method_name_by_code.count(op.method)) {
        text = std::string(style == 1 ? "GEOGTRAN[" : "TRANSFORM[") +
               epsg_text::quoted(name_key("", op.name, name_case)) + ",";
        text += crs_to_wkt(op.source, false, 0, error_text) + ",";
        text += crs_to_wkt(op.target, false, 0, error_text) + ",";
        // The plain method names fit the result, in contrast to the time_dependent names used for
        // the same codes above: once the epoch is applied, no rates are written.
        const std::string method_text = op.method == 1053   ? "Position_Vector"
                                        : op.method == 1056 ? "Coordinate_Frame"
                                                            : "";
        text += style == 1 ? "METHOD[" + epsg_text::quoted(method_text) + "],"
                           : "PARAM_MT[" + epsg_text::quoted(method_text) + ",";
        // Every row first, so that the epoch and the rates are known whatever the row order.
        std::map<epsg_code, double> values;
        for (const parameter_row& p : parameters) {
            double value = p.value;
            const epsg_code canonical = canonical_unit(p.code, true, false);
            // Conversion has to precede the sum below, where rate times elapsed time is added to
            // the value with no further scaling.
            value = in_unit(unit_by_code, value, p.unit, canonical);
            values[p.code] = value;
        }
        // Without a reference epoch the elapsed time is 0, so the rates have no effect and the
        // stored values are written.
        const auto reference = values.find(1047);
        const double elapsed = reference == values.end() ? 0.0 : epoch - reference->second;
        std::map<std::string, double> table;
        for (const auto& [parameter, value] : values) {
            // The rates 1040 to 1046 and the epoch 1047 are used up by the calculation and must
            // not appear as parameters of their own.
            if (parameter <= 1047)
                continue;
            const auto key = parameter_key_by_code.find(parameter);
            if (key == parameter_key_by_code.end())
                continue;
            const std::string name = style == 0 ? wkt_parameter_name(parameter_keys, key->second) : key->second;
            // The rate of a parameter has its code less 7565: 8605 pairs with 1040 and 8611 with
            // 1046. With value 0.5, rate 0.01, reference 2000 and epoch 2010 the result is 0.01 *
            // 10 + 0.5 = 0.6. A parameter without a rate row keeps its value.
            const auto rate = values.find(parameter - 7565);
            table[name] = (rate == values.end() ? 0.0 : rate->second) * elapsed + value;
        }
        std::string ignored;
        parameter_text = table.empty() ? std::string() : parameters_to_wkt(table, ignored, false);
    }
    return finished(text, parameter_text, style, op, positive, error_text);
}

// Writes a height transformation from a geoid file or a fixed offset. With use_2d the source is
// replaced by a geographic 2D system derived from it.
std::string epsg_dataset_reader::vertical_transformation_to_wkt(epsg_code code, int style, bool use_2d,
                                                                std::string& error_text)
{
    double direction = code < 0 ? -1.0 : 1.0;
    const epsg_code positive = code < 0 ? -code : code;
    const operation_row op = read_operation(EPSG_RUN, positive);
    std::string text;
    if (op.found) {
        epsg_code source = op.source;
        if (use_2d) {
            // Looks for 2D systems that name the stored source as their base and takes the first
            // one returned. If there is none, a message is added and the stored source is used, so
            // the call still gives a text.
            const std::vector<epsg_code> flat =
                select_codes("source_geogcrs_code", source, "coord_ref_sys_code", epsg_table::crs,
                             "coord_ref_sys_kind='geographic 2D' AND coord_ref_sys_code<32767");
            if (flat.empty())
                error_text += "No corresponding geographic 2d CRS was found. ";
            else
                source = flat.front();
        }
        bool ran = false;
        const std::vector<parameter_row> parameters = read_parameters(EPSG_RUN, positive, ran);
        const auto method_name = method_name_by_code.find(op.method);
        if (ran && method_name != method_name_by_code.end()) {
            text = std::string(style == 1 ? "GEOGTRAN[" : "TRANSFORM[") +
                   epsg_text::quoted(name_key("", op.name, name_case)) + ",";
            std::string method_text = name_key("", method_name->second, 0);
            if (contains(method_text, "Geographic3D_to"))
                method_text = "Geoid_Height_Model";
            // Method 9616 can be reversed by negating its offset. For another method the direction
            // is set back to forward, and this must happen before the loop and before the systems
            // are ordered, because both read direction.
            if (op.method == 9616) {
                method_text = "Fixed_Height_Offset";
            } else if (direction < 0) {
                error_text += "Not Reversible. Original order used. ";
                direction = 1.0;
            }
            text += style == 1 ? "METHOD[" + epsg_text::quoted(method_text) + "],"
                               : "PARAM_MT[" + epsg_text::quoted(method_text) + ",";
            std::string format;
            std::map<std::string, double> table;
            for (const parameter_row& p : parameters) {
                if (!p.file.empty()) {
                    if (style == 1) {
                        table[p.file] = 0.0;
                        continue;
                    }
                    // The ending selects the value of file_format: "x.gtx" gives GTX. With several
                    // files the last recognised one decides, as there is one format for the whole
                    // text.
                    static const char* const formats[][2] = {
                        {".bin", "LLDLLD"}, {".byn", "NRCan"}, {".grd", "DSBB"}, {".gtx", "GTX"}};
                    bool known = false;
                    for (const auto& f : formats)
                        if (ends_with(p.file, f[0])) {
                            format = f[1];
                            known = true;
                            break;
                        }
                    // An unknown ending is only reported; the file itself is still written below,
                    // without a format.
                    if (!known)
                        error_text += "File format unknown. ";
                    text += "PARAMETER[\"geoid_model_file\"," + epsg_text::quoted(p.file) + "],";
                    continue;
                }
                if (!parameter_name_by_code.count(p.code))
                    continue;
                std::string name;
                double value = p.value;
                if (p.code == 8603) {
                    name = "vertical_offset";
                    // The offset is brought to metres, unit 9001: 10 in a unit of factor 0.3048
                    // becomes 3.048 when the metre's factor is 1. If either unit is unknown, the
                    // number stays as stored.
                    const auto unit = unit_by_code.find(p.unit);
                    const auto metre = unit_by_code.find(9001);
                    if (p.unit != 9001 && metre != unit_by_code.end() && unit != unit_by_code.end() &&
                        metre->second.factor != 0.0)
                        value = unit->second.factor / metre->second.factor * value;
                    value = direction * value + 0.0;
                } else {
                    name = parameter_key_text(p.code);
                }
                if (style == 0)
                    if (const auto wkt = parameter_keys.find(name); wkt != parameter_keys.end())
                        name = wkt->second;
                table[name] = value;
            }
            // format is set just by a recognised file in style 0, so offsets and style 1 texts do
            // not get these two parameters.
            if (!format.empty())
                text += "PARAMETER[\"file_format\"," + epsg_text::quoted(format) +
                        "],PARAMETER[\"interpolation_method\",\"spline\"],";
            std::string ignored;
            if (!table.empty())
                text += parameters_to_wkt(table, ignored, false);
            if (style == 0)
                text += "PARAMETER[\"transformation_accuracy\"," + number(op.accuracy) + "]," +
                        authority_text(op.method) + "],";
            // In this writer the systems follow the method and its parameters. No comma is added
            // after the second one, because the return statement puts it before the authority.
            const std::string first = crs_to_wkt(direction > 0 ? source : op.target, false, 0, error_text);
            const std::string second = crs_to_wkt(direction > 0 ? op.target : source, false, 0, error_text);
            text += first + "," + second;
        }
    }
    if (text.empty()) {
        error_text += "No transform found. ";
        return "";
    }
    return text + "," + authority_text(positive) + "]";
}

// Writes a template for a method instead of a stored operation: the caller supplies name and
// systems, and the parameters the method uses are listed with value 0.
std::string epsg_dataset_reader::method_to_wkt(const std::string& name, int style, epsg_code method, epsg_code source,
                                               epsg_code target, std::string& error_text)
{
    const std::string method_text = transformation_method_key(method);
    std::vector<epsg_code> codes;
    // An unknown method has an empty key, and the short circuit then skips the query. A query that
    // runs but finds no parameters is not an error and gives a template without them.
    const bool ran = !method_text.empty() &&
                     query("SELECT parameter_code FROM epsg_coordoperationparamusage WHERE coord_op_method_code=?;",
                           {method}, [&](const epsg_row& r) { codes.push_back(r.code(0)); });
    if (!ran) {
        error_text += "No transform found. ";
        return "";
    }
    std::string text = std::string(style == 1 ? "GEOGTRAN[" : "TRANSFORM[") + epsg_text::quoted(name) + ",";
    text += crs_to_wkt(source, false, 0, error_text) + ",";
    text += crs_to_wkt(target, false, 0, error_text) + ",";
    text += style == 1 ? "METHOD[" + epsg_text::quoted(method_text) + "],"
                       : "PARAM_MT[" + epsg_text::quoted(method_text) + ",";
    std::map<std::string, double> table;
    for (epsg_code code : codes) {
        std::string key = parameter_key_text(code);
        if (key.empty())
            continue;
        if (style == 0) {
            const auto wkt = parameter_keys.find(key);
            key = wkt != parameter_keys.end() ? wkt->second : library_parameter_key(key);
        }
        // Codes that share a key collapse into one entry, so no name is written twice.
        table[key] = 0.0;
    }
    std::string ignored;
    if (!table.empty())
        text += parameters_to_wkt(table, ignored, false);
    // Here PARAM_MT is the last element, so its bracket has no comma after it and the final return
    // closes TRANSFORM directly.
    if (style == 0) {
        text += "PARAMETER[\"transformation_accuracy\"," + number(0.0) + "]," + authority_text(method) + "]";
    } else if (!text.empty() && text.back() == ',') {
        // The template has no code: nothing follows the last parameter.
        text.pop_back();
    }
    return text + "]";
}

// Links two systems by a geocentric translation of zero, named after both: systems A and B give
// A_TO_B before name_key shapes it. Name mode 1 makes crs_to_wkt use the prefixed geographic
// names.
std::string epsg_dataset_reader::null_transformation_to_wkt(int style, epsg_code source, epsg_code target,
                                                            std::string& error_text)
{
    // A system needs no link to itself; the empty result comes without a message.
    if (source == target)
        return "";
    const std::string name = name_key("", crs_name(source) + "_TO_" + crs_name(target), name_case);
    std::string text = std::string(style == 1 ? "GEOGTRAN[" : "TRANSFORM[") + epsg_text::quoted(name) + ",";
    text += crs_to_wkt(source, false, 1, error_text) + ",";
    text += crs_to_wkt(target, false, 1, error_text) + ",";
    // This literal already contains the final bracket and carries no authority, since the link is
    // not a stored operation.
    if (style == 1)
        return text + "METHOD[\"Geocentric_Translation\"],PARAMETER[\"X_Axis_Translation\",0],"
                      "PARAMETER[\"Y_Axis_Translation\",0],PARAMETER[\"Z_Axis_Translation\",0]]";
    std::string ignored;
    // 9603 is the method that transformation_to_wkt also names geocentric_translation. The two
    // brackets close PARAM_MT and TRANSFORM.
    return text + "PARAM_MT[\"geocentric_translation\"," +
           parameters_to_wkt({{"dx", 0.0}, {"dy", 0.0}, {"dz", 0.0}}, ignored, false) +
           "PARAMETER[\"transformation_accuracy\",0]," + authority_text(9603) + "]]";
}

// Joins both systems, the given transformations and the zero links into one comma-separated list,
// in style 0 and in the caller's order.
std::string epsg_dataset_reader::crs_pair_to_wkt(epsg_code source, epsg_code target,
                                                 const std::vector<epsg_code>& transformations,
                                                 const std::vector<std::pair<epsg_code, epsg_code>>& pairs,
                                                 std::string& error_text)
{
    std::string text = crs_to_wkt(source, false, 0, error_text) + "," + crs_to_wkt(target, false, 0, error_text);
    // The codes go to the geocentric writer without the routing of transformation_to_wkt, so they
    // have to belong to methods that writer can name. A negative code is reversed there.
    for (epsg_code code : transformations)
        text += "," + geocentric_transformation_to_wkt(code, 0, error_text);
    for (const auto& [from, to] : pairs)
        text += "," + null_transformation_to_wkt(0, from, to, error_text);
    return text;
}

#undef EPSG_RUN

}  // namespace Zel::geo2
