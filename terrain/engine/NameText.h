#pragma once
// Comparisons of names and file names: letter case ignored (ASCII), the text unchanged.
#include <string>

namespace Zel::terrain {

std::string LowerAscii(std::string text);
bool EndsWithNoCase(const std::string& text, const std::string& end);

}  // namespace Zel::terrain
