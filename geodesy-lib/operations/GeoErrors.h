#pragma once

// The exceptions of the geodesy library.

#include "geodesy-lib/operations/Point3d.h"

#include <stdexcept>
#include <string>
#include <utility>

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

// An operation failed; carries a text besides the message.
class operation_error : public undefined_result {
public:
    operation_error(const point3d& p, const std::string& message, std::string detail = std::string())
        : undefined_result(p, message), detail_text(std::move(detail))
    {
    }
    const std::string& text() const { return detail_text; }

private:
    std::string detail_text;
};

// An operation lacks the transform that a direction needs; the text is empty.
class invalid_transformation : public operation_error {
public:
    explicit invalid_transformation(const point3d& p) : operation_error(p, result_not_defined_message) {}
};

}  // namespace Zel::geo2
