#!/usr/bin/env bash
# Signals that must not end the program, and the one that ends it as SIGTERM does: a
# standard error whose reader has gone (the start-up report and the logged keys are
# dropped), a save that would grow past the file size limit (it fails with its reason
# and leaves the old file as it was and nothing beside it), and SIGHUP, the terminal
# closing, which ends the program with status 0.
source "$(dirname "$0")/support.bash"

mkdir -p "$E2E_WORK/files"
cd "$E2E_WORK/files"
e2e_start_xvfb

# Ends the program with SIGHUP and expects status 0.
hang_up() {
  kill -HUP "$E2E_PID"
  e2e_wait_for_exit 10
  [ "$E2E_STATUS" = 0 ] || e2e_fail "SIGHUP ended the program with status $E2E_STATUS"
}

# ---- Standard error through a pipe whose reader has gone -----------------------------
mkfifo "$E2E_WORK/pipe"
env --default-signal=INT SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 QUORVANTIX_LOG_INPUT=1 \
  setsid "$E2E_BIN" none.qvx >/dev/null 2>"$E2E_WORK/pipe" &
E2E_PID=$!
exec 5<"$E2E_WORK/pipe"
# The picture line tells where to look; then the reader goes.
while IFS= read -r -t 20 line <&5; do
  echo "$line" >>"$E2E_WORK/stderr"
  [[ $line == "quorvantix: picture "* ]] && break
done
exec 5<&-
e2e_wait_for_window
xdotool key space # logged, and the start-up file's report is written: both to the closed pipe
report_shown() { [ "$(e2e_count_colour "$E2E_LAST_SHOT" $(e2e_text_row 41) FFFFFF)" -gt 200 ]; }
e2e_wait_until report_shown || e2e_fail "no report of the missing start-up file on the screen"
kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "a write to a closed standard error ended the program"
xdotool key a # the next key is read: the editor opens
editor_open() { [ "$(e2e_count_colour "$E2E_LAST_SHOT" 0 9 639 349 55FFFF)" -gt 200 ]; }
e2e_wait_until editor_open || e2e_fail "the program no longer reads keys"
hang_up

# ---- A save past the file size limit -------------------------------------------------
# A desktop of about 60 KB (each '░' is 3 bytes of UTF-8), over a limit of 50 KB.
{
  printf 'Quorvantix desktop 1\nwindow left=0 top=301 right=639 bottom=349\n'
  printf 'desktop currentGraph=0 textItemCount=0\n'
  printf 'graph 0 originX=100 originY=225 xNegEnd=0 yNegEnd=0 zNegEnd=0 xPosEnd=350 yPosEnd=200 zPosEnd=0 '
  printf 'xMinValue=0 yMinValue=0 zMinValue=0 xMaxValue=100 yMaxValue=100 zMaxValue=0 xScale=3.5 yScale=-2 zScale=0\n'
  printf 'equations lines=1\n'
  for _ in $(seq 200); do printf '░%.0s' $(seq 100); done
  printf '\n'
} >big.qvx
cp big.qvx "$E2E_WORK/big-before.qvx"
: >"$E2E_WORK/stderr"
(
  ulimit -f 50
  exec env --default-signal=INT SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 QUORVANTIX_LOG_INPUT=1 \
    setsid "$E2E_BIN" big.qvx >/dev/null 2>"$E2E_WORK/stderr"
) &
E2E_PID=$!
e2e_wait_for_window
xdotool key space
e2e_wait_for_line "^quorvantix: key 32$" || e2e_fail "the set-up key was not read"
xdotool key a
E2E_PATIENCE=10 e2e_wait_until editor_open || e2e_fail "no editor"
# F2, Enter on the offered name, Y to replace: the new file cannot grow past 50 KB.
xdotool key F2 Return y
e2e_wait_for_line "^quorvantix: key 121$" || e2e_fail "the answer to the question was not read"
xdotool key F10
e2e_wait_for_line "^quorvantix: key 0 68$" || e2e_fail "the program no longer reads keys after the failed save"
cmp -s big.qvx "$E2E_WORK/big-before.qvx" || e2e_fail "the failed save changed the file"
[ "$(ls -A)" = "big.qvx" ] || e2e_fail "the failed save left files behind: $(ls -A | tr '\n' ' ')"
hang_up

echo "PASS ($E2E_NAME)"
