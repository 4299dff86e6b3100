#pragma once
// What the sources of the DXF document share about value text (Document.cpp, DxfValues.cpp).
#include <string_view>

namespace Zel::cad::dxf::detail {

// The value without the blanks around it (and a carriage return at its end).
inline std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace Zel::cad::dxf::detail
