# The README's two commands: `make run` and `make test` (and `make bench`).
.PHONY: run test build bench deps clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default --target quorvantix

run: build
	./build/quorvantix

test: deps
	cmake --preset default >/dev/null
	cmake --build --preset default
	ctest --preset default
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan

bench:
	@scripts/install-deps bench
	@cmake --preset default >/dev/null
	@cmake --build --preset default
	@# The frame benchmark needs a display; without one it gets a virtual one.
	@for b in build/*_bench; do \
	  if [ "$$b" = build/present_bench ] && [ -z "$$DISPLAY" ]; then \
	    xvfb-run -a -s "-screen 0 1280x960x24 -nolisten tcp" $$b; else $$b; fi; \
	done

clean:
	rm -rf build build-asan
