# Skedaddle: the two commands a newcomer needs are `make play` and `make test`.
# Each installs what the build needs first (scripts/install-deps is quick when nothing
# is missing), then configures and builds with CMake presets.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD = cmake --build --preset
CONFIGURE = cmake --preset

.PHONY: all deps play test test-plain test-sanitize test-web web serve bench fuzz validate clean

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

# Every test, once in a plain release build, once under the address and undefined
# behaviour sanitizers, and the web build's (under node and in headless Chromium).
test: test-plain test-sanitize test-web

test-plain: deps
	$(CONFIGURE) release >/dev/null
	$(BUILD) release -j $(JOBS)
	ctest --preset release -j $(JOBS)

test-sanitize: deps
	$(CONFIGURE) asan >/dev/null
	$(BUILD) asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The web build (emscripten): build/web/ holds index.html, skedaddle.js, .wasm and .data.
web: deps
	$(CONFIGURE) web >/dev/null
	$(BUILD) web -j $(JOBS)

# Serves build/web on http://$(HOST):$(PORT)/. 127.0.0.1 answers this computer only; for a
# phone on the same network: `make serve HOST=0.0.0.0`, then open
# http://<this computer's address>:$(PORT)/ on the phone.
HOST ?= 127.0.0.1
PORT ?= 8080
serve: web
	HOST=$(HOST) PORT=$(PORT) node web/serve.js build/web

# The web build's tests: its sim under node against the native program, and the page in
# headless Chromium (playwright-core from web/package-lock.json, installed by deps).
test-web: deps
	$(CONFIGURE) release >/dev/null
	$(BUILD) release -j $(JOBS) --target skedaddle
	$(CONFIGURE) web >/dev/null
	$(BUILD) web -j $(JOBS)
	ctest --preset web -j $(JOBS)

bench: deps
	$(CONFIGURE) release >/dev/null
	$(BUILD) release -j $(JOBS)
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

# Runs every fuzz target (fuzz/fuzz_*.cpp) for FUZZ_SECONDS each (default 60), from its
# seed corpus fuzz/corpus/<name> plus what earlier runs found (build/fuzz/corpus-<name>),
# with fuzz/dict/<name>.dict when there is one. Every target runs even when one fails;
# the end says which failed (their inputs and logs are in build/fuzz/findings-<name>/).
# FUZZ_TARGETS picks some: `make fuzz FUZZ_TARGETS="wav png" FUZZ_SECONDS=300`.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= $(patsubst fuzz/fuzz_%.cpp,%,$(wildcard fuzz/fuzz_*.cpp))
fuzz:
	@scripts/install-deps --fuzz
	$(CONFIGURE) fuzz >/dev/null
	$(BUILD) fuzz -j $(JOBS)
	@failed=""; \
	for t in $(FUZZ_TARGETS); do \
	  out=build/fuzz/findings-$$t; mkdir -p build/fuzz/corpus-$$t $$out; \
	  dict=""; [ -f fuzz/dict/$$t.dict ] && dict=-dict=fuzz/dict/$$t.dict; \
	  echo "== fuzz_$$t ($(FUZZ_SECONDS) s)"; \
	  if UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	     build/fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	       -print_final_stats=1 -artifact_prefix=$$out/ $$dict \
	       build/fuzz/corpus-$$t fuzz/corpus/$$t >$$out/log.txt 2>&1; then \
	    grep -E "^Done|stat::number_of_executed_units|stat::average_exec_per_sec" $$out/log.txt; \
	  else \
	    tail -n 40 $$out/log.txt; failed="$$failed fuzz_$$t"; \
	  fi; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzz: FAILED:$$failed (see build/fuzz/findings-*/)"; exit 1; fi; \
	echo "fuzz: every target ran $(FUZZ_SECONDS) s without a finding"

validate: deps
	$(CONFIGURE) release >/dev/null
	$(BUILD) release -j $(JOBS) --target skedaddle
	./build/release/skedaddle validate

clean:
	rm -rf build
