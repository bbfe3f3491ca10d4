# The web build (emscripten): one program for the browser and for node.
#
# - The header-only libraries the code uses (nlohmann_json, CLI11, stb) are copied from the
#   host into the build folder and used from there: their packages' CMake files sit outside
#   emscripten's sysroot, and the host's whole include folder must never be searched.
# - GL (WebGL2 through emscripten's GLFW) and OpenAL are always there, so they are switched
#   on here rather than looked for.
# - Content is packaged into skedaddle.data and mounted at /content; the program knows no
#   path of the build machine.

set(SKEDADDLE_HOST_INCLUDE "/usr/include" CACHE PATH
    "Where the host's header-only libraries (nlohmann, CLI, stb) are installed")
set(header_only "${PROJECT_BINARY_DIR}/header-only")
foreach(library nlohmann CLI stb)
  if(NOT EXISTS "${SKEDADDLE_HOST_INCLUDE}/${library}")
    message(FATAL_ERROR "${SKEDADDLE_HOST_INCLUDE}/${library} not found "
                        "(scripts/install-deps installs nlohmann-json3-dev, libcli11-dev, libstb-dev)")
  endif()
  file(COPY "${SKEDADDLE_HOST_INCLUDE}/${library}" DESTINATION "${header_only}")
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${header_only}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${header_only}")

# CMake 3.25 knows no whole-archive link for emscripten; its linker is wasm-ld, which has one.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Exceptions are caught where outside data is read (a damaged save is set aside, not fatal).
# Emscripten's prebuilt libraries have JavaScript-based exceptions; -Os miscompiles the
# mesh builder with exceptions on, so the web preset builds at -O2.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(SKEDADDLE_CONTENT_DIR "/content")

# emscripten's JavaScript optimiser needs the acorn parser, which Debian installs as a
# shared node module (node-acorn) outside node's own search path.
find_path(SKEDADDLE_NODE_MODULES acorn/package.json
  PATHS /usr/share/nodejs /usr/lib/nodejs /usr/lib/node_modules NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT SKEDADDLE_NODE_MODULES)
  message(FATAL_ERROR "the node module acorn was not found (scripts/install-deps installs node-acorn)")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=${SKEDADDLE_NODE_MODULES}")
