#pragma once
// Sampling of geometric primitives into drawing points. Curves are split at their middle
// until the middle point lies within the tolerance (drawing units) of the chord. In
// geographic mode CAD vertices are longitude and latitude in radians, arc radii metres and arc
// bearings azimuths: straight segments and circular arcs follow geodesics of WGS 84, and the
// parts of one line are joined along geodesics.
#include "cad/geometry/Vertex.h"
#include "cad/geometry/model/Geometry.h"

#include <functional>
#include <limits>

namespace Zel::cad::geom {

class geometry_sampler : public visitor {
public:
    using transform_function = std::function<vertex3d<double, double>(const vertex3d<double, double>&)>;
    using sink_function = std::function<void(const vertex<double>&)>;

    geometry_sampler(transform_function transform_, double tolerance_, bool geodesic_, sink_function sink);

    transform_function transform;
    double tolerance;
    bool geodesic;
    // The last CAD vertex emitted in geographic mode; NaN x when there is none.
    vertex<double> last_point{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};

    void visit(const spline& s) override;
    void visit(const elliptical_arc& e) override;
    void visit(const arc_3d& a) override;
    void visit(const arc& a) override;
    void visit(const line_3d& l) override;
    void visit(const line& l) override;

private:
    vertex<double> project(const vertex<double>& p, double z = 0) const;
    void append(const vertex<double>& p) { m_sink(p); }
    void join(const vertex<double>& start);
    void subdivide_geodesic(const vertex<double>& a, const vertex<double>& b, int depth);
    void circular_arc(double t0, double t1, double radius, const vertex<double>& centre, int reversed);
    // Planar arc of an ellipse (a = b for circles) around the projected centre.
    void sample_arc(const vertex<double>& centre, double a, double b, double rho, double t, double w, int depth);
    void sample_geodesic_arc(const vertex<double>& centre, double r, double t, double w, int depth);
    void sample_spline(const spline& s, double u0, double u1, int depth);
    bool deviates(const vertex<double>& middle, const vertex<double>& p0, const vertex<double>& p1) const;
    template <typename L>
    void polyline(const L& l);

    sink_function m_sink;
};

// The sampler appending to a container (a draw2d line or an area ring).
template <typename Out>
class geometry_projection : public geometry_sampler {
public:
    geometry_projection(transform_function t, double tolerance_, Out& output_, bool geodesic_)
        : geometry_sampler(std::move(t), tolerance_, geodesic_,
                           [this](const vertex<double>& p) { output.push_back(p); }),
          output(output_)
    {
    }
    // The sink refers to this object's output.
    geometry_projection(const geometry_projection&) = delete;
    geometry_projection& operator=(const geometry_projection&) = delete;
    Out& output;
};

}  // namespace Zel::cad::geom
