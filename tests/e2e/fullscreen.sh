#!/usr/bin/env bash
# Alt+Enter on a display larger than the window, with no window manager to grant
# full screen: the window keeps its size, and the picture keeps to the window as it
# really is, whole (the menu bar to its right end), after the toggle and after a
# second one.
E2E_SCREEN=1600x1200x24
source "$(dirname "$0")/support.bash"

e2e_start_xvfb
e2e_start_program
e2e_reach_desktop

# The window's size as the X server has it.
window_size() {
  xwininfo -id "$E2E_WINDOW" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }'
}
# The picture the program draws fills the window's real size (4:3, no bands).
picture_follows_window() {
  local width height
  read -r width height <<<"$(window_size)"
  e2e_read_picture || return 1
  [ "$PX $PY $PW $PH" = "0 0 $width $height" ]
}
# The whole menu bar: "VeltraneLabs Graph O" in cyan at its right end, and its white
# line under it to the last column.
menu_bar_whole() {
  [ "$(e2e_count_colour "$E2E_LAST_SHOT" 472 0 639 7 55FFFF)" -gt 100 ] &&
    [ "$(e2e_pixels "$E2E_LAST_SHOT" 639 8 320 8)" = "FFFFFF FFFFFF" ]
}
picture_follows_window || e2e_fail "at start the picture $PX $PY $PW $PH is not the window's $(window_size)"
e2e_shot start
menu_bar_whole || e2e_fail "the menu bar is not whole at start"

for toggle in first second; do
  xdotool key alt+Return
  sleep 3
  e2e_read_geometry
  picture_follows_window ||
    e2e_fail "after the $toggle Alt+Enter the picture $PX $PY $PW $PH is not the window's $(window_size)"
  e2e_wait_until menu_bar_whole || e2e_fail "after the $toggle Alt+Enter the menu bar is cut off"
done

kill -TERM "$E2E_PID"
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "SIGTERM ended the program with status $E2E_STATUS"
echo "PASS ($E2E_NAME)"
