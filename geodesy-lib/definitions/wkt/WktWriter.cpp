/*
 * Builds WKT trees from library objects and turns them into text. The add_ methods here that
 * return bool clear their target, fill it and return true when there is something to write;
 * callers attach the node in that case and drop it otherwise. Larger nodes are composed from
 * smaller ones, so a datum pulls in its ellipsoid, shift and authority, and a whole set-up pulls
 * in its datums and transformations. The write_ methods wrap the matching add_ method and yield an
 * empty string when it returns false. The writer's settings for decimals, layout and extended
 * output apply throughout, and its metadata member is updated while a set-up is written.
 */
#include "geodesy-lib/definitions/wkt/WktWriter.h"

#include "geodesy-lib/definitions/wkt/WktNumber.h"
#include "geodesy-lib/definitions/wkt/WktWriterNodes.h"
#include "geodesy-lib/operations/GeographicTransformation.h"
#include "geodesy-lib/operations/GridTransformation.h"
#include "geodesy-lib/operations/NorwayOffshore.h"
#include "geodesy-lib/operations/Polynomial.h"
#include "geodesy-lib/operations/TransformationMatrix.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "platform/Error.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numbers>
#include <utility>

namespace Zel::geo2::wkt {

// --- small nodes ---------------------------------------------------------------------------------

void wkt_writer::add_quoted_name(wkt_object& node, const std::string& text) { node.add_quoted(escape_quotes(text)); }

// The wkt:: qualifier is needed: inside the class the plain name would find this member and hide
// the free function.
std::string wkt_writer::format_number(double value, int decimals) const
{
    return wkt::format_number(value, decimals, extra_decimals);
}

std::string wkt_writer::text_of(const wkt_object& node) const { return node.to_text(formatted); }

// An authority without a name or a positive code is treated as absent, which is the usual case for
// user-defined objects. The code is written in quotes, as in AUTHORITY["EPSG","9001"].
bool wkt_writer::add_authority(const authority& a, wkt_object& target)
{
    target.clear();
    if (a.code() <= 0 || a.name().empty())
        return false;
    target.keyword = "AUTHORITY";
    add_quoted_name(target, a.name());
    target.add_quoted(writer_nodes::integer_text(a.code()));
    return true;
}

bool wkt_writer::add_unit(const unit_of_measure& unit, wkt_object& target)
{
    target.clear();
    std::string name = unit.name();
    // A nameless unit with factor 1 carries no information, so no node is made. A nameless unit
    // with another factor must still be written, or the numbers that depend on it would be read
    // wrongly; it gets a placeholder name below.
    if (name.empty() && unit.factor == 1.0)
        return false;
    // The WKT text uses the spelling "meter"; names other than exactly "metre" are written as they
    // are.
    if (name == "metre")
        name = "meter";
    if (name.empty())
        name = "***UNKNOWN NAME***";
    target.keyword = "UNIT";
    add_quoted_name(target, name);
    // The factor gets a high fixed precision because every value in this unit is multiplied by it
    // when read back.
    target.add_unquoted(number_text(unit.factor, fixed_precision(16)));
    wkt_object a;
    if (add_authority(unit.get_authority(), a))
        target.add_child(a);
    return true;
}

bool wkt_writer::add_axis(const std::string& name, const std::string& direction, wkt_object& target)
{
    target.clear();
    target.keyword = "AXIS";
    add_quoted_name(target, name);
    target.add_unquoted(direction);
    return true;
}

// Both values are quoted and escaped here, whereas the numeric variants below write their value
// without quotes.
void wkt_writer::add_text_parameter(const std::string& name, const std::string& text, wkt_object& parent)
{
    wkt_object p;
    p.keyword = "PARAMETER";
    add_quoted_name(p, name);
    add_quoted_name(p, text);
    parent.add_child(p);
}

// Carries no unit, so it suits plain numbers such as the metadata version; use
// add_measured_parameter for a quantity.
void wkt_writer::add_number_parameter(const std::string& name, double value, wkt_object& parent)
{
    wkt_object p;
    p.keyword = "PARAMETER";
    add_quoted_name(p, name);
    p.add_unquoted(number_text(value, balanced_precision(extra_decimals)));
    parent.add_child(p);
}

// `value` must already be expressed in `unit`: it is written unconverted, and the unit is used for
// the number of decimals and for the UNIT child. When add_unit declines, the parameter is written
// without a unit.
void wkt_writer::add_measured_parameter(const std::string& name, double value, const unit_of_measure& unit,
                                        wkt_object& parent, int more_decimals)
{
    wkt_object p;
    p.keyword = "PARAMETER";
    add_quoted_name(p, name);
    p.add_unquoted(number_text(value, unit_based_precision(unit, extra_decimals + more_decimals)));
    wkt_object u;
    if (add_unit(unit, u))
        p.add_child(u);
    parent.add_child(p);
}

// Writes three more decimals than a plain measured parameter, since yearly rates are small
// compared with the values they change.
void wkt_writer::add_rate_parameter(const std::string& name, double value, const unit_of_measure& unit,
                                    wkt_object& parent)
{
    add_measured_parameter(name, value, unit, parent, 3);
}

void wkt_writer::add_accuracy(double accuracy, const unit_of_measure& unit, wkt_object& parent)
{
    // Written as a negated comparison so that NaN is refused along with negative values. An
    // accuracy of exactly 0 is written.
    if (!(accuracy >= 0.0))
        return;
    wkt_object p;
    p.keyword = "PARAMETER";
    p.add_quoted("transformation_accuracy");
    p.add_unquoted(number_text(accuracy, balanced_precision(extra_decimals)));
    wkt_object u;
    if (add_unit(unit, u))
        p.add_child(u);
    parent.add_child(p);
}

bool wkt_writer::add_area_of_use(const degree_area& area, wkt_object& target)
{
    target.clear();
    // NaN limits fail this test too. An area from 170 to -170 degrees, across the 180 degree
    // meridian, has west above east and gets no node.
    if (!(area.east >= area.west && area.north >= area.south))
        return false;
    target.keyword = "AREA";
    add_quoted_name(target, area.name().empty() ? std::string("Area") : area.name());
    wkt_object box;
    box.keyword = "BBOX";
    // The order west, east, south, north is all that tells the four numbers apart, so a reader has
    // to expect the same one.
    for (double v : {area.west, area.east, area.south, area.north})
        box.add_unquoted(number_text(v, balanced_precision(extra_decimals)));
    target.add_child(box);
    wkt_object a;
    if (add_authority(area.get_authority(), a))
        target.add_child(a);
    return true;
}

// --- metadata ------------------------------------------------------------------------------------

bool wkt_writer::add_metadata(const wkt_metadata& data, wkt_object& target)
{
    target.clear();
    // A name and a non-zero version are what make metadata worth writing; the remaining fields are
    // optional and are left out when empty.
    if (data.name.empty() || data.version == 0.0)
        return false;
    target.keyword = "METADATA";
    add_quoted_name(target, data.name);
    add_number_parameter("version", data.version, target);
    if (!data.source.empty()) {
        add_text_parameter("source", data.source, target);
        // All ten digits: the balanced policy would cut a large code to eight.
        wkt_object code;
        code.keyword = "PARAMETER";
        code.add_quoted("code");
        // The cast writes the code as an unsigned number, at most 4294967295.
        code.add_unquoted(std::to_string(static_cast<std::uint32_t>(data.code)));
        target.add_child(code);
    }
    // Without a stored timestamp the current local time is used, so writing the same data twice
    // can give different texts.
    add_text_parameter("timestamp", data.timestamp.empty() ? local_iso_timestamp() : data.timestamp, target);
    // 0 means that no value is set.
    if (data.t != 0.0)
        add_measured_parameter("t", data.t, unit_of_measure::year(), target);
    // add_area_of_use would call a nameless area "Area", but here the missing name means that the
    // metadata has no area.
    if (!data.area.name().empty()) {
        wkt_object area;
        if (add_area_of_use(data.area, area))
            target.add_child(area);
    }
    if (!data.comment.empty())
        add_text_parameter("comment", data.comment, target);
    return true;
}

// --- datum parts ---------------------------------------------------------------------------------

bool wkt_writer::add_ellipsoid(const datum_ellipsoid& e, wkt_object& target)
{
    target.clear();
    target.keyword = "SPHEROID";
    add_quoted_name(target, e.name());
    const double f = e.flattening;
    // A sphere has flattening 0 and its inverse would be infinite; WKT writes 0 for it. Otherwise
    // a flattening of 0.0034 gives about 294.1176.
    const double inverse = f == 0.0 ? 0.0 : 1.0 / f;
    // The extended form gives the axis in the chosen unit and names that unit: 6378137 divided by
    // 0.3048 is written as 20925646.325459 with a foot UNIT. The plain form writes the stored axis
    // unconverted and has no UNIT child, so the reader must assume the unit.
    if (extended) {
        const unit_of_measure unit = select_unit(e.unit(), unit_of_measure::meter());
        target.add_unquoted(number_text(e.semi_major_axis / unit.factor, fixed_precision(6)));
        target.add_unquoted(number_text(inverse, fixed_precision(10)));
        wkt_object u;
        if (add_unit(unit, u))
            target.add_child(u);
    } else {
        target.add_unquoted(number_text(e.semi_major_axis, fixed_precision(4)));
        target.add_unquoted(number_text(inverse, fixed_precision(10)));
    }
    wkt_object a;
    if (add_authority(e.get_authority(), a))
        target.add_child(a);
    return true;
}

bool wkt_writer::add_prime_meridian(const datum_meridian& m, wkt_object& target)
{
    target.clear();
    target.keyword = "PRIMEM";
    add_quoted_name(target, m.name());
    // The longitude is held in radians and written in degrees: 0.5 becomes about 28.6479.
    target.add_unquoted(
        number_text(m.longitude * writer_nodes::degrees_per_radian, balanced_precision(extra_decimals)));
    wkt_object a;
    if (add_authority(m.get_authority(), a))
        target.add_child(a);
    return true;
}

// The child order is SPHEROID, then the shift, then AUTHORITY. `shift` may be null, and the datum
// is then written without one; a shift that add_transformation declines is left out in the same
// way.
bool wkt_writer::add_datum(const geodetic_datum& datum, const transformation* shift, wkt_object& target)
{
    target.clear();
    target.keyword = "DATUM";
    add_quoted_name(target, datum.datum.name());
    wkt_object e;
    if (add_ellipsoid(datum.ellipsoid, e))
        target.add_child(e);
    if (shift) {
        wkt_object t;
        if (add_transformation(shift, true, t))
            target.add_child(t);
    }
    wkt_object a;
    if (add_authority(datum.datum.get_authority(), a))
        target.add_child(a);
    return true;
}

// --- the set-up ----------------------------------------------------------------------------------

bool wkt_writer::add_coordinate_manager(coordinate_manager& manager, wkt_object& target, bool towgs84_only)
{
    target.clear();
    const geodetic_datum* survey = manager.get_survey_datum();
    if (!survey)
        return false;
    // The copy keeps the datum usable whatever the calls on `manager` below do to the object
    // behind the pointer.
    const geodetic_datum survey_copy(*survey);
    std::unique_ptr<transformation_matrix> matrix;
    if (towgs84_only) {
        try {
            // The graph is prepared before the matrix is asked for, and inside the try, so a
            // failure of either step is logged and does not end the writing.
            manager.ensure_operation_graph();
            matrix = manager.survey_to_wgs84_matrix();
        } catch (const std::exception& e) {
            // Written without TOWGS84.
            Zel::LogHandledError(Zel::LogLevel::warning, "The set-up's TOWGS84 matrix cannot be made", e);
            matrix.reset();
        }
    }
    // A request for TOWGS84 whose matrix could not be made takes the other branch and gets the
    // full container form.
    if (matrix && towgs84_only) {
        if (!add_datum_crs(manager, survey_copy, matrix.get(), target, false))
            return false;
    } else {
        // The survey datum goes first and is skipped by index in the loop below, so it appears
        // once. Each part that cannot be written is left out without stopping the rest.
        wkt_object node;
        if (add_datum_crs(manager, survey_copy, nullptr, node, false))
            target.add_child(node);
        const int survey_index = manager.get_survey_datum_index();
        for (unsigned i = 0; i < manager.datum_count(); ++i) {
            if (static_cast<int>(i) == survey_index)
                continue;
            const geodetic_datum d(*manager.get_datum(static_cast<int>(i)));
            if (add_datum_crs(manager, d, nullptr, node, true))
                target.add_child(node);
        }
        for (unsigned i = 0; i < manager.transformation_count(); ++i) {
            const transformation_definition* def = manager.get_transformation_definition(i);
            if (def && add_datum_transformation(manager, *def, node))
                target.add_child(node);
        }
        if (const vertical_datum* v = manager.survey_vertical_datum())
            if (add_vertical_transformation(*v, manager, node))
                target.add_child(node);
    }
    matrix.reset();
    // A non-empty metadata name switches the metadata on; the name itself is then replaced by that
    // of the set-up. This changes the writer's member, so the caller sees the new name afterwards.
    if (!metadata.name.empty()) {
        // The name the set-up gets when the text is read back.
        std::string name = manager.name();
        // The order is the set-up's own name, then its projection's name, then that of the survey
        // datum.
        if (name.empty() && manager.map_projection_for(manager.get_survey_datum_index()))
            name = manager.get_item_name(setup_item_projection, false);
        metadata.name = name.empty() ? survey_copy.name() : name;
        wkt_object node;
        if (add_metadata(metadata, node)) {
            // A keywordless target is already a container and takes the metadata as one more
            // child. A single CRS node is wrapped together with the metadata in a new container,
            // because the metadata belongs beside the CRS and not inside it.
            if (target.keyword.empty()) {
                target.add_child(node);
            } else {
                wkt_object container;
                container.children.push_back(target);
                container.children.push_back(node);
                target = container;
            }
        }
    }
    // A container has no keyword and a CRS node has one, so both have to be looked at to tell
    // whether something was written.
    return !target.children.empty() || !target.keyword.empty();
}

// An empty string means that there was nothing to write, the same convention as for the text
// methods below.
std::string wkt_writer::write_coordinate_manager(coordinate_manager& manager, bool towgs84_only)
{
    wkt_object tree;
    if (!add_coordinate_manager(manager, tree, towgs84_only))
        return std::string();
    return text_of(tree);
}

// --- text twins ----------------------------------------------------------------------------------

namespace {
// Runs `build` once on a fresh node. What a failed build left in the node is discarded. The writer
// comes in as const for its layout setting alone; the lambdas below reach the non-const add_
// methods through their own captured `this`.
template <typename F>
std::string text_when(const wkt_writer& w, F&& build)
{
    wkt_object node;
    return build(node) ? w.text_of(node) : std::string();
}
}  // namespace

std::string wkt_writer::write_metadata(const wkt_metadata& data)
{
    return text_when(*this, [&](wkt_object& n) { return add_metadata(data, n); });
}
// The null shift means that the text has no TOWGS84 part; the same holds for write_geographic_crs
// below.
std::string wkt_writer::write_datum(const geodetic_datum& datum)
{
    return text_when(*this, [&](wkt_object& n) { return add_datum(datum, nullptr, n); });
}
std::string wkt_writer::write_ellipsoid(const datum_ellipsoid& e)
{
    return text_when(*this, [&](wkt_object& n) { return add_ellipsoid(e, n); });
}
std::string wkt_writer::write_prime_meridian(const datum_meridian& m)
{
    return text_when(*this, [&](wkt_object& n) { return add_prime_meridian(m, n); });
}
std::string wkt_writer::write_unit(const unit_of_measure& unit)
{
    return text_when(*this, [&](wkt_object& n) { return add_unit(unit, n); });
}
std::string wkt_writer::write_authority(const authority& a)
{
    return text_when(*this, [&](wkt_object& n) { return add_authority(a, n); });
}
std::string wkt_writer::write_projection(const map_projection& p)
{
    return text_when(*this, [&](wkt_object& n) { return add_projection(p, n); });
}
std::string wkt_writer::write_geographic_crs(const geodetic_datum& datum)
{
    return text_when(*this, [&](wkt_object& n) { return add_geographic_crs(datum, nullptr, n); });
}
std::string wkt_writer::write_vertical_crs(const vertical_datum& v)
{
    return text_when(*this, [&](wkt_object& n) { return add_vertical_crs(v, n); });
}
std::string wkt_writer::write_area_of_use(const degree_area& area)
{
    return text_when(*this, [&](wkt_object& n) { return add_area_of_use(area, n); });
}
// `towgs84` is handed on unchanged; add_datum passes true there for the shift inside a DATUM node.
std::string wkt_writer::write_transformation(const transformation* t, bool towgs84)
{
    return text_when(*this, [&](wkt_object& n) { return add_transformation(t, towgs84, n); });
}
// Takes the manager by non-const reference because add_datum_transformation does, as does the
// vertical variant that follows.
std::string wkt_writer::write_datum_transformation(coordinate_manager& manager, const transformation_definition& d)
{
    return text_when(*this, [&](wkt_object& n) { return add_datum_transformation(manager, d, n); });
}
std::string wkt_writer::write_vertical_transformation(const vertical_datum& v, coordinate_manager& manager)
{
    return text_when(*this, [&](wkt_object& n) { return add_vertical_transformation(v, manager, n); });
}
std::string wkt_writer::write_geoid_model(const height_model& model)
{
    return text_when(*this, [&](wkt_object& n) { return add_geoid_model(model, n); });
}
std::string wkt_writer::write_vertical_offset(const height_model& model)
{
    return text_when(*this, [&](wkt_object& n) { return add_vertical_offset(model, n); });
}
std::string wkt_writer::write_engineering_grid(const engineering_grid& grid)
{
    return text_when(*this, [&](wkt_object& n) { return add_engineering_grid(grid, n); });
}

}  // namespace Zel::geo2::wkt
