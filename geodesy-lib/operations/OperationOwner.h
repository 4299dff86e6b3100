#pragma once

// The interface through which operations reach the set-up that owns them.

#include <string>

namespace Zel::geo2 {

class coordinate;
class error_policy;
class operation;

// What operations ask of the set-up that owns them (the coordinate manager implements it).
class operation_owner {
public:
    virtual ~operation_owner() = default;

    virtual operation* find_operation(int type, int kind, int datum_index) = 0;
    virtual operation* find_operation(int type, int kind, const std::string& datum_name) = 0;
    virtual operation* find_operation_for(int kind, int datum_index) = 0;
    virtual operation* find_operation_for(int kind, const std::string& datum_name) = 0;
    virtual operation* find_operation_of_type(int type, int datum_index) = 0;
    virtual operation* find_operation_of_type(int type, const std::string& datum_name) = 0;
    virtual bool convert(coordinate& value, int datum_index, int kind) = 0;
    virtual bool convert(coordinate& value, const std::string& datum_name, int kind) = 0;
    virtual void set_area_policy(int mode) = 0;
    virtual error_policy& area_policy() = 0;
    virtual void set_input_policy(int mode) = 0;
    virtual error_policy& input_policy() = 0;
};

}  // namespace Zel::geo2
