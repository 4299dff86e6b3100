// The zgf reader: a whole file read into a CAD tree, which must then write and read back to the
// same bytes.
#include "FuzzTarget.h"

#include "cad/geometry/zgf/ZgfReader.h"
#include "cad/geometry/zgf/ZgfWriter.h"

#include <cstdlib>
#include <sstream>
#include <string>

TAMSORA_FUZZ_TARGET(zgf_reader)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Zel::cad::group root;
    try {
        Zel::zgf::read_stream(in, 0, 0, root);
    } catch (const std::runtime_error&) {
        return 0;  // read errors, spline and attribute errors
    } catch (const std::logic_error&) {
        return 0;  // spline degree errors
    }
    const std::string once = Zel::zgf::write_to_string(root);
    std::istringstream again(once);
    Zel::cad::group back;
    Zel::zgf::read_stream(again, 0, 0, back);
    if (Zel::zgf::write_to_string(back) != once)
        std::abort();
    return 0;
}
