#pragma once

// The operations a walked conversion applied, compiled into a straight run on positions for the
// next points of the same request: the datum, matrix and map projection steps run their own
// transforms without the operations' value caches, and a transverse Mercator inverse followed by
// geographic -> geocentric on its datum runs as one step (no angles in between).

#include "geodesy-lib/operations/Coordinate.h"
#include "geodesy-lib/operations/Geocentric.h"
#include "geodesy-lib/operations/OperationSequence.h"
#include "geodesy-lib/projections/TransverseMercator.h"

#include <memory>
#include <optional>
#include <vector>

namespace Zel::geo2 {

class conversion_lane_program {
public:
    // Compiles `steps` (recorded from `source`): false, and nothing held, when a step is not one
    // that depends on its input alone or the answer would not be in `target`'s reference.
    bool compile(const std::vector<applied_step>& steps, const coordinate& source, const coordinate& target);
    // Runs the steps on a position in internal units. False when a step answered no value;
    // throws as the operations would.
    bool run(const point3d& in, point3d& out);
    // Runs the steps on `count` positions in place, each answering as run() would one after the
    // other (the array calls of a step give each point what its single call gives). False when a
    // point answered no value or a step would have thrown: then the steps' held answers are as
    // before the call, and the points are to be run one by one.
    bool run_array(point3d* p, std::size_t count);
    bool empty() const { return steps.empty(); }
    // The reference of the answer (no name, no value).
    const coordinate& answer_reference() const { return answer; }

private:
    enum class step_kind : unsigned char {
        to_geocentric,            // geodetic datum forward
        to_geographic,            // geodetic datum inverse
        transform_step,           // matrix or map projection without a projected shift
        unproject_to_geocentric,  // transverse Mercator inverse, then its datum forward
        operation_forward,        // any other step, through the operation
        operation_inverse,
    };
    struct step {
        step_kind kind = step_kind::operation_forward;
        operation* op = nullptr;
        std::unique_ptr<transform> owned;
        std::optional<geographic_to_geocentric> to_xyz;
        std::optional<geocentric_to_geographic> to_llh;
        const transverse_mercator_base* mercator = nullptr;
        double meridian = 0.0;
        double sin_offset = 0.0;  // of the central meridian plus the prime meridian
        double cos_offset = 1.0;
        coordinate input;  // the reference an operation step is given
        // The last input and answer: an input within `tolerance` answers the same, as the
        // operations' caches do.
        point3d last_in;
        point3d last_out;
        double tolerance = 0.0;
        bool held = false;
    };
    bool compile_step(const applied_step& s, const applied_step* next, const coordinate& input, step& out, bool& fused,
                      coordinate& output);
    bool run_step(step& s, point3d& p);
    // The answers of a step that is not an operation's for `count` positions in place.
    bool compute(step& s, point3d* p, std::size_t count);
    bool run_array_steps(point3d* p, std::size_t count);

    std::vector<step> steps;
    coordinate answer;
};

}  // namespace Zel::geo2
