#include "foundation/text/ZgfFileExtension.h"

namespace Zel::zgf {

std::string file_extension(const int& kind)
{
    switch (kind) {
    case 1: return "zgfline";
    case 2: return "zgfback";
    case 4: return "zgfdes";
    case 8: return "zgfanno";
    case 16: return "zgfvom";
    case 32: return "zgdhom";  // sic: "gd", as the files have it
    case 64: return "zgfarea";
    case 128: return "zgfcont";
    default: return "zgf";
    }
}

}  // namespace Zel::zgf
