#!/usr/bin/env bash
# A quit ends the program at once, whatever input is still queued: 10,000 clicks on
# graph O's origin (each one a desktop repaint) are sent, then SIGTERM, SIGINT to the
# process group or the window's close button. The program must end with status 0
# well within the 3 s allowed here (it takes a few milliseconds; a busy machine
# needs a margin), not after working off the clicks.
source "$(dirname "$0")/support.bash"

E2E_LIMIT_SECONDS=3
E2E_CLICKS=10000

e2e_start_xvfb

# Milliseconds since the epoch.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts the program on the desktop with the pointer on graph O's origin.
start_on_desktop() {
  e2e_start_program
  e2e_wait_for_window
  e2e_wait_until e2e_setup_screen_shown || e2e_fail "the set-up screen did not appear"
  xdotool key space
  e2e_wait_for_line "^quorvantix: key 32$" || e2e_fail "the key for the desktop was not read"
  e2e_screen_point 100 225
  xdotool mousemove --sync "$SX" "$SY"
}

# Queues the clicks, then quits by the command $2 and checks how soon the program ended.
quit_behind_clicks() {
  local how=$1 start elapsed _
  start_on_desktop
  xdotool click --repeat "$E2E_CLICKS" --delay 0 1
  eval "$2"
  start=$(now_ms)
  for _ in $(seq 3000); do
    kill -0 "$E2E_PID" 2>/dev/null || break
    sleep 0.01
  done
  elapsed=$(($(now_ms) - start))
  kill -0 "$E2E_PID" 2>/dev/null && e2e_fail "$how: the program still runs after $elapsed ms"
  E2E_STATUS=0
  wait "$E2E_PID" || E2E_STATUS=$?
  E2E_PID=""
  [ "$E2E_STATUS" = 0 ] || e2e_fail "$how ended the program with status $E2E_STATUS"
  [ "$elapsed" -lt $((E2E_LIMIT_SECONDS * 1000)) ] ||
    e2e_fail "$how behind $E2E_CLICKS clicks took $elapsed ms (allowed: ${E2E_LIMIT_SECONDS} s)"
  echo "$how behind $E2E_CLICKS clicks: ended after $elapsed ms"
}

quit_behind_clicks SIGTERM 'kill -TERM "$E2E_PID"'
quit_behind_clicks "SIGINT to the process group" 'kill -INT -- "-$E2E_PID"'
quit_behind_clicks "the close button" e2e_close_window
echo "PASS ($E2E_NAME)"
