# Top-level entry points: `make demo`, `make test`, `make test-sanitize`, `make bench`.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
MAKEFLAGS += --no-print-directory

.PHONY: all setup configure build build-demo test test-sanitize demo bench clean

all: build

setup:
	@BUILD=$(BUILD) bash tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite once more in its own build folder, every program built with
# AddressSanitizer and UndefinedBehaviorSanitizer (leaks reported too).
test-sanitize:
	@BUILD=$(SANITIZE_BUILD) bash tools/setup.sh
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORBEL_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && \
	  ASAN_OPTIONS=detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

# The demo needs only the staged tools folder (build/dist) and its own two
# tools; the test programs are left to `make test`.
build-demo: configure
	@cmake --build $(BUILD) -j $(JOBS) --target dist make_demo_rom fit_rom

demo: build-demo
	@bash tools/demo.sh $(BUILD)

bench: build
	@bash bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
