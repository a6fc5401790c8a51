# The program's sources, folder by folder (paths from src/), named once for both
# builds: the window's (CMakeLists.txt) and the page's (src/web/web.cmake). A new
# source file goes into its folder's list; configuring fails while a file under src/
# is in none. QUORVANTIX_<list> holds each list as full paths.
set(QUORVANTIX_SOURCES_platform
    platform/animation_frames.cpp
    platform/clock.cpp
    platform/errors.cpp
    platform/gif_writer.cpp
    platform/host.cpp
    platform/images.cpp
    platform/keyboard.cpp
    platform/message_box.cpp
    platform/mouse.cpp
    platform/numbers.cpp
    platform/pacing.cpp
    platform/pointer.cpp
    platform/screen.cpp
    platform/sound.cpp)
# The screen's picture as PNG (libpng): the page's canvas encodes its own.
set(QUORVANTIX_SOURCES_platform_native platform/screen_picture.cpp)
set(QUORVANTIX_SOURCES_manuals
    manuals/examples_manual.cpp
    manuals/hardware_manual.cpp
    manuals/manual_texts.cpp
    manuals/product_info_manual.cpp
    manuals/software_manual.cpp
    manuals/viewer.cpp)
set(QUORVANTIX_SOURCES_ui ui/labels.cpp ui/menu_bar.cpp)
set(QUORVANTIX_SOURCES_desktop
    desktop/desktop_file.cpp
    desktop/drawing.cpp
    desktop/edit_commands.cpp
    desktop/file_commands.cpp
    desktop/graph_editing.cpp
    desktop/model.cpp
    desktop/text_item_editing.cpp
    desktop/undo.cpp
    desktop/undo_history.cpp)
set(QUORVANTIX_SOURCES_equations
    equations/decimal.cpp
    equations/editor_window.cpp
    equations/evaluation_plan.cpp
    equations/evaluator.cpp
    equations/language.cpp
    equations/plot_run.cpp
    equations/run_recording.cpp
    equations/stack_rules.cpp
    equations/undo_commands.cpp)
set(QUORVANTIX_SOURCES_core
    core/command_line.cpp
    core/error_trap.cpp
    core/examples.cpp
    core/main_loop.cpp
    core/menu_commands.cpp
    core/program_state.cpp
    core/startup.cpp)
# What the window's and the page's hosts share.
set(QUORVANTIX_SOURCES_hosts hosts/host_input.cpp hosts/pc_keyboard.cpp hosts/poll_rules.cpp hosts/texels.cpp)
# The window's file system and the kept desktop's file: the page has downloads, the
# file picker and local storage instead.
set(QUORVANTIX_SOURCES_hosts_native hosts/file_access.cpp hosts/kept_desktop.cpp)
set(QUORVANTIX_SOURCES_window_host hosts/sdl_host.cpp)
set(QUORVANTIX_SOURCES_page_host hosts/web_host.cpp)
set(QUORVANTIX_SOURCES_headless_host hosts/headless_host.cpp)
set(QUORVANTIX_SOURCES_headless headless/program_run.cpp)
set(QUORVANTIX_SOURCES_web web/main.cpp)
set(QUORVANTIX_SOURCES_entry main.cpp)

foreach(
  list
  platform
  platform_native
  manuals
  ui
  desktop
  equations
  core
  hosts
  hosts_native
  window_host
  page_host
  headless_host
  headless
  web
  entry)
  list(TRANSFORM QUORVANTIX_SOURCES_${list} PREPEND ${CMAKE_SOURCE_DIR}/src/ OUTPUT_VARIABLE QUORVANTIX_${list})
  list(APPEND QUORVANTIX_LISTED_SOURCES ${QUORVANTIX_${list}})
endforeach()

# Both builds' program, all but the hosts and the entries.
set(QUORVANTIX_PROGRAM_SOURCES
    ${QUORVANTIX_platform}
    ${QUORVANTIX_manuals}
    ${QUORVANTIX_ui}
    ${QUORVANTIX_desktop}
    ${QUORVANTIX_equations}
    ${QUORVANTIX_core}
    ${QUORVANTIX_hosts})

# A source file under src/ in no list would silently be left out of both builds.
file(GLOB_RECURSE QUORVANTIX_FOUND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
foreach(source ${QUORVANTIX_FOUND_SOURCES})
  if(NOT source IN_LIST QUORVANTIX_LISTED_SOURCES)
    message(FATAL_ERROR "${source} is in no list of cmake/sources.cmake")
  endif()
endforeach()
