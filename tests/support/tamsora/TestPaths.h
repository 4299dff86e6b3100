#pragma once
// Folders and programs of the test programs, fixed when the build is configured.
// The values live in one object of the test environment, so that no other compile
// command holds the path of the checkout and a clone elsewhere hits the compiler cache.

#include <string>

namespace TamsoraTest {
const char* SourceDir();                          // the checkout
const char* BuildDir();                           // the build folder
std::string InBuild(const char* relative);        // a path in the build folder
std::string BesideProgram(const char* relative);  // a path in the folder of the program
const char* DataDir();                            // the shared fixtures, tests/data
const char* Home();                               // the folder under which each test process gets its own home
const char* Executable();                         // the program, tamsora
}  // namespace TamsoraTest

#define TAMSORA_SOURCE_DIR (::TamsoraTest::SourceDir())
#define TAMSORA_TEST_DATA_DIR (::TamsoraTest::DataDir())
#define TAMSORA_TEST_HOME (::TamsoraTest::Home())
#define TAMSORA_EXECUTABLE (::TamsoraTest::Executable())
