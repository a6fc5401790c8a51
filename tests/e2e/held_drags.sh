#!/usr/bin/env bash
# A drag held still costs the processor next to nothing in the real window: for
# each drag the button is held for five seconds with the pointer at rest, and the
# program's processor time over that hold (from /proc/PID/stat) must stay far below
# a busy core's, with the dragged object shown at the pointer the whole while.
# The figures are printed for the record.
source "$(dirname "$0")/support.bash"

e2e_start_xvfb
e2e_start_program
e2e_reach_desktop
[ "$(cat "/proc/$E2E_PID/comm")" = quorvantix ] || e2e_fail "process $E2E_PID is not the program"
pixel() { e2e_pixels "$E2E_LAST_SHOT" "$@"; }
white_in() { e2e_count_colour "$E2E_LAST_SHOT" "$@" FFFFFF; }
cyan_in() { e2e_count_colour "$E2E_LAST_SHOT" "$@" 55FFFF; }
grey_in() { e2e_count_colour "$E2E_LAST_SHOT" "$@" AAAAAA; }

# The program's processor time so far in clock ticks (user + system).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$E2E_PID/stat"; }
TICKS=$(getconf CLK_TCK)
HOLD=5
# A core kept busy would use 100 %; a poll that idles uses about 1 %. The limit is
# far from both, so a busy machine (which can only lower the figure) cannot fail it.
LIMIT=25

press_and_move() {
  local i
  e2e_move_to "$1" "$2"
  xdotool mousedown 1
  sleep 0.05
  for i in 1 2 3 4; do e2e_move_to $(($1 + ($3 - $1) * i / 4)) $(($2 + ($4 - $2) * i / 4)); done
}
release() {
  xdotool mouseup 1
  sleep 0.3
}
# Holds the button still for $HOLD seconds; checks the processor time spent and,
# on screenshots before and after, that "$2" (a predicate) holds: the object shown.
hold_still() {
  local name=$1 shown=$2 before after percent
  sleep 0.5
  e2e_wait_until "$shown" || e2e_fail "$name: not shown at the pointer while held"
  before=$(cpu_ticks)
  sleep "$HOLD"
  after=$(cpu_ticks)
  e2e_shot now
  "$shown" || e2e_fail "$name: no longer shown after $HOLD s held still"
  percent=$(awk -v t="$((after - before))" -v hz="$TICKS" -v s="$HOLD" 'BEGIN { printf "%.1f", t * 100 / (hz * s) }')
  echo "held still for $HOLD s: $name: $percent % of a core"
  awk -v p="$percent" -v limit="$LIMIT" 'BEGIN { exit !(p <= limit) }' ||
    e2e_fail "$name held still used $percent % of a core"
  release
}

graph_moved() {
  [ "$(pixel 300 265 450 265 590 265 250 100)" = "FFFFFF FFFFFF FFFFFF FFFFFF" ] &&
    [ "$(pixel 200 225 100 125)" = "000000 000000" ]
}
press_and_move 100 225 250 265
hold_still "graph O by its origin" graph_moved

axis_shortened() { [ "$(pixel 450 265 498 265 540 265 590 265)" = "FFFFFF FFFFFF 000000 000000" ]; }
press_and_move 600 265 500 265
hold_still "its X axis end" axis_shortened

# Edit -> Insert Text, "HI" and Enter: the item (8, 325)-(23, 332).
e2e_move_to 140 3
xdotool mousedown 1
sleep 0.05
e2e_move_to 140 4
e2e_move_to 140 11
xdotool mouseup 1
sleep 0.3
xdotool type --delay 20 HI
xdotool key Return
item_shown() { [ "$(white_in 8 325 23 332)" -gt 20 ]; }
e2e_wait_until item_shown || e2e_fail "the inserted text item did not appear"
item_carried() { [ "$(white_in 100 200 115 207)" -gt 20 ] && [ "$(white_in 8 325 23 332)" -eq 0 ]; }
press_and_move 8 325 100 200
hold_still "a text item by its upper-left corner" item_carried

item_scaled() { [ "$(white_in 150 201 300 221)" -gt 500 ]; }
press_and_move 115 207 300 221
hold_still "a text item by its lower-right corner" item_scaled

xdotool key a
editor_open() { [ "$(cyan_in 0 301 639 349)" -gt 200 ]; }
e2e_wait_until editor_open || e2e_fail "a key on the desktop opened no editor"
editor_moved() { [ "$(cyan_in 10 199 630 201)" -gt 300 ] && [ "$(cyan_in 10 300 630 302)" -eq 0 ]; }
press_and_move 2 302 0 200
hold_still "the editor by its top-left corner" editor_moved

editor_resized() { [ "$(grey_in 10 289 390 291)" -gt 300 ] && [ "$(grey_in 399 210 401 280)" -gt 100 ]; }
press_and_move 637 247 400 290
hold_still "the editor by its bottom-right corner" editor_resized

kill -TERM "$E2E_PID"
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "SIGTERM ended the program with status $E2E_STATUS"
echo "PASS ($E2E_NAME)"
