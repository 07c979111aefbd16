# Thin wrapper around CMake: `make example` builds Tolva and assembles the
# example program, `make test` builds and runs every test (also under the
# sanitizers).

JOBS ?= $(shell nproc)
EXAMPLE ?= examples/blink.a48
OUT := build/example

.PHONY: all build example test test-release test-sanitize install clean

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

install: build
	cmake --install build/release --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf build
