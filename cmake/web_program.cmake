# Links the web program: skedaddle.js + skedaddle.wasm, the content package skedaddle.data
# (mounted at /content), and the shell page. Called after src/ has made the skedaddle
# target.

target_compile_definitions(skedaddle_platform PUBLIC SKEDADDLE_HAS_GL=1 SKEDADDLE_HAS_OPENAL=1)
target_include_directories(skedaddle_platform SYSTEM PUBLIC "${EMSCRIPTEN_SYSROOT}/include/AL")

# The content package. It is made here rather than by emcc's --preload-file so that its
# loader runs after web/skedaddle_pre.js, which tells it where the package is under node.
# Every file under content/ goes in.
set(content_src "${PROJECT_SOURCE_DIR}/content")
file(GLOB_RECURSE packaged CONFIGURE_DEPENDS "${content_src}/*")
set(package_args "${content_src}@/content")
set(data_file "${PROJECT_BINARY_DIR}/skedaddle.data")
set(data_loader "${PROJECT_BINARY_DIR}/skedaddle_data.js")
add_custom_command(
  OUTPUT "${data_file}" "${data_loader}"
  COMMAND "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager" skedaddle.data --preload ${package_args}
          --js-output=skedaddle_data.js
  WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
  DEPENDS ${packaged}
  COMMENT "Packaging content/ into skedaddle.data"
  VERBATIM)
add_custom_target(skedaddle_content DEPENDS "${data_file}" "${data_loader}")
add_dependencies(skedaddle skedaddle_content)

set(pre_js "${PROJECT_SOURCE_DIR}/web/skedaddle_pre.js")
target_link_options(skedaddle PRIVATE
  "SHELL:-sENVIRONMENT=web,node"
  "SHELL:-sMIN_WEBGL_VERSION=2"
  "SHELL:-sMAX_WEBGL_VERSION=2"
  "SHELL:-sALLOW_MEMORY_GROWTH=1"
  "SHELL:-sINITIAL_MEMORY=64MB"
  "SHELL:-sEXIT_RUNTIME=1"
  "SHELL:-sFORCE_FILESYSTEM=1"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']"
  "SHELL:-sEXPORTED_FUNCTIONS=['_main']"
  "SHELL:-lopenal"
  "SHELL:-lidbfs.js"
  "SHELL:-lnodefs.js"
  "SHELL:--pre-js ${pre_js}"
  "SHELL:--pre-js ${data_loader}")
set_property(TARGET skedaddle APPEND PROPERTY LINK_DEPENDS "${pre_js}" "${data_loader}")
set_target_properties(skedaddle PROPERTIES SUFFIX ".js")

# The shell page and its icon beside the program.
foreach(page index.html icon.svg)
  configure_file("${PROJECT_SOURCE_DIR}/web/${page}" "${PROJECT_BINARY_DIR}/${page}" COPYONLY)
endforeach()

# The web tests (ctest --preset web): the build under node against the native program, and
# the page in headless Chromium. They run node and chromium of the host, and the
# playwright-core that `npm ci --prefix web` installs (make test-web does).
option(SKEDADDLE_WEB_TESTS "Register the web tests (node, headless Chromium)" ON)
if(SKEDADDLE_WEB_TESTS)
  enable_testing()
  find_program(SKEDADDLE_NODE node NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(SKEDADDLE_NATIVE_BINARY "${PROJECT_SOURCE_DIR}/build/release/skedaddle" CACHE FILEPATH
      "The native program the web build's results are compared with")
  set(test_env "SKEDADDLE_WEB_BUILD=${PROJECT_BINARY_DIR}" "SKEDADDLE_NATIVE=${SKEDADDLE_NATIVE_BINARY}")
  add_test(NAME web_node_sim_matches_native
    COMMAND ${SKEDADDLE_NODE} --test ${PROJECT_SOURCE_DIR}/web/tests/node_sim.test.js)
  add_test(NAME web_page_in_headless_chromium
    COMMAND ${SKEDADDLE_NODE} --test ${PROJECT_SOURCE_DIR}/web/tests/page.test.js)
  set_tests_properties(web_node_sim_matches_native web_page_in_headless_chromium PROPERTIES
    ENVIRONMENT "${test_env}" TIMEOUT 300)
endif()
