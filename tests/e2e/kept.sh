#!/usr/bin/env bash
# The last desktop is kept on every ending: a run of typing in the editor is left
# open (a first run is closed by a cursor key, which keeps its desktop as a step),
# then the program is ended by File → Exit, the close button, SIGTERM, SIGINT or
# SIGHUP, and the kept file in the state folder must hold the desktop as it was.
# The next start offers it on the set-up screen, and R goes on with it.
source "$(dirname "$0")/support.bash"

e2e_start_xvfb

# Presses at logical ($1, $2), moves through the further points, releases at the last.
drag() {
  e2e_move_to "$1" "$2"
  xdotool mousedown 1
  sleep 0.05
  shift 2
  while [ $# -ge 2 ]; do
    e2e_move_to "$1" "$2"
    shift 2
  done
  xdotool mouseup 1
  sleep 0.2
}

# Waits until the program has read the key with code $1.
read_key() { e2e_wait_for_line "^quorvantix: key $1\$" || e2e_fail "$how: key $1 was not read"; }

# How the program is ended | its exit status | the equations the kept file holds.
endings=(
  "File → Exit|0|Z=1Q:Y=X"
  "the close button|0|Z=1Q:Y=X"
  "SIGTERM|0|Z=1Q:Y=X"
  "SIGINT|0|Z=1Q:Y=X"
  "SIGHUP|0|Z=1Q:Y=X"
)

for ending in "${endings[@]}"; do
  IFS='|' read -r how status equations <<<"$ending"
  state="$E2E_WORK/state-${how//[^A-Za-z]/}"
  kept="$state/quorvantix/last.qvx"
  : >"$E2E_WORK/stderr"
  e2e_start_program XDG_STATE_HOME="$state"
  e2e_reach_desktop
  xdotool key a # opens the editor
  read_key 97
  xdotool type "Z=1:"
  xdotool key Left # ends the run of typing: its desktop is kept
  read_key "0 75"
  xdotool type "Q"
  read_key 81
  case $how in
    "File → Exit")
      xdotool key Escape
      read_key 27
      drag 40 3 40 4 40 $((8 * 9 + 3))
      ;;
    "the close button") e2e_close_window ;;
    SIGTERM) kill -TERM "$E2E_PID" ;;
    SIGINT) kill -INT -- "-$E2E_PID" ;;
    SIGHUP) kill -HUP "$E2E_PID" ;;
  esac
  e2e_wait_for_exit 10
  [ "$E2E_STATUS" = "$status" ] || e2e_fail "$how ended the program with status $E2E_STATUS, not $status"
  [ -f "$kept" ] || e2e_fail "$how: no desktop kept in $kept"
  [ "$(head -n 1 "$kept")" = "Quorvantix desktop 1" ] || e2e_fail "$how: the kept file is no desktop file"
  [ "$(tail -n 1 "$kept")" = "$equations" ] ||
    e2e_fail "$how: the kept equations are '$(tail -n 1 "$kept")', not '$equations'"
  [ -z "$(find "$state" -name '*.tmp*' -o -name '.*' -type f)" ] || e2e_fail "$how: a temporary file was left"
  echo "$how: status $E2E_STATUS, kept $equations"
done

# The next start offers the kept desktop under the prompt, and R opens it: the
# opened desktop has no hints on row 40.
how="R on the set-up screen"
e2e_start_program XDG_STATE_HOME="$E2E_WORK/state-FileExit"
e2e_wait_for_window
e2e_wait_until e2e_setup_screen_shown || e2e_fail "the set-up screen did not appear"
offer_shown() { [ "$(e2e_count_colour "$E2E_LAST_SHOT" $(e2e_text_row 27) FFFFFF)" -gt 100 ]; }
e2e_wait_until offer_shown || e2e_fail "the kept desktop is not offered on row 27"
xdotool key r
read_key 114
e2e_wait_until e2e_graph_o_shown 2>/dev/null || true
desktop_without_hints() {
  [ "$(e2e_pixels "$E2E_LAST_SHOT" 450 225)" = "FFFFFF" ] &&
    [ "$(e2e_count_colour "$E2E_LAST_SHOT" $(e2e_text_row 40) FFFFFF)" -eq 0 ]
}
e2e_wait_until desktop_without_hints || e2e_fail "R did not open the kept desktop"
kill -TERM "$E2E_PID"
e2e_wait_for_exit 10

# --resume does the same after any key, without the offer.
how="--resume"
e2e_start_program --resume XDG_STATE_HOME="$E2E_WORK/state-FileExit"
e2e_reach_desktop
e2e_wait_until desktop_without_hints || e2e_fail "--resume did not open the kept desktop"
kill -TERM "$E2E_PID"
e2e_wait_for_exit 10

# A state folder that cannot be made (a file stands in its place): one line on
# standard error, and the program goes on and ends as usual.
how="an unwritable state folder"
: >"$E2E_WORK/blocked"
e2e_start_program XDG_STATE_HOME="$E2E_WORK/blocked"
e2e_reach_desktop
xdotool key a
read_key 97
xdotool type "Z=1:"
xdotool key Left
read_key "0 75"
xdotool type "Q"
read_key 81
xdotool key Home # a second step, a second write that fails
read_key "0 71"
kill -TERM "$E2E_PID"
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "$how: the program ended with status $E2E_STATUS"
[ "$(grep -c "^quorvantix: cannot keep the desktop in $E2E_WORK/blocked/quorvantix/last.qvx: " "$E2E_WORK/stderr")" = 1 ] ||
  e2e_fail "$how: not reported once: $(grep 'cannot keep' "$E2E_WORK/stderr")"
echo "PASS ($E2E_NAME)"
