# Thin wrapper around CMake: `make example` builds Tolva and assembles the
# example program, `make test` builds and runs every test (also under the
# sanitizers).

JOBS ?= $(shell nproc)
EXAMPLE ?= examples/blink.a48
OUT := build/example

.PHONY: all build windows wine-cases example firmware-test firmware-coverage test test-release test-sanitize bench differential fuzz fuzz-build fuzz-check fuzz-sim install package clean

all: build

build:
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# `make windows` cross-compiles the static programs build/windows/tolva.exe,
# tolva-dis.exe and tolva-sim.exe
# with MinGW-w64 (Debian's g++-mingw-w64-x86-64); the tests are not built.
windows:
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)

# `make wine-cases` runs the end-to-end cases and the examples with
# build/windows/tolva.exe under Wine (Debian's wine and wine64) and compares
# them with the Linux expectations and the Linux program.
wine-cases: build windows
	python3 tools/wine_cases.py build/windows/tolva.exe build/release/tolva

example: build
	mkdir -p $(OUT)
	./build/release/tolva -v -o$(OUT)/blink.bin -l$(OUT)/blink.lst $(EXAMPLE)

# --- firmware tests ---
# `make firmware-test` runs the examples' firmware tests (examples/*.t48 and
# the make project's) with tolva-sim --test, each from its own folder, and
# writes their JUnit reports to build/.
SIM := $(CURDIR)/build/release/tolva-sim

firmware-test: build
	cd examples && $(SIM) --test --junit=$(CURDIR)/build/examples-tests.xml *.t48
	cd examples/make-project && $(SIM) --test --junit=$(CURDIR)/build/make-project-tests.xml *.t48
# --- end of firmware tests ---

# --- coverage of the firmware tests ---
# `make firmware-coverage` runs the same tests with --coverage and renders
# their lcov tracefiles with genhtml into build/firmware-coverage/; an error
# or a warning of genhtml fails it.
firmware-coverage: build
	cd examples && $(SIM) --test --coverage=$(CURDIR)/build/examples.info *.t48
	cd examples/make-project && $(SIM) --test --coverage=$(CURDIR)/build/make-project.info *.t48
	genhtml --branch-coverage --quiet -o build/firmware-coverage build/examples.info build/make-project.info \
	  >build/genhtml.log 2>&1 || { cat build/genhtml.log; exit 1; }
	@if grep -i warning build/genhtml.log; then exit 1; fi
# --- end of coverage of the firmware tests ---

test: test-release test-sanitize

test-release: build
	ctest --preset release -j $(JOBS)

test-sanitize:
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# `make fuzz` runs the fuzzer for FUZZ_SECONDS (default 120) from the seed
# corpus; new inputs go to build/fuzz/corpus, findings to build/fuzz/findings.
# `make fuzz-check` is the short, repeatable run of CI: a fixed seed and a
# fixed number of runs from the seed corpus alone.
FUZZ_SECONDS ?= 120
FUZZ_RUNS ?= 20000
SIM_FUZZ_RUNS ?= 500
SIM_FUZZ_FLAGS = -timeout=30 -max_len=4100 -artifact_prefix=build/fuzz/findings/
FUZZ_FLAGS = -timeout=30 -rss_limit_mb=2048 -dict=fuzz/tolva.dict -artifact_prefix=build/fuzz/findings/

fuzz-build:
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build/fuzz/corpus build/fuzz/findings

fuzz: fuzz-build
	./build/fuzz/tolva_fuzz -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) build/fuzz/corpus fuzz/corpus

fuzz-check: fuzz-build
	rm -rf build/fuzz/check-corpus && mkdir -p build/fuzz/check-corpus
	./build/fuzz/tolva_fuzz -seed=1 -runs=$(FUZZ_RUNS) $(FUZZ_FLAGS) build/fuzz/check-corpus fuzz/corpus
	rm -rf build/fuzz/sim-check-corpus && mkdir -p build/fuzz/sim-check-corpus
	./build/fuzz/tolva_sim_fuzz -seed=1 -runs=$(SIM_FUZZ_RUNS) $(SIM_FUZZ_FLAGS) build/fuzz/sim-check-corpus fuzz/sim_corpus

# `make fuzz-sim` runs the simulator's fuzzer (random images on every chip) for
# FUZZ_SECONDS from its seed corpus, which fuzz/make_sim_corpus.py writes.
fuzz-sim: fuzz-build
	mkdir -p build/fuzz/sim-corpus
	./build/fuzz/tolva_sim_fuzz -max_total_time=$(FUZZ_SECONDS) $(SIM_FUZZ_FLAGS) build/fuzz/sim-corpus fuzz/sim_corpus

bench: build
	python3 bench/run.py build/release/tolva

# `make differential OLD=path NEW=path` assembles the fuzz corpus, the
# examples and the end-to-end cases with both binaries under the same option
# sets and reports every difference in output, exit status and files written.
differential:
	python3 tools/differential.py $(OLD) $(NEW)

# Installs the stripped program, its man page and the manual under PREFIX
# (default /usr/local), below DESTDIR when it is set.
install: build
	DESTDIR=$(DESTDIR) cmake --install build/release --prefix $(or $(PREFIX),/usr/local) --strip

# Builds the Debian package of the files `make install` installs, as
# build/tolva_<version>_<architecture>.deb.
package: build
	cpack --config build/release/CPackConfig.cmake -B build

clean:
	rm -rf build
