#!/usr/bin/env bash
# The browser edition's end-to-end test: installs the test's npm packages (from the
# committed lock) into MODULES-DIR, serves the site folder that `make web` leaves
# (build-web/site) on 127.0.0.1 the way the README says (python3 -m http.server) and
# runs page_test.js in headless Chromium against it. Everything started here is
# ended on exit. QUORVANTIX_WEB_CASES, a regular expression, runs only the cases
# whose names match it.
#
# usage: run.sh SITE-DIR MODULES-DIR [SCREENSHOT.png]
set -euo pipefail

usage="usage: $0 SITE-DIR MODULES-DIR [SCREENSHOT.png]"
site=$(cd "${1:?$usage}" && pwd)
modules=${2:?$usage}
mkdir -p "$modules"
modules=$(cd "$modules" && pwd)
picture=${3:-${QUORVANTIX_WEB_PICTURE:-}}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvantix-web.XXXXXX")
server_pid=""

cleanup() {
  local status=$?
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL (web page): $*" >&2
  exit 1
}

for tool in node npm python3; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install-deps installs it)"
done
for file in index.html quorvantix.js quorvantix.wasm manifest.webmanifest sw.js favicon.png icon-192.png icon-512.png; do
  [ -f "$site/$file" ] || fail "$site/$file is missing: build the page first (make web)"
done

# The packages, installed again only when the lock has changed.
if ! cmp -s "$here/package-lock.json" "$modules/package-lock.json" || [ ! -d "$modules/node_modules" ]; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error >/dev/null) || fail "npm ci failed"
fi

python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/^Serving HTTP on .* port \([0-9]*\).*/\1/p' "$work/server.log")
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || fail "the web server did not start: $(cat "$work/server.log")"
  sleep 0.1
done
[ -n "$port" ] || fail "the web server gave no port"

# The icons the page and its manifest name, served as square PNGs of their sizes.
python3 - "http://127.0.0.1:$port/" <<'PY' || fail "the page's icons are not served as they should be"
import re, struct, sys, urllib.request
page = urllib.request.urlopen(sys.argv[1]).read().decode()
assert re.search(r'<link rel="icon"[^>]* href="favicon.png"', page), "index.html links no favicon.png"
for name, size in (("favicon.png", 32), ("icon-192.png", 192), ("icon-512.png", 512)):
    png = urllib.request.urlopen(sys.argv[1] + name).read()
    assert png[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", png[16:24]) == (size, size), name
PY

size=$(cat "$site/"* | gzip -9 | wc -c)
echo "page size: $((size / 1024)) KiB gzipped ($(cat "$site/"* | wc -c) bytes as served)"
node "$here/page_test.js" "http://127.0.0.1:$port/" "$site" "$modules" $picture
