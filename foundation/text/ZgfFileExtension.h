#pragma once
// File extensions (without the dot) of the zgf file kinds.
#include <string>

namespace Zel::zgf {

// 1 "zgfline", 2 "zgfback", 4 "zgfdes", 8 "zgfanno", 16 "zgfvom", 32 "zgdhom",
// 64 "zgfarea", 128 "zgfcont"; any other value "zgf".
std::string file_extension(const int& kind);

}  // namespace Zel::zgf
