/*
 * Supplies a transformation whose result equals its input, so that code which expects a
 * transformation object needs no special case for "no datum change". The definition class
 * null_transformation creates the matching operation for coordinate work and an identity object
 * where a plain transform is wanted. Both routes must keep agreeing with is_identity().
 */
#pragma once

// The datum transformation that changes nothing.

#include "geodesy-lib/definitions/Transformation.h"
#include "geodesy-lib/operations/Operation.h"
#include "geodesy-lib/operations/Transform.h"

namespace Zel::geo2 {

// Copies its input to both sides, whichever direction the base apply chose.
class null_transformation_operation : public transformation_operation {
public:
    explicit null_transformation_operation(int kind)
        : transformation_operation(operation_null, kind, std::string(), std::string())
    {
    }
    void release_steps() override {}
    std::unique_ptr<operation> clone() const override { return std::make_unique<null_transformation_operation>(*this); }
    // Returns a reference to the operation's own target coordinate, so the next apply on the same
    // object overwrites the result. The source side is filled too, which keeps both sides equal
    // after a call in either direction.
    const coordinate& apply_forward(const coordinate& value) override
    {
        source_value.set_position(value.position);
        target_value.set_position(value.position);
        return target_value;
    }
    const coordinate& apply_inverse(const coordinate& value) override
    {
        // Same writes as the forward call; the difference is that the source side is returned.
        source_value.set_position(value.position);
        target_value.set_position(value.position);
        return source_value;
    }
};

class null_transformation : public transformation {
public:
    explicit null_transformation(int coordinate_kind)
        : transformation(transformation_method_null, coordinate_kind, 0.0, 0.0, 0.0, 1.0)
    {
    }

    std::unique_ptr<operation> create_operation() override
    {
        return std::make_unique<null_transformation_operation>(coordinate_kind);
    }
    int operation_type() const override { return operation_null; }
    // Copies through the concrete type, so a caller holding a base pointer gets another
    // null_transformation with the same coordinate kind.
    std::unique_ptr<transformation> clone() const override { return std::make_unique<null_transformation>(*this); }
    std::unique_ptr<transform> create_transform() const override { return std::make_unique<identity>(); }
    bool is_identity() const override { return true; }
    int method_code() const override { return 0; }
    std::string method_name() const override { return std::string(); }
};

}  // namespace Zel::geo2
