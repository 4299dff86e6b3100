/*
 * Turns datum transformations, height models and engineering grids into trees of wkt_object nodes.
 * add_transformation inspects the runtime type of its argument and hands it to the matching
 * writer, which fills a PARAM_MT, TOWGS84 or CONCAT_MT node with parameters and, where the form
 * has room for them, accuracy and authority. add_datum_transformation and
 * add_vertical_transformation wrap such nodes in a TRANSFORM together with the coordinate systems
 * they connect. A false result means the input has no form here, and callers then drop the node.
 * Most writers depend on nothing but their arguments, but the time-dependent one also updates the
 * writer's shared metadata.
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

// --- transformations -----------------------------------------------------------------------------

void wkt_writer::add_method_authority(const transformation& t, int fallback_code, wkt_object& parent)
{
    // The transformation's own authority wins over the fallback. The EPSG fallback is used when
    // there is no own code, not when writing an own code fails; in that case the parent gets no
    // authority at all.
    const authority own = t.method_authority();
    wkt_object a;
    if (writer_nodes::has_code(own) ? add_authority(own, a) : add_authority(authority("EPSG", fallback_code), a))
        parent.add_child(a);
}

// Writes nothing and returns false when no accuracy was set, so an absent accuracy stays
// distinguishable from one of zero. The writers here ignore the result because accuracy is
// optional in their nodes.
bool wkt_writer::add_transformation_accuracy(const transformation& t, wkt_object& parent)
{
    if (!t.is_present(transformation_parameter_extra_length))
        return false;
    add_accuracy(t.get_extra_length(), select_unit(t.get_linear_unit(), unit_of_measure::meter()), parent);
    return true;
}

// The order of the casts matters: the more specific type is tried first, and the method kind is
// consulted last. Target is cleared up front, so a null or unsupported transformation returns
// false with an empty node.
bool wkt_writer::add_transformation(const transformation* t, bool towgs84, wkt_object& target)
{
    target.clear();
    if (!t)
        return false;
    // Tested before transformation_matrix so that an object passing both casts goes out with its
    // rates and reference epoch instead of as a plain static matrix.
    if (const auto* epoch = dynamic_cast<const transformation_matrix_epoch*>(t))
        return add_time_dependent_transformation(*epoch, target);
    if (const auto* m = dynamic_cast<const transformation_matrix*>(t)) {
        // TOWGS84 has seven values and no place for a pivot point. With any pivot coordinate away
        // from zero the request for TOWGS84 is passed over and the PARAM_MT form is written, which
        // can carry cx, cy and cz.
        if (towgs84 && writer_nodes::near_zero(m->get_pivot().x) && writer_nodes::near_zero(m->get_pivot().y) &&
            writer_nodes::near_zero(m->get_pivot().z))
            return add_towgs84(*m, target);
        return add_matrix_transformation(*m, target, false, false);
    }
    if (const auto* g = dynamic_cast<const transformation_grid*>(t)) {
        const shift_grid* grid = g->get_shift();
        if (!grid)
            return false;
        // NADCON and NTv2 have dedicated nodes with their own parameter names. Every other format
        // name, including an empty one, goes to the general grid writer.
        const std::string format = grid_file_format_name(grid->file_format);
        if (format == "nadcon")
            return add_nadcon_transformation(*g, target);
        if (format == "ntv2")
            return add_ntv2_transformation(*g, target);
        return add_grid_transformation(*g, target);
    }
    if (const auto* p = dynamic_cast<const transformation_polynomial*>(t))
        return add_polynomial_transformation(*p, target);
    if (const auto* o = dynamic_cast<const transformation_geographic*>(t))
        return add_geographic_offset(*o, target);
    if (dynamic_cast<const norway_offshore_transformation*>(t))
        return add_norway_offshore(*t, target);
    // The null transformation is written as a bare PARAM_MT with its name, without parameters,
    // accuracy or authority.
    if (t->get_method_kind() == transformation_method_null) {
        target.keyword = "PARAM_MT";
        target.add_quoted("null");
        return true;
    }
    return false;
}

bool wkt_writer::add_towgs84(const transformation_matrix& m, wkt_object& target)
{
    target.clear();
    // TOWGS84 carries no units, so values are converted to metres, arcseconds and parts per
    // million. If the angle unit is a thousandth of an arcsecond, angle is 0.001 and a rotation of
    // 25 is written as 0.025.
    const double linear = select_unit(m.get_linear_unit(), unit_of_measure::meter()).factor;
    const double angle =
        select_unit(m.get_angle_unit(), unit_of_measure::arcsecond()).factor / unit_of_measure::arcsecond().factor;
    const double scale = select_unit(m.get_scale_unit(), unit_of_measure::part_per_million()).factor /
                         unit_of_measure::part_per_million().factor;
    // TOWGS84 rotations follow the position vector convention. A coordinate frame rotation of 0.5
    // is therefore written as -0.5; leaving out the sign would turn the frame the wrong way when
    // read back.
    const double sign = m.rotation_conv() == position_vector ? 1.0 : -1.0;
    const point3d& t = m.get_translation();
    const point3d& r = m.get_rotation();
    double ppm = m.get_scale_difference() * scale;
    // Rounding noise left by the unit ratio is snapped to a plain zero.
    if (std::fabs(ppm) <= writer_nodes::epsilon)
        ppm = 0.0;
    target.keyword = "TOWGS84";
    const balanced_precision policy(extra_decimals);
    // The values are positional: three translations, three rotations, then scale. Zeros are
    // written too, since skipping one would shift the meaning of those after it.
    for (double v :
         {t.x * linear, t.y * linear, t.z * linear, sign * r.x * angle, sign * r.y * angle, sign * r.z * angle, ppm})
        target.add_unquoted(number_text(v, policy));
    return true;
}

// Works in two modes. Standalone, it builds a complete PARAM_MT node. With inside_polynomial set,
// it appends matrix parameters to a node the polynomial writer has already started, so it must not
// clear the target and writes no method name, pivot, accuracy or authority.
bool wkt_writer::add_matrix_transformation(const transformation_matrix& m, wkt_object& target, bool inside_polynomial,
                                           bool three_dimensional)
{
    const point3d& c = m.get_pivot();
    const point3d& r = m.get_rotation();
    const double d = m.get_scale_difference();
    const bool pv = m.rotation_conv() == position_vector;
    std::string method;
    int code = 0;
    const authority own = m.method_authority();
    bool position = pv;
    // An own method code decides both the method name and the rotation convention the reader will
    // assume. That convention may differ from the one the object stores, so position is set here
    // and the signs are adjusted when the rotations are written.
    if (writer_nodes::has_code(own)) {
        switch (own.code()) {
        case 1031:
        case 9603: method = "geocentric_translation"; break;
        case 1032:
        case 9607:
            method = "coordinate_frame";
            position = false;
            break;
        case 1033:
        case 9606:
            method = "position_vector";
            position = true;
            break;
        case 1034:
        case 1061:
        case 1063:
        case 9636:
            method = "molodensky_badekas";
            position = writer_nodes::is_position_vector_code(own.code());
            break;
        default:
            // A standalone node cannot be named for an unknown code, so it is refused. Inside a
            // polynomial neither the name nor the code is written, so the unknown code does no
            // harm and the shared target is left as it is.
            if (!inside_polynomial) {
                target.clear();
                return false;
            }
        }
        code = own.code();
    } else if (c.x * c.x + c.y * c.y + c.z * c.z > writer_nodes::epsilon) {
        // Without an own code the method is derived from the values, and the pivot is checked
        // first. A pivot of (3, 4, 0) gives a squared length of 25, which selects this method even
        // when rotations and scale are zero.
        method = "molodensky_badekas";
        // Read back by the code: position-vector rotations under their own code.
        code = pv ? 1061 : (three_dimensional ? 1034 : 9636);
    } else if (r.x * r.x <= writer_nodes::epsilon && r.y * r.y <= writer_nodes::epsilon &&
               r.z * r.z <= writer_nodes::epsilon && d * d <= writer_nodes::epsilon) {
        // Reached when the pivot, all three rotations and the scale are negligible. The squares
        // are compared with epsilon, so what counts as zero here is coarser than in the tests that
        // compare absolute values.
        method = "geocentric_translation";
        code = three_dimensional ? 1031 : 9603;
    } else if (pv) {
        method = "position_vector";
        code = three_dimensional ? 1033 : 9606;
    } else {
        method = "coordinate_frame";
        code = three_dimensional ? 1032 : 9607;
    }
    const unit_of_measure linear = select_unit(m.get_linear_unit(), unit_of_measure::meter());
    const unit_of_measure angle = select_unit(m.get_angle_unit(), unit_of_measure::arcsecond());
    const unit_of_measure scale = select_unit(m.get_scale_unit(), unit_of_measure::part_per_million());
    wkt_object& node = target;
    if (!inside_polynomial) {
        target.clear();
        target.keyword = "PARAM_MT";
        target.add_quoted(method);
    }
    // Translations alone need no matrix; the reader's default is EPSG's linearised one.
    if (inside_polynomial || method != "geocentric_translation") {
        // A standalone node names its matrix form explicitly, even the default. Inside a
        // polynomial the default is left out and just variants 1 and 2 are named.
        if (m.matrix_variant() == 1)
            add_text_parameter("matrix", "helmert_ra", node);
        else if (m.matrix_variant() == 2)
            add_text_parameter("matrix", "variant_rc", node);
        else if (!inside_polynomial)
            add_text_parameter("matrix", "affine_zyx", node);
    }
    // The pivot goes in front of the translations, in the same linear unit.
    if (!inside_polynomial && method == "molodensky_badekas") {
        add_measured_parameter("cx", c.x, linear, node);
        add_measured_parameter("cy", c.y, linear, node);
        add_measured_parameter("cz", c.z, linear, node);
    }
    const point3d& t = m.get_translation();
    add_measured_parameter("dx", t.x, linear, node);
    add_measured_parameter("dy", t.y, linear, node);
    add_measured_parameter("dz", t.z, linear, node);
    if (method != "geocentric_translation" || inside_polynomial) {
        // Rotations as the method name or code reads them back.
        const bool wanted_pv = inside_polynomial ? true : position;
        // Flips the rotations when the stored convention differs from the one that will be read. A
        // coordinate frame object whose own code is 9606 has pv false and position true, so a
        // rotation of 0.5 is written as -0.5. Inside a polynomial the position vector convention
        // is used regardless of the code.
        const double sign = wanted_pv == pv ? 1.0 : -1.0;
        add_measured_parameter("ex", sign * r.x, angle, node);
        add_measured_parameter("ey", sign * r.y, angle, node);
        add_measured_parameter("ez", sign * r.z, angle, node);
        add_measured_parameter("ppm", d, scale, node);
    }
    if (!inside_polynomial) {
        add_transformation_accuracy(m, node);
        wkt_object a;
        // An own code is kept as it is, otherwise the code derived above is written, so name and
        // code stay consistent. For example, an object with no code, pivot, rotations or scale
        // gets geocentric_translation with 9603, or 1031 in the three-dimensional case.
        if (writer_nodes::has_code(own) ? add_authority(own, a) : add_authority(authority("EPSG", code), a))
            node.add_child(a);
    }
    return true;
}

bool wkt_writer::add_time_dependent_transformation(const transformation_matrix_epoch& m, wkt_object& target)
{
    target.clear();
    const bool pv = m.rotation_conv() == position_vector;
    target.keyword = "PARAM_MT";
    // The convention is carried by the method name, so the rotations and their rates below keep
    // their stored sign, unlike in TOWGS84. The fallback codes 1053 and 1056 follow the same
    // choice.
    target.add_quoted(pv ? "time_dependent_position_vector" : "time_dependent_coordinate_frame");
    const unit_of_measure linear = select_unit(m.get_linear_unit(), unit_of_measure::meter());
    const unit_of_measure angle = select_unit(m.get_angle_unit(), unit_of_measure::arcsecond());
    const unit_of_measure scale = select_unit(m.get_scale_unit(), unit_of_measure::part_per_million());
    if (m.matrix_variant() == 1)
        add_text_parameter("matrix", "helmert_ra", target);
    else if (m.matrix_variant() == 2)
        add_text_parameter("matrix", "variant_rc", target);
    else
        add_text_parameter("matrix", "affine_zyx", target);
    // These are the values at the reference epoch. They belong together with the rates and t_0;
    // values already moved to another epoch would have the rates applied twice by a reader.
    const point3d& t = m.reference_translation;
    const point3d& r = m.reference_rotation;
    add_measured_parameter("dx", t.x, linear, target);
    add_measured_parameter("dy", t.y, linear, target);
    add_measured_parameter("dz", t.z, linear, target);
    add_measured_parameter("ex", r.x, angle, target);
    add_measured_parameter("ey", r.y, angle, target);
    add_measured_parameter("ez", r.z, angle, target);
    add_measured_parameter("ppm", m.reference_scale, scale, target);
    add_rate_parameter("rate_dx", m.translation_rate.x, linear, target);
    add_rate_parameter("rate_dy", m.translation_rate.y, linear, target);
    add_rate_parameter("rate_dz", m.translation_rate.z, linear, target);
    add_rate_parameter("rate_ex", m.rotation_rate.x, angle, target);
    add_rate_parameter("rate_ey", m.rotation_rate.y, angle, target);
    add_rate_parameter("rate_ez", m.rotation_rate.z, angle, target);
    add_rate_parameter("rate_ppm", m.scale_rate, scale, target);
    // An epoch_type of 0 means no epoch is set, and t_0 is then written as 0. Types 1 and 3 also
    // write t_trans, while any other non-zero type writes t_0 alone.
    const bool any = m.epoch_type != 0;
    add_measured_parameter("t_0", any ? m.reference_epoch : 0.0, unit_of_measure::year(), target);
    if (m.epoch_type == 1 || m.epoch_type == 3)
        add_measured_parameter("t_trans", m.epoch, unit_of_measure::year(), target);
    add_transformation_accuracy(m, target);
    add_method_authority(m, pv ? 1053 : 1056, target);
    // A side effect beyond the target: the epoch is stored in the writer's metadata. A name set
    // earlier is kept, and the default name is filled in when there is none.
    metadata.t = any ? m.epoch : 0.0;
    if (metadata.name.empty())
        metadata.name = "time_dep";
    return true;
}

bool wkt_writer::add_grid_correction(const grid_shift_description& d, wkt_object& target)
{
    target.clear();
    const shift_grid& g = d.grid;
    std::string coordinates;
    // The kind is a set of bits and the geographic bit is tested first, so a value of 6, with both
    // bits set, is written as geographic. With neither bit the grid is refused.
    const bool geographic = (g.coordinate_kind & 0x2) != 0;
    if (geographic)
        coordinates = "geographic";
    else if ((g.coordinate_kind & 0x4) != 0)
        coordinates = "topocentric";
    else
        return false;
    // Only bilinear and spline grids are written.
    const std::string interpolation =
        g.interpolation == 0 || g.interpolation == 1 ? interpolation_name(g.interpolation) : std::string();
    if (interpolation.empty())
        return false;
    // At least one file name is needed, since the grid's contents are referred to and not written
    // out.
    if (g.first_file.empty() && d.geoid_file.empty())
        return false;
    target.keyword = "PARAM_MT";
    target.add_quoted("grid_shift");
    add_text_parameter("coordinates", coordinates, target);
    add_text_parameter("interpolation_method", interpolation, target);
    const std::string format = grid_file_format_name(g.file_format);
    if (!format.empty())
        add_text_parameter("file_format", format, target);
    // A factor is written when it differs from 1, so a missing one stands for 1. Scales of (1, 1,
    // -1) give a single z_factor of -1.
    const char* factor_names[3] = {"x_factor", "y_factor", "z_factor"};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(g.scales[static_cast<std::size_t>(i)] - 1.0) > writer_nodes::epsilon)
            add_number_parameter(factor_names[i], g.scales[static_cast<std::size_t>(i)], target);
    // The shift files take precedence, and the geoid file is named when there is no first file.
    // First holds the longitude or easting differences and second the latitude or northing ones; a
    // missing second file is simply not mentioned.
    if (!g.first_file.empty()) {
        add_text_parameter(geographic ? "longitude_difference_file" : "easting_difference_file", g.first_file, target);
        if (!g.second_file.empty())
            add_text_parameter(geographic ? "latitude_difference_file" : "northing_difference_file", g.second_file,
                               target);
    } else {
        add_text_parameter("geoid_model_file", d.geoid_file, target);
    }
    return true;
}

bool wkt_writer::add_grid_shift_node(const transformation_grid& g, const grid_shift_description& d, wkt_object& target)
{
    if (!add_grid_correction(d, target))
        return false;
    add_transformation_accuracy(g, target);
    add_method_authority(g, writer_nodes::abs_code(g.method_code()), target);
    return true;
}

bool wkt_writer::add_nadcon_transformation(const transformation_grid& g, wkt_object& target)
{
    target.clear();
    const shift_grid* s = g.get_shift();
    // NADCON keeps latitude and longitude shifts in separate files, so both names are required.
    if (!s || s->first_file.empty() || s->second_file.empty())
        return false;
    target.keyword = "PARAM_MT";
    target.add_quoted("NADCON");
    // The latitude file is the second one held by the grid, although it is written first. Swapping
    // the two would exchange the shifts.
    add_text_parameter("latitude_difference_file", s->second_file, target);
    add_text_parameter("longitude_difference_file", s->first_file, target);
    add_transformation_accuracy(g, target);
    add_method_authority(g, 9613, target);
    return true;
}

bool wkt_writer::add_ntv2_transformation(const transformation_grid& g, wkt_object& target)
{
    target.clear();
    const shift_grid* s = g.get_shift();
    // An NTv2 file holds both shift components, so one name is enough and second_file is not
    // looked at.
    if (!s || s->first_file.empty())
        return false;
    target.keyword = "PARAM_MT";
    target.add_quoted("NTV2");
    // The name the reader looks for.
    add_text_parameter("latitude_longitude_difference_file", s->first_file, target);
    add_transformation_accuracy(g, target);
    add_method_authority(g, 9615, target);
    return true;
}

// Writes a single shift node, or a chain when the grid is defined between two projections. The
// chain is needed because the shift then applies to projected coordinates: project with the
// source, shift, then unproject with the destination.
bool wkt_writer::add_grid_transformation(const transformation_grid& g, wkt_object& target)
{
    target.clear();
    const shift_grid* s = g.get_shift();
    if (!s)
        return false;
    grid_shift_description d;
    copy_grid_settings(d.grid, *s);
    const map_projection* source = g.get_source_projection();
    const map_projection* destination = g.get_target_projection();
    // Both projections are needed for a chain; with just one of them the shift is written alone.
    if (!source || !destination)
        return add_grid_shift_node(g, d, target);
    wkt_object shift;
    if (!add_grid_shift_node(g, d, shift))
        return false;
    const auto projection_node = [this](const map_projection& p, const char* keyword) {
        wkt_object node;
        node.keyword = keyword;
        // The qualified call asks for the name as method_item gives it, bypassing any override.
        // The ordinary method_name is used when that is empty.
        const std::string own = p.method_item::method_name();
        // The method name, so that the reader knows the projection again.
        add_quoted_name(node, own.empty() ? p.method_name() : own);
        add_projection_parameters(p, node);
        const datum_ellipsoid& e = p.get_ellipsoid();
        const unit_of_measure unit = select_unit(e.unit(), unit_of_measure::meter());
        // The axes are divided by the unit's factor to express them in that unit. An axis of
        // 6378137 with a factor of 0.3048 is written as about 20925646.3.
        add_measured_parameter("semi_major", e.semi_major_axis / unit.factor, unit, node);
        add_measured_parameter("semi_minor", e.semi_minor_axis / unit.factor, unit, node);
        return node;
    };
    target.keyword = "CONCAT_MT";
    // The order of the children is the order of application, and the destination is marked
    // INVERSE_MT because it leads back from projected coordinates.
    target.add_child(projection_node(*source, "PARAM_MT"));
    target.add_child(shift);
    target.add_child(projection_node(*destination, "INVERSE_MT"));
    return true;
}

bool wkt_writer::add_polynomial_coefficients(const transformation_polynomial& p, wkt_object& parent)
{
    // A and B share one list of powers, so tables of different lengths cannot be named and are
    // refused. All checks come before the first parameter is added. Empty tables of a supported
    // variant pass, giving a dim of 0 and no coefficients.
    const std::vector<double>& a = p.get_a();
    const std::vector<double>& b = p.get_b();
    if (a.size() != b.size())
        return false;
    // Each coefficient is named by the powers (i, j) of its term u^i v^j; "dim" is one more than
    // the highest power. The square table holds (i, j) at i * dim + j; the triangular one (the
    // general and reversible polynomials) holds its terms by total degree, so a table of degree N
    // is written with dim N + 1 and only the terms of i + j <= N.
    std::vector<std::pair<int, int>> powers;
    const int variant = p.get_variant();
    if (variant == polynomial_osi_osni) {
        // The square layout needs a perfect square. Sixteen coefficients give dim 4, while ten
        // give 3, and since 3 * 3 is not 10 the table is refused.
        const auto dim = static_cast<int>(std::llround(std::floor(std::sqrt(static_cast<double>(a.size())))));
        if (static_cast<std::size_t>(dim) * static_cast<std::size_t>(dim) != a.size())
            return false;
        for (int i = 0; i < dim; ++i)
            for (int j = 0; j < dim; ++j)
                powers.emplace_back(i, j);
    } else if (variant == polynomial_general || variant == polynomial_reversible) {
        // Six coefficients give (0,0), (1,0), (0,1), (2,0), (1,1), (0,2) and thus a dim of 3. The
        // inner size test stops a table that ends partway through a degree, so powers and
        // coefficients keep equal length.
        for (int degree = 0; powers.size() < a.size(); ++degree)
            for (int j = 0; j <= degree && powers.size() < a.size(); ++j)
                powers.emplace_back(degree - j, j);
    } else {
        return false;
    }
    int dim = 0;
    for (const auto& [i, j] : powers)
        dim = std::max({dim, i + 1, j + 1});
    // The origin is in degrees for x and y and metres for z. Components near zero are left out.
    const point3d& o = p.get_origin();
    if (std::fabs(o.x) > writer_nodes::epsilon)
        add_measured_parameter("x_offset", o.x, unit_of_measure::degree(), parent);
    if (std::fabs(o.y) > writer_nodes::epsilon)
        add_measured_parameter("y_offset", o.y, unit_of_measure::degree(), parent);
    if (std::fabs(o.z) > writer_nodes::epsilon)
        add_measured_parameter("z_offset", o.z, unit_of_measure::meter(), parent);
    add_number_parameter("src_factor", p.get_k(), parent);
    add_number_parameter("tgt_factor", p.get_m(), parent);
    add_number_parameter("dim", static_cast<double>(dim), parent);
    // Row by row in both layouts: i from 0, j from 0 within the row.
    std::vector<std::size_t> order(powers.size());
    for (std::size_t t = 0; t < order.size(); ++t)
        order[t] = t;
    // Positions are sorted instead of the powers, because each position is still needed to look up
    // the coefficient. For the six-term table the order becomes 0, 2, 5, 1, 4, 3, that is (0,0),
    // (0,1), (0,2), (1,0), (1,1), (2,0).
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return powers[x] < powers[y]; });
    // The whole A table is written before B. The constant term is named A0 or B0, and others
    // follow the pattern Au1v0.
    for (const auto& [letter, table] : {std::pair<char, const std::vector<double>*>{'A', &a}, {'B', &b}}) {
        for (const std::size_t t : order) {
            const auto [i, j] = powers[t];
            std::string name(1, letter);
            if (i == 0 && j == 0)
                name += "0";
            else
                name += "u" + std::to_string(i) + "v" + std::to_string(j);
            add_number_parameter(name, (*table)[t], parent);
        }
    }
    return true;
}

bool wkt_writer::add_polynomial_transformation(const transformation_polynomial& p, wkt_object& target)
{
    target.clear();
    target.keyword = "PARAM_MT";
    target.add_quoted("polynomial_transformation");
    // The companion matrix shares the polynomial's node, and its parameters come before the
    // coefficients. Its result needs no check, as the call cannot fail in this mode.
    if (const auto* m = dynamic_cast<const transformation_matrix*>(p.get_companion()))
        add_matrix_transformation(*m, target, true, false);
    if (!add_polynomial_coefficients(p, target)) {
        // The matrix parameters may already be in the node, so it is emptied to avoid handing back
        // half a polynomial.
        target.clear();
        return false;
    }
    wkt_object area;
    if (add_area_of_use(p.get_area(), area))
        target.add_child(area);
    add_transformation_accuracy(p, target);
    const authority own = p.method_authority();
    wkt_object a;
    // An own code must be positive to be written. The method code is a fallback for an object
    // without any own code, and it must be positive as well.
    if (own.code() >= 1 && add_authority(own, a))
        target.add_child(a);
    else if (!writer_nodes::has_code(own) && p.method_code() >= 1 &&
             add_authority(authority("EPSG", p.method_code()), a))
        target.add_child(a);
    return true;
}

bool wkt_writer::add_geographic_offset(const transformation_geographic& g, wkt_object& target)
{
    target.clear();
    // Variant 0 is a plain offset in angles and height, and 1 to 3 are the Molodensky forms with
    // linear shifts. Other values have no name here and are refused.
    const int variant = g.get_variant();
    if (variant < 0 || variant > 3)
        return false;
    const unit_of_measure linear = select_unit(g.get_linear_unit(), unit_of_measure::meter());
    const unit_of_measure angle = select_unit(g.get_angle_unit(), unit_of_measure::degree());
    const point3d o = g.get_offsets();
    target.keyword = "PARAM_MT";
    if (variant == 0) {
        target.add_quoted(std::fabs(o.z) <= writer_nodes::epsilon ? "geographic_offset_2d" : "geographic_offset_3d");
        // Offsets are divided by the unit's factor, so with degrees 0.0174533 radians becomes
        // about 1. dz is written for the two-dimensional name too, where it is zero or negligible.
        add_measured_parameter("ex", o.x / angle.factor, angle, target);
        add_measured_parameter("ey", o.y / angle.factor, angle, target);
        add_measured_parameter("dz", o.z / linear.factor, linear, target);
    } else {
        target.add_quoted(variant == 1 ? "standard_molodensky"
                                       : (variant == 2 ? "abridged_molodensky" : "iterative_molodensky"));
        add_measured_parameter("dx", o.x / linear.factor, linear, target);
        add_measured_parameter("dy", o.y / linear.factor, linear, target);
        add_measured_parameter("dz", o.z / linear.factor, linear, target);
    }
    add_transformation_accuracy(g, target);
    wkt_object a;
    if (add_authority(authority("EPSG", writer_nodes::abs_code(g.method_code())), a))
        target.add_child(a);
    return true;
}

bool wkt_writer::add_norway_offshore(const transformation& t, wkt_object& target)
{
    target.clear();
    target.keyword = "PARAM_MT";
    target.add_quoted("norway_offshore_interpolation");
    // The variant number is the one parameter of this method. The EPSG code is fixed and does not
    // depend on the transformation's own authority.
    add_number_parameter("option", t.get_variant(), target);
    add_transformation_accuracy(t, target);
    wkt_object a;
    if (add_authority(authority("EPSG", 9620), a))
        target.add_child(a);
    return true;
}

bool wkt_writer::add_datum_transformation(coordinate_manager& manager, const transformation_definition& d,
                                          wkt_object& target)
{
    target.clear();
    // The definition refers to its datums by name, so both must be known to the manager, or
    // nothing is written.
    const geodetic_datum* source = manager.find_datum(d.source_item.name());
    const geodetic_datum* destination = manager.find_datum(d.target_item.name());
    if (!source || !destination)
        return false;
    wkt_object method;
    // The method is written to a separate node before the target is touched, so a failure leaves
    // the target empty. TOWGS84 is switched off because this place calls for a full transform
    // node.
    if (!add_transformation(d.get_transformation(), false, method))
        return false;
    const unit_of_measure angular = unit_of_measure::user_defined(manager.angular_unit(), unit_kind_angle);
    // Works on copies, because set_unit would otherwise change the datums owned by the manager.
    // Both systems are given the manager's angular unit.
    geodetic_datum s(*source);
    geodetic_datum t(*destination);
    s.set_unit(angular);
    t.set_unit(angular);
    target.keyword = "TRANSFORM";
    add_quoted_name(target, d.name());
    wkt_object node;
    add_geographic_crs(s, nullptr, node);
    target.add_child(node);
    add_geographic_crs(t, nullptr, node);
    target.add_child(node);
    target.add_child(method);
    if (add_authority(d.get_authority(), node))
        target.add_child(node);
    return true;
}

bool wkt_writer::add_geoid_model(const height_model& m, wkt_object& target)
{
    target.clear();
    // Fixed offsets are handled by add_vertical_offset and are refused here, as is any other kind.
    if (m.kind != height_model_geoid && m.kind != height_model_geoid_grid && m.kind != height_model_geoid_grid_2)
        return false;
    target.keyword = "PARAM_MT";
    target.add_quoted(m.kind == height_model_geoid_grid_2 ? "Height_Correction_Model" : "Geoid_Height_Model");
    add_text_parameter("geoid_model_name", m.name, target);
    add_text_parameter("geoid_model_file", m.file_name, target);
    add_text_parameter("model_datum_name", m.datum.name(), target);
    add_text_parameter("file_format", writer_nodes::upper_ascii(m.file_format), target);
    add_text_parameter("file_type", "binary", target);
    // The file's unit is a node nested in a PARAMETER, not a number or text, so it is built by
    // hand. It is separate from model_unit, which becomes a direct child of the whole node further
    // down.
    wkt_object unit_parameter;
    unit_parameter.keyword = "PARAMETER";
    unit_parameter.add_quoted("file_unit");
    wkt_object u;
    if (add_unit(m.file_unit, u))
        unit_parameter.add_child(u);
    target.add_child(unit_parameter);
    add_text_parameter("interpolation_method", m.interpolation, target);
    // The mask and the accuracy are optional and are written when they hold a value, so a mask of
    // 0 still appears.
    if (m.data_mask)
        add_number_parameter("data_mask", *m.data_mask, target);
    if (m.accuracy)
        add_accuracy(*m.accuracy, m.model_unit, target);
    add_text_parameter("zel_id", std::to_string(m.code), target);
    if (add_unit(m.model_unit, u))
        target.add_child(u);
    if (add_authority(m.method, u))
        target.add_child(u);
    return true;
}

bool wkt_writer::add_vertical_offset(const height_model& m, wkt_object& target)
{
    target.clear();
    if (m.kind != height_model_fixed_offset)
        return false;
    const unit_of_measure unit = select_unit(m.model_unit, unit_of_measure::meter());
    target.keyword = "PARAM_MT";
    target.add_quoted("Vertical_Offset");
    // The offset is divided by the unit's factor: 0.3048 in a unit with factor 0.3048 is written
    // as 1. The unit is also repeated as a child node.
    add_measured_parameter("vertical_offset", m.offset / unit.factor, unit, target);
    if (m.accuracy)
        add_accuracy(*m.accuracy, unit, target);
    wkt_object node;
    if (add_unit(unit, node))
        target.add_child(node);
    // The EPSG code is tried when the model's own method authority cannot be written, so a failed
    // own authority also leads to the fallback here.
    if (add_authority(m.method, node) || add_authority(authority("EPSG", 9616), node))
        target.add_child(node);
    return true;
}

bool wkt_writer::add_vertical_transformation(const vertical_datum& v, coordinate_manager& manager, wkt_object& target)
{
    target.clear();
    // Having at least one model is a precondition for the front() call further down.
    if (!v.has_models())
        return false;
    std::vector<wkt_object> models;
    for (const auto& held : v.models()) {
        const height_model m = describe_vertical_model(*held);
        wkt_object node;
        const bool written =
            m.kind == height_model_fixed_offset ? add_vertical_offset(m, node) : add_geoid_model(m, node);
        // One model that cannot be written abandons the whole transformation, since a chain with a
        // missing step would give different heights.
        if (!written)
            return false;
        models.push_back(std::move(node));
    }
    target.keyword = "TRANSFORM";
    const std::string first_datum = v.models().front()->reference_name;
    // An unnamed height transformation is named after its two systems, as EPSG names them.
    std::string name = v.height_transformation.name();
    // A first datum D and a vertical system H give the name "D to H". The vertical datum's name
    // stands in when the system has none, and with too little to go on the name stays empty.
    if (name.empty() && !first_datum.empty() && !(v.name().empty() && v.datum.name().empty()))
        name = first_datum + " to " + (v.name().empty() ? v.datum.name() : v.name());
    add_quoted_name(target, name);
    // A single model is placed directly in the TRANSFORM. Several are chained in the order in
    // which the vertical datum holds them.
    if (models.size() == 1) {
        target.add_child(models.front());
    } else {
        wkt_object chain;
        chain.keyword = "CONCAT_MT";
        for (const wkt_object& m : models)
            chain.add_child(m);
        target.add_child(chain);
    }
    const unit_of_measure angular = unit_of_measure::user_defined(manager.angular_unit(), unit_kind_angle);
    const geodetic_datum* horizontal = manager.find_datum(first_datum);
    // When the reference datum is not found, the manager's first datum takes its place. With no
    // datums at all the geographic system is left out and the rest is still written.
    if (!horizontal && manager.datum_count() > 0)
        horizontal = manager.get_datum(0);
    if (horizontal) {
        // A copy again, so that the unit change stays out of the manager's datum.
        geodetic_datum d(*horizontal);
        d.set_unit(angular);
        wkt_object node;
        add_geographic_crs(d, nullptr, node);
        target.add_child(node);
    }
    wkt_object node;
    add_vertical_crs(v, node);
    target.add_child(node);
    if (add_authority(v.height_transformation.get_authority(), node))
        target.add_child(node);
    return true;
}

// Describes a local grid by matching points. One-point grids need an explicit rotation and scale,
// while two-point grids give a second pair of points from which both follow. No accuracy or
// authority is added.
bool wkt_writer::add_engineering_grid(const engineering_grid& grid, wkt_object& target)
{
    target.clear();
    const int kind = grid.get_parameter_49();
    if (kind != local_grid_one_point && kind != local_grid_two_points)
        return false;
    target.keyword = "PARAM_MT";
    target.add_quoted("engineering");
    const point3d& l = grid.get_local_point();
    const point3d& g = grid.get_global_point();
    add_number_parameter("x_local", l.x, target);
    add_number_parameter("y_local", l.y, target);
    add_number_parameter("z_local", l.z, target);
    add_number_parameter("x_global", g.x, target);
    add_number_parameter("y_global", g.y, target);
    add_number_parameter("z_global", g.z, target);
    if (kind == local_grid_one_point) {
        // Rotations are held in radians and written in degrees, so a quarter turn of 1.5708
        // becomes about 90.
        add_measured_parameter("azimuth_local", grid.get_local_rotation() * writer_nodes::degrees_per_radian,
                               unit_of_measure::degree(), target);
        add_measured_parameter("azimuth_global", grid.get_global_rotation() * writer_nodes::degrees_per_radian,
                               unit_of_measure::degree(), target);
        const point3d k = grid.get_scales();
        add_number_parameter("x_scale", k.x, target);
        add_number_parameter("y_scale", k.y, target);
    } else {
        // The second pair is horizontal: x and y are written, and heights rest on the first pair
        // alone.
        const point3d& lt = grid.get_local_point_to();
        const point3d& gt = grid.get_global_point_to();
        add_number_parameter("x_local_to", lt.x, target);
        add_number_parameter("y_local_to", lt.y, target);
        add_number_parameter("x_global_to", gt.x, target);
        add_number_parameter("y_global_to", gt.y, target);
    }
    return true;
}

}  // namespace Zel::geo2::wkt
