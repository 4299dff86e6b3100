# cmake -DREPLAY=<fuzz_replay> -DTARGET=<name> -DCORPUS=<folder> -DHOME_DIR=<folder> -P ReplayInFreshHome.cmake
# Replays one corpus with HOME an empty folder of the build tree and no XDG folders
# set, and fails when the replay leaves anything in that home.
file(REMOVE_RECURSE "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_CONFIG_HOME --unset=XDG_DATA_HOME --unset=XDG_STATE_HOME
          --unset=XDG_CACHE_HOME --unset=XDG_RUNTIME_DIR --unset=ZEL_MACHINE_SETTINGS HOME=${HOME_DIR}
          ${REPLAY} ${TARGET} ${CORPUS}
  RESULT_VARIABLE result)
file(GLOB_RECURSE left RELATIVE "${HOME_DIR}" LIST_DIRECTORIES true "${HOME_DIR}/*")
file(REMOVE_RECURSE "${HOME_DIR}")
if(left)
  string(REPLACE ";" ", " left "${left}")
  message(FATAL_ERROR "${TARGET} wrote into the user's home: ${left}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "fuzz_replay ${TARGET} failed: ${result}")
endif()
