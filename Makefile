# Skedaddle: the two commands a newcomer needs are `make play` and `make test`.
# Each installs what the build needs first (scripts/install-deps is quick when nothing
# is missing), then configures and builds with CMake presets.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD = cmake --build --preset
CONFIGURE = cmake --preset

.PHONY: all deps play test test-plain test-sanitize bench fuzz validate clean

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

# Runs each fuzz target for FUZZ_SECONDS (default 60) from its corpus in fuzz/corpus.
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps --fuzz
	$(CONFIGURE) fuzz >/dev/null
	$(BUILD) fuzz -j $(JOBS)
	@for t in scene prefs; do mkdir -p build/fuzz/corpus-$$t; \
	  echo "== fuzz_$$t"; build/fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) build/fuzz/corpus-$$t fuzz/corpus/$$t || exit 1; done

validate: deps
	$(CONFIGURE) release >/dev/null
	$(BUILD) release -j $(JOBS) --target skedaddle
	./build/release/skedaddle validate

clean:
	rm -rf build
