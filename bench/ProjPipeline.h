#pragma once

// PROJ as the peer side of a comparison (PeerComparison.h): a PROJ definition applied to a set
// of points, on the whole array at once or point by point. Without PROJ in the build the sides
// are empty, so the comparisons report the peer as absent.

#include "PeerComparison.h"

#include "geodesy-lib/operations/Point3d.h"

#ifdef TAMSORA_HAVE_PROJ
#include <proj.h>
#endif

#include <cstring>
#include <memory>
#include <vector>

namespace tamsora_bench {

enum class proj_direction { forward, inverse };

#ifdef TAMSORA_HAVE_PROJ

struct proj_object {
    PJ_CONTEXT* context = nullptr;
    PJ* p = nullptr;
    explicit proj_object(const char* definition)
    {
        context = proj_context_create();
        proj_context_set_enable_network(context, 0);
        p = proj_create(context, definition);
    }
    ~proj_object()
    {
        proj_destroy(p);
        proj_context_destroy(context);
    }
    proj_object(const proj_object&) = delete;
    proj_object& operator=(const proj_object&) = delete;
};

// proj_trans_generic over the array; PROJ works in place, so the copy of the input into `output`
// is not timed.
inline timed_side proj_array(const char* definition, proj_direction direction,
                             const std::vector<Zel::geo2::point3d>* input, std::vector<Zel::geo2::point3d>* output)
{
    auto object = std::make_shared<proj_object>(definition);
    if (!object->p)
        return {};
    return [object, direction, input, output] {
        const std::size_t count = input->size();
        output->resize(count);
        std::memcpy(output->data(), input->data(), count * sizeof(Zel::geo2::point3d));
        Zel::geo2::point3d* o = output->data();
        const std::size_t stride = sizeof(Zel::geo2::point3d);
        const double s = seconds_of([&] {
            proj_trans_generic(object->p, direction == proj_direction::forward ? PJ_FWD : PJ_INV, &o[0].x, stride,
                               count, &o[0].y, stride, count, &o[0].z, stride, count, nullptr, 0, 0);
        });
        benchmark::DoNotOptimize(o);
        return s;
    };
}

// proj_trans point by point.
inline timed_side proj_per_point(const char* definition, proj_direction direction,
                                 const std::vector<Zel::geo2::point3d>* input, std::vector<Zel::geo2::point3d>* output)
{
    auto object = std::make_shared<proj_object>(definition);
    if (!object->p)
        return {};
    const std::vector<Zel::geo2::point3d>& points = *input;
    // Grids are read at the first point: before timing, as the project's side does.
    (void)proj_trans(object->p, PJ_FWD, proj_coord(points.front().x, points.front().y, points.front().z, 0));
    return [object, direction, input, output] {
        output->resize(input->size());
        const PJ_DIRECTION d = direction == proj_direction::forward ? PJ_FWD : PJ_INV;
        const double s = seconds_of([&] {
            std::size_t i = 0;
            for (const Zel::geo2::point3d& q : *input) {
                const PJ_COORD r = proj_trans(object->p, d, proj_coord(q.x, q.y, q.z, 0));
                (*output)[i++] = {r.v[0], r.v[1], r.v[2]};
            }
        });
        benchmark::DoNotOptimize(output->data());
        return s;
    };
}

#else

inline timed_side proj_array(const char*, proj_direction, const std::vector<Zel::geo2::point3d>*,
                             std::vector<Zel::geo2::point3d>*)
{
    return {};
}

inline timed_side proj_per_point(const char*, proj_direction, const std::vector<Zel::geo2::point3d>*,
                                 std::vector<Zel::geo2::point3d>*)
{
    return {};
}

#endif

}  // namespace tamsora_bench
