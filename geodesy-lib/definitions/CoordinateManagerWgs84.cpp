// The recognition (or creation) of the coordinate manager's WGS 84 and GRS 80 datums.

#include "geodesy-lib/definitions/CoordinateManager.h"
#include "platform/Error.h"
#include "geodesy-lib/definitions/ConversionLane.h"
#include "geodesy-lib/definitions/NullTransformation.h"
#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/operations/OperationGraph.h"
#include "geodesy-lib/operations/TransformationMatrix.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace Zel::geo2 {

namespace {

int current_utc_year()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return utc.tm_year + 1900;
}

// The first run of decimal digits, or -1.
int first_number(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] < '0' || text[i] > '9'))
        ++i;
    if (i == text.size())
        return -1;
    // The bound on n ends the loop at the ninth significant digit at the latest, so n stays at or
    // below 999999999 and the cast to int cannot overflow. "ITRF2014" gives 2014 and "ETRS89"
    // gives 89.
    long long n = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 100000000)
        n = n * 10 + (text[i++] - '0');
    return static_cast<int>(n);
}

}  // namespace

// --- WGS 84 and GRS 80 ---------------------------------------------------------------------------

int coordinate_manager::find_wgs84_datum_index(bool allow_itrf)
{
    // A hit is kept in wgs84_datum_index, so later calls skip the search; a miss leaves -1 and is
    // searched again. The search that succeeds decides the link kind offered: 12 for the WGS 84
    // tokens, 22 for the ITRF fallback.
    if (wgs84_datum_index == -1) {
        wgs84_datum_index = find_datum_index_by_tokens({"WGS", "84"});
        update_wgs84_link(12, wgs84_datum_index);
    }
    if (wgs84_datum_index == -1 && allow_itrf) {
        wgs84_datum_index = find_datum_index_by_tokens({"ITRF"});
        update_wgs84_link(22, wgs84_datum_index);
    }
    return wgs84_datum_index;
}

// Same search order as find_wgs84_datum_index, but neither the index nor the link is stored, so it
// can run on a const manager.
int coordinate_manager::peek_wgs84_datum_index(bool allow_itrf) const
{
    if (wgs84_datum_index != -1)
        return wgs84_datum_index;
    int i = find_datum_index_by_tokens({"WGS", "84"});
    if (i == -1 && allow_itrf)
        i = find_datum_index_by_tokens({"ITRF"});
    return i;
}

// The order is find, create, link. create_wgs84_datum can hand back the survey datum's index, so
// true means that some datum now serves as WGS 84, not that one was added.
bool coordinate_manager::find_or_create_wgs84_datum(bool allow_itrf)
{
    wgs84_datum_index = find_wgs84_datum_index(allow_itrf);
    if (wgs84_datum_index == -1) {
        wgs84_datum_index = create_wgs84_datum();
        update_wgs84_link(11, wgs84_datum_index);
    }
    // Still no linked datum, for example when the link was cleared while the datum index stayed
    // cached. The GRS 80 datum, or an ITRF one if allowed, then becomes the partner under kind 33.
    if (wgs84_link_index == -1) {
        const int g = find_grs80_datum_index(allow_itrf);
        if (wgs84_link == -1 && g >= 0) {
            wgs84_link = 33;
            wgs84_link_index = g;
        } else if (wgs84_link == 33 && wgs84_link_index < 0) {
            wgs84_link_index = g;
        }
    }
    return wgs84_datum_index >= 0;
}

geodetic_datum* coordinate_manager::get_wgs84_datum() { return get_datum(find_wgs84_datum_index(true)); }

std::string coordinate_manager::wgs84_datum_name() { return builtin_datum_name(wgs84_datum_index); }

std::string coordinate_manager::wgs84_link_name(bool of_link)
{
    return builtin_datum_name(of_link ? wgs84_link_index : wgs84_datum_index);
}

void coordinate_manager::set_wgs84_datum_name(const std::string& name)
{
    wgs84_datum_index = datum_index_of(name);
    update_wgs84_link(12, wgs84_datum_index);
}

// Fills in a missing or incomplete link and leaves a complete one as it is, unless kind -1 clears
// it; set_wgs84_link is the one that overwrites. A new link of a kind other than 33 points at
// wgs84_datum_index, so callers store that member first.
void coordinate_manager::update_wgs84_link(int kind, int index)
{
    if (kind == -1) {
        wgs84_link = -1;
        wgs84_link_index = -1;
        return;
    }
    if (kind == 33) {
        if (wgs84_link == -1 && index >= 0) {
            wgs84_link = 33;
            wgs84_link_index = index;
        } else if (wgs84_link == 33 && wgs84_link_index < 0) {
            wgs84_link_index = index;
        }
        return;
    }
    if (wgs84_link == -1) {
        if (wgs84_datum_index >= 0) {
            wgs84_link = kind;
            wgs84_link_index = wgs84_datum_index;
        }
    } else if (wgs84_link == kind && wgs84_link_index < 0) {
        wgs84_link_index = wgs84_datum_index;
    } else if (wgs84_link == 33 && wgs84_link_index < 0) {
        wgs84_link_index = index >= 0 ? index : find_grs80_datum_index(true);
    }
}

void coordinate_manager::set_wgs84_link(int kind, int index)
{
    if (kind == -1) {
        wgs84_link = -1;
        wgs84_link_index = -1;
    } else if (kind == 33) {
        wgs84_link = 33;
        wgs84_link_index = index;
    } else {
        // index is ignored here: the link points at wgs84_datum_index, which must already hold the
        // wanted datum.
        wgs84_link = kind;
        wgs84_link_index = wgs84_datum_index;
    }
}

int coordinate_manager::ensured_wgs84_link_kind()
{
    if (wgs84_datum_index < 0)
        find_or_create_wgs84_datum(true);
    return wgs84_link;
}

bool coordinate_manager::is_native_wgs84()
{
    if (wgs84_link == -1)
        find_or_create_wgs84_datum(true);
    // Kind 11 comes from the creation path, so it and the unset -1 answer false, while 12, 22 and
    // 33 answer true.
    return wgs84_link > 11;
}

int coordinate_manager::find_grs80_datum_index(bool allow_itrf) const
{
    int i = find_datum_index_by_tokens({"GRS", "80"});
    if (i == -1 && allow_itrf)
        i = find_datum_index_by_tokens({"ITRF"});
    return i;
}

bool coordinate_manager::has_grs80_datum(bool allow_itrf)
{
    const int i = find_grs80_datum_index(allow_itrf);
    return i == -1 ? create_grs80_datum() >= 0 : i >= 0;
}

// Picks the existing datum to which a new one is tied. A later step runs only when the one before
// gives no single answer; -1 means that there is no candidate, or that none has a path to the
// survey datum.
int coordinate_manager::choose_link_datum(const datum_ellipsoid& e)
{
    // 1. Closest ellipsoid.
    std::vector<int> candidates;
    double best_a = std::numeric_limits<double>::max();
    double best_b = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < datums.size(); ++i) {
        const double da = std::fabs(datums[i].ellipsoid.semi_major_axis - e.semi_major_axis);
        const double db = std::fabs(datums[i].ellipsoid.semi_minor_axis - e.semi_minor_axis);
        // Both differences must shrink for a datum to replace the candidates collected so far.
        // Differences equal to the best ones within the epsilon join the list instead, as happens
        // for two datums on the same ellipsoid.
        if (da < best_a && db < best_b) {
            candidates.assign(1, static_cast<int>(i));
            best_a = da;
            best_b = db;
        } else if (std::fabs(da - best_a) <= 2.220446049250313e-16 && std::fabs(db - best_b) <= 2.220446049250313e-16) {
            candidates.push_back(static_cast<int>(i));
        }
    }
    if (candidates.size() == 1)
        return candidates.front();
    if (candidates.empty())
        return -1;
    // 2. The year in the name closest to this year.
    {
        const int now = current_utc_year();
        bool all_numbered = true;
        int best = -1;
        int best_distance = std::numeric_limits<int>::max();
        bool tie = false;
        for (int c : candidates) {
            int year = first_number(datums[static_cast<std::size_t>(c)].name());
            if (year < 0) {
                all_numbered = false;
                break;
            }
            if (year < 20)
                year += 2000;
            else if (year < 100)
                year += 1900;
            const int distance = std::abs(now - year);
            // A closer year also clears a tie seen at a greater distance. With the clock in 2025,
            // "ITRF2014" is 11 years off and "WGS 84", read as 1984, is 41, so the former wins.
            if (distance < best_distance) {
                best_distance = distance;
                best = c;
                tie = false;
            } else if (distance == best_distance) {
                tie = true;
            }
        }
        // One candidate without a number, or two equally near years, discards this step and leaves
        // the choice to the survey datum.
        if (all_numbered && !tie && best >= 0)
            return best;
    }
    // 3. The survey datum, or the shortest path to it.
    for (int c : candidates)
        if (c == survey_datum_index)
            return c;
    int best = -1;
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    for (int c : candidates)
        if (datum_transformation* path = find_operation_entry(paths, c, survey_datum_index))
            if (path->size() < fewest) {
                fewest = path->size();
                best = c;
            }
    return best;
}

int coordinate_manager::add_created_datum(const geodetic_datum& d, int link_to)
{
    // Copied before the add, since a reference into datums could dangle once the container grows;
    // created is looked up afterwards for the same reason.
    const std::string link_name = datums[static_cast<std::size_t>(link_to)].name();
    const int index = add_geodetic_datum(d);
    if (index < 0)
        return -1;
    geodetic_datum& created = datums[static_cast<std::size_t>(index)];
    // Status 11 is set only when the null transformation is made here. create_wgs84_datum reads it
    // to tell this case from a transformation that was already defined.
    if (!find_transformation_definition(created.name(), link_name)) {
        null_transformation none(kind_geocentric);
        none.set_status(11);
        add_grid_transformation(created.name(), link_name, &none, true);
        created.set_status(11);
        // Points move between the two datums unchanged: say so wherever the set-up is shown.
        warnings.push_back("Datum " + created.name() + " added and linked to " + link_name + " without a shift");
    }
    return index;
}

int coordinate_manager::create_wgs84_datum()
{
    const geodetic_datum wgs = geodetic_datum::wgs_84();
    const int a = choose_link_datum(wgs.ellipsoid);
    if (a < 0)
        return survey_datum_index;
    const int index = add_created_datum(wgs, a);
    if (index < 0)
        return survey_datum_index;
    const datum_ellipsoid& ea = datums[static_cast<std::size_t>(a)].ellipsoid;
    const datum_ellipsoid& en = datums[static_cast<std::size_t>(index)].ellipsoid;
    // Must be stored before set_wgs84_link(11, index), which reads this member and not its
    // argument.
    wgs84_datum_index = index;
    if (datums[static_cast<std::size_t>(index)].status() == 11)
        set_wgs84_link(11, index);
    // Axes within 1 mm turn the link from the new datum to the chosen one, under kind 33. GRS 1980
    // qualifies, its semi-minor axis being about 0.1 mm from that of WGS 84; Bessel 1841, with a
    // semi-major axis 739.845 m shorter, does not.
    if (std::fabs(ea.semi_major_axis - en.semi_major_axis) < 0.001 &&
        std::fabs(ea.semi_minor_axis - en.semi_minor_axis) < 0.001)
        set_wgs84_link(33, a);
    return index;
}

// A non-negative result does not prove that a datum was added: the survey datum's index is
// returned when there is nothing to link to or the add fails.
int coordinate_manager::create_grs80_datum()
{
    const geodetic_datum grs(datum_ellipsoid::grs_1980(), geodetic_datum::default_meridian());
    const int a = choose_link_datum(grs.ellipsoid);
    if (a < 0)
        return survey_datum_index;
    const int index = add_created_datum(grs, a);
    return index < 0 ? survey_datum_index : index;
}

std::string coordinate_manager::builtin_datum_name(int index)
{
    if (index >= 0) {
        const geodetic_datum* d = get_datum(index);
        return d ? d->name() : std::string("??");
    }
    if (index == builtin_wgs84_index) {
        const geodetic_datum reference(datum_ellipsoid::wgs_84(), geodetic_datum::default_meridian());
        if (const geodetic_datum* d = find_matching_datum({"WGS", "84"}, reference))
            return d->name();
    } else if (index == builtin_grs80_index) {
        const geodetic_datum reference(datum_ellipsoid::grs_1980(), geodetic_datum::default_meridian());
        if (const geodetic_datum* d = find_matching_datum({"GRS", "80"}, reference))
            return d->name();
    }
    const geodetic_datum& fallback = geodetic_datum::default_datum();
    if (survey_datum_index >= 0 && static_cast<std::size_t>(survey_datum_index) < datums.size() &&
        datums[static_cast<std::size_t>(survey_datum_index)].equals(fallback))
        return datums[static_cast<std::size_t>(survey_datum_index)].name();
    for (const geodetic_datum& d : datums)
        if (d.equals(fallback))
            return d.name();
    return std::string("??");
}

}  // namespace Zel::geo2
