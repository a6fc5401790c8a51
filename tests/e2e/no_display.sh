#!/usr/bin/env bash
# Without any display (no DISPLAY, no WAYLAND_DISPLAY, no SDL_VIDEODRIVER chosen)
# the program must not run on in an invisible window: it says why and exits 1.
source "$(dirname "$0")/support.bash"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  timeout 20 "$E2E_BIN" >/dev/null 2>"$E2E_WORK/stderr" </dev/null || status=$?
[ "$status" = 1 ] || e2e_fail "the program without a display ended with status $status, not 1"
grep -q '^quorvantix: no display found' "$E2E_WORK/stderr" || e2e_fail "no message on standard error"
echo "PASS ($E2E_NAME)"
