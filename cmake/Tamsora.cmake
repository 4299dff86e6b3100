# tamsora_add_component(<name> [QT] [DIR <dir>] [EXCLUDE <folders...>] [DEPS <targets...>]
#                       [TEST_DEPS <targets...>])
#
# One library from every .cpp below <dir> (default: the current folder), leaving out
# tests/, bench/ and fuzz/ folders and the EXCLUDE folders (relative to <dir>), which
# are libraries of their own. Tests are the .cpp files in <dir>/tests; they
# become <name>_tests, run through CTest. Without sources the component is an
# INTERFACE library, so that others may already depend on it.
#
# A library exports only its own folder: the build tree holds one include root per
# library with a single link, <root>/<dir relative to the project> -> <dir>, so that
# `#include "database/codecs/ZelFile.h"` resolves only in libraries that link
# `database`. A header of a library not linked does not compile.
function(tamsora_add_component name)
  cmake_parse_arguments(A "QT" "DIR" "EXCLUDE;DEPS;TEST_DEPS" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  elseif(NOT IS_ABSOLUTE ${A_DIR})
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR})
  endif()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${A_DIR})
  set(include_root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(link_parent ${include_root}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  if(NOT EXISTS ${include_root}/${rel})
    file(CREATE_LINK ${A_DIR} ${include_root}/${rel} SYMBOLIC)
  endif()

  # Relative paths, so that a checkout under a folder named "tests" keeps its sources.
  file(GLOB_RECURSE srcs RELATIVE ${A_DIR} CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.h ${A_DIR}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "(^|/)(tests|bench|fuzz)/")
  foreach(folder IN LISTS A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${folder}/")
  endforeach()
  list(TRANSFORM srcs PREPEND ${A_DIR}/)
  set(cpp ${srcs})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${srcs})
    set_property(GLOBAL APPEND PROPERTY TAMSORA_STATIC_LIBRARIES ${name})
    target_include_directories(${name} PUBLIC ${include_root})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
    if(A_QT)
      set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
      tamsora_precompile_qt(${name})
    elseif(TARGET tamsora_core_pch)
      target_precompile_headers(${name} REUSE_FROM tamsora_core_pch)
    endif()
    tamsora_defer_unity(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${include_root})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()

  if(NOT A_QT)
    # The Qt-free libraries, which the fuzz targets and benchmarks link, and their folders.
    set_property(GLOBAL APPEND PROPERTY TAMSORA_CORE_LIBRARIES ${name})
    set_property(GLOBAL APPEND PROPERTY TAMSORA_CORE_FOLDERS "${rel}=${name}")
  endif()

  if(TAMSORA_TESTS)
    file(GLOB tsrcs CONFIGURE_DEPENDS ${A_DIR}/tests/*.cpp)
    if(tsrcs AND TAMSORA_TEST_OBJECTS_FROM AND NOT A_QT)
      tamsora_test_objects_of(objects ${name}_tests)
      add_executable(${name}_tests ${objects} $<TARGET_OBJECTS:tamsora_test_environment>)
      target_link_libraries(${name}_tests PRIVATE ${name} ${A_TEST_DEPS} tamsora_test_paths
                            GTest::gmock GTest::gtest_main)
      target_link_options(${name}_tests PRIVATE -fsanitize=address,undefined)
    elseif(tsrcs)
      add_executable(${name}_tests ${tsrcs} $<TARGET_OBJECTS:tamsora_test_environment>)
      target_link_libraries(${name}_tests PRIVATE ${name} ${A_TEST_DEPS} tamsora_test_paths
                            GTest::gmock GTest::gtest_main)
      tamsora_test_optimisation(${name}_tests)
      tamsora_defer_unity(${name}_tests)
    endif()
    if(tsrcs)
      if(TAMSORA_TEST_OBJECTS_FROM AND NOT A_QT)
        # Linked from the objects of another build.
      elseif(A_QT)
        target_sources(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/cmake/QtTestApplication.cpp)
        target_link_libraries(${name}_tests PRIVATE Qt6::Test)
        set_target_properties(${name}_tests PROPERTIES AUTOMOC ON AUTORCC ON)
        tamsora_precompile_qt(${name}_tests)
      elseif(TAMSORA_PCH)
        target_precompile_headers(${name}_tests REUSE_FROM tamsora_test_pch)
      endif()
      # cmake/TestEnvironment.cpp gives every test its own folders, never the user's.
      if(TAMSORA_TEST_PER_CASE)
        gtest_discover_tests(${name}_tests
          DISCOVERY_MODE PRE_TEST
          DISCOVERY_TIMEOUT 60)
      else()
        # One process per program: starting a sanitized program costs about a second.
        add_test(NAME ${name}_tests COMMAND ${name}_tests)
      endif()
    endif()
  endif()
endfunction()

# A build whose test programs are linked from the compiled test code of another build (the
# sanitizer build) and this build's libraries: scripts/test's optimised build compiles only the
# libraries under test. The test code keeps its sanitizers, whose run time the programs link.
set(TAMSORA_TEST_OBJECTS_FROM "" CACHE PATH "Build folder whose test objects the test programs link")

# tamsora_test_objects_of(<out> <test program>): the object files of the test program's own
# sources in TAMSORA_TEST_OBJECTS_FROM, as that build's ninja file lists them (a file left from an
# older set of batches is not among them).
function(tamsora_test_objects_of out target)
  file(RELATIVE_PATH folder ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  set(program ${target})
  if(folder)
    set(program ${folder}/${target})
  endif()
  execute_process(COMMAND ${CMAKE_MAKE_PROGRAM} -C ${TAMSORA_TEST_OBJECTS_FROM} -t query ${program}
                  OUTPUT_VARIABLE query RESULT_VARIABLE status ERROR_QUIET)
  string(REGEX MATCHALL "[^ \t\r\n]*CMakeFiles/${target}[.]dir/[^ \t\r\n]*[.]o" objects "${query}")
  list(REMOVE_DUPLICATES objects)
  if(NOT status EQUAL 0 OR NOT objects)
    message(FATAL_ERROR "TAMSORA_TEST_OBJECTS_FROM: ${TAMSORA_TEST_OBJECTS_FROM} has no ${program}")
  endif()
  list(TRANSFORM objects PREPEND ${TAMSORA_TEST_OBJECTS_FROM}/)
  set_source_files_properties(${objects} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  set(${out} ${objects} PARENT_SCOPE)
endfunction()

# tamsora_core_libraries_included(<out> <files...>): the Qt-free libraries whose headers the
# files include ("folder/Header.h" from the checkout's root), each by the library of the
# deepest folder that holds the header.
function(tamsora_core_libraries_included out)
  get_property(folders GLOBAL PROPERTY TAMSORA_CORE_FOLDERS)
  set(libraries)
  foreach(file IN LISTS ARGN)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE ".*\"([^\"]+)/[^/\"]+\".*" "\\1" dir "${line}")
      set(best "")
      set(best_length 0)
      foreach(pair IN LISTS folders)
        string(REPLACE "=" ";" pair "${pair}")
        list(GET pair 0 folder)
        list(GET pair 1 library)
        string(LENGTH "${folder}" length)
        if((dir STREQUAL folder OR dir MATCHES "^${folder}/") AND length GREATER best_length)
          set(best ${library})
          set(best_length ${length})
        endif()
      endforeach()
      if(best)
        list(APPEND libraries ${best})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES libraries)
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()

# What every test program links: its environment (cmake/TestEnvironment.cpp, the one
# object that holds the paths of the checkout and the build) and tamsora/TestPaths.h.
function(tamsora_add_test_environment)
  if(NOT TAMSORA_TESTS)
    return()
  endif()
  add_library(tamsora_test_paths INTERFACE)
  target_include_directories(tamsora_test_paths INTERFACE ${PROJECT_SOURCE_DIR}/tests/support)
  add_library(tamsora_test_environment OBJECT ${PROJECT_SOURCE_DIR}/cmake/TestEnvironment.cpp)
  target_link_libraries(tamsora_test_environment PRIVATE tamsora_test_paths)
  target_compile_definitions(tamsora_test_environment PRIVATE
    TAMSORA_SOURCE_DIR_PATH="${PROJECT_SOURCE_DIR}"
    TAMSORA_BUILD_DIR_PATH="${CMAKE_BINARY_DIR}"
    TAMSORA_TEST_DATA_DIR_PATH="${PROJECT_SOURCE_DIR}/tests/data"
    TAMSORA_TEST_HOME_PATH="${CMAKE_BINARY_DIR}/testhome"
    TAMSORA_EXECUTABLE_PATH="$<TARGET_FILE:tamsora>")
endfunction()

# A definition `name` of a test program that names a path in the build folder: the program
# holds the path relative to the folder, so that its compile commands are the same in every
# clone; the definition gives the whole path (a std::string). An empty path stays empty.
function(tamsora_test_build_path target name path)
  if(path STREQUAL "")
    target_compile_definitions(${target} PRIVATE "${name}=std::string()")
  else()
    file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${path})
    target_compile_definitions(${target} PRIVATE "${name}=::TamsoraTest::InBuild(\"${relative}\")")
  endif()
endfunction()

# Test programs of the sanitizer build are compiled without optimisation: they are
# most of what the build compiles, and -O0 compiles them in about half the time of
# -O1 while the code they test keeps its own. Nor does their own code check pointers for
# null and alignment or the dynamic types of the objects it calls, which take half
# their compile time, nor do their own local variables check use after their scope (a
# tenth to a quarter of it): the libraries they test keep every check, and the programs keep
# AddressSanitizer's other checks and those of undefined behaviour. Nor do they carry line tables
# (a tenth of their time): a sanitizer's report gives file and line in the libraries and the
# functions' names in the test code, and a failed expectation names its own line.
# TAMSORA_TEST_OPTIONS adds options of their own.
set(TAMSORA_TEST_OPTIONS "" CACHE STRING "Compile options of the test programs only")
function(tamsora_test_optimisation target)
  if(TAMSORA_SANITIZE)
    target_compile_options(${target} PRIVATE -O0 -g0 -fno-sanitize=vptr,null,alignment
                           -fno-sanitize-address-use-after-scope)
  endif()
  if(TAMSORA_TEST_OPTIONS)
    separate_arguments(options UNIX_COMMAND "${TAMSORA_TEST_OPTIONS}")
    target_compile_options(${target} PRIVATE ${options})
  endif()
endfunction()

# Precompiled headers, each compiled once and reused by every target of its kind (their
# flags are the same): the standard headers in the Qt-free libraries of the sanitizer build
# (tamsora_core_pch),
# those and the GoogleTest headers in the test programs without Qt (tamsora_test_pch), and
# the Qt headers nearly every file of the Qt code includes in its libraries (tamsora_qt_pch)
# and, with the GoogleTest headers, its test programs (tamsora_qt_test_pch).
# (Not <filesystem>: it declares std::quoted, which a file-local quoted() would then meet.)
set(TAMSORA_PCH_STANDARD_HEADERS <algorithm> <array> <atomic> <charconv> <chrono> <cmath> <cstdint>
    <cstdio> <cstring> <deque> <fstream> <functional> <list> <map> <memory> <mutex> <optional> <set>
    <span> <sstream> <stdexcept> <string> <string_view> <thread> <unordered_map> <unordered_set>
    <vector>)
# Third-party headers that many sources parse at length, precompiled beside the standard ones
# (never a header of the project's own: a source that leans on one it does not include must fail;
# not Boost's multiprecision integers, which declare std::quoted too).
set(TAMSORA_PCH_CORE_THIRD_PARTY_HEADERS <boost/signals2/signal.hpp> <boost/container/small_vector.hpp>
    <json/value.h>)
set(TAMSORA_PCH_QT_HEADERS <QtCore/QString> <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QLabel>
    <QtWidgets/QLineEdit> <QtWidgets/QComboBox> <QtWidgets/QPushButton> <QtWidgets/QCheckBox>
    <QtWidgets/QBoxLayout> <QtWidgets/QFormLayout> <QtWidgets/QGridLayout> <QtWidgets/QGroupBox>
    <QtWidgets/QDialogButtonBox> <QtWidgets/QApplication> <QtWidgets/QTreeWidget> <QtWidgets/QTableWidget>
    <QtWidgets/QHeaderView> <QtWidgets/QListWidget> <QtWidgets/QRadioButton> <QtWidgets/QMenu>
    <QtWidgets/QPlainTextEdit> <QtGui/QPainter> <QtGui/QKeyEvent> <QtCore/QTimer> <QtCore/QPointer>
    <QtCore/QSignalBlocker> <QtCore/QFileInfo> <QtCore/QDateTime>)
# Every Qt test program links Qt Test (tamsora_add_component), whose headers its precompiled
# header holds.
set(TAMSORA_PCH_QT_TEST_HEADERS <QtTest/QTest> <QtTest/QSignalSpy>)
function(tamsora_add_precompiled_headers)
  if(NOT TAMSORA_PCH)
    return()
  endif()
  # Not in g++'s optimised builds: with -O2 the headers' new order makes g++ 12 inline std::string's
  # operator+ where its -Warray-bounds reports a false overflow.
  if(TAMSORA_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_library(tamsora_core_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/TestPch.cpp)
    target_link_libraries(tamsora_core_pch PRIVATE Boost::headers PkgConfig::JSONCPP)
    target_precompile_headers(tamsora_core_pch PRIVATE ${TAMSORA_PCH_STANDARD_HEADERS}
                              ${TAMSORA_PCH_CORE_THIRD_PARTY_HEADERS})
  endif()
  if(TAMSORA_GUI)
    add_library(tamsora_qt_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/TestPch.cpp)
    target_link_libraries(tamsora_qt_pch PRIVATE Qt6::Widgets Boost::headers PkgConfig::JSONCPP)
    target_precompile_headers(tamsora_qt_pch PRIVATE ${TAMSORA_PCH_QT_HEADERS} ${TAMSORA_PCH_STANDARD_HEADERS}
                              ${TAMSORA_PCH_CORE_THIRD_PARTY_HEADERS})
  endif()
  if(NOT TAMSORA_TESTS)
    return()
  endif()
  add_library(tamsora_test_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/TestPch.cpp)
  target_link_libraries(tamsora_test_pch PRIVATE GTest::gmock GTest::gtest Boost::headers PkgConfig::JSONCPP)
  tamsora_test_optimisation(tamsora_test_pch)
  target_precompile_headers(tamsora_test_pch PRIVATE
    <gtest/gtest.h> <gmock/gmock.h> <filesystem> ${TAMSORA_PCH_STANDARD_HEADERS}
    ${TAMSORA_PCH_CORE_THIRD_PARTY_HEADERS})
  if(TAMSORA_GUI)
    add_library(tamsora_qt_test_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/TestPch.cpp)
    target_link_libraries(tamsora_qt_test_pch PRIVATE Qt6::Widgets Qt6::Test GTest::gmock GTest::gtest
                          Boost::headers PkgConfig::JSONCPP)
    tamsora_test_optimisation(tamsora_qt_test_pch)
    target_precompile_headers(tamsora_qt_test_pch PRIVATE
      <gtest/gtest.h> <gmock/gmock.h> ${TAMSORA_PCH_QT_HEADERS} ${TAMSORA_PCH_QT_TEST_HEADERS}
      ${TAMSORA_PCH_STANDARD_HEADERS} ${TAMSORA_PCH_CORE_THIRD_PARTY_HEADERS})
  endif()
endfunction()

# tamsora_precompile_qt(<target>): a Qt library or test program (an executable) that links Qt
# Widgets reuses the Qt code's precompiled header of its kind (the header holds the macros of
# the Qt modules, which must be those of the target); others precompile the Qt headers they see.
function(tamsora_precompile_qt target)
  if(NOT TAMSORA_PCH)
    return()
  endif()
  tamsora_links_library(widgets ${target} Qt6::Widgets)
  get_target_property(type ${target} TYPE)
  if(NOT widgets)
    target_precompile_headers(${target} PRIVATE <QtCore/QString>)
  elseif(type STREQUAL "EXECUTABLE")
    target_precompile_headers(${target} REUSE_FROM tamsora_qt_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM tamsora_qt_pch)
  endif()
endfunction()

# tamsora_links_library(<out> <target> <library>): whether the target links the library,
# directly or through the targets it links.
function(tamsora_links_library out target library)
  set(${out} FALSE PARENT_SCOPE)
  set(seen)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL library)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(links ${current} LINK_LIBRARIES)
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      if(link AND NOT link MATCHES "NOTFOUND$|^\\$<")
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
endfunction()

# Unity build: a target's sources are compiled in batches, one translation unit each, so
# the headers they share are parsed and their templates instantiated once a batch. The
# batch files include their sources by paths relative to themselves, so that another clone
# of the same commit builds the same text and hits ccache. The sources listed in
# cmake/UnitySkip.txt (each with the reason it cannot share a unit) compile alone.
# Called once the folder's CMakeLists.txt has run, so that sources it removes or gives flags
# of their own afterwards are seen; a source with its own flags compiles alone.
function(tamsora_defer_unity target)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL tamsora_unity [[${target}]])")
endfunction()

# tamsora_unity_batches(<out> <dir> <sources...>): writes the batch files of the sources to
# <dir> and gives their paths; the sources themselves stay as they are.
function(tamsora_unity_batches out dir)
  set(sources ${ARGN})
  list(SORT sources)
  list(LENGTH sources total)
  set(index 0)
  set(text "")
  set(count 0)
  set(done 0)
  set(batches)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH rel ${dir} ${source})
    string(APPEND text "#include \"${rel}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR done "${done} + 1")
    if(count EQUAL TAMSORA_UNITY_BATCH OR done EQUAL total)
      set(batch ${dir}/batch_${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${text}" @ONLY)
      list(APPEND batches ${batch})
      math(EXPR index "${index} + 1")
      set(text "")
      set(count 0)
    endif()
  endforeach()
  set(${out} ${batches} PARENT_SCOPE)
endfunction()

function(tamsora_unity target)
  if(NOT TAMSORA_UNITY)
    return()
  endif()
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/UnitySkip.txt skip REGEX "^[^#]")
  list(TRANSFORM skip PREPEND ${PROJECT_SOURCE_DIR}/)
  get_target_property(sources ${target} SOURCES)
  set(batched)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$" OR NOT IS_ABSOLUTE "${source}" OR source IN_LIST skip)
      continue()
    endif()
    get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
    get_source_file_property(options ${source} COMPILE_OPTIONS)
    get_source_file_property(flags ${source} COMPILE_FLAGS)
    if(definitions OR options OR flags)
      continue()
    endif()
    list(APPEND batched ${source})
  endforeach()
  tamsora_unity_batches(batches ${CMAKE_CURRENT_BINARY_DIR}/unity/${target} ${batched})
  if(batches)
    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
    # g++ warns of a class whose base or member has internal linkage only when the class is
    # defined outside the main file, as it would be in a header; a batch includes its sources,
    # so their file-local fixtures and helpers would all be reported.
    set_source_files_properties(${batches} PROPERTIES
      COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    target_sources(${target} PRIVATE ${batches})
  endif()
endfunction()
