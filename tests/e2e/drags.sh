#!/usr/bin/env bash
# Every drag shows its moving object in the real window while the button is held:
# graph O moved by its origin, its X axis end dragged, a text item scaled by its
# lower-right corner, and the equation editor moved by its top-left corner and
# resized by its bottom-right one. Each screenshot is taken with the button down.
source "$(dirname "$0")/support.bash"

e2e_start_xvfb
e2e_start_program
e2e_reach_desktop
pixel() { e2e_pixels "$E2E_LAST_SHOT" "$@"; }
white_in() { e2e_count_colour "$E2E_LAST_SHOT" "$@" FFFFFF; }
E2E_PATIENCE=20

# 1. Graph O by its origin from (100, 225) to (250, 265): both axes travel with it.
e2e_press_and_move 100 225 250 265
graph_moved() {
  [ "$(pixel 300 265 450 265 590 265 250 100)" = "FFFFFF FFFFFF FFFFFF FFFFFF" ] &&
    [ "$(pixel 200 225 100 125)" = "000000 000000" ]
}
e2e_wait_until graph_moved || e2e_fail "graph O is not shown at the pointer while its origin is dragged:" \
  "$(pixel 300 265 450 265 590 265 250 100 200 225 100 125)"
e2e_release

# 2. Its X axis end from (600, 265) back to (500, 265): the line ends at the pointer
# and the end label "100", which ends at the axis end, moves with it.
e2e_press_and_move 600 265 500 265
axis_shortened() {
  [ "$(pixel 450 265 498 265 540 265 590 265)" = "FFFFFF FFFFFF 000000 000000" ] &&
    [ "$(white_in 470 269 499 276)" -gt 20 ] && [ "$(white_in 570 269 599 276)" -eq 0 ]
}
e2e_wait_until axis_shortened || e2e_fail "the X axis is not shown to the pointer while its end is dragged:" \
  "$(pixel 450 265 498 265 540 265 590 265) label $(white_in 470 269 499 276) old $(white_in 570 269 599 276)"
e2e_release

# 3. A text item: Edit -> Insert Text, "HI" and Enter put it at (8, 325)-(23, 332);
# its lower-right corner dragged to (300, 346) scales the text into the new box.
e2e_choose 2 1
xdotool type --delay 20 HI
xdotool key Return
item_shown() { [ "$(white_in 8 325 23 332)" -gt 20 ]; }
e2e_wait_until item_shown || e2e_fail "the inserted text item did not appear"
e2e_press_and_move 23 332 300 346
item_scaled() { [ "$(white_in 150 326 300 346)" -gt 500 ]; }
e2e_wait_until item_scaled || e2e_fail "the text item is not shown scaled while its corner is dragged:" \
  "$(white_in 150 326 300 346) white"
e2e_release

# 4. The editor (a key opens it at (0, 301)-(639, 349)) moved by its top-left corner
# up to y 200: its cyan frame travels with the pointer.
xdotool key a
cyan_in() { e2e_count_colour "$E2E_LAST_SHOT" "$@" 55FFFF; }
e2e_wait_until e2e_editor_open || e2e_fail "a key on the desktop opened no editor"
e2e_press_and_move 2 302 0 200
editor_moved() { [ "$(cyan_in 10 199 630 201)" -gt 300 ] && [ "$(cyan_in 10 300 630 302)" -eq 0 ]; }
e2e_wait_until editor_moved || e2e_fail "the editor is not shown at the pointer while it is moved:" \
  "$(cyan_in 10 199 630 201) cyan at the new top, $(cyan_in 10 300 630 302) at the old one"
e2e_release
editor_landed() { [ "$(cyan_in 10 199 630 201)" -gt 300 ] && [ "$(cyan_in 10 247 630 249)" -gt 300 ]; }
e2e_wait_until editor_landed || e2e_fail "the editor was not drawn at (0, 200) after the move"

# 5. Its bottom-right corner from (639, 248) to (400, 290): the new frame is drawn
# in light grey while the button is held.
e2e_press_and_move 637 247 400 290
grey_in() { e2e_count_colour "$E2E_LAST_SHOT" "$@" AAAAAA; }
editor_resized() { [ "$(grey_in 10 289 390 291)" -gt 300 ] && [ "$(grey_in 399 210 401 280)" -gt 100 ]; }
e2e_wait_until editor_resized || e2e_fail "the editor's new frame is not shown while it is resized:" \
  "$(grey_in 10 289 390 291) grey along the bottom, $(grey_in 399 210 401 280) along the right"
e2e_release

kill -TERM "$E2E_PID"
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "SIGTERM ended the program with status $E2E_STATUS"
echo "PASS ($E2E_NAME)"
