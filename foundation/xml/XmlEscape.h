#pragma once
// Text for XML content and attribute values.
#include <string>

namespace Zel::xml {

// & < > " ' as entities; control characters other than tab, line feed and
// carriage return, which XML 1.0 does not allow, as '?'.
std::string EscapeText(const std::string& text);

}  // namespace Zel::xml
