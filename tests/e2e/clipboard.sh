#!/usr/bin/env bash
# The window's clipboard: Ctrl+C in the editor copies "Y=X" and says so on the report
# line; Ctrl+V at the end of the text pastes it back, "Y=XY=X" on the editor's row.
source "$(dirname "$0")/support.bash"

e2e_start_xvfb
e2e_start_program
e2e_reach_desktop

xdotool key a
editor_open() { [ "$(e2e_count_colour "$E2E_LAST_SHOT" 0 301 639 349 55FFFF)" -gt 200 ]; }
e2e_wait_until editor_open || e2e_fail "a key on the desktop opened no editor"
# The editor's first row after "Y=X": three cells from x = 26, empty until the paste.
pasted_ink() { e2e_count_colour "$E2E_LAST_SHOT" 26 303 49 310 FFFFFF; }
[ "$(pasted_ink)" = 0 ] || e2e_fail "the editor shows more than Y=X before the paste"

xdotool key ctrl+c
reported() { [ "$(e2e_count_colour "$E2E_LAST_SHOT" $(e2e_text_row 41) FFFFFF)" -gt 100 ]; }
e2e_wait_until reported || e2e_fail "Ctrl+C gave no report"
xdotool key End ctrl+v
pasted() { [ "$(pasted_ink)" -gt 20 ]; }
e2e_wait_until pasted || e2e_fail "Ctrl+V pasted nothing after Y=X"
