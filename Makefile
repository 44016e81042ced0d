# 栩岚印坊: `make run` starts the designer, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=Release

.PHONY: all deps configure build run test bench bench-parts fuzz package install update-translations clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display here; render a seal headless instead: $(BUILD)/qzstampora-cli render -o seal.png"; \
	else \
	  $(BUILD)/qzstampora; \
	fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# A Debian package of the programs, in $(BUILD)/package/.
package: build
	@cd $(BUILD) && cpack -G DEB >/dev/null && ls -1 $(CURDIR)/$(BUILD)/package/*.deb

# PREFIX=/usr/local by default; DESTDIR is honoured.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The speed targets as one table (each against its baseline, measured in the same run);
# `make bench-parts` runs the per-part benchmarks as well.
bench:
	@WITH_BENCH=1 bash scripts/install-deps
	@cmake -S . -B build-bench $(CMAKE_FLAGS) -DQZS_BUILD_BENCH=ON -DQZS_BUILD_TESTS=OFF -DQZS_BUILD_APP=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@build-bench/bench/bench_targets

bench-parts: bench
	@for b in build-bench/bench/bench_*; do [ -x "$$b" ] && [ "$${b##*/}" != bench_targets ] && "$$b" || true; done

fuzz:
	@WITH_FUZZ=1 bash scripts/install-deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQZS_BUILD_FUZZ=ON -DQZS_BUILD_TESTS=OFF -DQZS_BUILD_APP=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@echo "Fuzz targets are in build-fuzz/fuzz/; fuzz/run_fuzz.sh 10 runs each for 10 minutes, or one with e.g. build-fuzz/fuzz/fuzz_ini -max_total_time=60"

# Adds the texts new in the sources to translations/*.ts (and drops vanished ones); the
# new ones are then translated in the .ts (Qt Linguist, or any text editor).
update-translations: configure
	@cmake --build $(BUILD) --target update_translations

clean:
	@rm -rf $(BUILD) build-bench build-fuzz
