/*
 * Tests how datum shifts are chained. A breadth-first search over index pairs yields, for each
 * pair of datums, the steps between them, and build_datum_transformations turns these steps into
 * runnable sequences of datum and shift operations. The sequences are then compared with the same
 * calculation done by hand and with PROJ results. Indices tie everything together: a datum's index
 * is its place in the operation list, and a definition's index is its place in the list of shifts.
 */
#include "geodesy-lib/definitions/GeodeticDatum.h"
#include "geodesy-lib/definitions/UnitOfMeasure.h"
#include "geodesy-lib/operations/Affine.h"
#include "geodesy-lib/operations/OperationGraph.h"
#include "geodesy-lib/operations/TransformationMatrix.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace operation_graph_tests {

using namespace Zel::geo2;

namespace {

// Hands the transformation steps the datum operations of a small set-up, as a manager does.
class datum_owner : public operation_owner {
public:
    // Copies the pointers and not the operations, so whoever creates the operations must keep them
    // alive as long as this owner is used.
    explicit datum_owner(const std::vector<operation*>& datums) : datums(datums) {}
    operation* find_operation(int, int, int) override { return nullptr; }
    operation* find_operation(int, int, const std::string&) override { return nullptr; }
    operation* find_operation_for(int, int) override { return nullptr; }
    operation* find_operation_for(int, const std::string&) override { return nullptr; }
    // The one lookup here that can find something. A datum's index is its position in the vector;
    // another type or an index outside the vector gives null.
    operation* find_operation_of_type(int type, int index) override
    {
        return type == operation_geodetic_datum && index >= 0 && index < static_cast<int>(datums.size())
                   ? datums[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    operation* find_operation_of_type(int, const std::string&) override { return nullptr; }
    bool convert(coordinate&, int, int) override { return false; }
    bool convert(coordinate&, const std::string&, int) override { return false; }
    void set_area_policy(int mode) override { area.set_mode(mode); }
    error_policy& area_policy() override { return area; }
    void set_input_policy(int mode) override { input.set_mode(mode); }
    error_policy& input_policy() override { return input; }

    std::vector<operation*> datums;
    // With mode 0 the owner's policy does not override the one each operation has.
    error_policy area{0};
    error_policy input{0};
};

}  // namespace

TEST(OperationGraph, PathsFollowTheBreadthFirstOrder)
{
    // P=0, Q=1, R=2 with P->Q and Q->R: R reaches P against both directions.
    const datum_paths chain = find_datum_paths(3, {{0, 1}, {1, 2}});
    // A step reads from, to, definition. Going from 2 to 0 takes definition 1 from 2 to 1 and then
    // definition 0 from 1 to 0. Since definition 1 is 1->2, comparing a step with its definition
    // tells that it runs backwards.
    EXPECT_EQ(chain.paths.at(2)[0], (datum_path{{2, 1, 1}, {1, 0, 0}}));
    // The path from a datum to itself has no steps, the same form as an unreachable datum has.
    EXPECT_TRUE(chain.paths.at(2)[2].empty());

    // Parallel definitions: the first in definition order.
    const datum_paths parallel = find_datum_paths(2, {{1, 0}, {0, 1}});
    // Definition 0 is 1->0 and would have to run backwards, yet it wins over definition 1, which
    // runs 0->1 directly. Order counts here, not direction.
    EXPECT_EQ(parallel.paths.at(0)[1], (datum_path{{0, 1, 0}}));

    // Two equally short ways from 0 to 3: through 1 (added first) wins.
    const datum_paths diamond = find_datum_paths(4, {{0, 1}, {0, 2}, {2, 3}, {1, 3}});
    // Datum 1 enters the queue before datum 2, so it reaches 3 first, through definition 3,
    // although definition 2 also leads to 3 and comes earlier in the list.
    EXPECT_EQ(diamond.paths.at(0)[3], (datum_path{{0, 1, 0}, {1, 3, 3}}));

    // A cycle ends the search; the direct definition is the shortest path.
    const datum_paths cycle = find_datum_paths(3, {{0, 1}, {1, 2}, {2, 0}, {0, 0}});
    // Definition 2 run backwards gets from 0 to 2 in one step, against two steps through datum 1.
    // The definition from 0 to itself adds nothing to the empty path below.
    EXPECT_EQ(cycle.paths.at(0)[2], (datum_path{{0, 2, 2}}));
    EXPECT_TRUE(cycle.paths.at(0)[0].empty());

    // Unreachable datum: no steps. Definitions with invalid indices are left out and reported.
    const datum_paths broken = find_datum_paths(3, {{0, 1}, {-1, 2}, {2, 7}});
    EXPECT_TRUE(broken.paths.at(0)[2].empty());
    // The result lists positions in the definition list: 1 for the pair with -1 and 2 for the pair
    // with 7, which is beyond the three datums.
    EXPECT_EQ(broken.skipped, (std::vector<int>{1, 2}));
    EXPECT_TRUE(find_datum_paths(0, {{0, 1}}).paths.empty());
}

TEST(OperationGraph, SequencesRunThePathAndReportAbsence)
{
    constexpr double deg = std::numbers::pi / 180.0;
    const datum_ellipsoid figures[] = {datum_ellipsoid::wgs_84(), datum_ellipsoid::international_1924(),
                                       datum_ellipsoid::bessel_1841(), datum_ellipsoid::clarke_1866()};
    // This vector owns the operations while datum_ops borrows them in the same order, so entry i
    // of both is datum i.
    std::vector<std::unique_ptr<geodetic_datum_operation>> datums;
    std::vector<operation*> datum_ops;
    for (int i = 0; i < 4; ++i) {
        datums.push_back(std::make_unique<geodetic_datum_operation>("D" + std::to_string(i), figures[i], 0.0));
        datums.back()->set_indices(i);
        datum_ops.push_back(datums.back().get());
    }
    // 1 -> 0 by +100 m in X; 1 -> 2 by -50 m in Z; datum 3 is unreachable.
    transformation_matrix_operation first(std::make_unique<affine>(translation_matrix({100, 0, 0})));
    transformation_matrix_operation second(std::make_unique<affine>(translation_matrix({0, 0, -50})));
    // The indices here have to agree with the pairs given to find_datum_paths below, because the
    // search sees just those pairs.
    first.set_source_name("D1"), first.set_source_index(1), first.set_target_name("D0"), first.set_target_index(0);
    second.set_source_name("D1"), second.set_source_index(1), second.set_target_name("D2"), second.set_target_index(2);
    // A step names its shift by position in this vector, so the order must be that of the pairs
    // {1, 0}, {1, 2}. Swapping the entries would run the wrong shift.
    const std::vector<operation*> shifts{&first, &second};
    datum_owner owner(datum_ops);
    first.set_owner(&owner);
    second.set_owner(&owner);

    transformation_map map = build_datum_transformations(find_datum_paths(4, {{1, 0}, {1, 2}}), datum_ops, shifts);
    datum_transformation* path = find_operation_entry(map, 0, 2);
    ASSERT_NE(path, nullptr);
    // Five entries fit the operations of datums 0, 1 and 2 with the two shifts.
    EXPECT_EQ(path->size(), 5u);
    const point3d g{5 * deg, 50 * deg, 0.0};
    const coordinate out = path->transform(g, kind_geographic, 2, kind_geographic);
    EXPECT_EQ(out.index, 2);
    const point3d xyz = geographic_to_geocentric(figures[0]).forward(g);
    // The path leaves datum 0 against the first shift, so its +100 m in X becomes -100 m. The
    // second shift runs forwards and keeps its -50 m in Z.
    const point3d expected = geocentric_to_geographic(figures[2]).forward(point3d{xyz.x - 100, xyz.y, xyz.z - 50});
    EXPECT_NEAR(out.position.x, expected.x, 1e-14);
    EXPECT_NEAR(out.position.y, expected.y, 1e-14);
    EXPECT_NEAR(out.position.z, expected.z, 1e-7);

    EXPECT_EQ(find_operation_entry(map, 0, 3), nullptr);
    ASSERT_NE(find_operation_entry(map, 0, 0), nullptr);
    // A datum to itself has an entry with one operation, although its path is empty. Null thus
    // tells an unreachable target apart from the same datum.
    EXPECT_EQ(find_operation_entry(map, 0, 0)->size(), 1u);

    // A missing operation ends its path: the datum behind it counts as unreachable.
    transformation_map gap = build_datum_transformations(find_datum_paths(4, {{1, 0}, {1, 2}}), datum_ops,
                                                         std::vector<operation*>{&first, nullptr});
    EXPECT_EQ(find_operation_entry(gap, 0, 2), nullptr);
    // The null entry stands for definition 1, so datum 2 is lost, while datum 1 is still reached
    // through definition 0.
    EXPECT_NE(find_operation_entry(gap, 0, 1), nullptr);
}

// A whole datum chain against PROJ 9.1.1, computed once:
//   echo 5 50 100 2000 | cct -d 12 +proj=pipeline +step +proj=cart +ellps=intl +step +proj=helmert
//     +x=-89.5 +y=-93.8 +z=-123.1 +rz=-0.156 +s=1.2 +convention=position_vector
//     +step +inv +proj=cart +ellps=WGS84
TEST(OperationGraph, HelmertChainAgreesWithProjPipeline)
{
    constexpr double deg = std::numbers::pi / 180.0;
    geodetic_datum ed50("ED50", datum_ellipsoid::international_1924(), datum_meridian::greenwich());
    geodetic_datum wgs("WGS 84", datum_ellipsoid::wgs_84(), datum_meridian::greenwich());
    // The values repeat those of the PROJ command above: translations in metres, a Z rotation of
    // -0.156 arc-seconds and a scale of 1.2 parts per million. Changing one requires new expected
    // numbers.
    transformation_matrix helmert(point3d{-89.5, -93.8, -123.1}, point3d{0, 0, -0.156}, 1.2, unit_of_measure::meter(),
                                  unit_of_measure::arcsecond(), unit_of_measure::part_per_million(), position_vector,
                                  1);
    // The pointers come from the two datum objects, which therefore have to outlive the map. Their
    // indices must match their places in this list.
    std::vector<operation*> datum_ops{ed50.get_operation(), wgs.get_operation()};
    datum_ops[0]->set_indices(0);
    datum_ops[1]->set_indices(1);
    operation* shift = helmert.get_operation();
    shift->set_source_name("ED50"), shift->set_source_index(0), shift->set_target_name("WGS 84"),
        shift->set_target_index(1);
    datum_owner owner(datum_ops);
    shift->set_owner(&owner);
    transformation_map map = build_datum_transformations(find_datum_paths(2, {{0, 1}}), datum_ops, {shift});
    const coordinate out = find_operation_entry(map, 0, 1)->transform(point3d{5 * deg, 50 * deg, 100}, kind_geographic,
                                                                      1, kind_geographic);
    // The expected angles are in degrees, so the radians of the result are divided first. A limit
    // of 1e-11 degrees is about a micrometre on the ground.
    EXPECT_NEAR(out.position.x / deg, 4.998762185885, 1e-11);
    EXPECT_NEAR(out.position.y / deg, 49.999149318578, 1e-11);
    EXPECT_NEAR(out.position.z, 148.232120322064, 1e-4);
    // And back along the path from WGS 84.
    const coordinate back =
        find_operation_entry(map, 1, 0)->transform(out.position, kind_geographic, 0, kind_geographic);
    // The map built from one definition also holds the opposite direction, which applies the same
    // shift inverted.
    EXPECT_NEAR(back.position.x, 5 * deg, 1e-14);
    EXPECT_NEAR(back.position.y, 50 * deg, 1e-14);
    EXPECT_NEAR(back.position.z, 100, 1e-8);
}

}  // namespace operation_graph_tests
