# The browser edition, built by Emscripten (preset web): the whole program but the
# native hosts and main, over the web host. Everything a web server needs lands in
# WEB_SITE_DIR and nothing else does: the page, quorvantix.js and quorvantix.wasm,
# the app manifest, the service worker and the icons. Serving that folder is all a
# browser needs.
set(WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
# The picture of the screen and the file system are the browser's (downloads, the
# file picker, a canvas encoding the PNG): the native ones (cmake/sources.cmake's
# *_native lists) are left out.
set(WEB_SOURCES ${QUORVANTIX_PROGRAM_SOURCES} ${QUORVANTIX_page_host} ${QUORVANTIX_web})
set(WEB_LIBRARY ${CMAKE_SOURCE_DIR}/src/hosts/web_host.js)

# giflib, the GIF encoder the window edition links from Debian's libgif-dev, compiled
# here from Debian's source package of it (fetched once into the build directory).
set(GIFLIB_DIR ${CMAKE_BINARY_DIR}/giflib)
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/giflib-source ${CMAKE_BINARY_DIR} RESULT_VARIABLE GIFLIB_FETCHED)
if(NOT GIFLIB_FETCHED EQUAL 0)
  message(FATAL_ERROR "giflib's source could not be fetched (scripts/giflib-source ${CMAKE_BINARY_DIR})")
endif()
enable_language(C)
add_library(gif STATIC ${GIFLIB_DIR}/egif_lib.c ${GIFLIB_DIR}/gif_hash.c ${GIFLIB_DIR}/gifalloc.c
                       ${GIFLIB_DIR}/gif_err.c ${GIFLIB_DIR}/openbsd-reallocarray.c)
target_include_directories(gif SYSTEM PUBLIC ${GIFLIB_DIR})

add_executable(quorvantix ${WEB_SOURCES} ${CMAKE_BINARY_DIR}/generated/font_table.cpp
                          ${CMAKE_BINARY_DIR}/generated/example_files.cpp)
target_include_directories(quorvantix PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(quorvantix PRIVATE gif)
# Exceptions carry the main loop's restart and the end of the program; Asyncify lets
# the program's blocking loops give the browser its turn, and waits for the
# browser's promises (the picker, the clipboard, the link's compression).
target_compile_options(quorvantix PRIVATE ${QUORVANTIX_WARNINGS} -fexceptions)
target_link_options(
  quorvantix PRIVATE
  -fexceptions
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['qvx_wait','qvx_pick_file','qvx_save_picture','qvx_take_link','qvx_read_clipboard','qvx_write_clipboard','qvx_copy_link']"
  -sASYNCIFY_STACK_SIZE=262144
  -sALLOW_MEMORY_GROWTH
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  --js-library=${WEB_LIBRARY})
set_target_properties(quorvantix PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE_DIR}
                                            LINK_DEPENDS ${WEB_LIBRARY})
configure_file(${CMAKE_SOURCE_DIR}/src/web/index.html ${WEB_SITE_DIR}/index.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/src/web/manifest.webmanifest ${WEB_SITE_DIR}/manifest.webmanifest COPYONLY)
# The service worker's cache is named after the digest of the served files, so that
# a new build replaces the cache of the one before.
add_custom_command(
  OUTPUT ${WEB_SITE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${WEB_SITE_DIR} -DTEMPLATE=${CMAKE_SOURCE_DIR}/src/web/service_worker.js -P
          ${CMAKE_SOURCE_DIR}/src/web/service_worker.cmake
  DEPENDS quorvantix ${CMAKE_SOURCE_DIR}/src/web/service_worker.js ${CMAKE_SOURCE_DIR}/src/web/service_worker.cmake
          ${CMAKE_SOURCE_DIR}/src/web/index.html ${CMAKE_SOURCE_DIR}/src/web/manifest.webmanifest
  VERBATIM)
add_custom_target(web_site ALL DEPENDS ${WEB_SITE_DIR}/sw.js)

# The page in headless Chromium (tests/web), served on 127.0.0.1.
enable_testing()
add_test(NAME web_page COMMAND ${CMAKE_SOURCE_DIR}/tests/web/run.sh ${WEB_SITE_DIR} ${CMAKE_BINARY_DIR}/web-test)
set_tests_properties(web_page PROPERTIES LABELS "e2e;web" TIMEOUT 600)
