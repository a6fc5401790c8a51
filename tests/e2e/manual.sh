#!/usr/bin/env bash
# Keys in the manual viewer, in the real window: Page Down and the wheel page the
# Software manual, Esc leaves it for the desktop, and the Esc does not wait in the
# keyboard buffer: a click where [HERE] was afterwards opens no equation editor.
source "$(dirname "$0")/support.bash"

e2e_start_xvfb
e2e_start_program
e2e_reach_desktop
pixel() { e2e_pixels "$E2E_LAST_SHOT" "$@"; }
desktop_shown() { [ "$(pixel 450 225)" = "FFFFFF" ]; }
# Manuals (the fifth title, x 384..479) down to Software (row 2).
e2e_choose 5 1

# Text row r holds a separator of underscores: white only in the cells' last rows.
white_in() { e2e_count_colour "$E2E_LAST_SHOT" "$@" FFFFFF; }
separator_on_row() {
  [ "$(white_in 0 $((8 * $1 - 8)) 479 $((8 * $1 - 3)))" -eq 0 ] &&
    [ "$(white_in 0 $((8 * $1 - 2)) 479 $((8 * $1 - 1)))" -gt 200 ]
}
manual_shown() {
  [ "$(e2e_count_colour "$E2E_LAST_SHOT" $(e2e_text_row 1) 55FFFF)" -gt 200 ] && separator_on_row 30
}
# The first page: line 28, the separator before page 1, on row 30.
e2e_wait_until manual_shown || e2e_fail "the Software manual did not open at its top"

# Page Down: lines 40..79, the separator of line 70 on row 32.
xdotool key Next
e2e_wait_until separator_on_row 32 || e2e_fail "Page Down did not show the next 40 lines"
# A notch of the wheel towards the user: three lines on, line 70 on row 29.
e2e_move_to 320 200
xdotool click 5
e2e_wait_until separator_on_row 29 || e2e_fail "the wheel did not page three lines"

# Esc leaves for the desktop.
xdotool key Escape
e2e_wait_until desktop_shown || e2e_fail "Esc did not leave the manual"
# A click where [HERE] was: the Manuals title. Nothing else happens.
e2e_move_to 420 3
xdotool click 1
sleep 1
e2e_shot after_click
[ "$(e2e_count_colour "$E2E_LAST_SHOT" 0 301 639 349 55FFFF)" -eq 0 ] ||
  e2e_fail "the Esc typed in the manual opened the equation editor afterwards"
desktop_shown || e2e_fail "the desktop is no longer shown after the click"

kill -TERM "$E2E_PID"
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "SIGTERM ended the program with status $E2E_STATUS"
echo "PASS ($E2E_NAME)"
