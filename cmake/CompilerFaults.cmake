# Compiler faults, found by running a small program at configure time with this build's flags;
# where a fault shows, the narrowest option that avoids it is added to every target.
#
# g++ 12.2 (Debian 12) at -O2: the superword-level vectoriser drops the conversion to single
# precision of a value widened again at once (checks/FloatConversion.cpp). -fno-tree-slp-vectorize
# keeps it; -O1, -O3 and clang 16 are not affected.
#
# g++ 12 at -O3 (the Release build): -Wrestrict, -Wstringop-overflow and -Warray-bounds report
# overlapping, oversized or out-of-bounds copies inside std::string and std::vector where there
# are none (checks/StringWarnings.cpp). Where the check shows them, the three are off; the
# sanitizer and -O2 builds, which CI builds with warnings as errors, keep them.
function(tamsora_check_compiler_faults)
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  set(key "${CMAKE_CXX_COMPILER} ${CMAKE_CXX_COMPILER_VERSION} ${flags}")
  if(NOT TAMSORA_FLOAT_CONVERSION_KEY STREQUAL key)
    separate_arguments(flag_list UNIX_COMMAND "${flags}")
    set(cure NOTFOUND)
    foreach(option "" -fno-tree-slp-vectorize -fno-tree-vectorize)
      try_run(run_result compile_result
        SOURCES ${PROJECT_SOURCE_DIR}/cmake/checks/FloatConversion.cpp
        COMPILE_DEFINITIONS ${flag_list} ${option}
        CXX_STANDARD 20
        COMPILE_OUTPUT_VARIABLE output)
      if(NOT compile_result)
        message(FATAL_ERROR "cmake/checks/FloatConversion.cpp does not compile:\n${output}")
      endif()
      if(run_result EQUAL 0)
        set(cure "${option}")
        break()
      endif()
    endforeach()
    if(cure STREQUAL "NOTFOUND")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} drops conversions to float with \"${flags}\" "
                          "and no option tried keeps them")
    endif()
    set(TAMSORA_FLOAT_CONVERSION_KEY "${key}" CACHE INTERNAL "")
    set(TAMSORA_FLOAT_CONVERSION_CURE "${cure}" CACHE INTERNAL "")
    if(cure)
      message(STATUS "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} drops conversions to "
                     "float with \"${flags}\": every target is compiled with ${cure}")
    endif()
  endif()
  if(TAMSORA_FLOAT_CONVERSION_CURE)
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:${TAMSORA_FLOAT_CONVERSION_CURE}>)
  endif()

  file(MD5 ${PROJECT_SOURCE_DIR}/cmake/checks/StringWarnings.cpp string_check_hash)
  if(NOT TAMSORA_STRING_WARNINGS_KEY STREQUAL "${key} ${string_check_hash}")
    separate_arguments(flag_list UNIX_COMMAND "${flags}")
    try_compile(clean ${CMAKE_BINARY_DIR}/checks/string-warnings
      SOURCES ${PROJECT_SOURCE_DIR}/cmake/checks/StringWarnings.cpp
      COMPILE_DEFINITIONS ${flag_list} -Werror=restrict -Werror=stringop-overflow -Werror=array-bounds
      CXX_STANDARD 20)
    set(TAMSORA_STRING_WARNINGS_KEY "${key} ${string_check_hash}" CACHE INTERNAL "")
    if(clean)
      set(TAMSORA_STRING_WARNINGS_CURE "" CACHE INTERNAL "")
    else()
      set(TAMSORA_STRING_WARNINGS_CURE "-Wno-restrict;-Wno-stringop-overflow;-Wno-array-bounds" CACHE INTERNAL "")
      message(STATUS "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} reports copies inside "
                     "std::string and std::vector that are not there with \"${flags}\": -Wrestrict, "
                     "-Wstringop-overflow and -Warray-bounds are off")
    endif()
  endif()
  foreach(option IN LISTS TAMSORA_STRING_WARNINGS_CURE)
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:${option}>)
  endforeach()
endfunction()
