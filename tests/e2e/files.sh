#!/usr/bin/env bash
# Keeping work in the real window: a desktop rearranged with the mouse and saved with
# F2 comes back pixel for pixel when the program is started again with the file; F4
# writes a PNG that shows the window's picture exactly; a damaged file opened with F3
# gives its report and changes nothing; a missing start-up file is reported on
# standard error, and more than one argument is refused.
source "$(dirname "$0")/support.bash"

mkdir -p "$E2E_WORK/files"
cd "$E2E_WORK/files"

# A second file named: a message and status 2, before any window opens.
status=0
"$E2E_BIN" a.qvx b.qvx 2>"$E2E_WORK/usage" || status=$?
[ "$status" = 2 ] || e2e_fail "two arguments ended with status $status, not 2"
grep -q "^quorvantix: unexpected argument 'b.qvx'" "$E2E_WORK/usage" || e2e_fail "no message on the second file: $(cat "$E2E_WORK/usage")"

e2e_start_xvfb

# Waits until two screenshots in a row are the same; it stays in $E2E_WORK/$1.png.
settled_shot() {
  local deadline=$((SECONDS + E2E_PATIENCE))
  e2e_shot "$1-previous"
  while :; do
    sleep 0.3
    e2e_shot "$1"
    [ "$(e2e_compare -metric AE "$E2E_WORK/$1.png" "$E2E_WORK/$1-previous.png" null: 2>&1)" = "0" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the screen did not settle for $1"
    mv "$E2E_WORK/$1.png" "$E2E_WORK/$1-previous.png"
  done
}

differing_pixels() { e2e_compare -metric AE "$1" "$2" null: 2>&1 || true; }

# The editor anywhere below the menu bar.
editor_open() { e2e_editor_open 0 9 639 349; }
prompt_row_white() { [ "$(e2e_count_colour "$E2E_LAST_SHOT" $(e2e_text_row 41) FFFFFF)" -gt "$1" ]; }

# ---- First run: rearrange, save with F2, take a picture with F4, end ----------------
e2e_start_program
e2e_reach_desktop

e2e_choose 2 2                       # Edit → 2-D Graph: a small graph 1 at (20, 30)
e2e_drag 20 30 200 100 500 150       # moved by its origin
e2e_choose 2 3                       # Edit → 2D <> 3D: graph 1 gets a Z axis
e2e_choose 2 1                       # Edit → Insert Text
xdotool type --delay 30 "Kept"
xdotool key Return
sleep 0.3
e2e_drag 8 325 150 200 300 60        # the text moved by its upper-left corner
e2e_drag 450 225 430 215 420 210     # graph O's X end: shorter, and its end value raised
desktop_shown() { ! editor_open && [ "$(e2e_pixels "$E2E_LAST_SHOT" 100 225 400 225)" = "FFFFFF FFFFFF" ]; }
new_graph_moved() { [ "$(e2e_pixels "$E2E_LAST_SHOT" 500 150 520 150)" = "FFFFFF FFFFFF" ]; }
e2e_wait_until new_graph_moved || e2e_fail "the new graph was not moved to (500, 150)"

xdotool key a
e2e_wait_until editor_open || e2e_fail "a key opened no editor"
xdotool key F2
e2e_wait_until prompt_row_white 200 || e2e_fail "F2 showed no prompt"
xdotool key Return
for _ in $(seq 200); do [ -s quorvantix.qvx ] && break; sleep 0.1; done
[ -s quorvantix.qvx ] || e2e_fail "F2 and Enter saved no quorvantix.qvx in the current directory"
grep -q 'text="Kept"' quorvantix.qvx || e2e_fail "the saved file lacks the text item: $(cat quorvantix.qvx)"
[ -z "$(ls -A | grep -v '^quorvantix.qvx$')" ] || e2e_fail "the save left other files: $(ls -A)"

# F4 with the editor open; F10, a key the editor ignores, takes the report away.
xdotool key F10
xdotool key F4
for _ in $(seq 200); do ls quorvantix-*.png >/dev/null 2>&1 && break; sleep 0.1; done
picture=$(ls quorvantix-*.png 2>/dev/null | head -n 1)
[[ "$picture" =~ ^quorvantix-[0-9]{8}-[0-9]{6}\.png$ ]] || e2e_fail "F4 wrote no quorvantix-YYYYMMDD-HHMMSS.png: $(ls)"
e2e_wait_until prompt_row_white 100 || e2e_fail "F4 gave no report"
xdotool key F10
settled_shot editor
# The picture is 1280 x 960 and shows every logical pixel as the window does: compared
# at the centres of a grid of logical pixels, and, when the window shows the picture
# at that size too, pixel for pixel.
[ "$(e2e_convert "$picture" -format '%w %h' info:)" = "1280 960" ] || e2e_fail "the picture is not 1280 x 960"
window_points=() picture_format=""
for ly in $(seq 0 7 349); do
  for lx in $(seq 0 9 639); do
    window_points+=("$lx" "$ly")
    picture_format+="%[hex:p{$((2 * lx + 1)),$(((2 * ly + 1) * 960 / 700))}] "
  done
done
[ "$(e2e_pixels "$E2E_WORK/editor.png" "${window_points[@]}")" = \
  "$(e2e_convert "$picture" -format "${picture_format% }" info:)" ] ||
  e2e_fail "the picture does not show what the window shows"
if [ "$PW $PH" = "1280 960" ]; then
  e2e_convert "$E2E_WORK/editor.png" -crop "${PW}x${PH}+$((WX + PX))+$((WY + PY))" +repage "$E2E_WORK/window.png"
  [ "$(differing_pixels "$E2E_WORK/window.png" "$picture")" = 0 ] ||
    e2e_fail "the picture differs from the window in $(differing_pixels "$E2E_WORK/window.png" "$picture") pixels"
fi

xdotool key Escape
e2e_wait_until desktop_shown || e2e_fail "Esc did not return to the desktop"
settled_shot arranged
e2e_choose 1 9                       # File → Exit
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "File → Exit ended the program with status $E2E_STATUS"

# ---- Second run: started with the file, the same screen -----------------------------
e2e_start_program quorvantix.qvx
e2e_wait_for_window
e2e_wait_until e2e_setup_screen_shown || e2e_fail "the set-up screen did not appear with the file"
xdotool key space
e2e_wait_until new_graph_moved || e2e_fail "the saved desktop did not appear"
settled_shot reopened
[ "$(differing_pixels "$E2E_WORK/reopened.png" "$E2E_WORK/arranged.png")" = 0 ] ||
  e2e_fail "started with the file, the screen differs in" \
    "$(differing_pixels "$E2E_WORK/reopened.png" "$E2E_WORK/arranged.png") pixels"

# ---- A damaged file opened with F3: its report, and nothing changes ------------------
sed '4s/ xPosEnd=[^ ]*/ xPosEnd=5000/' quorvantix.qvx >damaged.qvx
grep -q '^graph 0 .* xPosEnd=5000 ' damaged.qvx || e2e_fail "the file could not be damaged: $(cat damaged.qvx)"
xdotool key a
e2e_wait_until editor_open || e2e_fail "a key opened no editor"
settled_shot before-open
xdotool key F3
e2e_wait_until prompt_row_white 200 || e2e_fail "F3 showed no prompt"
# A click while the prompt is up does nothing, then or later (it would plot).
e2e_screen_point 300 100
xdotool mousemove --sync "$SX" "$SY" click 1
sleep 0.3
for _ in $(seq 14); do xdotool key BackSpace; done
xdotool type --delay 30 "damaged.qvx"
xdotool key Return
# "Cannot open damaged.qvx: line 4: xPosEnd=5000 is out of range 1..1000" reaches
# column 70, where neither the prompt nor "Opened damaged.qvx" would.
long_report() { [ "$(e2e_count_colour "$E2E_LAST_SHOT" 480 320 559 327 FFFFFF)" -gt 100 ]; }
e2e_wait_until long_report || e2e_fail "F3 of the damaged file gave no report of the fault"
xdotool key F10
settled_shot after-report
[ "$(differing_pixels "$E2E_WORK/after-report.png" "$E2E_WORK/before-open.png")" = 0 ] ||
  e2e_fail "after the damaged file's report the editor differs in" \
    "$(differing_pixels "$E2E_WORK/after-report.png" "$E2E_WORK/before-open.png") pixels"
xdotool key Escape
e2e_wait_until desktop_shown || e2e_fail "Esc did not return to the desktop"
settled_shot desktop-again
[ "$(differing_pixels "$E2E_WORK/desktop-again.png" "$E2E_WORK/arranged.png")" = 0 ] ||
  e2e_fail "the damaged file changed the desktop"
e2e_close_window
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "closing the window ended the program with status $E2E_STATUS"

# ---- A start-up file that is missing: reported on standard error, usual desktop ------
e2e_start_program missing.qvx
e2e_wait_for_window
e2e_wait_until e2e_setup_screen_shown || e2e_fail "the set-up screen did not appear"
xdotool key space
e2e_wait_for_line '^quorvantix: cannot open missing.qvx: no such file$' ||
  e2e_fail "the missing start-up file was not reported on standard error"
start_up_desktop() { [ "$(e2e_pixels "$E2E_LAST_SHOT" 450 225 100 25)" = "FFFFFF FFFFFF" ]; }
e2e_wait_until start_up_desktop || e2e_fail "the usual desktop did not appear"
e2e_close_window
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "with a missing file the program ended with status $E2E_STATUS"
echo "PASS ($E2E_NAME)"
