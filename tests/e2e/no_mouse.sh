#!/usr/bin/env bash
# A window without a mouse (QUORVANTIX_NO_MOUSE=1): the question box "Error" asks
# whether to end. No (Escape) goes on to the set-up screen; Yes (Return) ends the
# program with status 0 before anything is drawn. While the box is open, SIGTERM,
# SIGINT to the process group (Ctrl+C) and the window's close button end the
# program at once with status 0, and the box goes with it.
source "$(dirname "$0")/support.bash"

# Waits for the question box to be shown; its window id goes to BOX.
BOX=""
wait_for_box() {
  local _
  BOX=""
  for _ in $(seq 200); do
    if xwininfo -name Error 2>/dev/null | grep -q 'Map State: IsViewable'; then
      BOX=$(xwininfo -name Error | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
      break
    fi
    sleep 0.1
  done
  [ -n "$BOX" ] || e2e_fail "the question box did not appear"
}

# Waits for the question box and answers it with a key; prints nothing.
answer_box() {
  wait_for_box
  xdotool windowfocus --sync "$BOX" key "$1"
}

# Ends the program by the command $2 while the box is open: status 0 within 3 s
# (it takes milliseconds; the margin is for a busy machine), and the box is gone.
quit_with_box_open() {
  local how=$1 _
  e2e_start_program QUORVANTIX_NO_MOUSE=1
  e2e_wait_for_window
  wait_for_box
  eval "$2"
  for _ in $(seq 300); do
    kill -0 "$E2E_PID" 2>/dev/null || break
    sleep 0.01
  done
  kill -0 "$E2E_PID" 2>/dev/null && e2e_fail "$how did not end the program within 3 s while the box was open"
  E2E_STATUS=0
  wait "$E2E_PID" || E2E_STATUS=$?
  E2E_PID=""
  [ "$E2E_STATUS" = 0 ] || e2e_fail "$how ended the program with status $E2E_STATUS"
  for _ in $(seq 50); do
    xwininfo -name Error >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  e2e_fail "after $how the question box is still there"
}

e2e_start_xvfb

e2e_start_program QUORVANTIX_NO_MOUSE=1
answer_box Escape
e2e_wait_for_window
e2e_wait_until e2e_setup_screen_shown || e2e_fail "after No the set-up screen did not appear"
kill -TERM "$E2E_PID"
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "SIGTERM ended the program with status $E2E_STATUS"

e2e_start_program QUORVANTIX_NO_MOUSE=1
answer_box Return
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "Yes ended the program with status $E2E_STATUS"

quit_with_box_open SIGTERM 'kill -TERM "$E2E_PID"'
quit_with_box_open "SIGINT to the process group" 'kill -INT -- "-$E2E_PID"'
quit_with_box_open "the close button" e2e_close_window
echo "PASS ($E2E_NAME)"
