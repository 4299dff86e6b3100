#pragma once
// What a test does when the outside reference it checks against (PROJ and its grids,
// GeographicLib, ezdxf, pdftotext, a test plug-in, a device) is not there: outside CI
// it skips with the reason, under CI=true it fails with the reason, so that a missing
// package never turns a check into a pass. scripts/deps.sh installs every oracle.
//
// TAMSORA_ENVIRONMENT_SKIP is for the rare check that cannot run with the rights of
// the process (a read-only folder means nothing to root): it skips, with the reason,
// in CI too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace TamsoraTest {

inline bool UnderCi()
{
    const char* ci = std::getenv("CI");
    return ci && (std::strcmp(ci, "true") == 0 || std::strcmp(ci, "1") == 0);
}

}  // namespace TamsoraTest

// Ends the test (void function) as skipped, or failed under CI; `reason` is streamed.
#define TAMSORA_ORACLE_MISSING(reason)                                                              \
    do {                                                                                            \
        if (::TamsoraTest::UnderCi())                                                               \
            GTEST_FAIL() << "oracle missing under CI=true: " << reason;                             \
        else                                                                                        \
            GTEST_SKIP() << "oracle missing: " << reason;                                           \
    } while (false)

#define TAMSORA_ENVIRONMENT_SKIP(reason) GTEST_SKIP() << reason
