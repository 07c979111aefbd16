# Thin wrapper around CMake: `make example` builds Tolva and assembles the
# example program, `make test` builds and runs every test (also under the
# sanitizers).

JOBS ?= $(shell nproc)
EXAMPLE ?= examples/blink.a48
OUT := build/example

.PHONY: all build example test test-release test-sanitize bench fuzz install clean

all: build

build:
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

example: build
	mkdir -p $(OUT)
	./build/release/tolva -v -o$(OUT)/blink.bin -l$(OUT)/blink.lst $(EXAMPLE)

test: test-release test-sanitize

test-release: build
	ctest --preset release -j $(JOBS)

test-sanitize:
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# Runs the fuzzer for FUZZ_SECONDS (default 120) from the seed corpus; new
# inputs go to build/fuzz/corpus, findings to build/fuzz/findings.
FUZZ_SECONDS ?= 120
fuzz:
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build/fuzz/corpus build/fuzz/findings
	./build/fuzz/tolva_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	  -dict=fuzz/tolva.dict -artifact_prefix=build/fuzz/findings/ build/fuzz/corpus fuzz/corpus

bench: build
	python3 bench/run.py build/release/tolva

install: build
	cmake --install build/release --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf build
