#!/usr/bin/env bash
# A click during a plot run in the real window: it halts the run as a key does and
# is then used up, so no second run starts when the editor opens again; a menu
# press and release made during a run halts it the same way and chooses nothing.
source "$(dirname "$0")/support.bash"

e2e_start_xvfb
e2e_start_program
e2e_reach_desktop
pixel() { e2e_pixels "$E2E_LAST_SHOT" "$@"; }
# "Plotting...Press Space to Halt" is white at the right of row 1; the editor's
# message there is cyan.
plotting_shown() { [ "$(e2e_count_colour "$E2E_LAST_SHOT" 384 0 623 7 FFFFFF)" -gt 40 ]; }
run_over() { ! plotting_shown; }
editor_open() { [ "$(e2e_count_colour "$E2E_LAST_SHOT" 0 301 639 349 55FFFF)" -gt 200 ]; }
# No run is seen during the next four seconds.
stays_in_the_editor() {
  local _
  for _ in $(seq 8); do
    sleep 0.5
    e2e_shot now
    plotting_shown && return 1
  done
  editor_open
}
start_run() {
  xdotool key Tab
  e2e_wait_until plotting_shown || e2e_fail "Tab started no run"
  sleep 1
}

# Esc on the desktop opens the editor with "Y=X"; a run of it takes 2.5 s.
xdotool key Escape
e2e_wait_until editor_open || e2e_fail "a key on the desktop opened no editor"

# 1. A click a second into the run halts it: the line ends near X = 40, and no
# second run starts.
start_run
e2e_move_to 300 150
xdotool click 1
E2E_PATIENCE=5 e2e_wait_until run_over || e2e_fail "the run went on after the click"
stays_in_the_editor || e2e_fail "a run started again after the click halted the first"
# Y=X: X = 20 at (170, 185), X = 90 at (415, 45).
[ "$(pixel 170 185 415 45)" = "FFFFFF 000000" ] ||
  e2e_fail "the line is not the one of a run halted after a second: $(pixel 170 185 415 45)"

# 2. CleanScreen pressed and Confirm released on during a run: the run halts, the
# screen is not cleaned, and no run starts afterwards.
start_run
e2e_move_to 136 3
xdotool mousedown 1
sleep 0.05
e2e_move_to 137 4
e2e_move_to 137 12
xdotool mouseup 1
E2E_PATIENCE=5 e2e_wait_until run_over || e2e_fail "the run went on after the menu press"
stays_in_the_editor || e2e_fail "a run started again after the menu press halted the first"
[ "$(pixel 170 185)" = "FFFFFF" ] || e2e_fail "the screen was cleaned by a choice made during the run"

kill -TERM "$E2E_PID"
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "SIGTERM ended the program with status $E2E_STATUS"
echo "PASS ($E2E_NAME)"
