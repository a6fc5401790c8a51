#!/usr/bin/env bash
# A window without a mouse (QUORVANTIX_NO_MOUSE=1): the question box "Error" asks
# whether to end. No (Escape) goes on to the set-up screen; Yes (Return) ends the
# program with status 0 before anything is drawn.
source "$(dirname "$0")/support.bash"

# Waits for the question box and answers it with a key; prints nothing.
answer_box() {
  local _ id=""
  for _ in $(seq 200); do
    if xwininfo -name Error 2>/dev/null | grep -q 'Map State: IsViewable'; then
      id=$(xwininfo -name Error | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
      break
    fi
    sleep 0.1
  done
  [ -n "$id" ] || e2e_fail "the question box did not appear"
  xdotool windowfocus --sync "$id" key "$1"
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
echo "PASS ($E2E_NAME)"
