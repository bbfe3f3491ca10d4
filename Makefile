# Skedaddle: the two commands a newcomer needs are `make play` and `make test`.
# Each installs what the build needs first (scripts/install-deps is quick when nothing
# is missing), then configures and builds with CMake presets.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD = cmake --build --preset
CONFIGURE = cmake --preset

.PHONY: all deps play test test-plain test-sanitize bench validate clean

all: deps
	$(CONFIGURE) release >/dev/null
	$(BUILD) release -j $(JOBS)

deps:
	@scripts/install-deps

# Builds the game and plays it.
play: deps
	$(CONFIGURE) release >/dev/null
	$(BUILD) release -j $(JOBS) --target skedaddle
	./build/release/skedaddle play

# Every test, once in a plain release build and once under the address and undefined
# behaviour sanitizers.
test: test-plain test-sanitize

test-plain: deps
	$(CONFIGURE) release >/dev/null
	$(BUILD) release -j $(JOBS)
	ctest --preset release -j $(JOBS)

test-sanitize: deps
	$(CONFIGURE) asan >/dev/null
	$(BUILD) asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	$(CONFIGURE) release >/dev/null
	$(BUILD) release -j $(JOBS)
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

validate: deps
	$(CONFIGURE) release >/dev/null
	$(BUILD) release -j $(JOBS) --target skedaddle
	./build/release/skedaddle validate

clean:
	rm -rf build
