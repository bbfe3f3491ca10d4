# Checks every #include under a source tree against the folder layer table.
#   cmake -DDOC=docs/architecture.md -DSRC=src -P scripts/check-layers.cmake
# A file in folder F may include headers of F itself and of the folders F's row names.
# Every folder under SRC needs a row. Each include that breaks the table is reported as
#   src/<file>: #include "<header>": `F` may not use `G` (its row: ...)
# and the check fails. Run by ctest as layers_include_check.
cmake_minimum_required(VERSION 3.25)
if(NOT DOC OR NOT SRC)
  message(FATAL_ERROR "usage: cmake -DDOC=<doc with the layer table> -DSRC=<source tree> -P ${CMAKE_SCRIPT_MODE_FILE}")
endif()
get_filename_component(DOC "${DOC}" ABSOLUTE)
get_filename_component(SRC "${SRC}" ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/layers.cmake)
skedaddle_read_layers("${DOC}")

set(problems 0)
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SRC}" "${SRC}/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${SRC}/${entry}" AND NOT entry IN_LIST SKEDADDLE_LAYER_FOLDERS)
    message("src/${entry}: the folder has no row in the layer table of ${DOC}")
    math(EXPR problems "${problems} + 1")
  endif()
endforeach()

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.hpp" "${SRC}/*.cpp" "${SRC}/*.inl")
list(SORT sources)
set(checked 0)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  if(folder STREQUAL source OR NOT folder IN_LIST SKEDADDLE_LAYER_FOLDERS)
    continue()  # a file beside the folders, or a folder reported above
  endif()
  set(allowed ${SKEDADDLE_LAYER_USES_${folder}})
  file(STRINGS "${SRC}/${source}" includes ENCODING UTF-8 REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" header "${line}")
    math(EXPR checked "${checked} + 1")
    string(REGEX MATCH "^[^/]+" target "${header}")
    if(target STREQUAL header OR target STREQUAL folder)
      continue()  # a header of the folder itself
    endif()
    if(NOT target IN_LIST SKEDADDLE_LAYER_FOLDERS)
      continue()  # not a source folder: the standard library or a third-party header
    endif()
    if(NOT target IN_LIST allowed)
      string(REPLACE ";" " " row "${allowed}")
      if(NOT row)
        set(row "nothing")
      endif()
      message("src/${source}: #include \"${header}\": `${folder}` may not use `${target}` (its row: ${row})")
      math(EXPR problems "${problems} + 1")
    endif()
  endforeach()
endforeach()

if(problems GREATER 0)
  message(FATAL_ERROR "the layer table of ${DOC} is broken in ${problems} place(s); move the "
                      "shared type down or put an interface in the lower folder")
endif()
message("layers: ${checked} includes in ${SRC} keep to the table of ${DOC}")
