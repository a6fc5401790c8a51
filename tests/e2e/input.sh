#!/usr/bin/env bash
# Keys and mouse through the real window, read back from the program's input log:
# text to code page 437, the keys without a character, Ctrl + letter, Alt + keypad
# codes, keypad digits with NumLock on, every button event reaching the program at
# the place it happened (also in a burst), the edges of the screen exactly, the
# mapping after a resize, the window's minimum size, and SIGTERM ending the program
# with status 0.
source "$(dirname "$0")/support.bash"

e2e_start_xvfb
e2e_start_program
e2e_wait_for_window
e2e_wait_until e2e_setup_screen_shown || e2e_fail "the set-up screen did not appear"

# The log lines of the keys read, as "code code ...", one key per line.
keys_read() { sed -n 's/^quorvantix: key //p' "$E2E_WORK/stderr"; }
mouse_changes() { sed -n 's/^quorvantix: mouse //p' "$E2E_WORK/stderr"; }

# The first key leaves the set-up screen; the desktop's main loop reads keys and mouse.
xdotool key a
e2e_wait_for_line "^quorvantix: key 97$" || e2e_fail "the first key was not read"

# Clicks at the screen's corners, a right click in the middle, and a press, move and
# release sent in one burst: the press is seen where it happened, the release where it ended.
click_at() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.05
  xdotool click "$3"
}
e2e_read_geometry
click_at "$WX" "$WY" 1
e2e_screen_point 639 349
click_at $((WX + PX + PW - 1)) $((WY + PY + PH - 1)) 1
e2e_screen_point 320 175
click_at "$SX" "$SY" 3
e2e_screen_point 300 150
press_x=$SX press_y=$SY
e2e_screen_point 500 300
xdotool mousemove --sync "$press_x" "$press_y" mousedown 1 mousemove "$SX" "$SY" mouseup 1
expected_mouse=(
  "0 0 1 0" "0 0 0 0"
  "639 349 1 0" "639 349 0 0"
  "320 175 0 1" "320 175 0 0"
  "300 150 1 0" "500 300 0 0"
)
expected=$(printf '%s\n' "${expected_mouse[@]}")
e2e_wait_for_line "^quorvantix: mouse 500 300 0 0$" ||
  e2e_fail "the burst's release was not read:" "$(mouse_changes)"
[ "$(mouse_changes)" = "$expected" ] ||
  e2e_fail "the button changes read differ:" "$(diff <(echo "$expected") <(mouse_changes) || true)"

# A window of another shape: the picture is letterboxed and the pointer follows it.
xdotool windowsize --sync "$E2E_WINDOW" 1000 600
e2e_wait_for_line "^quorvantix: picture 100 0 800 600$" ||
  e2e_fail "no new picture rectangle after the resize:" "$(grep picture "$E2E_WORK/stderr")"
e2e_read_picture
e2e_read_geometry
e2e_screen_point 639 349
click_at "$SX" "$SY" 1
e2e_screen_point 0 0
click_at "$SX" "$SY" 1
# In the band left of the picture the pointer reads as the screen's left edge.
click_at "$((WX + 10))" "$((WY + 300))" 1
expected_mouse+=("639 349 1 0" "639 349 0 0" "0 0 1 0" "0 0 0 0" "0 175 1 0" "0 175 0 0")
expected=$(printf '%s\n' "${expected_mouse[@]}")
e2e_wait_for_line "^quorvantix: mouse 0 175 0 0$" ||
  e2e_fail "the clicks after the resize were not read:" "$(mouse_changes)"
[ "$(mouse_changes)" = "$expected" ] ||
  e2e_fail "the button changes after the resize differ:" "$(diff <(echo "$expected") <(mouse_changes) || true)"
e2e_shot resized
[ "$(e2e_count_colour "$E2E_LAST_SHOT" 0 0 639 349 000000)" -gt 0 ] || e2e_fail "the resized window shows no picture"

# The window does not shrink below 640 x 480.
xdotool windowsize "$E2E_WINDOW" 200 150
e2e_wait_for_line "^quorvantix: picture 0 0 640 480$" ||
  e2e_fail "the window shrunk below 640 x 480:" "$(grep picture "$E2E_WORK/stderr")"
geometry=$(xdotool getwindowgeometry "$E2E_WINDOW" | sed -n 's/^ *Geometry: //p')
[ "$geometry" = 640x480 ] || e2e_fail "the window is $geometry after shrinking it to 200 x 150"

# Keys are logged as they are read, whichever part of the program reads them.
expected_keys=(
  97             # a: leaves the set-up screen
  "72" "105"     # H i
  130 171 176    # é ½ ░ typed as Unicode
  13 27 8 9      # Enter Esc Backspace Tab
  "0 15"         # Shift+Tab
  1 26           # Ctrl+A, Ctrl+Z
  "0 72" "0 80" "0 75" "0 77" "0 71" "0 79" "0 83" "0 82" "0 73" "0 81"
  "0 59" "0 68"  # F1, F10
  "0 79" "0 72"  # keypad End and Up with NumLock off
  130 121        # Alt + keypad 1 3 0, Alt + keypad 3 7 7 (377 & 255)
  49 50          # keypad 1 and 2 with NumLock on
)
xdotool type --delay 20 'Hi'
xdotool type --delay 40 'é½░'
xdotool key --delay 20 Return Escape BackSpace Tab shift+Tab ctrl+a ctrl+z \
  Up Down Left Right Home End Delete Insert Prior Next F1 F10 KP_End KP_Up
xdotool keydown Alt_L key KP_End KP_Next KP_Insert keyup Alt_L
xdotool keydown Alt_L key KP_Next KP_Home KP_Home keyup Alt_L
xdotool key Num_Lock
xdotool key --delay 20 KP_1 KP_2
xdotool key Num_Lock

e2e_wait_for_line "^quorvantix: key 49$" && e2e_wait_for_line "^quorvantix: key 50$" ||
  e2e_fail "the keypad digits with NumLock on were not read"
expected=$(printf '%s\n' "${expected_keys[@]}")
[ "$(keys_read)" = "$expected" ] ||
  e2e_fail "the keys read differ from the keys typed:" "$(diff <(echo "$expected") <(keys_read) || true)"

kill -TERM "$E2E_PID"
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "SIGTERM ended the program with status $E2E_STATUS"
echo "PASS ($E2E_NAME)"
