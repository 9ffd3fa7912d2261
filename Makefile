# The two commands a newcomer needs: `make run` and `make test`.
# `make test SANITIZE=address` (AddressSanitizer + UndefinedBehaviorSanitizer) and
# `make test SANITIZE=thread` build into their own directories; `make bench` builds a
# Release (-O3) build of its own in build-bench and runs the benchmarks (BENCH_ARGS are
# passed on, e.g. BENCH_ARGS=--benchmark_filter=formula).
# `make install PREFIX=DIR` installs the program into DIR (default /usr/local);
# `make package` builds the Debian package in the build directory.

SANITIZE ?=
BUILD_TYPE ?= RelWithDebInfo
ifeq ($(SANITIZE),)
BUILD_DIR ?= build
else
BUILD_DIR ?= build-$(SANITIZE)
endif
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps configure build run test bench install package format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQUORVANE_SANITIZE=$(SANITIZE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	cd $(BUILD_DIR) && ./quorvane

# ThreadSanitizer skips the races it reports inside Qt's and GLib's own locks.
export TSAN_OPTIONS ?= suppressions=$(CURDIR)/tests/tsan.supp halt_on_error=0
# LeakSanitizer skips what the desktop's libraries keep until the end (tests/lsan.supp).
export LSAN_OPTIONS ?= suppressions=$(CURDIR)/tests/lsan.supp

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

BENCH_DIR ?= build-bench
bench: deps
	@cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target quorvane-bench
	$(BENCH_DIR)/quorvane-bench $(BENCH_ARGS)

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

package: build
	cd $(BUILD_DIR) && cpack -G DEB

# Formats every C++ source file in place with .clang-format.
format: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-address build-thread build-bench
