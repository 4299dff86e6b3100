# Copies the NTv2 grids that a shift catalogue names (its file entries of method 12) from
# a folder of grids into a shift folder, leaving out those the folder does not hold.
#   cmake -DCATALOGUE=<DATUMSHIFTS.DAT> -DGRIDS=<folder> -DOUT=<shift folder> -P ShipShiftGrids.cmake
cmake_minimum_required(VERSION 3.21)
file(MAKE_DIRECTORY ${OUT})
file(STRINGS ${CATALOGUE} entries REGEX "^[0-9]+,F,12,")
set(shipped "")
foreach(entry IN LISTS entries)
  string(REPLACE "," ";" fields "${entry}")
  list(GET fields 5 grid)
  if(grid AND EXISTS ${GRIDS}/${grid} AND NOT grid IN_LIST shipped)
    file(COPY_FILE ${GRIDS}/${grid} ${OUT}/${grid} ONLY_IF_DIFFERENT)
    list(APPEND shipped ${grid})
  endif()
endforeach()
list(JOIN shipped ", " names)
message(STATUS "Shift grids shipped: ${names}")
