# Thin front over CMake: `make test` and `make demo` are all a newcomer needs.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup configure build test demo bench clean

all: build

setup:
	@.ci/setup

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	@$(BUILD)/provana examples/demo.tex

bench: setup
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPROVANA_TESTS=OFF -DPROVANA_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)

clean:
	@rm -rf $(BUILD) build-bench
