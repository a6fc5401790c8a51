#!/usr/bin/env bash
# The real program plotting: "Y=X" drawn across graph O after a key and Tab; then the
# throwing example chosen from the File menu with the mouse, plotted, its ball face
# in flight above graph O while the run goes on.
source "$(dirname "$0")/support.bash"

e2e_start_xvfb
e2e_start_program
e2e_reach_desktop

# A key opens the editor with "Y=X"; Tab plots it: the line from (100, 225) to (450, 25).
xdotool key a
e2e_wait_until e2e_editor_open || e2e_fail "a key on the desktop opened no editor"
xdotool key Tab
diagonal=()
for x in 10 30 50 70 90; do diagonal+=($((100 + x * 7 / 2)) $((225 - 2 * x))); done
line_plotted() {
  local colours
  colours=$(e2e_pixels "$E2E_LAST_SHOT" "${diagonal[@]}")
  [ -z "$(tr ' ' '\n' <<<"$colours" | grep -v '^$' | grep -v '^FFFFFF$')" ]
}
e2e_wait_until line_plotted || e2e_fail "Y=X was not plotted: $(e2e_pixels "$E2E_LAST_SHOT" "${diagonal[@]}")"
# The run's last steps: a key before its end would halt it rather than leave the editor.
plotting_shown() { [ "$(e2e_count_colour "$E2E_LAST_SHOT" 384 0 623 7 FFFFFF)" -gt 40 ]; }
run_over() { ! plotting_shown; }
e2e_wait_until run_over || e2e_fail "the run of Y=X did not end"

# Esc back to the desktop, then File (x 0..95) down to "Throwing Ex." (row 2, y 16..23).
xdotool key Escape
line_gone() { [ "$(e2e_pixels "$E2E_LAST_SHOT" 275 125)" = "000000" ]; }
e2e_wait_until line_gone || e2e_fail "Esc did not return to the desktop"
e2e_choose 1 2
# The example's graph O: origin (50, 250), X axis 550 pixels long; the hill in its box.
example_loaded() {
  [ "$(e2e_pixels "$E2E_LAST_SHOT" 50 250 599 250 50 59)" = "FFFFFF FFFFFF FFFFFF" ] &&
    [ "$(e2e_count_colour "$E2E_LAST_SHOT" 150 175 500 249 FFFFFF)" -gt 2000 ]
}
e2e_wait_until example_loaded || e2e_fail "Throwing Ex. did not load"
cp "$E2E_LAST_SHOT" "$E2E_WORK/example.png"

# Plot it. The ball flies above the hill's left flat part for about 3 s of its 20 s run.
xdotool key a
sleep 0.3
xdotool key Tab
face_in_flight() {
  # White appears in the sky left of the hill, where the loaded desktop is black.
  [ "$(e2e_count_colour "$E2E_LAST_SHOT" 52 60 148 240 FFFFFF)" -gt \
    "$(e2e_count_colour "$E2E_WORK/example.png" 52 60 148 240 FFFFFF)" ]
}
E2E_PATIENCE=3 e2e_wait_until face_in_flight || e2e_fail "no ball face appeared in flight"
plotting_shown || e2e_fail "the status text is not shown while plotting"

e2e_close_window
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "closing the window ended the program with status $E2E_STATUS"
echo "PASS ($E2E_NAME)"
