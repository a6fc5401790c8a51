#!/usr/bin/env bash
# A press whose release the window never sees: with the window at 888 x 923, the
# button goes down on the menu bar, the pointer leaves the window, comes back, leaves
# again and the button comes up outside. The press must end with the button up, so
# that the next key is read (here within the test's patience; a program that still
# waits for the release reads none until the next click inside the window).
source "$(dirname "$0")/support.bash"

e2e_start_xvfb
e2e_start_program
e2e_reach_desktop
xdotool windowmove --sync "$E2E_WINDOW" 0 0 windowsize --sync "$E2E_WINDOW" 888 923
sleep 0.3
e2e_read_geometry
[ "$WX" -eq 0 ] && [ "$WY" -eq 0 ] || e2e_fail "the window is at ($WX, $WY), not at the top left"

xdotool mousemove --sync 400 17 mousedown 1
sleep 0.1
xdotool mousemove --sync 1038 882
sleep 0.1
xdotool mousemove --sync 760 18
sleep 0.1
xdotool mousemove --sync 1047 474
sleep 0.1
xdotool mouseup 1
sleep 0.1
xdotool key a
e2e_wait_for_line "^quorvantix: key 97$" || e2e_fail "the key after a release outside the window was not read"
echo "PASS ($E2E_NAME)"
