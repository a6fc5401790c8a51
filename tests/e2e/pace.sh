#!/usr/bin/env bash
# The paced plot run in the real window: "Y=X" makes 40 steps a second, so a second
# after Tab the line is still growing and four seconds after it the run is over; a
# space a second after Tab halts it halfway and is not typed into the editor. The
# command line sets the pace (--steps-per-second), and a bad option ends the program
# with status 2 and a message before any window opens.
source "$(dirname "$0")/support.bash"

for bad in "--steps-per-second 1001" "--steps-per-second" "--steps-per-second=x" "--bogus" "first.qvx second.qvx"; do
  status=0
  # shellcheck disable=SC2086
  "$E2E_BIN" $bad >/dev/null 2>"$E2E_WORK/usage" </dev/null || status=$?
  [ "$status" = 2 ] || e2e_fail "'quorvantix $bad' ended with status $status, not 2"
  grep -q "^quorvantix: " "$E2E_WORK/usage" || e2e_fail "'quorvantix $bad' printed no message on stderr"
done
"$E2E_BIN" --help | grep -q -- "--steps-per-second N" || e2e_fail "--help does not list --steps-per-second"

now() { date +%s.%N; }
# Sleeps until $2 seconds after the moment $1.
sleep_until() { sleep "$(awk -v t="$1" -v d="$2" -v n="$(now)" 'BEGIN { s = t + d - n; print (s > 0 ? s : 0) }')"; }

# Graph O's line from (100, 225) to (450, 25): the points X = 10 and X = 90 on it.
early_point=(135 205)
late_point=(415 45)
status_white() { e2e_count_colour "$E2E_LAST_SHOT" 384 0 623 7 FFFFFF; }
plotting() { [ "$(status_white)" -gt 40 ]; }
editor_back() { [ "$(status_white)" -eq 0 ] && [ "$(e2e_count_colour "$E2E_LAST_SHOT" 0 301 639 349 55FFFF)" -gt 200 ]; }
pixel() { e2e_pixels "$E2E_LAST_SHOT" "$@"; }

# Starts the program, leaves the set-up screen and opens the editor on "Y=X".
open_editor() {
  e2e_start_program "$@"
  e2e_reach_desktop
  xdotool key a
  e2e_wait_until e2e_editor_open || e2e_fail "a key on the desktop opened no editor"
}

# Types Tab and prints the moment the program read it.
plot() {
  local tabs
  tabs=$(grep -c '^quorvantix: key 9$' "$E2E_WORK/stderr" || true)
  xdotool key Tab
  local _
  for _ in $(seq 1000); do
    [ "$(grep -c '^quorvantix: key 9$' "$E2E_WORK/stderr" || true)" -gt "$tabs" ] && break
    sleep 0.02
  done
  now
}

e2e_start_xvfb
open_editor

# The whole run at the default pace.
tab=$(plot)
sleep_until "$tab" 1
e2e_shot one_second
plotting || e2e_fail "a second after Tab the run is no longer shown as plotting"
[ "$(pixel "${early_point[@]}")" = "FFFFFF" ] || e2e_fail "a second after Tab the line has not begun"
[ "$(pixel "${late_point[@]}")" = "000000" ] || e2e_fail "a second after Tab the line is already drawn to X = 90"
sleep_until "$tab" 4
e2e_shot four_seconds
editor_back || e2e_fail "four seconds after Tab the run is not over"
[ "$(pixel "${late_point[@]}")" = "FFFFFF" ] || e2e_fail "the finished run did not draw the line to X = 90"

# Again, halted by a space a second after Tab.
xdotool key Escape
line_gone() { [ "$(pixel 275 125)" = "000000" ]; }
e2e_wait_until line_gone || e2e_fail "Esc did not return to the desktop"
xdotool key a
e2e_wait_until e2e_editor_open || e2e_fail "a key on the desktop opened no editor"
tab=$(plot)
sleep_until "$tab" 1
xdotool key space
sleep_until "$tab" 4
e2e_shot halted
editor_back || e2e_fail "the space did not halt the run"
[ "$(pixel "${early_point[@]}")" = "FFFFFF" ] || e2e_fail "the halted run drew nothing"
[ "$(pixel "${late_point[@]}")" = "000000" ] || e2e_fail "the space did not halt the run before X = 90"
# The editor shows "Y=X" with the block cursor on its first cell, the Y cut out of
# it in black: a blank typed in front would leave that cell a whole white block.
[ "$(e2e_count_colour "$E2E_LAST_SHOT" 2 303 9 310 000000)" -gt 0 ] ||
  e2e_fail "the space that halted the run was typed into the editor"
kill -TERM "$E2E_PID"
e2e_wait_for_exit 10

# Ten steps a second: four seconds after Tab the run is still going.
open_editor --steps-per-second 10
tab=$(plot)
sleep_until "$tab" 4
e2e_shot slow
plotting || e2e_fail "at 10 steps a second the run is over within four seconds"
[ "$(pixel "${late_point[@]}")" = "000000" ] || e2e_fail "at 10 steps a second X reached 90 within four seconds"
kill -TERM "$E2E_PID"
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "SIGTERM ended the program with status $E2E_STATUS"
echo "PASS ($E2E_NAME)"
