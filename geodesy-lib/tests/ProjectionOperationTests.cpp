/*
 * Drives projection_operation with a real transverse Mercator projection and watches how often it
 * is evaluated. A counting subclass tells a stored answer from a computed one, and a 10 m shift in
 * the plane stands in as a second step chained behind the projection. The tests cover a missing
 * projection, reuse of results in both directions, coordinates of a foreign system, and clones.
 */
#include "TestAngles.h"
#include "geodesy-lib/operations/ProjectionOperation.h"
#include "geodesy-lib/projections/TransverseMercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace projection_operation_tests {

using namespace Zel::geo2;

namespace {

// Counts its computations.
class counting_tm : public transverse_mercator {
public:
    using transverse_mercator::transverse_mercator;
    point3d forward(const point3d& in) const override
    {
        // Copies made by clone() share this counter through the shared_ptr, so the count is right
        // whether the operation runs this object or a copy. The pointer also lets a const method
        // increment it.
        ++*calls;
        return transverse_mercator::forward(in);
    }
    std::unique_ptr<transform> clone() const override { return std::make_unique<counting_tm>(*this); }
    std::shared_ptr<int> calls = std::make_shared<int>(0);
};

// Adds 10 m to the easting in the projected plane.
class plane_shift : public operation {
public:
    plane_shift() : operation(kind_projected, kind_projected, "", "", operation_grid_position) {}
    void release_steps() override {}
    std::unique_ptr<operation> clone() const override { return std::make_unique<plane_shift>(*this); }
    // The result is a reference into this object, and the next forward call overwrites it.
    const coordinate& apply_forward(const coordinate& value) override
    {
        store_source(value.position);
        target_value.set_position({value.position.x + 10.0, value.position.y, value.position.z});
        return target_value;
    }
    const coordinate& apply_inverse(const coordinate& value) override
    {
        store_target(value.position);
        source_value.set_position({value.position.x - 10.0, value.position.y, value.position.z});
        return source_value;
    }
};

counting_tm zone31() { return counting_tm(datum_ellipsoid::wgs_84(), {3 * deg, 0.0}, {500000.0, 0.0}, 0.9996); }
}  // namespace

TEST(ProjectionOperation, WithoutProjectionBothDirectionsFail)
{
    projection_operation op(nullptr);
    try {
        op.apply_forward(coordinate("", 274, {1, 2, 3}));
        FAIL();
    } catch (const invalid_transformation& e) {
        // The exception has to carry the input position, not only the message.
        EXPECT_EQ(e.point(), (point3d{1, 2, 3}));
        EXPECT_STREQ(e.what(), "geo2::error: result not defined");
    }
    EXPECT_THROW(op.apply_inverse(coordinate("", 4116, {})), invalid_transformation);
    EXPECT_EQ(op.type(), operation_map_projection);
}

TEST(ProjectionOperation, CachesBothDirections)
{
    const counting_tm tm = zone31();
    projection_operation op(&tm);
    op.set_names("WGS 84");
    // The cast throws std::bad_cast if the operation holds a plain transverse_mercator, so a clone
    // that lost its type ends the test here.
    const auto& calls = dynamic_cast<const counting_tm&>(*op.projection()).calls;
    const point3d g{4.75 * deg, 52.5 * deg, 0};
    const coordinate& grid = op.apply_forward(coordinate("WGS 84", 274, g));
    EXPECT_NEAR(grid.position.x, 618790.605190, 1e-6);
    EXPECT_EQ(*calls, 1);
    // A step of 1e-11 rad, about 0.06 mm on the equator, is still answered from the stored result.
    // The next step of 1.57e-11 is measured from g as well: had this hit replaced the stored
    // source, it would be only 0.57e-11 away and the count would stay at 1.
    op.apply_forward(coordinate("WGS 84", 274, {g.x + 1e-11, g.y, 0}));
    EXPECT_EQ(*calls, 1);
    op.apply_forward(coordinate("WGS 84", 274, {g.x + 1.5696105811844188e-11, g.y, 0}));
    EXPECT_EQ(*calls, 2);
    // The inverse of the returned grid position answers from the stored source.
    const point3d cached = op.source().position;
    const coordinate& back = op.apply_inverse(coordinate("WGS 84", 4116, op.target().position));
    EXPECT_EQ(back.position, cached);
    EXPECT_EQ(op.get_value("WGS 84", 4116), op.target().position);

    // Degrees pass the source test; a projected coordinate of another system takes the policy path.
    EXPECT_TRUE(op.matches_source(coordinate("WGS 84", 530, {})));
    EXPECT_FALSE(op.matches_target(coordinate("ED50", 4116, {})));
    // The same foreign coordinate comes back unchanged under mode 1 and throws under mode 3.
    op.input_policy().set_mode(1);
    const coordinate& passed = op.apply_inverse(coordinate("ED50", 4116, {1, 2, 3}));
    EXPECT_EQ(passed.position, (point3d{1, 2, 3}));
    op.input_policy().set_mode(3);
    EXPECT_THROW(op.apply_inverse(coordinate("ED50", 4116, {1, 2, 3})), geo_error);
}

TEST(ProjectionOperation, ProjectedShiftAndClones)
{
    const counting_tm tm = zone31();
    plane_shift shift;
    projection_operation op(&tm, &shift);
    op.set_names("WGS 84");  // reaches the shift too
    const point3d g{4.75 * deg, 52.5 * deg, 0};
    const coordinate& grid = op.apply_forward(coordinate("WGS 84", 274, g));
    // The projection alone gives 618790.605190, and the shift adds its 10 m afterwards.
    EXPECT_NEAR(grid.position.x, 618800.605190, 1e-6);
    EXPECT_EQ(grid.kind, kind_projected);

    auto copy = op.clone();
    // Without this the inverse could be answered from values copied with the clone. Now it must
    // take off the 10 m first and then unproject 618790.605190.
    copy->clear_values();
    const coordinate& geo = copy->apply_inverse(coordinate("WGS 84", 4116, {618800.605190, 5818091.445173, 0}));
    EXPECT_NEAR(geo.position.x, g.x, 1e-12);
    EXPECT_NEAR(geo.position.y, g.y, 1e-12);
    EXPECT_EQ(copy->target().name, "WGS 84");
    EXPECT_TRUE(op.has_any_value());  // the clone is independent
}

}  // namespace projection_operation_tests
