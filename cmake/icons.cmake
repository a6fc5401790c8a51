# The program's icon, drawn at build time by tools/icon_generator.cpp with the
# program's own display services: the sizes of the icon theme into build/icons/, and
# for the browser edition the page's favicon and the manifest's icons beside the page.
set(ICON_GENERATOR_SOURCES
    ${CMAKE_SOURCE_DIR}/tools/icon_generator.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/screen.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/errors.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/numbers.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/sound.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/host.cpp
    ${CMAKE_BINARY_DIR}/generated/font_table.cpp)

if(EMSCRIPTEN)
  # Like the font generator, built for the build machine with its own compiler.
  set(ICON_GENERATOR ${CMAKE_BINARY_DIR}/generated/icon_generator)
  add_custom_command(
    OUTPUT ${ICON_GENERATOR}
    COMMAND ${HOST_CXX} -std=c++20 -O2 -I${CMAKE_SOURCE_DIR}/src -o ${ICON_GENERATOR} ${ICON_GENERATOR_SOURCES} -lz
    DEPENDS ${ICON_GENERATOR_SOURCES}
    COMMENT "Building the icon generator for the build machine"
    VERBATIM)
  if(NOT DEFINED WEB_SITE_DIR)
    set(WEB_SITE_DIR ${CMAKE_BINARY_DIR})
  endif()
  set(WEB_ICONS ${WEB_SITE_DIR}/favicon.png ${WEB_SITE_DIR}/icon-192.png ${WEB_SITE_DIR}/icon-512.png)
  add_custom_command(
    OUTPUT ${WEB_ICONS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_SITE_DIR}
    COMMAND ${ICON_GENERATOR} 32 ${WEB_SITE_DIR}/favicon.png 192 ${WEB_SITE_DIR}/icon-192.png 512
            ${WEB_SITE_DIR}/icon-512.png
    DEPENDS ${ICON_GENERATOR}
    COMMENT "Drawing the page's icons"
    VERBATIM)
  add_custom_target(web_icons ALL DEPENDS ${WEB_ICONS})
  return()
endif()

find_package(ZLIB REQUIRED)
add_executable(icon_generator ${ICON_GENERATOR_SOURCES})
target_include_directories(icon_generator PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(icon_generator PRIVATE ${QUORVANTIX_WARNINGS})
target_link_libraries(icon_generator PRIVATE ZLIB::ZLIB)

# The sizes of the hicolor icon theme that the menu entry and the store show.
set(ICON_SIZES 16 32 48 64 128 256)
set(ICON_FILES "")
set(ICON_ARGUMENTS "")
foreach(size ${ICON_SIZES})
  list(APPEND ICON_FILES ${CMAKE_BINARY_DIR}/icons/${size}.png)
  list(APPEND ICON_ARGUMENTS ${size} ${CMAKE_BINARY_DIR}/icons/${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND icon_generator ${ICON_ARGUMENTS}
  DEPENDS icon_generator
  COMMENT "Drawing the icons"
  VERBATIM)
add_custom_target(icons ALL DEPENDS ${ICON_FILES})
