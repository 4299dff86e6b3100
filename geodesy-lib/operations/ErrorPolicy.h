#pragma once

// What an operation does with input it cannot convert.

#include "geodesy-lib/operations/Point3d.h"

#include <string>

namespace Zel::geo2 {

class coordinate;

// What an operation does with a point it cannot convert: 0 defer to the operation's own policy,
// 1 pass through, 2 not-a-number, 3 raise.
class error_policy {
public:
    enum : int { defer = 0, pass_through = 1, not_a_number = 2, raise = 3 };

    explicit error_policy(const int& mode = defer) : policy_mode(mode) {}
    error_policy(const error_policy&) = default;
    error_policy& operator=(const error_policy&) = default;
    virtual ~error_policy() = default;

    void set_mode(const int& mode)
    {
        policy_mode = mode;
        policy_message.clear();
    }
    int& mode() { return policy_mode; }
    const int& mode() const { return policy_mode; }
    void set_message(const std::string& message)
    {
        if (&message != &policy_message)
            policy_message = message;
    }
    const std::string& message() const { return policy_message; }

    // The message of a point the operation named `operation_name` cannot convert.
    void prepare(const coordinate& input, const coordinate& expected, const std::string& operation_name);
    point3d apply(const point3d& in, bool height_only) const;

private:
    int policy_mode;
    std::string policy_message;
};

}  // namespace Zel::geo2
