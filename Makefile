# The README's two commands: `make run` and `make test` (and `make bench`, and
# `make web` for the browser edition in build-web/, `make package` for the Debian
# package, `make install` and `make uninstall`). Each first installs the packages it
# needs, and only those (scripts/install-deps).
.PHONY: run test build web bench package install uninstall deps deps-run deps-bench deps-web deps-package clean

deps:
	@scripts/install-deps test

deps-run:
	@scripts/install-deps run

deps-bench:
	@scripts/install-deps bench

deps-web:
	@scripts/install-deps web

deps-package:
	@scripts/install-deps package

build: deps-run
	@cmake --preset default -DQUORVANTIX_REQUIRE_TESTS=OFF >/dev/null
	@cmake --build --preset default --target quorvantix

web: deps-web
	@cmake --preset web >/dev/null
	@cmake --build --preset web

run: build
	./build/quorvantix

test: deps
	cmake --preset default -DQUORVANTIX_REQUIRE_TESTS=ON >/dev/null
	cmake --build --preset default
	ctest --preset default
	cmake --preset asan -DQUORVANTIX_REQUIRE_TESTS=ON >/dev/null
	cmake --build --preset asan
	ctest --preset asan
	cmake --preset web >/dev/null
	cmake --build --preset web
	ctest --preset web

# build/quorvantix_VERSION_ARCH.deb, for `sudo apt install ./build/quorvantix_*.deb`.
package: deps-package
	@cmake --preset default -DQUORVANTIX_REQUIRE_TESTS=OFF >/dev/null
	@cmake --build --preset default --target package

# Installs into PREFIX (/usr/local unless given), or DESTDIR/PREFIX for a staged
# install; the shared caches are brought up to date for a direct one.
PREFIX ?= /usr/local
install: build
	@cmake --build --preset default --target icons install_data
	cmake --install build --prefix "$(PREFIX)"
	@# What this install put down, kept apart from the list each CPack run rewrites.
	@cp build/install_manifest.txt build/installed-files.txt
	@# After `sudo make install` the build folder stays its owner's.
	@chown -R --reference=build build 2>/dev/null || true
	@if [ -z "$(DESTDIR)" ]; then \
	  ! command -v update-mime-database >/dev/null || update-mime-database "$(PREFIX)/share/mime"; \
	  ! command -v update-desktop-database >/dev/null || update-desktop-database -q "$(PREFIX)/share/applications"; \
	  ! command -v gtk-update-icon-cache >/dev/null || [ ! -f "$(PREFIX)/share/icons/hicolor/index.theme" ] || \
	    gtk-update-icon-cache -q -t "$(PREFIX)/share/icons/hicolor"; \
	fi

# Removes what the last `make install` put down (build/installed-files.txt).
uninstall:
	cmake -DMANIFEST=build/installed-files.txt -P cmake/uninstall.cmake
	@rm -f build/installed-files.txt

bench: deps-bench
	@cmake --preset default -DQUORVANTIX_REQUIRE_TESTS=ON >/dev/null
	@cmake --build --preset default
	@# The frame benchmark needs a display; without one it gets a virtual one.
	@for b in build/*_bench; do \
	  if [ "$$b" = build/present_bench ] && [ -z "$$DISPLAY" ]; then \
	    xvfb-run -a -s "-screen 0 1280x960x24 -nolisten tcp" $$b; else $$b; fi; \
	done

clean:
	rm -rf build build-asan build-web build-fuzz
