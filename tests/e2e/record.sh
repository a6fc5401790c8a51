#!/usr/bin/env bash
# F5 in the real window: Y=X plotted and recorded (a frame for each step and the end,
# delays that add up to the run's time, the last frame equal to F4's picture taken
# right after, read with ImageMagick; a table row for each step), a run that T drives
# halted by a key after about 2 s, and the report when the folder cannot be written.
# The editor's window title names the keys that keep work.
source "$(dirname "$0")/support.bash"

mkdir -p "$E2E_WORK/records"
cd "$E2E_WORK/records"
e2e_start_xvfb

editor_open() { [ "$(e2e_count_colour "$E2E_LAST_SHOT" 0 9 639 349 55FFFF)" -gt 200 ]; }
prompt_row_white() { [ "$(e2e_count_colour "$E2E_LAST_SHOT" $(e2e_text_row 41) FFFFFF)" -gt "$1" ]; }
differing_pixels() { e2e_compare -metric AE "$1" "$2" null: 2>&1 || true; }
e2e_identify() { "$(dirname "${E2E_CONVERT[0]}")/identify" "$@"; }
[ "${E2E_CONVERT[0]}" = magick ] && e2e_identify() { magick identify "$@"; }

# Waits for a recording not in the list $1 (its stem is printed).
new_recording() {
  local _ name
  for _ in $(seq $((E2E_PATIENCE * 10))); do
    for name in quorvantix-*.csv; do
      [ -e "$name" ] || continue
      name=${name%.csv}
      [[ " $1 " == *" $name "* ]] && continue
      [ -s "$name.gif" ] && echo "$name" && return 0
    done
    sleep 0.1
  done
  return 1
}

# Checks a recording: at most a frame for each table row and one for the end (a step
# that changed nothing makes none), each delay 2 hundredths or more, their sum the
# run's time (the table's last T) within a frame and the tick of the clock T follows;
# prints the rows and the frames.
check_recording() {
  local stem=$1 delays frames total rows last_t
  [[ "$stem" =~ ^quorvantix-[0-9]{8}-[0-9]{6}$ ]] || e2e_fail "the recording is named $stem"
  delays=$(e2e_identify -format "%T " "$stem.gif") || e2e_fail "ImageMagick cannot read $stem.gif"
  frames=$(wc -w <<<"$delays")
  rows=$(($(wc -l <"$stem.csv") - 1))
  [ "$frames" -le $((rows + 1)) ] || e2e_fail "$stem.gif has $frames frames for $rows steps"
  for d in $delays; do [ "$d" -ge 2 ] || e2e_fail "$stem.gif holds a frame for $d hundredths: $delays"; done
  total=$(awk '{ for (i = 1; i <= NF; i++) s += $i } END { print s }' <<<"$delays")
  last_t=$(tail -n 1 "$stem.csv" | cut -d, -f2)
  awk -v total="$total" -v t="$last_t" 'BEGIN { d = total - 100 * t; exit !(d > -3 && d < 14) }' ||
    e2e_fail "$stem.gif lasts $total hundredths for a run whose T ended at $last_t"
  echo "$rows $frames"
}

e2e_start_program
e2e_reach_desktop
xdotool key a
e2e_wait_until editor_open || e2e_fail "a key opened no editor"
title=$(xdotool getwindowname "$E2E_WINDOW")
[ "$title" = "Quorvantix — F2 save · F3 open · F4 picture · F5 record" ] ||
  e2e_fail "the editor's window is titled '$title'"

# ---- Y=X: every step, and the last frame against F4's picture -----------------------
xdotool key F5
first=$(new_recording "") || e2e_fail "F5 left no recording: $(ls -A)"
E2E_PATIENCE=10 e2e_wait_until prompt_row_white 200 || e2e_fail "the recording was not reported"
counts=$(check_recording "$first")
[ "$counts" = "102 103" ] || e2e_fail "$first has rows and frames $counts, not 102 steps and 103 frames"
[ "$(head -n 1 "$first.csv" | tr -d '\r')" = "step,T,Y,X" ] || e2e_fail "$first.csv begins $(head -n 1 "$first.csv")"
[ "$(tail -n +2 "$first.csv" | cut -d, -f4 | tr -d '\r' | tr '\n' ' ')" = "$(seq -s ' ' 0 101) " ] ||
  e2e_fail "X in $first.csv does not count from 0 to 101"
[ "$(e2e_identify -format '%w %h\n' "$first.gif[0]")" = "1280 960" ] || e2e_fail "$first.gif is not 1280 x 960"
# F10 takes the report away; F4 then pictures the screen as the run left it.
xdotool key F10
xdotool key F4
for _ in $(seq 50); do ls quorvantix-*.png >/dev/null 2>&1 && break; sleep 0.1; done
picture=$(ls quorvantix-*.png 2>/dev/null | head -n 1)
[ -n "$picture" ] || e2e_fail "F4 wrote no picture"
e2e_convert "$first.gif" -coalesce -delete 0--2 "$E2E_WORK/last-frame.png"
[ "$(differing_pixels "$E2E_WORK/last-frame.png" "$picture")" = 0 ] ||
  e2e_fail "the last frame differs from F4's picture in $(differing_pixels "$E2E_WORK/last-frame.png" "$picture") pixels"

# ---- A run that T drives, halted by a key after about 2 s ---------------------------
xdotool key F10
for _ in 1 2 3; do xdotool key Delete; done
xdotool type --delay 30 "x=10*t : y=x"
xdotool key F5
sleep 2
xdotool key space
second=$(new_recording "$first") || e2e_fail "the halted run left no recording: $(ls -A)"
check_recording "$second" >/dev/null
last_t=$(tail -n 1 "$second.csv" | cut -d, -f2)
awk -v t="$last_t" 'BEGIN { exit !(t > 1.5 && t < 8) }' || e2e_fail "the halted run's T ended at $last_t"
[ "$(head -n 1 "$second.csv" | tr -d '\r')" = "step,T,X,Y" ] || e2e_fail "$second.csv begins $(head -n 1 "$second.csv")"
[ -z "$(ls -A | grep -Ev '^quorvantix-[0-9]{8}-[0-9]{6}\.(gif|csv|png)$')" ] || e2e_fail "other files were left: $(ls -A)"

xdotool key Escape
desktop_back() { ! editor_open; }
e2e_wait_until desktop_back || e2e_fail "Esc did not return to the desktop"
e2e_move_to 40 3
xdotool mousedown 1
sleep 0.05
e2e_move_to 40 4
e2e_move_to 40 75
xdotool mouseup 1
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "File → Exit ended the program with status $E2E_STATUS"

# ---- A folder that cannot be written: the report, and the run unharmed --------------
# The folder is removed under the running program (which stops even root from
# writing into it).
mkdir "$E2E_WORK/gone"
cd "$E2E_WORK/gone"
e2e_start_program
cd "$E2E_WORK"
e2e_reach_desktop
rmdir "$E2E_WORK/gone"
xdotool key a
e2e_wait_until editor_open || e2e_fail "a key opened no editor"
xdotool key F5
plot_done() { prompt_row_white 200 && [ "$(e2e_count_colour "$E2E_LAST_SHOT" 110 130 400 220 FFFFFF)" -gt 100 ]; }
E2E_PATIENCE=10 e2e_wait_until plot_done || e2e_fail "the run without a folder gave no report or plotted nothing"
kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended"
echo "PASS ($E2E_NAME)"
