# Shared steps of the end-to-end tests, sourced by tests/e2e/*.sh: a private X
# server, the program in a process group of its own, and screenshots read at the
# centres of logical pixels through the picture rectangle the program prints.
# Everything started here is ended on exit, whether the test passed or not.

set -euo pipefail

E2E_BIN=${1:?usage: $0 PATH-TO-QUORVANTIX}
E2E_NAME=$(basename "$0" .sh)
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvantix-e2e-$E2E_NAME.XXXXXX")
E2E_XVFB_PID=""
E2E_PID=""
E2E_WINDOW=""
E2E_LAST_SHOT=""
# Window origin on the root window and the picture inside the window.
WX=0 WY=0 PX=0 PY=0 PW=0 PH=0

e2e_cleanup() {
  local status=$?
  if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
    # The whole group, whatever the program started; it ends its question box itself.
    kill -TERM -- "-$E2E_PID" 2>/dev/null || true
    for _ in $(seq 20); do kill -0 "$E2E_PID" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$E2E_PID" 2>/dev/null || true
  fi
  if [ -n "$E2E_XVFB_PID" ]; then
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$E2E_WORK"
  exit "$status"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

e2e_fail() {
  echo "FAIL ($E2E_NAME): $*" >&2
  if [ -n "$E2E_LAST_SHOT" ] && [ -f "$E2E_LAST_SHOT" ]; then
    local kept="${TMPDIR:-/tmp}/quorvantix-e2e-$E2E_NAME-failure.png"
    cp "$E2E_LAST_SHOT" "$kept" && echo "last screenshot: $kept" >&2
  fi
  if [ -s "$E2E_WORK/stderr" ]; then
    echo "--- the program's standard error (last lines):" >&2
    tail -n 40 "$E2E_WORK/stderr" >&2
  fi
  exit 1
}

e2e_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || e2e_fail "$tool is missing (scripts/install-deps installs it)"
  done
}

# ImageMagick's convert and compare, found on PATH: ImageMagick 7's magick when
# there is one, else ImageMagick 6's compare and the convert installed beside it,
# so that another convert earlier on PATH (Windows has one, a system may put a
# stand-in first) is not used in its place. Each is checked to be ImageMagick's.
E2E_CONVERT=() E2E_COMPARE=()
e2e_find_imagemagick() {
  if command -v magick >/dev/null 2>&1; then
    E2E_CONVERT=(magick) E2E_COMPARE=(magick compare)
  else
    e2e_need compare convert
    local compare beside
    compare=$(command -v compare)
    beside="$(dirname "$compare")/convert"
    E2E_COMPARE=("$compare")
    if [ -x "$beside" ]; then E2E_CONVERT=("$beside"); else E2E_CONVERT=("$(command -v convert)"); fi
  fi
  e2e_require_imagemagick "${E2E_CONVERT[@]}"
  e2e_require_imagemagick "${E2E_COMPARE[@]}"
}
e2e_require_imagemagick() {
  local version
  version=$("$@" -version 2>/dev/null || true)
  [[ $version == "Version: ImageMagick"* ]] ||
    e2e_fail "$* is not ImageMagick's (scripts/install-deps installs ImageMagick)"
}
e2e_convert() { "${E2E_CONVERT[@]}" "$@"; }
e2e_compare() { "${E2E_COMPARE[@]}" "$@"; }

# Starts Xvfb on a free display (E2E_SCREEN sets its size, 1280x960x24 by default)
# and points DISPLAY at it.
e2e_start_xvfb() {
  e2e_need Xvfb xdotool xwininfo import
  e2e_find_imagemagick
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x960x24}" -nolisten tcp 3>"$E2E_WORK/display" >/dev/null 2>&1 &
  E2E_XVFB_PID=$!
  local _
  for _ in $(seq 100); do
    [ -s "$E2E_WORK/display" ] && break
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb did not start"
    sleep 0.1
  done
  [ -s "$E2E_WORK/display" ] || e2e_fail "Xvfb gave no display number"
  export DISPLAY=":$(head -n 1 "$E2E_WORK/display")"
  unset WAYLAND_DISPLAY
}

# Starts the program in its own process group; arguments of the form VAR=value are
# extra environment settings, the others go to the program. SIGINT is given its
# default action, as for a program started from a terminal (a script's background
# job would otherwise start with SIGINT ignored).
# The program keeps its last desktop in the test's own state folder, not the user's.
e2e_start_program() {
  local settings=() arguments=() argument
  for argument in "$@"; do
    if [[ $argument == [A-Z_]*=* ]]; then settings+=("$argument"); else arguments+=("$argument"); fi
  done
  env --default-signal=INT SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 QUORVANTIX_LOG_INPUT=1 \
    XDG_STATE_HOME="$E2E_WORK/state" "${settings[@]}" \
    setsid "$E2E_BIN" "${arguments[@]}" >/dev/null 2>"$E2E_WORK/stderr" &
  E2E_PID=$!
}

# Waits for the program to end (at most $1 seconds); its exit status goes to E2E_STATUS.
# (Not in a command substitution: only this shell can wait for its child.)
E2E_STATUS=""
# After e2e_start_program: waits for the window and the set-up screen, presses a key
# and waits until the desktop shows graph O (its X axis end at (450, 225) is white).
e2e_reach_desktop() {
  e2e_wait_for_window
  e2e_wait_until e2e_setup_screen_shown || e2e_fail "the set-up screen did not appear"
  xdotool key space
  e2e_graph_o_shown() { [ "$(e2e_pixels "$E2E_LAST_SHOT" 450 225)" = "FFFFFF" ]; }
  e2e_wait_until e2e_graph_o_shown || e2e_fail "the desktop did not appear"
}

# Moves the pointer to the centre of logical pixel ($1, $2) and lets the move arrive.
e2e_move_to() {
  e2e_screen_point "$1" "$2"
  xdotool mousemove --sync "$SX" "$SY"
  sleep 0.05
}

e2e_wait_for_exit() {
  local _
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$E2E_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$E2E_PID" 2>/dev/null && e2e_fail "the program did not end within $1 s"
  E2E_STATUS=0
  wait "$E2E_PID" || E2E_STATUS=$?
  E2E_PID=""
}

# Reads the last picture rectangle the program printed.
e2e_read_picture() {
  local line
  line=$(grep '^quorvantix: picture ' "$E2E_WORK/stderr" | tail -n 1) || true
  [ -n "$line" ] || return 1
  read -r _ _ PX PY PW PH <<<"$line"
}

# Waits until the window is mapped; learns its origin and the picture rectangle.
# The picture line comes first: SDL may replace the window it mapped first while it
# sets up the renderer, and the line is printed once the window is the final one.
e2e_wait_for_window() {
  local _
  for _ in $(seq 200); do e2e_read_picture && break; sleep 0.1; done
  e2e_read_picture || e2e_fail "the program printed no picture rectangle"
  e2e_find_window
  e2e_read_geometry
}

e2e_find_window() {
  E2E_WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorvantix$' | head -n 1) || true
  [ -n "$E2E_WINDOW" ] || e2e_fail "the window did not appear"
}

e2e_read_geometry() {
  local X="" Y="" geometry _
  for _ in $(seq 20); do
    if geometry=$(xdotool getwindowgeometry --shell "$E2E_WINDOW" 2>/dev/null); then
      eval "$(grep -E '^(X|Y)=' <<<"$geometry")"
      break
    fi
    # The window found has gone (replaced by SDL): look again.
    sleep 0.1
    e2e_find_window
  done
  [ -n "$X" ] && [ -n "$Y" ] || e2e_fail "cannot read the window's position"
  WX=$X WY=$Y
}

# Root-window coordinates of the centre of logical pixel ($1, $2): sets SX and SY.
e2e_screen_point() {
  SX=$((WX + PX + (2 * $1 + 1) * PW / 1280))
  SY=$((WY + PY + (2 * $2 + 1) * PH / 700))
}

# Takes a screenshot into $E2E_WORK/$1.png.
e2e_shot() {
  E2E_LAST_SHOT="$E2E_WORK/$1.png"
  import -window root "$E2E_LAST_SHOT"
}

# Prints the colours (RRGGBB) of the logical pixels given as x y pairs.
e2e_pixels() {
  local shot=$1 format="" x y
  shift
  while [ $# -ge 2 ]; do
    e2e_screen_point "$1" "$2"
    format+="%[hex:p{$SX,$SY}] "
    shift 2
  done
  e2e_convert "$shot" -format "${format% }" info:
}

# The first root-window column or row that shows logical column x ($1) or row y ($2)
# under nearest scaling (the one whose centre falls into it).
e2e_first_column() { echo $((WX + PX + (2 * $1 * PW + 639) / 1280)); }
e2e_first_row() { echo $((WY + PY + (2 * $1 * PH + 349) / 700)); }

# Counts the pixels of colour RRGGBB that show the logical rectangle x1 y1 x2 y2,
# leaving out the outermost screen pixels, where a neighbour may show through.
e2e_count_colour() {
  local shot=$1 colour=$6
  local x1 y1 x2 y2
  x1=$(($(e2e_first_column "$2") + 1)) y1=$(($(e2e_first_row "$3") + 1))
  x2=$(($(e2e_first_column $(($4 + 1))) - 2)) y2=$(($(e2e_first_row $(($5 + 1))) - 2))
  e2e_convert "$shot" -crop "$((x2 - x1 + 1))x$((y2 - y1 + 1))+$x1+$y1" +repage -format %c histogram:info:- |
    awk -v colour="#$colour" 'index($0, colour) { sub(":", "", $1); n += $1 } END { print n + 0 }'
}

# Text row r (1..43) as a logical rectangle: prints x1 y1 x2 y2.
e2e_text_row() { echo "0 $((8 * ($1 - 1))) 639 $((8 * $1 - 1))"; }

# Retries "$@" on fresh screenshots named $E2E_WORK/now.png for up to $E2E_PATIENCE seconds.
E2E_PATIENCE=20
e2e_wait_until() {
  local deadline=$((SECONDS + E2E_PATIENCE))
  while :; do
    e2e_shot now
    "$@" && return 0
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# Waits until the program's standard error holds a line matching the regular expression.
e2e_wait_for_line() {
  local _
  for _ in $(seq $((E2E_PATIENCE * 10))); do
    grep -Eq "$1" "$E2E_WORK/stderr" && return 0
    sleep 0.1
  done
  return 1
}

# The set-up screen: the four cyan rows of the product lines, with empty rows between.
e2e_setup_screen_shown() {
  local shot="$E2E_WORK/now.png" row
  for row in 16 18 20 22; do
    [ "$(e2e_count_colour "$shot" $(e2e_text_row $row) 55FFFF)" -gt 40 ] || return 1
  done
  for row in 17 19 21; do
    [ "$(e2e_count_colour "$shot" $(e2e_text_row $row) 55FFFF)" -eq 0 ] || return 1
  done
}

# Asks the window to close as the window manager's close button does.
e2e_close_window() {
  e2e_need cc
  if [ ! -x "$E2E_WORK/close_window" ]; then
    cc -o "$E2E_WORK/close_window" "$(dirname "${BASH_SOURCE[0]}")/close_window.c" -lX11 ||
      e2e_fail "cannot build the close helper"
  fi
  "$E2E_WORK/close_window" "$E2E_WINDOW"
}
