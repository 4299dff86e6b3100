// Coordinate files of the test of geodetic parameters: every line parsed for
// three numbers and converted into the output file.
#include "FuzzTarget.h"

#include <cstdio>
#include <optional>
#include <string>

#include "geodetic-editors/tools-core/TestPointReports.h"

TAMSORA_FUZZ_TARGET(test_point_files)
{
    const TamsoraFuzz::InputFile file(data, size, ".txt");
    const std::string output = file.Path() + ".geo.txt";
    Zel::GeodeticTools::ConvertCoordinateFile(file.Path(), output, [](double a, double b, double c) {
        if (a != a || b != b || c != c)
            return std::optional<std::string>();
        return std::optional<std::string>(std::to_string(a + b + c));
    });
    std::remove(output.c_str());
    return 0;
}
