/*
 * Turns nodes of a parsed WKT tree into units, authorities and named parameter records, and
 * recognises some grid files by a part of their name. The readers work on the shared node
 * interface; children_of flattens either kind of tree into the pointer list that find_authority
 * and read_parameters walk. A PARAMETER node passes through the parameter_value constructor, which
 * hands its UNIT child to read_unit, which in turn calls read_authority. The lookups then search
 * the finished records by normalised name. Failure is reported by a false result or an empty
 * record, and nothing here throws on its own account.
 */
#include "geodesy-lib/definitions/wkt/WktReading.h"

#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/definitions/wkt/WktNumber.h"

namespace Zel::geo2::wkt {

namespace {

// Maps a unit code to a library unit. An unlisted code returns false and leaves `out` as it was,
// so the caller can go on to the name. 9102 and 9122 both give the degree.
bool builtin_unit(int code, unit_of_measure& out)
{
    switch (code) {
    case 1028: out = unit_of_measure::part_per_billion(); return true;
    case 1031: out = unit_of_measure::milliarcsecond(); return true;
    case 1033: out = unit_of_measure::unknown(); return true;  // EPSG 1033 is the centimetre
    case 9001: out = unit_of_measure::meter(); return true;
    case 9002: out = unit_of_measure::foot(); return true;
    case 9003: out = unit_of_measure::us_survey_foot(); return true;
    case 9014: out = unit_of_measure::fathom(); return true;
    case 9030: out = unit_of_measure::nautical_mile(); return true;
    case 9096: out = unit_of_measure::yard(); return true;
    case 9098: out = unit_of_measure::link(); return true;
    case 9101: out = unit_of_measure::radian(); return true;
    case 9102:
    case 9122: out = unit_of_measure::degree(); return true;
    case 9103: out = unit_of_measure::arcminute(); return true;
    case 9104: out = unit_of_measure::arcsecond(); return true;
    case 9105: out = unit_of_measure::grad(); return true;
    case 9109: out = unit_of_measure::microradian(); return true;
    case 9201: out = unit_of_measure::unity(); return true;
    case 9202: out = unit_of_measure::part_per_million(); return true;
    default: return false;
    }
}

// The order of the tests matters: "US Survey Feet" also contains "feet", so it has to be tried
// before the substring test, which would make it the plain foot. A name such as "International
// Feet" reaches that substring test and becomes foot.
bool builtin_unit_by_name(const std::string& name, unit_of_measure& out)
{
    if (text::equals_no_case(name, "Meters") || text::equals_no_case(name, "metres"))
        out = unit_of_measure::meter();
    else if (text::equals_no_case(name, "US Survey Feet"))
        out = unit_of_measure::us_survey_foot();
    else if (text::contains_no_case(name, "feet"))
        out = unit_of_measure::foot();
    else if (text::equals_no_case(name, "degrees"))
        out = unit_of_measure::degree();
    else if (text::equals_no_case(name, "seconds"))
        out = unit_of_measure::arcsecond();
    else if (text::equals_no_case(name, "radians"))
        out = unit_of_measure::radian();
    else
        return false;
    return true;
}

// A copy that takes the kind too (assignment keeps the target's kind when the source's is 0).
void replace_unit(unit_of_measure& target, const unit_of_measure& builtin)
{
    target = builtin;
    target.kind = builtin.kind;
}

}  // namespace

// The list holds pointers into `node`, so it is usable while the node lives and its children are
// not added to or removed.
node_list children_of(const wkt_object& node)
{
    node_list out;
    out.reserve(node.children.size());
    for (const wkt_object& c : node.children)
        out.push_back(&c);
    return out;
}

node_list children_of(const const_wkt_object_node& node)
{
    node_list out;
    out.reserve(static_cast<std::size_t>(node.child_count()));
    for (const const_wkt_object_node* c = node.first_child(); c; c = c->next_sibling())
        out.push_back(c);
    return out;
}

// Tries three sources in turn: the authority code, the known names, then the node's own name and
// factor. `target` is first written once a source has succeeded, which keeps the caller's default
// unit on failure.
bool read_unit(const const_wkt_object_interface& given, unit_of_measure& target)
{
    const const_wkt_object_interface* node = &given;
    if (node->is_container()) {
        node = node->first_child();
        if (!node)
            return false;
    }
    if (!node->is_keyword("UNIT"))
        return false;
    authority found;
    bool has_authority = false;
    if (const const_wkt_object_interface* a = node->find("AUTHORITY"))
        has_authority = read_authority(*a, found);
    unit_of_measure builtin;
    // A known code outranks the text: UNIT["x",2,AUTHORITY["EPSG","9001"]] becomes the library's
    // metre, and the factor 2 is not read.
    if (has_authority && builtin_unit(found.code(), builtin)) {
        replace_unit(target, builtin);
        return true;
    }
    if (builtin_unit_by_name(node->get_name(), builtin)) {
        replace_unit(target, builtin);
        return true;
    }
    // A unit the library does not know needs both a name and a factor here; with one value there
    // is nothing to convert by.
    if (node->value_count() < 2)
        return false;
    target.set_name(node->get_string(0));
    target.set_factor(node->get_double(1));
    if (has_authority)
        target.set_authority(found);
    return true;
}

// AUTHORITY["EPSG","4326"] gives the name EPSG and the code 4326. `out` is not touched when the
// keyword or the value count does not fit.
bool read_authority(const const_wkt_object_interface& node, authority& out)
{
    if (!node.is_keyword("AUTHORITY") || node.value_count() != 2)
        return false;
    out.set_name(node.get_string(0));
    out.set_code(node.get_int(1));
    return true;
}

// The first AUTHORITY node decides: when it is malformed the result is false, even if a later one
// could be read.
bool find_authority(const node_list& nodes, authority& out)
{
    for (const const_wkt_object_interface* n : nodes)
        if (n && n->is_keyword("AUTHORITY"))
            return read_authority(*n, out);
    return false;
}

// Missing parts leave their field at its default, so a node without values yields an empty record.
// With `normalise`, "Semi Major" becomes "semi_major", the form find_parameter compares against.
parameter_value::parameter_value(const const_wkt_object_interface& node, bool normalise)
{
    if (node.value_count() > 0) {
        name = node.get_string(0);
        if (normalise) {
            name = text::lower_ascii(std::move(name));
            for (char& c : name)
                if (c == ' ')
                    c = '_';
        }
    }
    if (node.value_count() >= 2)
        value = node.get_string(1);
    // The result can be ignored because read_unit leaves `unit` in its default state when it
    // fails.
    if (const const_wkt_object_interface* u = node.find_child("UNIT"))
        read_unit(*u, unit);
}

// Converts through the base unit: "100" in feet (factor 0.3048) asked for in metres (factor 1)
// gives 100 * 0.3048 / 1 = 30.48. Without a defined unit, or with a target factor too close to
// zero to divide by, the bare number is returned.
double parameter_value::value_in(const unit_of_measure& target) const
{
    const double number = leading_double(value);
    if (unit.is_defined() && target.factor > factor_tolerance)
        return number * unit.factor / target.factor;
    return number;
}

// Null entries and other keywords are passed over. A record is kept when it has a name and either
// a value or a defined unit; duplicates stay in, in node order.
parameter_values read_parameters(const node_list& nodes)
{
    parameter_values out;
    for (const const_wkt_object_interface* n : nodes) {
        if (!n || !n->is_keyword("PARAMETER"))
            continue;
        parameter_value p(*n, true);
        if (!p.name.empty() && (!p.value.empty() || p.unit.is_defined()))
            out.push_back(std::move(p));
    }
    return out;
}

// Lower-cases the key but keeps its spaces, so ask for "semi_major", not "semi major". The records
// must have been read with `normalise`, as read_parameters does, because their names are compared
// as they stand.
parameter_values::const_iterator find_parameter(const parameter_values& records, const std::string& key)
{
    const std::string wanted = text::lower_ascii(key);
    for (auto it = records.begin(); it != records.end(); ++it)
        if (it->name == wanted)
            return it;
    return records.end();
}

// Leaves `out` unchanged when the name is missing, so a caller can fill in defaults beforehand.
bool lookup_parameter(const parameter_values& records, const std::string& key, parameter_value& out)
{
    const auto it = find_parameter(records, key);
    if (it == records.end())
        return false;
    out.name = it->name;
    out.value = it->value;
    out.unit = it->unit;
    return true;
}

// A missing name gives an empty record, which looks the same as a default one; use
// lookup_parameter where the difference counts.
parameter_value get_parameter(const parameter_values& records, const std::string& key)
{
    const auto it = find_parameter(records, key);
    return it == records.end() ? parameter_value() : *it;
}

// A substring test, so a full path or a name with an extension matches too, in either case.
bool is_ostn02_file(const std::string& text) { return text::contains_no_case(text, "ostn02"); }

bool is_hpgn_file(const std::string& text) { return text::contains_no_case(text, "hpgn"); }

bool is_ostn15_file(const std::string& text) { return text::contains_no_case(text, "ostn15"); }

}  // namespace Zel::geo2::wkt
