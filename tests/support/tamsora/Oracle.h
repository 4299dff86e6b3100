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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace TamsoraTest {

inline bool UnderCi()
{
    const char* ci = std::getenv("CI");
    return ci && (std::strcmp(ci, "true") == 0 || std::strcmp(ci, "1") == 0);
}

// The Python of the oracles' scripts: Debian's, where python3-ezdxf and python3-gdal install.
inline std::string OraclePython()
{
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Runs an oracle's shell command: what it prints (error output too, when the command sends it
// there), its exit code in `exitCode` (-1 when it could not be started or did not exit).
// Scripts exit 77 when what they need is not installed.
inline std::string RunOracleCommand(const std::string& command, int& exitCode)
{
    exitCode = -1;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int status = pclose(pipe);
    if (WIFEXITED(status))
        exitCode = WEXITSTATUS(status);
    return out;
}

}  // namespace TamsoraTest

// Ends the test (void function) as skipped, or failed under CI; `reason` is streamed.
#define TAMSORA_ORACLE_MISSING(reason)                                                                                 \
    do {                                                                                                               \
        if (::TamsoraTest::UnderCi())                                                                                  \
            GTEST_FAIL() << "oracle missing under CI=true: " << reason;                                                \
        else                                                                                                           \
            GTEST_SKIP() << "oracle missing: " << reason;                                                              \
    } while (false)

#define TAMSORA_ENVIRONMENT_SKIP(reason) GTEST_SKIP() << reason
