# The README's two commands: `make run` and `make test` (and `make bench`, and
# `make web` for the browser edition in build-web/).
.PHONY: run test build web bench deps clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default --target quorvantix

web: deps
	@cmake --preset web >/dev/null
	@cmake --build --preset web

run: build
	./build/quorvantix

test: deps
	cmake --preset default >/dev/null
	cmake --build --preset default
	ctest --preset default
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan
	cmake --preset web >/dev/null
	cmake --build --preset web
	ctest --preset web

bench: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default
	@for b in build/*_bench; do $$b; done

clean:
	rm -rf build build-asan build-web
