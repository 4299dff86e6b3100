# SciPy (a peer of tests, never of the product) for Debian's own Python: when it cannot be
# imported, Debian's python3-scipy is unpacked into the build folder (apt-get download, dpkg -x)
# with the two packages it needs beyond python3-numpy, rather than installed, since installing it
# pulls in python3-pythran and with it the Boost 1.74 headers in place of the Boost the project
# builds with. Sets TAMSORA_SCIPY_FOUND, TAMSORA_SCIPY_PYTHON (the interpreter),
# TAMSORA_SCIPY_PYTHONPATH and TAMSORA_SCIPY_LIBRARY_PATH (empty when the system has SciPy).
# A missing peer is the caller's to report.
include_guard(GLOBAL)

set(TAMSORA_SCIPY_FOUND FALSE)
set(TAMSORA_SCIPY_PYTHONPATH "")
set(TAMSORA_SCIPY_LIBRARY_PATH "")
# Debian's interpreter: the packages are built for it and python3-numpy is installed for it.
find_program(TAMSORA_SCIPY_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)

function(tamsora_scipy_imports pythonpath librarypath result)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${pythonpath} LD_LIBRARY_PATH=${librarypath}
                          ${TAMSORA_SCIPY_PYTHON} -c "import scipy.interpolate"
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
  if(code EQUAL 0)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

if(TAMSORA_SCIPY_PYTHON)
  tamsora_scipy_imports("" "" tamsora_scipy_system)
  if(tamsora_scipy_system)
    set(TAMSORA_SCIPY_FOUND TRUE)
  else()
    set(root ${CMAKE_BINARY_DIR}/scipy)
    set(pythonpath ${root}/usr/lib/python3/dist-packages)
    set(librarypath ${root}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE})
    find_program(TAMSORA_APT_GET apt-get)
    find_program(TAMSORA_DPKG dpkg)
    if(NOT EXISTS ${pythonpath}/scipy/interpolate AND TAMSORA_APT_GET AND TAMSORA_DPKG)
      file(MAKE_DIRECTORY ${root}/deb)
      execute_process(COMMAND ${TAMSORA_APT_GET} download python3-scipy liblbfgsb0 python3-decorator
                      WORKING_DIRECTORY ${root}/deb OUTPUT_QUIET ERROR_QUIET)
      file(GLOB debs ${root}/deb/*.deb)
      foreach(deb IN LISTS debs)
        execute_process(COMMAND ${TAMSORA_DPKG} -x ${deb} ${root} OUTPUT_QUIET ERROR_QUIET)
      endforeach()
    endif()
    tamsora_scipy_imports(${pythonpath} ${librarypath} tamsora_scipy_unpacked)
    if(tamsora_scipy_unpacked)
      set(TAMSORA_SCIPY_FOUND TRUE)
      set(TAMSORA_SCIPY_PYTHONPATH ${pythonpath})
      set(TAMSORA_SCIPY_LIBRARY_PATH ${librarypath})
    endif()
  endif()
endif()
if(NOT TAMSORA_SCIPY_FOUND)
  message(STATUS "SciPy: not available (no Debian python3 with python3-numpy, or apt-get download python3-scipy failed)")
endif()
