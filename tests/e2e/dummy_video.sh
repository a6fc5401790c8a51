#!/usr/bin/env bash
# A video driver chosen on purpose (SDL_VIDEODRIVER=dummy) is honoured: the program
# runs without a visible window. Its question box cannot be shown there, so the
# program says so and goes on as with No; SIGTERM then ends it with status 0. A run
# without the input log prints nothing.
source "$(dirname "$0")/support.bash"

e2e_start_program SDL_VIDEODRIVER=dummy QUORVANTIX_NO_MOUSE=1
e2e_wait_for_line '^quorvantix: cannot show the question "Mouse not present' ||
  e2e_fail "no message about the question box that could not be shown"
e2e_wait_for_line '^quorvantix: picture 0 0 ' || e2e_fail "no picture rectangle"
kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended instead of going on"
kill -TERM "$E2E_PID"
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "SIGTERM ended the program with status $E2E_STATUS"

# Without QUORVANTIX_LOG_INPUT the program prints nothing in a normal run: not the
# picture rectangle either.
e2e_start_program SDL_VIDEODRIVER=dummy QUORVANTIX_LOG_INPUT=
sleep 2
kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended by itself"
kill -TERM "$E2E_PID"
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "SIGTERM ended the program with status $E2E_STATUS"
[ ! -s "$E2E_WORK/stderr" ] || e2e_fail "a normal run printed on stderr:" "$(cat "$E2E_WORK/stderr")"
echo "PASS ($E2E_NAME)"
