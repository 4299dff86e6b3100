#pragma once

// Datum transformations in the geocentric domain by a 4x4 matrix: geocentric translations, the
// seven-parameter Helmert transformation (position vector and coordinate frame) and
// Molodensky-Badekas, also with rates at a reference epoch.

#include "geodesy-lib/definitions/Transformation.h"
#include "geodesy-lib/operations/Affine.h"
#include "geodesy-lib/operations/Operation.h"

#include <memory>

namespace Zel::geo2 {

// A geocentric (4113) step running a transform forward and its inverse backward.
class transformation_matrix_operation : public transformation_operation {
public:
    // Owns `forward_step`; its inverse is the reverse step (both null when given null).
    explicit transformation_matrix_operation(std::unique_ptr<transform> forward_step);
    transformation_matrix_operation(const transformation_matrix_operation& other);
    transformation_matrix_operation& operator=(const transformation_matrix_operation&) = delete;

    void release_steps() override;
    std::unique_ptr<operation> clone() const override;
    // Raise invalid_transformation when the step needed is missing.
    const coordinate& apply_forward(const coordinate& value) override;
    const coordinate& apply_inverse(const coordinate& value) override;

    const transform* forward_step() const { return forward_transform.get(); }
    const transform* reverse_step() const { return reverse_transform.get(); }

private:
    std::unique_ptr<transform> forward_transform;
    std::unique_ptr<transform> reverse_transform;
};

enum rotation_convention : int { coordinate_frame = 0, position_vector = 1 };

class transformation_matrix : public transformation {
public:
    transformation_matrix();
    transformation_matrix(const point3d& translation, const unit_of_measure& linear_unit);
    transformation_matrix(const point3d& translation, const point3d& rotation, double scale_difference,
                          const unit_of_measure& linear_unit, const unit_of_measure& angle_unit,
                          const unit_of_measure& scale_unit, int rotation_conv, int matrix_variant);
    transformation_matrix(const point3d& translation, const point3d& rotation, const point3d& pivot,
                          double scale_difference, const unit_of_measure& linear_unit,
                          const unit_of_measure& angle_unit, const unit_of_measure& scale_unit, int rotation_conv,
                          int matrix_variant);
    transformation_matrix(const transformation_matrix&) = default;
    transformation_matrix& operator=(const transformation_matrix&) = default;

    std::unique_ptr<operation> create_operation() override;
    int operation_type() const override { return operation_transformation_matrix; }
    std::unique_ptr<transformation> clone() const override;
    std::unique_ptr<transform> create_transform() const override;
    // Translation, rotation and scale difference within 2^-52 of zero; the pivot is not tested.
    bool is_identity() const override;
    void swap_direction() override;
    int method_code() const override;
    std::string method_name() const override;
    virtual bool is_time_dependent() const { return false; }
    virtual void invert_parameters();
    // Variant 0 and zero parameters; pivot, convention and matrix variant stay.
    virtual void reset();

    // A change of unit keeps the physical values: the values are rescaled by old / new factor.
    using method_units_item::set_angle_unit;
    using method_units_item::set_linear_unit;
    using method_units_item::set_scale_unit;
    void set_linear_unit(const unit_of_measure& unit) override;
    void set_angle_unit(const unit_of_measure& unit) override;
    void set_scale_unit(const unit_of_measure& unit) override;
    void set_linear_unit(const std::string& name, double factor) override;
    void set_angle_unit(const std::string& name, double factor) override;
    void set_scale_unit(const std::string& name, double factor) override;
    // A negative angle factor means position-vector rotations: the factor is made positive.
    void check_angle_unit() override;

    int rotation_conv() const { return rotation_convention_value; }
    int matrix_variant() const { return matrix_variant_value; }
    const point3d& get_translation() const { return translation; }
    const point3d& get_rotation() const { return rotation; }
    const point3d& get_pivot() const { return pivot; }
    double get_scale_difference() const { return scale_difference; }

protected:
    // Rescale hooks for the values each unit carries; a derived class extends them.
    virtual void rescale_linear(double ratio);
    virtual void rescale_angle(double ratio);
    virtual void rescale_scale(double ratio);

    point3d translation;
    point3d rotation;
    point3d pivot;
    double scale_difference = 0.0;
    int rotation_convention_value = coordinate_frame;
    int matrix_variant_value = 0;
};

// The epochs of a time-dependent definition.
class epoch_item {
public:
    virtual ~epoch_item() = default;

    // 0 none, 1 time-dependent at `epoch`, 2 time-dependent at today's date, 3 time-specific.
    int epoch_type = 0;
    double reference_epoch = 0.0;
    double epoch = 0.0;
    double effective_epoch = 0.0;
};

// Today as a decimal year: year + (days since 1 January + 0.5) / days of the year.
double decimal_year_today();
double decimal_year(int year, int day_of_year);

class transformation_matrix_epoch : public transformation_matrix, public epoch_item {
public:
    transformation_matrix_epoch(int epoch_type, double reference_epoch, double epoch, const point3d& translation,
                                const point3d& rotation, double scale_difference, const point3d& translation_rate,
                                const point3d& rotation_rate, double scale_rate, const unit_of_measure& linear_unit,
                                const unit_of_measure& angle_unit, const unit_of_measure& scale_unit, int rotation_conv,
                                int matrix_variant);
    transformation_matrix_epoch(int epoch_type, double reference_epoch, double epoch, const point3d& translation,
                                const point3d& rotation, const point3d& pivot, double scale_difference,
                                const point3d& translation_rate, const point3d& rotation_rate, double scale_rate,
                                const unit_of_measure& linear_unit, const unit_of_measure& angle_unit,
                                const unit_of_measure& scale_unit, int rotation_conv, int matrix_variant);
    transformation_matrix_epoch(int epoch_type, double reference_epoch, const point3d& translation,
                                const point3d& rotation, double scale_difference, const unit_of_measure& linear_unit,
                                const unit_of_measure& angle_unit, const unit_of_measure& scale_unit, int rotation_conv,
                                int matrix_variant);
    transformation_matrix_epoch(int epoch_type, double reference_epoch, const point3d& translation,
                                const point3d& rotation, const point3d& pivot, double scale_difference,
                                const unit_of_measure& linear_unit, const unit_of_measure& angle_unit,
                                const unit_of_measure& scale_unit, int rotation_conv, int matrix_variant);
    transformation_matrix_epoch(const transformation_matrix_epoch&) = default;

    std::unique_ptr<transformation> clone() const override;
    bool is_time_dependent() const override { return true; }
    int method_code() const override;
    std::string method_name() const override;
    void invert_parameters() override;
    void reset() override;
    // Evaluates the current parameters at the effective epoch.
    void update() override;
    // Sets the epochs (as the coordinate manager does for its set-up), evaluates, and drops an
    // operation built for the old parameters.
    void set_epochs(int type, double reference, double coordinate_epoch);

    point3d reference_translation;
    point3d translation_rate;
    point3d reference_rotation;
    point3d rotation_rate;
    double reference_scale = 0.0;
    double scale_rate = 0.0;

protected:
    void rescale_linear(double ratio) override;
    void rescale_angle(double ratio) override;
    void rescale_scale(double ratio) override;

private:
    void set_constructor_epochs(int type, double t0, double t, bool explicit_epoch);
    // 1 time-dependent, 3 time-specific, 0 neither.
    int epoch_mode() const;
};

}  // namespace Zel::geo2
