# Thin front over CMake: `make test` and `make demo` are all a newcomer needs.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

SANITIZE_BUILD ?= build-sanitize
FUZZ_FAST_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
FUZZ_JOBS ?= 2
FUZZ_TARGETS ?= document expression
# FUZZ_FAST=1: `make fuzz` runs the fast fuzz build (see fuzz-fast-configure).
ifeq ($(FUZZ_FAST),1)
FUZZ_BUILD := $(FUZZ_FAST_BUILD)
FUZZ_CONFIGURE := fuzz-fast-configure
else
FUZZ_BUILD := $(SANITIZE_BUILD)
FUZZ_CONFIGURE := sanitize-configure
endif

.PHONY: all setup configure build test program demo install bench sanitize sanitize-configure \
  fuzz-fast-configure fuzz fuzz-replay clean

all: build

setup:
	@.ci/setup

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROVANA_TESTS=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The program alone, $(BUILD)/provana: only the packages it needs, no tests
# configured or built (`make test` turns them on again in the same folder).
program:
	@.ci/setup program
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROVANA_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target provana -- --no-print-directory

demo: program
	@$(BUILD)/provana examples/demo.tex

# The program into $(PREFIX)/bin, without its debugging information.
install: program
	@cmake --install $(BUILD) --prefix $(PREFIX) --strip

bench: setup
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPROVANA_TESTS=OFF -DPROVANA_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)

# clang with the address and undefined-behaviour sanitizers: every test and
# end-to-end case, then the fuzz targets over their committed inputs.
sanitize: sanitize-configure
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) -- --no-print-directory
	@cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)
	@fuzz/run.sh replay $(SANITIZE_BUILD)

sanitize-configure: setup
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DPROVANA_SANITIZE=ON -DPROVANA_SANITIZERS=address,undefined >/dev/null

# The fast fuzz build, for long campaigns: libFuzzer's coverage alone, without
# the sanitizers and without tracing comparisons (which took half the time of
# an input); crashes, internal errors, timeouts and memory are still caught.
fuzz-fast-configure: setup
	@cmake -S . -B $(FUZZ_FAST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DPROVANA_SANITIZE=ON -DPROVANA_SANITIZERS= -DCMAKE_CXX_FLAGS=-fno-sanitize-coverage=trace-cmp \
	  -DPROVANA_TESTS=OFF >/dev/null

# Each fuzz target for FUZZ_SECONDS with FUZZ_JOBS processes; the minimised
# corpus is left in fuzz/corpus/ to commit.
fuzz: $(FUZZ_CONFIGURE)
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS)) -- --no-print-directory
	@fuzz/run.sh campaign $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

# Every committed fuzz input run once (what CI does).
fuzz-replay: sanitize-configure
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS)) -- --no-print-directory
	@fuzz/run.sh replay $(SANITIZE_BUILD) $(FUZZ_TARGETS)

clean:
	@rm -rf $(BUILD) build-bench build-probe $(SANITIZE_BUILD) $(FUZZ_FAST_BUILD)
