#pragma once
// A test program that includes this header runs on one offscreen screen of
// 1366 x 768 pixels, a common laptop's, in place of the offscreen default.
// It takes effect before the program's QApplication is made.
#include <cstdlib>
#include <string>

#include "tamsora/TestPaths.h"

namespace Zel::TestSupport {

inline constexpr int kLaptopWidth = 1366;
inline constexpr int kLaptopHeight = 768;

inline const bool g_laptopScreen = [] {
    const std::string platform =
        std::string("offscreen:configfile=") + TAMSORA_TEST_DATA_DIR + "/screens/laptop-1366x768.json";
    ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    return true;
}();

}  // namespace Zel::TestSupport
