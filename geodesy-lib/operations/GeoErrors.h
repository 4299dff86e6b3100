#pragma once

// The exceptions of the geodesy library.

#include "geodesy-lib/operations/Point3d.h"

#include <stdexcept>
#include <string>

namespace Zel::geo2 {

// The library's exception; its messages begin "geo2::error: ".
class geo_error : public std::runtime_error {
public:
    explicit geo_error(const std::string& message) : std::runtime_error(message) {}
};

inline constexpr const char* result_not_defined_message = "geo2::error: result not defined";

// No result exists for the point it carries.
class undefined_result : public geo_error {
public:
    explicit undefined_result(const point3d& p, const std::string& message = result_not_defined_message)
        : geo_error(message), where(p)
    {
    }
    const point3d& point() const { return where; }

private:
    point3d where;
};

class operation_error : public undefined_result {
public:
    using undefined_result::undefined_result;
};

// An operation lacks the transform that a direction needs.
class invalid_transformation : public undefined_result {
public:
    using undefined_result::undefined_result;
};

}  // namespace Zel::geo2
