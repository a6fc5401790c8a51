# The README's two commands: `make run` and `make test` (and `make check` for all
# but the end-to-end tests, `make bench`, and `make web` for the browser edition in
# build-web/). Each first installs the packages
# it needs, and only those (scripts/install-deps).
.PHONY: run test check build web bench deps deps-run deps-bench deps-web clean

deps:
	@scripts/install-deps test

deps-run:
	@scripts/install-deps run

deps-bench:
	@scripts/install-deps bench

deps-web:
	@scripts/install-deps web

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

# The edit-test loop: every test of the normal build but the end-to-end ones (labels
# unit, scenario and lint).
check: deps
	cmake --preset default -DQUORVANTIX_REQUIRE_TESTS=ON >/dev/null
	cmake --build --preset default
	ctest --preset default -LE e2e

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
