#!/usr/bin/env bash
# The Debian package, checked as distributions check theirs: built with CPack from
# the build beside the binary, it passes lintian; its menu entry, software-centre
# entry and manual page pass their validators; unpacked into a temporary root it
# holds every file, its binary answers --version and opens an example under Xvfb,
# and its MIME database names the type of a saved desktop. `cmake --install` puts
# down the same files, and the uninstall leaves none of them behind.
source "$(dirname "$0")/support.bash"

BUILD=$(cd "$(dirname "$E2E_BIN")" && pwd)
ID=org.quorvantix.Quorvantix
e2e_need cpack dpkg-deb dpkg lintian desktop-file-validate appstreamcli man update-mime-database xdg-mime gio
e2e_find_imagemagick

VERSION=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")
[ -n "$VERSION" ] || e2e_fail "no package version in $BUILD/CPackConfig.cmake"

# ---- The package: Debian's file name, section and dependencies, and lintian -------
cpack --config "$BUILD/CPackConfig.cmake" -B "$E2E_WORK/package" >"$E2E_WORK/cpack.log" 2>&1 ||
  e2e_fail "cpack failed: $(tail -n 20 "$E2E_WORK/cpack.log")"
DEB="$E2E_WORK/package/quorvantix_${VERSION}_$(dpkg --print-architecture).deb"
[ -f "$DEB" ] || e2e_fail "no $(basename "$DEB"): $(ls "$E2E_WORK/package")"
[ "$(dpkg-deb -f "$DEB" Section)" = education ] || e2e_fail "the section is '$(dpkg-deb -f "$DEB" Section)'"
# dpkg-shlibdeps found the libraries the binary links.
for library in libc6 libsdl2 libpng; do
  dpkg-deb -f "$DEB" Depends | grep -q "$library" || e2e_fail "Depends lacks $library: $(dpkg-deb -f "$DEB" Depends)"
done
lintian --fail-on error,warning "$DEB" >"$E2E_WORK/lintian.log" 2>&1 ||
  e2e_fail "lintian: $(grep -v 'root privileges' "$E2E_WORK/lintian.log")"

# ---- Unpacked into a temporary root: every file, and each one valid --------------
ROOT="$E2E_WORK/root"
dpkg-deb -x "$DEB" "$ROOT"
packaged=$(cd "$ROOT/usr" && find . -type f | sort)
files=(bin/quorvantix "share/applications/$ID.desktop" "share/mime/packages/$ID.xml"
  "share/metainfo/$ID.metainfo.xml" share/man/man1/quorvantix.1.gz share/doc/quorvantix/README.md
  share/doc/quorvantix/LICENSE share/doc/quorvantix/copyright)
for size in 16 32 48 64 128 256; do files+=("share/icons/hicolor/${size}x$size/apps/$ID.png"); done
for example in "$(dirname "$0")"/../../examples/*.qvx; do files+=("share/doc/quorvantix/examples/$(basename "$example")"); done
for file in "${files[@]}"; do [ -f "$ROOT/usr/$file" ] || e2e_fail "the package lacks /usr/$file"; done
icon() { echo "$ROOT/usr/share/icons/hicolor/$1x$1/apps/$ID.png"; }
for size in 16 32 48 64 128 256; do
  [ "$(e2e_convert "$(icon "$size")" -format '%w %h' info:)" = "$size $size" ] || e2e_fail "the ${size}x$size icon has another size"
done
# Crisp: each size is a whole multiple of the 16 or the 64 pixel pattern, with no
# blended pixel, so sampling one pixel of each block gives the pattern back.
for pair in "32 16" "48 16" "128 64" "256 64"; do
  set -- $pair
  e2e_convert "$(icon "$1")" -sample "$2x$2" "$E2E_WORK/sampled.png"
  [ "$(e2e_compare -metric AE "$E2E_WORK/sampled.png" "$(icon "$2")" null: 2>&1)" = 0 ] ||
    e2e_fail "the $1 px icon is not the $2 px pattern scaled by a whole factor"
done

desktop-file-validate "$ROOT/usr/share/applications/$ID.desktop" >"$E2E_WORK/desktop.log" 2>&1 ||
  e2e_fail "desktop-file-validate: $(cat "$E2E_WORK/desktop.log")"
# Its one hint, that Education and Science are both main categories, is the menu's choice.
! grep -Eq 'error|warning' "$E2E_WORK/desktop.log" || e2e_fail "desktop-file-validate: $(cat "$E2E_WORK/desktop.log")"
appstreamcli validate --no-net "$ROOT/usr/share/metainfo/$ID.metainfo.xml" >"$E2E_WORK/metainfo.log" 2>&1 ||
  e2e_fail "appstreamcli: $(cat "$E2E_WORK/metainfo.log")"
! grep -Eq '^[EW]:' "$E2E_WORK/metainfo.log" || e2e_fail "appstreamcli: $(cat "$E2E_WORK/metainfo.log")"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$ROOT/usr/share/man/man1/quorvantix.1.gz" >"$E2E_WORK/man.txt" \
  2>"$E2E_WORK/man.log" || e2e_fail "man -l failed: $(cat "$E2E_WORK/man.log")"
[ ! -s "$E2E_WORK/man.log" ] || e2e_fail "man -l warns: $(cat "$E2E_WORK/man.log")"
# Every option --help lists, the keys that keep work, the environment, the examples.
options=$("$ROOT/usr/bin/quorvantix" --help | grep -Eo -- '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u)
[ -n "$options" ] || e2e_fail "--help lists no options"
for named in $options F2 F3 F4 QUORVANTIX_LOG_INPUT SDL_RENDER_DRIVER QUORVANTIX_NO_MOUSE \
  /usr/share/doc/quorvantix/examples; do
  grep -q -- "$named" "$E2E_WORK/man.txt" || e2e_fail "the manual page does not name $named"
done

[ "$("$ROOT/usr/bin/quorvantix" --version)" = "quorvantix $VERSION" ] ||
  e2e_fail "the installed binary's --version says '$("$ROOT/usr/bin/quorvantix" --version)'"

# ---- The file type: by name, and by the first line alone --------------------------
update-mime-database "$ROOT/usr/share/mime" >/dev/null 2>&1
cp "$ROOT/usr/share/doc/quorvantix/examples/throwing.qvx" "$E2E_WORK/saved.qvx"
cp "$E2E_WORK/saved.qvx" "$E2E_WORK/saved-without-extension"
mkdir -p "$E2E_WORK/home"
filetype() { XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME="$E2E_WORK/home" XDG_DATA_DIRS="$ROOT/usr/share:/usr/share" \
  xdg-mime query filetype "$1"; }
for saved in saved.qvx saved-without-extension; do
  [ "$(filetype "$E2E_WORK/$saved")" = application/x-quorvantix-desktop ] ||
    e2e_fail "xdg-mime calls $saved '$(filetype "$E2E_WORK/$saved")'"
done

# ---- The installed binary opens an example named on its command line --------------
E2E_BIN="$ROOT/usr/bin/quorvantix"
e2e_start_xvfb
e2e_start_program "$ROOT/usr/share/doc/quorvantix/examples/3d-multigraph.qvx"
e2e_wait_for_window
e2e_wait_until e2e_setup_screen_shown || e2e_fail "the set-up screen did not appear"
xdotool key space
# The example's two graphs: the X axes of graph O at (125, 150) and of graph 1 at
# (375, 150), each reaching 100 pixels either side; the first desktop has neither.
example_shown() { [ "$(e2e_pixels "$E2E_LAST_SHOT" 35 150 465 150)" = "FFFFFF FFFFFF" ]; }
e2e_wait_until example_shown || e2e_fail "the example's desktop did not appear"
! grep -q "^quorvantix: cannot" "$E2E_WORK/stderr" || e2e_fail "the program reported a fault"

# ---- cmake --install puts down the package's files; the uninstall removes them -----
STAGE="$E2E_WORK/stage"
# Component "Unspecified" holds every file and writes a manifest of its own, so that
# the one of `make install` is left alone.
MANIFEST="$BUILD/install_manifest_Unspecified.txt"
DESTDIR="$STAGE" cmake --install "$BUILD" --prefix /usr/local --component Unspecified >"$E2E_WORK/install.log" 2>&1 ||
  e2e_fail "cmake --install failed: $(cat "$E2E_WORK/install.log")"
installed=$(cd "$STAGE/usr/local" && find . -type f | sort)
[ "$installed" = "$packaged" ] ||
  e2e_fail "cmake --install and the package differ: $(diff <(echo "$installed") <(echo "$packaged"))"
zgrep -q /usr/local/share/doc/quorvantix/examples "$STAGE/usr/local/share/man/man1/quorvantix.1.gz" ||
  e2e_fail "the manual page installed into /usr/local names other folders"
update-mime-database "$STAGE/usr/local/share/mime" >/dev/null 2>&1
DESTDIR="$STAGE" cmake -DMANIFEST="$MANIFEST" -P "$(dirname "$0")/../../cmake/uninstall.cmake" >"$E2E_WORK/uninstall.log" 2>&1 ||
  e2e_fail "the uninstall failed: $(cat "$E2E_WORK/uninstall.log")"
rm -f "$MANIFEST"
# Only the prefix's standard folders stay, empty.
left=$(cd "$STAGE/usr/local" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./bin ./share ./share/man ./share/man/man1 " ] || e2e_fail "the uninstall left: $left"
echo "package: $(basename "$DEB") checked"
